#pragma once

// Internal pieces shared by the shading routines: the per-pixel kernels in
// plain C++, and their AVX2 forms (ShadingAVX2.cpp), which give the same bits
// and are used on processors that have AVX2.

#include <algorithm>
#include <cmath>

#include <pixels/FastMath.h>

#include "REFMaterialProperties.h"
#include "TBC2DBuffer.h"

namespace shading {

// The AVX2 kernels carry the target in their declarations too, so that GCC
// sees one function rather than two versions of it.
#define SHADING_AVX2 __attribute__((target("avx2")))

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

// True when the AVX2 kernels run: the processor has AVX2 and they are not
// switched off (set_vector_kernels, for the tests).
bool vector_kernels();

// The light and material as the per-face terms read them.
struct FaceLight
{
    const float* reciprocal_roots;
    const float* powers;
    float x;
    float y;
    float z;
    float k_d;
    float k_s;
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

// The least float greater than 0.98: faces whose cosine r1 r2 (n1 . n2)
// reaches it are coplanar enough to keep their highlight.
#define SHADING_CREASE_COSINE 0.98f

// One pixel of the two-triangle model from the heights at its corners.
inline void surface_pixel_hq(const FaceLight& light, float h00, float h10, float h01, float h11,
                             float* a, float* b)
{
    // Split along the diagonal whose heights differ less.
    float gx1, gy1, gx2, gy2;
    if (std::fabs(h00 - h11) > std::fabs(h10 - h01)) {
        gx1 = h10 - h00;
        gy1 = h01 - h00;
        gx2 = h11 - h01;
        gy2 = h11 - h10;
    } else {
        gx1 = h11 - h01;
        gy1 = h01 - h00;
        gx2 = h10 - h00;
        gy2 = h11 - h10;
    }
    float d1, s1, r1, d2, s2, r2;
    face_terms(light, gx1, gy1, &d1, &s1, &r1);
    face_terms(light, gx2, gy2, &d2, &s2, &r2);
    *a = (d1 + d2) * light.k_d / 2.0f;
    // No highlight on a crease. The float nearest 0.98 lies above it, so the
    // products greater than 0.98 are those from 0.98f on.
    *b = r1 * r2 * (gx1 * gx2 + gy1 * gy2 + 1.0f) >= SHADING_CREASE_COSINE
             ? (s1 + s2) * light.k_s / 2.0f
             : 0.0f;
}

// One pixel of the one-plane model.
inline void surface_pixel_lq(const FaceLight& light, float h00, float h10, float h01, float* a,
                             float* b)
{
    float d, s, r;
    face_terms(light, h10 - h00, h01 - h00, &d, &s, &r);
    *a = d * light.k_d;
    *b = s * light.k_s;
}

// Rows of pixels from the clay rows above (top) and below (bottom) them; each
// AVX2 form does a multiple of 8 pixels and returns how many.
SHADING_AVX2 int32 surface_row_hq_avx2(const FaceLight& light, const float* top,
                                       const float* bottom, float* a, float* b, int32 count);
SHADING_AVX2 int32 surface_row_lq_avx2(const FaceLight& light, const float* top,
                                       const float* bottom, float* a, float* b, int32 count);

// The shadow map in the renderers' integer frame: positions in 1/1024 of a
// map cell.
struct ShadowReader
{
    const uint8* map;
    int32 columns;
    int32 rows;
    int32 cosine;
    int32 sine;
    int32 origin_n;
    int32 origin_m;
    int32 last_column;
    int32 last_row;

    // S, 0..255: the map bilinearly at (cp, rp), clamped into the map. At the
    // last column or row the missing neighbours carry weight 0, so reading
    // the clamped neighbour instead is exact.
    uint32 factor(int32 cp, int32 rp) const
    {
        cp = std::clamp(cp, 0, last_column);
        rp = std::clamp(rp, 0, last_row);
        int32 column = cp >> 10;
        int32 row = rp >> 10;
        uint32 fx = (uint32)cp & 1023;
        uint32 fy = (uint32)rp & 1023;
        const uint8* cell = map + (size_t)row * columns + column;
        int32 right = column + 1 < columns ? 1 : 0;
        int32 down = row + 1 < rows ? columns : 0;
        uint32 m00 = cell[0];
        uint32 m10 = cell[right];
        uint32 m01 = cell[down];
        uint32 m11 = cell[down + right];
        // Each weight is a product of two 10-bit fractions brought back to 10
        // bits; the weighted sum of bytes fits in 20 bits.
        return ((((1024 - fx) * (1024 - fy)) >> 10) * m00 + (((1024 - fx) * fy) >> 10) * m01 +
                ((fx * fy) >> 10) * m11 + (((1024 - fy) * fx) >> 10) * m10) >>
               10;
    }
};

// Light intensities in 1/1024 per channel: blue, green, red.
struct Intensities
{
    uint32 point[3];
    uint32 ambient[3];
};

enum class Layers
{
    surface,
    shadow,
    both
};

// v / 256, saturating at 255.
inline uint32 channel_value(uint32 v)
{
    return v >= 65536 ? 255 : v >> 8;
}

// One output pixel. S is the shadow factor (255 for the surface alone), D and
// Sp the coefficients in 1/1024.
template <Layers layers>
inline uint32 shade_pixel(const Intensities& light, uint32 in, uint32 S, uint32 D, uint32 Sp)
{
    uint32 out = in & 0xFF000000;
    for (int32 channel = 0; channel < 3; channel++) {
        uint32 value = (in >> (8 * channel)) & 0xFF;
        uint32 v;
        if constexpr (layers == Layers::surface) {
            uint32 ip = light.point[channel];
            v = ((ip * Sp) >> 4) + (((light.ambient[channel] + ((ip * D) >> 10)) >> 2) * value);
        } else if constexpr (layers == Layers::shadow) {
            v = S * value;
        } else {
            // The shadow scales the directional light; highlights only where
            // the factor is at least 229.
            uint32 ip = (S * light.point[channel]) >> 8;
            uint32 specular = S < 229 ? 0 : (ip * Sp) >> 4;
            v = specular + (((light.ambient[channel] + ((ip * D) >> 10)) >> 2) * value);
        }
        out |= channel_value(v) << (8 * channel);
    }
    return out;
}

// A row of output pixels from x on: the map positions (cp, rp) of its first
// pixel; without a usable map S is 255. Does a multiple of 8 pixels and
// returns how many.
template <Layers layers>
SHADING_AVX2 int32 render_row_avx2(const Intensities& light, const ShadowReader& shadow,
                                   bool mapUsable, int32 cp, int32 rp, uint32* pixel,
                                   const float* a, const float* b, int32 count);

// The light along the map rows: its horizontal direction (c, s), the height
// change per cell of the umbra line t and of the penumbra line p. lit is set
// for a light with no horizontal component, which casts no shadow.
struct ShadowLight
{
    bool lit;
    float c;
    float s;
    float t;
    float p;
};

// The clay as the horizon tracker samples it.
struct ClaySampler
{
    const float* heights;
    int32 columns;
    int32 rows;
    float left;
    float top;
    float right;
    float bottom;

    // Bilinear height at image position (x, y); 0 beyond one unit outside the
    // clay, the edge height (clamped) within it. At the last column or row
    // the neighbour beyond has weight 0, so the clamped neighbour gives the
    // edge's linear interpolation exactly.
    float height(float x, float y) const
    {
        if (!(x >= left - 1.0f && x <= right + 1.0f && y >= top - 1.0f && y <= bottom + 1.0f))
            return 0.0f;
        x = std::clamp(x, left, right);
        y = std::clamp(y, top, bottom);
        float fx = x - left;
        float fy = y - top;
        int32 i = (int32)fx;
        int32 j = (int32)fy;
        float ax = fx - (float)i;
        float ay = fy - (float)j;
        const float* point = heights + (size_t)j * columns + i;
        int32 next = i + 1 < columns ? 1 : 0;
        int32 down = j + 1 < rows ? columns : 0;
        float h00 = point[0];
        float h10 = point[next];
        float h01 = point[down];
        float h11 = point[down + next];
        float upper = h00 + (h10 - h00) * ax;
        float lower = h01 + (h11 - h01) * ax;
        return upper + (lower - upper) * ay;
    }
};

// Heights of map cells j = first .. first + count - 1 of the map row at v;
// does a multiple of 8 cells and returns how many.
SHADING_AVX2 int32 shadow_heights_avx2(const ClaySampler& clay, const ShadowLight& light, float N0,
                                       float v, int32 first, int32 count, float* heights);

// Map rows first .. first + 8n - 1 (as many whole groups of eight as fit
// before end), eight rows side by side, one per lane; returns how many rows.
SHADING_AVX2 int32 shadow_rows_avx2(const ClaySampler& clay, const ShadowLight& light, float N0,
                                    float M0, float shadowIntensity, int32 columns, uint8* map,
                                    int32 first, int32 end);

} // namespace shading
