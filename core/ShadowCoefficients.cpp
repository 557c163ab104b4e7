#include <algorithm>
#include <cmath>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

namespace {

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
        int32 right = i + 1 < columns ? 1 : 0;
        int32 down = j + 1 < rows ? columns : 0;
        float h00 = point[0];
        float h10 = point[right];
        float h01 = point[down];
        float h11 = point[down + right];
        float upper = h00 + (h10 - h00) * ax;
        float lower = h01 + (h11 - h01) * ax;
        return upper + (lower - upper) * ay;
    }
};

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
    columns = std::min(columns, side);
    rows = std::min(rows, side);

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

    for (int32 i = firstRow; i < endRow; i++) {
        uint8* cell = map + (size_t)i * columns;
        const float v = M0 + (float)i;
        // The horizon so far: the last lit cell Q with its height R, and the
        // last fully lit cell O with its height P.
        int32 Q = 0, O = 0;
        float R = 0.0f, P = 0.0f;
        for (int32 j = 0; j < columns; j++) {
            const float u = N0 + (float)j;
            float d = sampler.height(light.c * u - light.s * v, light.s * u + light.c * v);
            float value;
            float V = R + light.t * (float)(j - Q);
            if (d < V) {
                value = shadowIntensity;
            } else {
                Q = j;
                R = d;
                float X = P + light.p * (float)(j - O);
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

BRect SPhRP_compute_shadow_coefficients(void** inputs, void** outputs, void* parameters)
{
    SPhRP_Parameters* p = (SPhRP_Parameters*)parameters;
    int32 rows = SPhRP_prepare_shadow_frame(inputs, p);
    SPhRP_compute_shadow_rows(inputs, outputs, p, 0, rows);
    return ((const TBC2DBuffer*)inputs[0])->bounds;
}
