#pragma once

// Painting of the palette icons that the build-time generators draw: a
// picture is a function of the position, sampled and reduced to the system
// palette.

#include <functional>
#include <vector>

#include <SupportDefs.h>

struct Colour
{
    float red, green, blue, alpha;
};

const Colour kClear = {0, 0, 0, 0};

// u and v run from 0 to 1 across the picture, v downwards.
typedef std::function<Colour(float u, float v)> Picture;

// The colour (red, green, blue) under the given light, each channel capped
// at 255; opaque.
Colour shade(float red, float green, float blue, float light);

// side x side B_CMAP8 palette indices, each pixel the mean of 5 x 5 samples;
// pixels less than half covered stay transparent.
std::vector<uint8> draw(const Picture& picture, int side);
