#pragma once

// A point or a displacement in the plane, for the image scaler's corners.
struct Vector2D
{
    float x;
    float y;
};
