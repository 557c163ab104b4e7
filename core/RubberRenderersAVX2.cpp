// AVX2 forms of the bilinear and the 25-sample renderers. They give the same
// pixels as the plain forms in RubberRenderers.cpp, bit for bit; the tests
// hold them to that on random rubbers. Only these functions use AVX2, through
// the target attribute, so the library still runs on processors without it.

#include <immintrin.h>

#include "RubberKernels.h"

namespace rubber {

bool avx2_available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

namespace {

#define AVX2 __attribute__((target("avx2")))

// The x and y coordinates of eight consecutive rubber cells.
AVX2 inline void load_cells(const rubber_t* cells, __m256* xs, __m256* ys)
{
    __m256 a = _mm256_loadu_ps((const float*)cells);       // x0 y0 x1 y1 | x2 y2 x3 y3
    __m256 b = _mm256_loadu_ps((const float*)(cells + 4)); // x4 y4 x5 y5 | x6 y6 x7 y7
    __m256 x = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)); // x0 x1 x4 x5 | x2 x3 x6 x7
    __m256 y = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    *xs = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(x), _MM_SHUFFLE(3, 1, 2, 0)));
    *ys = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(y), _MM_SHUFFLE(3, 1, 2, 0)));
}

// One bilinear pixel per lane. The position is clamped to [0, X * 1024] as a
// float, truncated, and split into a cell and a fraction so that the cell is
// never the last column or row: at the last column ix = X - 1 and fx = 1024,
// which puts the whole horizontal weight on column X, exactly the weights of
// the edge cases (there fx was 0, and w = (1024 * (1024 - fy)) >> 10 is the
// same either way). So all four neighbours exist and no case is special.
AVX2 void lq_row(const rubber_t* cells, uint32* out, int32 count, const uint32* input, int32 maxX,
                 int32 maxY)
{
    const __m256 scale = _mm256_set1_ps(1024.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 limitX = _mm256_set1_ps((float)maxX * 1024.0f);
    const __m256 limitY = _mm256_set1_ps((float)maxY * 1024.0f);
    const __m256i lastCellX = _mm256_set1_epi32(maxX - 1);
    const __m256i lastCellY = _mm256_set1_epi32(maxY - 1);
    const __m256i one = _mm256_set1_epi32(1024);
    const __m256i rowLength = _mm256_set1_epi32(maxX + 1);
    const __m256i evenBytes = _mm256_set1_epi32(0x00ff00ff);
    const int* base = (const int*)input;
    const int* below = (const int*)(input + maxX + 1);

    int32 x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256 xs, ys;
        load_cells(cells + x, &xs, &ys);
        // max_ps returns its second operand for NaN, so NaN becomes 0.
        __m256i px = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(xs, scale), zero), limitX));
        __m256i py = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(ys, scale), zero), limitY));
        __m256i ix = _mm256_min_epi32(_mm256_srai_epi32(px, 10), lastCellX);
        __m256i iy = _mm256_min_epi32(_mm256_srai_epi32(py, 10), lastCellY);
        __m256i fx = _mm256_sub_epi32(px, _mm256_slli_epi32(ix, 10));
        __m256i fy = _mm256_sub_epi32(py, _mm256_slli_epi32(iy, 10));
        __m256i gx = _mm256_sub_epi32(one, fx);
        __m256i gy = _mm256_sub_epi32(one, fy);
        // Products of two values <= 1024: madd of the low halves.
        __m256i w00 = _mm256_srli_epi32(_mm256_madd_epi16(gx, gy), 10);
        __m256i w10 = _mm256_srli_epi32(_mm256_madd_epi16(fx, gy), 10);
        __m256i w01 = _mm256_srli_epi32(_mm256_madd_epi16(gx, fy), 10);
        __m256i w11 = _mm256_srli_epi32(_mm256_madd_epi16(fx, fy), 10);
        // Two 16-bit weights a lane: (left, right) of each row.
        __m256i top = _mm256_or_si256(w00, _mm256_slli_epi32(w10, 16));
        __m256i bottom = _mm256_or_si256(w01, _mm256_slli_epi32(w11, 16));
        __m256i topLow = _mm256_unpacklo_epi32(top, top);
        __m256i topHigh = _mm256_unpackhi_epi32(top, top);
        __m256i bottomLow = _mm256_unpacklo_epi32(bottom, bottom);
        __m256i bottomHigh = _mm256_unpackhi_epi32(bottom, bottom);

        __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(iy, rowLength), ix);
        __m256i p00 = _mm256_i32gather_epi32(base, index, 4);
        __m256i p10 = _mm256_i32gather_epi32(base + 1, index, 4);
        __m256i p01 = _mm256_i32gather_epi32(below, index, 4);
        __m256i p11 = _mm256_i32gather_epi32(below + 1, index, 4);

        // Channels as 16-bit values: blue and red (even bytes), green and
        // the fourth byte (odd bytes). Interleaving the left and right
        // pixels of a row pairs each channel with its two weights in one
        // 32-bit lane for madd: (b00, b10) . (w00, w10).
        __m256i e00 = _mm256_and_si256(p00, evenBytes);
        __m256i e10 = _mm256_and_si256(p10, evenBytes);
        __m256i e01 = _mm256_and_si256(p01, evenBytes);
        __m256i e11 = _mm256_and_si256(p11, evenBytes);
        __m256i o00 = _mm256_and_si256(_mm256_srli_epi32(p00, 8), evenBytes);
        __m256i o10 = _mm256_and_si256(_mm256_srli_epi32(p10, 8), evenBytes);
        __m256i o01 = _mm256_and_si256(_mm256_srli_epi32(p01, 8), evenBytes);
        __m256i o11 = _mm256_and_si256(_mm256_srli_epi32(p11, 8), evenBytes);

        __m256i evenLow = _mm256_add_epi32(
            _mm256_madd_epi16(_mm256_unpacklo_epi16(e00, e10), topLow),
            _mm256_madd_epi16(_mm256_unpacklo_epi16(e01, e11), bottomLow));
        __m256i evenHigh = _mm256_add_epi32(
            _mm256_madd_epi16(_mm256_unpackhi_epi16(e00, e10), topHigh),
            _mm256_madd_epi16(_mm256_unpackhi_epi16(e01, e11), bottomHigh));
        __m256i oddLow = _mm256_add_epi32(
            _mm256_madd_epi16(_mm256_unpacklo_epi16(o00, o10), topLow),
            _mm256_madd_epi16(_mm256_unpacklo_epi16(o01, o11), bottomLow));
        __m256i oddHigh = _mm256_add_epi32(
            _mm256_madd_epi16(_mm256_unpackhi_epi16(o00, o10), topHigh),
            _mm256_madd_epi16(_mm256_unpackhi_epi16(o01, o11), bottomHigh));

        // The weights sum to at most 1024, so every sum is below 256 * 1024
        // and the saturation of the plain form never applies.
        __m256i even = _mm256_packs_epi32(_mm256_srli_epi32(evenLow, 10),
                                          _mm256_srli_epi32(evenHigh, 10));
        __m256i odd = _mm256_packs_epi32(_mm256_srli_epi32(oddLow, 10),
                                         _mm256_srli_epi32(oddHigh, 10));
        __m256i pixels = _mm256_or_si256(even, _mm256_slli_epi32(odd, 8));
        _mm256_storeu_si256((__m256i*)(out + x), pixels);
    }
    for (; x < count; x++)
        out[x] = lq_pixel(input, maxX, maxY, cells[x].x, cells[x].y);
}

// The 25-sample renderer, eight pixels a step.
//
// Every sample sum S = sum of w_k * c_k (weights out of 1024 summing to 1024,
// cells c_k in 1/1024 pixel) is written as 1024 * c00 + D with
// D = sum over the neighbours of w_k * (c_k - c00). Then
//   index = clamp(((c00 + 512) + (D >> 10)) >> 10, 0, max)
// is exactly the rule t = S >> 10, t = 0 for S < 0, (t + 512) >> 10, at most
// max, and needs only 32 bits while the neighbours lie within 2^21 units
// (2048 pixels) of the centre cell. Windows farther apart go to the plain
// form with its 64-bit sums.
AVX2 inline __m256i fixed_cells(const rubber_t* cells, __m256i* ys)
{
    const __m256 low = _mm256_set1_ps(-1048575.0f);
    const __m256 high = _mm256_set1_ps(1048575.0f);
    const __m256 scale = _mm256_set1_ps(1024.0f);
    __m256 x, y;
    load_cells(cells, &x, &y);
    // max_ps(v, low) is low for NaN, as in to_fixed.
    x = _mm256_mul_ps(_mm256_min_ps(_mm256_max_ps(x, low), high), scale);
    y = _mm256_mul_ps(_mm256_min_ps(_mm256_max_ps(y, low), high), scale);
    *ys = _mm256_cvttps_epi32(y);
    return _mm256_cvttps_epi32(x);
}

// The neighbour differences of one coordinate, with their products by the
// quantised weights. Neighbours: edges left, right, up, down; corners up
// left, up right, down left, down right.
struct Differences
{
    __m256i centre; // c00 + 512
    __m256i edge[4][5]; // times 341, 683, 113, 228, 455
    __m256i corner[4][3]; // times 113, 228, 455
};

AVX2 inline void differences(const __m256i window[9], Differences* d)
{
    const int32 edgeCells[4] = {3, 5, 1, 7};
    const int32 cornerCells[4] = {0, 2, 6, 8};
    const int32 edgeWeights[5] = {341, 683, 113, 228, 455};
    const int32 cornerWeights[3] = {113, 228, 455};
    __m256i c00 = window[4];
    d->centre = _mm256_add_epi32(c00, _mm256_set1_epi32(512));
    for (int e = 0; e < 4; e++) {
        __m256i diff = _mm256_sub_epi32(window[edgeCells[e]], c00);
        for (int w = 0; w < 5; w++)
            d->edge[e][w] = _mm256_mullo_epi32(diff, _mm256_set1_epi32(edgeWeights[w]));
    }
    for (int q = 0; q < 4; q++) {
        __m256i diff = _mm256_sub_epi32(window[cornerCells[q]], c00);
        for (int w = 0; w < 3; w++)
            d->corner[q][w] = _mm256_mullo_epi32(diff, _mm256_set1_epi32(cornerWeights[w]));
    }
}

// Whether every neighbour lies within 2^21 - 1 units of the centre.
AVX2 inline bool near_enough(const __m256i window[9])
{
    __m256i largest = _mm256_setzero_si256();
    for (int k = 0; k < 9; k++)
        largest = _mm256_max_epu32(largest, _mm256_abs_epi32(_mm256_sub_epi32(window[k], window[4])));
    __m256i over = _mm256_cmpgt_epi32(largest, _mm256_set1_epi32((1 << 21) - 1));
    return _mm256_testz_si256(over, over);
}

// The pixel index of one coordinate of the sample at (a/3, b/3).
AVX2 inline __m256i sample_index(const Differences& d, int a, int b, __m256i max)
{
    int ua = a < 0 ? -a : a;
    int ub = b < 0 ? -b : b;
    int ex = a < 0 ? 0 : 1;        // left or right edge
    int ey = b < 0 ? 2 : 3;        // up or down edge
    int q = (b < 0 ? 0 : 2) + ex;  // the corner between them
    __m256i sum;
    if (ua == 0 && ub == 0)
        sum = _mm256_setzero_si256();
    else if (ub == 0)
        sum = d.edge[ex][ua - 1];
    else if (ua == 0)
        sum = d.edge[ey][ub - 1];
    else if (ua == 1 && ub == 1)
        sum = _mm256_add_epi32(_mm256_add_epi32(d.edge[ex][3], d.edge[ey][3]), d.corner[q][0]);
    else if (ua == 2 && ub == 2)
        sum = _mm256_add_epi32(_mm256_add_epi32(d.edge[ex][3], d.edge[ey][3]), d.corner[q][2]);
    else if (ua == 1)
        sum = _mm256_add_epi32(_mm256_add_epi32(d.edge[ex][2], d.edge[ey][4]), d.corner[q][1]);
    else
        sum = _mm256_add_epi32(_mm256_add_epi32(d.edge[ex][4], d.edge[ey][2]), d.corner[q][1]);
    __m256i index = _mm256_srai_epi32(_mm256_add_epi32(d.centre, _mm256_srai_epi32(sum, 10)), 10);
    return _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), max);
}

// Eight pixels of one row; false (nothing written) when the window's cells
// lie too far apart for the 32-bit sums.
AVX2 bool was_block(const rubber_t* cell, int32 rubberRow, uint32* out, const uint32* input,
                    int32 maxX, int32 maxY)
{
    __m256i wx[9], wy[9];
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            wx[j * 3 + i] = fixed_cells(cell + (j - 1) * (intptr_t)rubberRow + (i - 1), &wy[j * 3 + i]);
    if (!near_enough(wx) || !near_enough(wy))
        return false;

    Differences dx, dy;
    differences(wx, &dx);
    differences(wy, &dy);

    const __m256i lastX = _mm256_set1_epi32(maxX);
    const __m256i lastY = _mm256_set1_epi32(maxY);
    const __m256i rowLength = _mm256_set1_epi32(maxX + 1);
    const int* base = (const int*)input;
    // Weights of the 25 samples, rows dy = -2/3..2/3.
    static const int8 kWeights[25] = {2, 7,  9,  7,  2, 7, 15, 18, 15, 7, 9, 18, 24,
                                      18, 9, 7, 15, 18, 15, 7, 2, 7,  9,  7, 2};
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    for (int k = 0; k < 25; k += 2) {
        int a0 = k % 5 - 2, b0 = k / 5 - 2;
        __m256i index0 = _mm256_add_epi32(
            _mm256_mullo_epi32(sample_index(dy, a0, b0, lastY), rowLength),
            sample_index(dx, a0, b0, lastX));
        __m256i pixels0 = _mm256_i32gather_epi32(base, index0, 4);
        __m256i pixels1 = _mm256_setzero_si256();
        int8 weight1 = 0;
        if (k + 1 < 25) {
            int a1 = (k + 1) % 5 - 2, b1 = (k + 1) / 5 - 2;
            __m256i index1 = _mm256_add_epi32(
                _mm256_mullo_epi32(sample_index(dy, a1, b1, lastY), rowLength),
                sample_index(dx, a1, b1, lastX));
            pixels1 = _mm256_i32gather_epi32(base, index1, 4);
            weight1 = kWeights[k + 1];
        }
        // Bytes of the two samples side by side, times their weights and
        // added in pairs: 16-bit channel sums (at most 2 * 24 * 255), four
        // channels of pixels 0, 1 (low) and 2, 3 (high) in each lane.
        __m256i weights = _mm256_set1_epi16((int16)((uint16)(uint8)kWeights[k] |
                                                    ((uint16)(uint8)weight1 << 8)));
        low = _mm256_add_epi16(low, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(pixels0, pixels1), weights));
        high = _mm256_add_epi16(high, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(pixels0, pixels1), weights));
    }
    // The weights sum to 256, so each total is at most 255 * 256: it fits
    // 16 unsigned bits, and >> 8 is the channel.
    __m256i result = _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
    _mm256_storeu_si256((__m256i*)out, result);
    return true;
}

} // namespace

BRect render_lq_avx2(void** inputs, void** outputs, void* parameter)
{
    RenderSetup s;
    if (!render_setup(inputs, outputs, *(BRect*)parameter, &s))
        return s.rect;
    if (!avx2_available() || s.max_x < 1 || s.max_y < 1)
        return render_lq_reference(inputs, outputs, parameter);
    const rubber_t* cells = s.cells;
    uint32* out = s.output;
    for (int32 y = 0; y < s.rows; y++) {
        lq_row(cells, out, s.columns, s.input, s.max_x, s.max_y);
        cells += s.columns + s.cell_step;
        out += s.columns + s.output_step;
    }
    return s.rect;
}

BRect render_was_avx2(void** inputs, void** outputs, void* parameter)
{
    RenderSetup s;
    if (!render_setup(inputs, outputs, *(BRect*)parameter, &s))
        return s.rect;
    // Without a cell beyond every side of the rectangle the plain form
    // repeats the field's edge cells.
    bool inside = s.first_column >= 1 && s.first_row >= 1 &&
                  s.first_column + s.columns <= s.rubber_columns &&
                  s.first_row + s.rows <= s.rubber_rows;
    if (!avx2_available() || !inside)
        return render_was_reference(inputs, outputs, parameter);

    for (int32 y = 0; y < s.rows; y++) {
        const rubber_t* cells = s.cells + (intptr_t)y * (s.columns + s.cell_step);
        uint32* out = s.output + (intptr_t)y * (s.columns + s.output_step);
        int32 x = 0;
        for (; x + 8 <= s.columns; x += 8) {
            if (!was_block(cells + x, s.rubber_row, out + x, s.input, s.max_x, s.max_y))
                was_pixels_reference(s, y, x, 8);
        }
        if (x < s.columns)
            was_pixels_reference(s, y, x, s.columns - x);
    }
    return s.rect;
}

} // namespace rubber
