// The clay drawer's shadow map: horizon tracking along rows of a grid turned
// towards the light, on the clay's heights.

#include <algorithm>
#include <cmath>

#include "clay/QxDDClay.h"

// The clay height at a point of the frame (pixel centres at integers) by
// bilinear interpolation; 0 outside the clay.
float QxDDClay::clay_height_at(float x, float y) const
{
    const int32 clayWidth = m_image_width + 1;
    const int32 clayHeight = m_image_height + 1;
    float cx = x + 0.5f;
    float cy = y + 0.5f;
    if (!(cx >= 0 && cy >= 0 && cx <= clayWidth - 1 && cy <= clayHeight - 1))
        return 0;
    int32 ix = std::min((int32)cx, clayWidth - 2);
    int32 iy = std::min((int32)cy, clayHeight - 2);
    float fx = cx - ix;
    float fy = cy - iy;
    const float* p = m_clay.data() + (size_t)iy * clayWidth + ix;
    float top = p[0] + (p[1] - p[0]) * fx;
    float bottom = p[clayWidth] + (p[clayWidth + 1] - p[clayWidth]) * fx;
    return top + (bottom - top) * fy;
}

// A light from straight above casts no shadow: the grid lies along x and
// every cell is lit.
void QxDDClay::light_whole_map()
{
    m_shadow_cos = 1;
    m_shadow_sin = 0;
    m_shadow_origin_u = 0;
    m_shadow_origin_v = 0;
    m_shadow_columns = std::min(m_image_width + 1, m_shadow_side);
    m_shadow_rows = std::min(m_image_height + 1, m_shadow_side);
    std::fill(m_shadow_map.begin(), m_shadow_map.end(), (uint8)255);
}

// Horizon tracking along each row of a grid turned towards the light: a
// cell below the ray from the last occluder is in the umbra; above it, below
// the ray tilted up by the hardness angle from the last lit cell, it is in
// the soft edge.
void QxDDClay::compute_shadow_map()
{
    const float lx = m_illumination.light_x;
    const float ly = m_illumination.light_y;
    const float lz = m_illumination.light_z;
    const float horizontal = std::sqrt(lx * lx + ly * ly);
    if (!(horizontal > 1e-6f)) {
        light_whole_map();
        return;
    }
    const float c = lx / horizontal;
    const float s = ly / horizontal;
    const float slope = lz / horizontal;
    const float p = std::tan(m_illumination.hardness * 0.017453292f);
    // tan(atan(slope) + hardness); past a vertical edge (a light from below)
    // nothing beyond the last lit cell is lit.
    const float denominator = 1 - slope * p;
    const bool vertical = !(denominator > 1e-6f);
    const float edgeSlope = vertical ? 0 : (slope + p) / denominator;
    const float intensity = m_illumination.shadow_intensity;

    const float w = (float)(m_image_width - 1);
    const float h = (float)(m_image_height - 1);
    const float cornersX[4] = {0, w, 0, w};
    const float cornersY[4] = {0, 0, h, h};
    float minU = HUGE_VALF, maxU = -HUGE_VALF, minV = HUGE_VALF, maxV = -HUGE_VALF;
    for (int32 k = 0; k < 4; k++) {
        float u = cornersX[k] * c + cornersY[k] * s;
        float v = -cornersX[k] * s + cornersY[k] * c;
        minU = std::min(minU, u);
        maxU = std::max(maxU, u);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    m_shadow_cos = c;
    m_shadow_sin = s;
    m_shadow_origin_u = minU;
    m_shadow_origin_v = minV;
    m_shadow_columns = std::min((int32)(maxU - minU) + 2, m_shadow_side);
    m_shadow_rows = std::min((int32)(maxV - minV) + 2, m_shadow_side);

    for (int32 row = 0; row < m_shadow_rows; row++) {
        uint8* cell = m_shadow_map.data() + (size_t)row * m_shadow_columns;
        float v = row + minV;
        float occluderU = 0, occluderZ = 0, litU = 0, litZ = 0;
        for (int32 column = 0; column < m_shadow_columns; column++) {
            float u = column + minU;
            float z = clay_height_at(c * u - s * v, s * u + c * v);
            float ray = occluderZ + (column - occluderU) * slope;
            float shade;
            if (z < ray) {
                shade = intensity;
            } else {
                occluderU = (float)column;
                occluderZ = z;
                float run = column - litU;
                float edge = run == 0 ? litZ : vertical ? HUGE_VALF : litZ + run * edgeSlope;
                if (z >= edge) {
                    shade = 1;
                    litU = (float)column;
                    litZ = z;
                } else {
                    shade = intensity + (z - ray) * (1 - intensity) / (edge - ray);
                }
            }
            cell[column] = (uint8)(int32)(shade * 255);
        }
    }
}
