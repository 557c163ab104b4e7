#pragma once

// An intensity or colour per channel, as floats.
class REFRGBColor
{
public:
    constexpr REFRGBColor() : r(0), g(0), b(0) {}
    constexpr REFRGBColor(float red, float green, float blue) : r(red), g(green), b(blue) {}

    float r;
    float g;
    float b;
};
