#include <algorithm>
#include <cmath>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

namespace {

ShadowLight shadow_light(const SPhRP_Parameters* parameters)
{
    REFPoint3D direction = parameters->DirectionalLightSource()->Direction();
    ShadowLight light;
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    light.lit = !(length > 0.0f);
    if (light.lit) {
        // Any axis serves for a map that is lit everywhere.
        light.c = 1.0f;
        light.s = 0.0f;
        light.t = 0.0f;
        light.p = 0.0f;
        return light;
    }
    light.c = direction.x / length;
    light.s = direction.y / length;
    light.t = direction.z / length;
    // The umbra slope tilted by the hardness angle.
    float k = std::tan(parameters->DirectionalLightSource()->Hardness() * 0.017453292f);
    light.p = (light.t + k) / (1.0f - light.t * k);
    return light;
}

// Cells are sampled a stretch at a time into a buffer on the stack, then
// tracked one by one.
const int32 kStretch = 128;

} // namespace

int32 SPhRP_prepare_shadow_frame(void** inputs, SPhRP_Parameters* parameters)
{
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];
    ShadowLight light = shadow_light(parameters);
    parameters->light_cosine = light.c;
    parameters->light_sine = light.s;

    // The image's pixel centres (0, 0) .. (w - 1, h - 1) in the frame turned
    // to the light: u along it, v across it.
    float W = (float)(column_count(clay->bounds) - 2);
    float H = (float)(row_count(clay->bounds) - 2);
    const float cornerX[4] = {0, W, 0, W};
    const float cornerY[4] = {0, 0, H, H};
    float minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (int32 i = 0; i < 4; i++) {
        float u = light.c * cornerX[i] + light.s * cornerY[i];
        float v = -light.s * cornerX[i] + light.c * cornerY[i];
        minU = i == 0 ? u : std::min(minU, u);
        maxU = i == 0 ? u : std::max(maxU, u);
        minV = i == 0 ? v : std::min(minV, v);
        maxV = i == 0 ? v : std::max(maxV, v);
    }
    int32 columns = (int32)(maxU - minU) + 2;
    int32 rows = (int32)(maxV - minV) + 2;
    // The map buffer is v x v bytes with v the clay diagonal plus 5, which
    // the turned rectangle never exceeds; keep it so for any rounding.
    float clayW = W + 2.0f;
    float clayH = H + 2.0f;
    int32 side = (int32)std::sqrt(clayW * clayW + clayH * clayH) + 5;
    // The renderers read four bytes at a cell, so three bytes stay spare.
    columns = std::min(columns, side - 1);
    rows = std::min(rows, side - 1);

    parameters->shadow_origin_n = minU;
    parameters->shadow_origin_m = minV;
    parameters->shadow_columns = columns;
    parameters->shadow_rows = rows;
    return rows;
}

void SPhRP_compute_shadow_rows(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                               int32 firstRow, int32 endRow)
{
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];
    uint8* map = (uint8*)((const TBC2DBuffer*)outputs[0])->data;
    const int32 columns = parameters->shadow_columns;
    firstRow = std::max(firstRow, (int32)0);
    endRow = std::min(endRow, parameters->shadow_rows);
    if (columns <= 0 || firstRow >= endRow)
        return;

    const ShadowLight light = shadow_light(parameters);
    if (light.lit) {
        std::fill(map + (size_t)firstRow * columns, map + (size_t)endRow * columns, (uint8)255);
        return;
    }
    const ClaySampler sampler{(const float*)clay->data, column_count(clay->bounds),
                              row_count(clay->bounds),  clay->bounds.left,
                              clay->bounds.top,         clay->bounds.right,
                              clay->bounds.bottom};
    const float shadowIntensity = parameters->AmbientLightSource()->ShadowIntensity();
    const float N0 = parameters->shadow_origin_n;
    const float M0 = parameters->shadow_origin_m;

    const bool vector = vector_kernels();
    if (vector)
        firstRow += shadow_rows_avx2(sampler, light, N0, M0, shadowIntensity, columns, map,
                                     firstRow, endRow);
    float heights[kStretch];
    for (int32 i = firstRow; i < endRow; i++) {
        uint8* cell = map + (size_t)i * columns;
        const float v = M0 + (float)i;
        // The horizon so far: the last lit cell Q with its height R, and the
        // last fully lit cell O with its height P.
        int32 Q = 0, O = 0;
        float R = 0.0f, P = 0.0f;
        for (int32 start = 0; start < columns; start += kStretch) {
            const int32 count = std::min(kStretch, columns - start);
            int32 k =
                vector ? shadow_heights_avx2(sampler, light, N0, v, start, count, heights) : 0;
            for (; k < count; k++) {
                const float u = N0 + (float)(start + k);
                heights[k] = sampler.height(light.c * u - light.s * v, light.s * u + light.c * v);
            }
            for (k = 0; k < count; k++) {
                const int32 j = start + k;
                const float d = heights[k];
                float value;
                const float V = R + light.t * (float)(j - Q);
                if (d < V) {
                    value = shadowIntensity;
                } else {
                    Q = j;
                    R = d;
                    const float X = P + light.p * (float)(j - O);
                    if (d < X) {
                        value = shadowIntensity + (1.0f - shadowIntensity) * (d - V) / (X - V);
                    } else {
                        value = 1.0f;
                        O = j;
                        P = d;
                    }
                }
                cell[j] = (uint8)(int32)(value * 255.0f);
            }
        }
    }
}

BRect SPhRP_compute_shadow_coefficients(void** inputs, void** outputs, void* parameters)
{
    SPhRP_Parameters* p = (SPhRP_Parameters*)parameters;
    int32 rows = SPhRP_prepare_shadow_frame(inputs, p);
    SPhRP_compute_shadow_rows(inputs, outputs, p, 0, rows);
    return ((const TBC2DBuffer*)inputs[0])->bounds;
}
