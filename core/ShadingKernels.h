#pragma once

// Internal pieces shared by the shading routines.

#include <cmath>

#include "FastMath.h"
#include "REFMaterialProperties.h"
#include "TBC2DBuffer.h"

namespace shading {

// A rectangle snapped outwards to whole pixels.
inline BRect snap(BRect r)
{
    return BRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}

inline int32 column_count(BRect r)
{
    return (int32)std::ceil(r.right - r.left) + 1;
}

inline int32 row_count(BRect r)
{
    return (int32)std::ceil(r.bottom - r.top) + 1;
}

// The light and material as the per-face terms read them.
struct FaceLight
{
    const float* reciprocal_roots;
    const float* powers;
    float x;
    float y;
    float z;
};

// Diffuse and specular terms of one plane with height gradient (gx, gy),
// and the reciprocal length r of its normal (gx, gy, -1).
inline void face_terms(const FaceLight& light, float gx, float gy, float* diffuse, float* specular,
                       float* r)
{
    *r = trsqrt(light.reciprocal_roots, gx * gx + gy * gy + 1.0f);
    float d = (gx * light.x + gy * light.y - light.z) * *r;
    if (d < 0.0f) {
        *diffuse = 0.0f;
        *specular = 0.0f;
        return;
    }
    *diffuse = d;
    // The reflected light against the view direction (0, 0, 1).
    *specular = SPhRP_power_at(light.powers, light.z + 2.0f * *r * d);
}

} // namespace shading
