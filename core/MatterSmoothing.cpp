// Smoothing of a Matter's clay in place, by the 3 x 3 and 5 x 5 averages or
// the stored convolution matrix, and the matrix itself.

#include "Matter.h"

#include <algorithm>

int32 Matter::SmoothClay(uint32 type)
{
    if (m_init_status != 0)
        return -1;
    if (type <= 3)
        m_coefficients_current = false;
    switch (type) {
    case 0:
        smooth_clay_average3();
        return 0;
    case 1: {
        float kernel[9];
        for (int32 j = 0; j < 3; j++)
            for (int32 i = 0; i < 3; i++)
                kernel[j * 3 + i] = m_convolution_matrix[(j + 1) * 5 + (i + 1)];
        smooth_clay_kernel(kernel, 3);
        return 0;
    }
    case 2: {
        float kernel[25];
        std::fill(kernel, kernel + 25, 1.0f / 25.0f);
        smooth_clay_kernel(kernel, 5);
        return 0;
    }
    case 3:
        smooth_clay_kernel(m_convolution_matrix, 5);
        return 0;
    default:
        return -1;
    }
}

// The 3 x 3 average in place, through four ring rows of W + 2 values (the
// clay row with its first and last value repeated): the ring keeps the
// original rows above and below the row being written. Each point becomes
// the sum of its 3 x 3 ring values, row by row from the top, times 1/9.
void Matter::smooth_clay_average3()
{
    const int32 W = m_clay_width;
    const int32 H = m_clay_height;
    const int32 length = W + 2;
    auto ring = [this, length](int32 slot) {
        return m_smoothing_ring + (intptr_t)(slot & 3) * length;
    };
    auto load = [this, W](float* row, int32 j) {
        const float* clay = m_clay + (intptr_t)j * W;
        row[0] = clay[0];
        std::copy(clay, clay + W, row + 1);
        row[W + 1] = clay[W - 1];
    };
    // Slot j + 1 holds clay row j; slot 0 repeats row 0 above the top edge.
    load(ring(0), 0);
    std::copy(ring(0), ring(0) + length, ring(1));
    const float ninth = 1.0f / 9.0f;
    for (int32 k = 0; k < H; k++) {
        if (k + 1 < H)
            load(ring(k + 2), k + 1);
        else
            std::copy(ring(k + 1), ring(k + 1) + length, ring(k + 2));
        const float* above = ring(k);
        const float* middle = ring(k + 1);
        const float* below = ring(k + 2);
        float* out = m_clay + (intptr_t)k * W;
        for (int32 i = 0; i < W; i++) {
            float sum = above[i] + above[i + 1] + above[i + 2] + middle[i] + middle[i + 1] +
                        middle[i + 2] + below[i] + below[i + 1] + below[i + 2];
            out[i] = sum * ninth;
        }
    }
}

// A size x size kernel (row-major, centre on the point; rows above first)
// in place, edges repeated. The ring keeps the original rows: slot j & 7
// holds clay row j, loaded just before the row two above it is written.
void Matter::smooth_clay_kernel(const float* kernel, int32 size)
{
    const int32 W = m_clay_width;
    const int32 H = m_clay_height;
    const int32 half = size / 2;
    const int32 length = W + 2;
    auto ring = [this, length](int32 j) { return m_smoothing_ring + (intptr_t)(j & 7) * length; };
    int32 loaded = 0;
    for (int32 k = 0; k < H; k++) {
        for (; loaded < H && loaded <= k + half; loaded++)
            std::copy(m_clay + (intptr_t)loaded * W, m_clay + (intptr_t)(loaded + 1) * W,
                      ring(loaded));
        float* out = m_clay + (intptr_t)k * W;
        for (int32 i = 0; i < W; i++) {
            float sum = 0.0f;
            for (int32 dj = -half; dj <= half; dj++) {
                const float* row = ring(std::clamp(k + dj, 0, H - 1));
                for (int32 di = -half; di <= half; di++)
                    sum += kernel[(dj + half) * size + (di + half)] *
                           row[std::clamp(i + di, 0, W - 1)];
            }
            out[i] = sum;
        }
    }
}

int32 Matter::SetConvolutionMatrix(float* matrix, uint32 size)
{
    if (m_init_status != 0 || matrix == nullptr)
        return -1;
    if (size == 3) {
        for (int32 j = 0; j < 3; j++)
            for (int32 i = 0; i < 3; i++)
                m_convolution_matrix[(j + 1) * 5 + (i + 1)] = matrix[j * 3 + i];
        return 0;
    }
    if (size == 5) {
        std::copy(matrix, matrix + 25, m_convolution_matrix);
        return 0;
    }
    return -1;
}
