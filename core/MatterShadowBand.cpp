// The clay's shadow after a stamp: only the map rows that can see the
// stamp are tracked again, and only the pixels whose shadow changed are
// shaded again. The result is the whole-clay computation's, bit for bit.

#include "Matter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "RenderWorkers.h"
#include "Shading.h"

namespace {

// Below this many map cells a shadow computation stays on the caller's
// thread.
const int64 kParallelCells = 1 << 18;

struct ShadowJob
{
    void** inputs;
    void** outputs;
    const SPhRP_Parameters* parameters;
    int32 first;
    int32 rows;
    int32 pieces;
};

void run_shadow_piece(int32 index, void* data)
{
    ShadowJob* job = (ShadowJob*)data;
    int32 first = job->first + (int32)((int64)job->rows * index / job->pieces);
    int32 end = job->first + (int32)((int64)job->rows * (index + 1) / job->pieces);
    SPhRP_compute_shadow_rows(job->inputs, job->outputs, job->parameters, first, end);
}

} // namespace

// Map rows [first, end) of the frame the parameters hold, shared out when
// there are many.
void Matter::compute_shadow_rows(int32 first, int32 end)
{
    int32 rows = end - first;
    if (rows <= 0)
        return;
    ShadowJob job = {m_shadow_coefficients_inputs,
                     m_shadow_coefficients_outputs,
                     m_shading_parameters,
                     first,
                     rows,
                     1};
    if ((int64)rows * m_shading_parameters->shadow_columns >= kParallelCells)
        job.pieces = std::max<int32>(1, std::min<int32>(rows, 4 * RenderWorkers::ThreadCount()));
    RenderWorkers::Run(job.pieces, run_shadow_piece, &job);
}

bool Matter::clay_is_flat()
{
    const size_t count = (size_t)m_clay_width * m_clay_height;
    if (m_clay_witness < count && m_clay[m_clay_witness] != 0.0f)
        return false;
    const float* found =
        std::find_if(m_clay, m_clay + count, [](float height) { return height != 0.0f; });
    m_clay_witness = (size_t)(found - m_clay);
    return found == m_clay + count;
}

// The shadow map after a change of the clay points around the pixels of
// changed (the map, its frame and the light otherwise as at the last
// computation). A map cell takes its height from the clay points around its
// position, clamped into the clay: only the rows passing within two units of
// a changed point can change, and each is tracked again from its start (the
// tracker carries its horizon along the row). Returns the pixels that read a
// changed cell, or an invalid rectangle when none changed.
BRect Matter::update_shadow_band(BRect changed)
{
    const int32 rows =
        SPhRP_prepare_shadow_frame(m_shadow_coefficients_inputs, m_shading_parameters);
    const int32 columns = m_shading_parameters->shadow_columns;
    REFPoint3D direction = m_shading_parameters->DirectionalLightSource()->Direction();
    if (!changed.IsValid() || rows <= 0 || columns <= 0 ||
        (direction.x == 0.0f && direction.y == 0.0f))
        return BRect();
    const float c = m_shading_parameters->light_cosine;
    const float s = m_shading_parameters->light_sine;
    const float N0 = m_shading_parameters->shadow_origin_n;
    const float M0 = m_shading_parameters->shadow_origin_m;

    // The changed clay points lie half a unit around the pixels; three
    // units more cover the clamping and the bilinear neighbours.
    const float margin = 3.5f;
    const float cornerX[4] = {changed.left - margin, changed.right + margin, changed.left - margin,
                              changed.right + margin};
    const float cornerY[4] = {changed.top - margin, changed.top - margin, changed.bottom + margin,
                              changed.bottom + margin};
    float lowV = 0, highV = 0;
    for (int32 k = 0; k < 4; k++) {
        float v = -s * cornerX[k] + c * cornerY[k];
        lowV = k == 0 ? v : std::min(lowV, v);
        highV = k == 0 ? v : std::max(highV, v);
    }
    const int32 first = std::max<int32>(0, (int32)std::floor(lowV - M0) - 1);
    const int32 end = std::min<int32>(rows, (int32)std::ceil(highV - M0) + 2);
    if (first >= end)
        return BRect();

    uint8* map = (uint8*)m_shadow_descriptor.data;
    const size_t bandBytes = (size_t)(end - first) * columns;
    m_shadow_band.resize(bandBytes);
    std::memcpy(m_shadow_band.data(), map + (size_t)first * columns, bandBytes);
    compute_shadow_rows(first, end);

    int32 lowRow = -1, highRow = -1, lowColumn = columns, highColumn = -1;
    for (int32 i = first; i < end; i++) {
        const uint8* now = map + (size_t)i * columns;
        const uint8* before = m_shadow_band.data() + (size_t)(i - first) * columns;
        if (std::memcmp(now, before, columns) == 0)
            continue;
        int32 j = 0;
        while (now[j] == before[j])
            j++;
        int32 k = columns - 1;
        while (now[k] == before[k])
            k--;
        lowRow = lowRow < 0 ? i : lowRow;
        highRow = i;
        lowColumn = std::min(lowColumn, j);
        highColumn = std::max(highColumn, k);
    }
    if (highRow < 0)
        return BRect();

    // A pixel reads the cells at and after its map position, one column and
    // one row on; the renderers' fixed-point frame lies within (w + h) / 1024
    // cells of the exact rotation.
    const float uLow = N0 + (float)lowColumn - 1.0f, uHigh = N0 + (float)highColumn + 1.0f;
    const float vLow = M0 + (float)lowRow - 1.0f, vHigh = M0 + (float)highRow + 1.0f;
    const float u[4] = {uLow, uHigh, uLow, uHigh};
    const float v[4] = {vLow, vLow, vHigh, vHigh};
    float left = 0, right = 0, top = 0, bottom = 0;
    for (int32 k = 0; k < 4; k++) {
        float x = c * u[k] - s * v[k];
        float y = s * u[k] + c * v[k];
        left = k == 0 ? x : std::min(left, x);
        right = k == 0 ? x : std::max(right, x);
        top = k == 0 ? y : std::min(top, y);
        bottom = k == 0 ? y : std::max(bottom, y);
    }
    const float drift = (float)(m_width + m_height) / 1024.0f + 4.0f;
    return ClipToImage(BRect(std::floor(left - drift), std::floor(top - drift),
                             std::ceil(right + drift), std::ceil(bottom + drift)));
}
