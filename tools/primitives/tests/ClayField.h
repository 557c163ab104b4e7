#pragma once

#include <vector>

#include <TBC2DBuffer.h>

// A clay field for an image of w × h pixels: (w + 1) × (h + 1) heights at
// the pixel corners, bounds (-0.5, -0.5, w - 0.5, h - 0.5).
struct ClayField
{
    ClayField(int w, int h, float fill = 0)
        : width(w + 1), height(h + 1), heights((size_t)(w + 1) * (h + 1), fill),
          descriptor(4, BRect(-0.5f, -0.5f, w - 0.5f, h - 0.5f), heights.data())
    {
        inputs[0] = &descriptor;
    }

    // The height at the grid point (x, y), both half-integers.
    float& At(float x, float y)
    {
        return heights[(size_t)(int)(y + 0.5f) * width + (int)(x + 0.5f)];
    }

    int width;
    int height;
    std::vector<float> heights;
    TBC2DBuffer descriptor;
    void* inputs[1];
};
