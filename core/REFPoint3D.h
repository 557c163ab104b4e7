#pragma once

// A point or direction in the relief's frame: x to the right, y down, z toward
// the viewer.
class REFPoint3D
{
public:
    constexpr REFPoint3D() : x(0), y(0), z(0) {}
    constexpr REFPoint3D(float x, float y, float z) : x(x), y(y), z(z) {}

    float x;
    float y;
    float z;
};
