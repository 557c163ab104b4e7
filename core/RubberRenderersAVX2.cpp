// AVX2 forms of the bilinear and the 25-sample renderers. They give the same
// pixels as the plain forms in RubberRenderers.cpp, bit for bit; the tests
// hold them to that on random rubbers. Only these functions use AVX2, through
// the target attribute, so the library still runs on processors without it.

#include <immintrin.h>

#include <utility>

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
    __m256 a = _mm256_loadu_ps((const float*)cells);             // x0 y0 x1 y1 | x2 y2 x3 y3
    __m256 b = _mm256_loadu_ps((const float*)(cells + 4));       // x4 y4 x5 y5 | x6 y6 x7 y7
    __m256 x = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)); // x0 x1 x4 x5 | x2 x3 x6 x7
    __m256 y = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    *xs = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(x), _MM_SHUFFLE(3, 1, 2, 0)));
    *ys = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(y), _MM_SHUFFLE(3, 1, 2, 0)));
}

// Prefetch distances of the bilinear rows: input lines kPrefetchRows rows
// below the ones being read (where a smooth field's next rows will read),
// rubber cells kPrefetchCells ahead in the row. The addresses are computed as
// integers: they may lie beyond the buffers, which a prefetch never touches.
const intptr_t kPrefetchRows = 4;
const intptr_t kPrefetchCells = 64;

inline void prefetch_at(const void* base, intptr_t bytes)
{
    _mm_prefetch((const char*)((uintptr_t)base + (uintptr_t)bytes), _MM_HINT_T0);
}

// One bilinear pixel per lane. The position is clamped to [0, X * 1024] as a
// float, truncated, and split into a cell and a fraction so that the cell is
// never the last column or row: at the last column ix = X - 1 and fx = 1024,
// which puts the whole horizontal weight on column X, exactly the weights of
// the edge cases (there fx was 0, and w = (1024 * (1024 - fy)) >> 10 is the
// same either way). So all four neighbours exist, each row's pair is one
// 64-bit load, and no case is special.
//
// With prefetch set, the input lines that the rows below will reach first
// are asked for while this row is rendered; without it a picture larger than
// the caches waits on memory for each of them.
AVX2 void lq_row(const rubber_t* cells, uint32* out, int32 count, const uint32* input, int32 maxX,
                 int32 maxY, bool prefetch)
{
    const __m256 scale = _mm256_set1_ps(1024.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 limitX = _mm256_set1_ps((float)maxX * 1024.0f);
    const __m256 limitY = _mm256_set1_ps((float)maxY * 1024.0f);
    const __m256i lastCellX = _mm256_set1_epi32(maxX - 1);
    const __m256i lastCellY = _mm256_set1_epi32(maxY - 1);
    const __m256i one = _mm256_set1_epi32(1024);
    const __m256i rowLength = _mm256_set1_epi32(maxX + 1);
    // Within each 8-byte pair (left pixel, right pixel) put the two values
    // of each channel side by side: b0 b1 g0 g1 r0 r1 a0 a1.
    const __m256i pairChannels =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i zeroBytes = _mm256_setzero_si256();
    const intptr_t below = maxX + 1;

    int32 x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256 xs, ys;
        load_cells(cells + x, &xs, &ys);
        // max_ps returns its second operand for NaN, so NaN becomes 0.
        __m256i px = _mm256_cvttps_epi32(
            _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(xs, scale), zero), limitX));
        __m256i py = _mm256_cvttps_epi32(
            _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(ys, scale), zero), limitY));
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

        alignas(32) int32 index[8];
        _mm256_store_si256((__m256i*)index,
                           _mm256_add_epi32(_mm256_mullo_epi32(iy, rowLength), ix));
        if (prefetch) {
            // The block's two ends cover the input lines of its eight pixels
            // in a smooth field.
            prefetch_at(input + index[0], kPrefetchRows * below * 4);
            prefetch_at(input + index[7], kPrefetchRows * below * 4);
            prefetch_at(cells + x, kPrefetchCells * 8);
        }
        // Two pixels a step, one per 128-bit lane: the (left, right) pair of
        // each row as 16-bit channel pairs, times their weights by madd.
        __m256i sums[4];
#pragma GCC unroll 4
        for (int k = 0; k < 4; k++) {
            const uint32* a = input + index[2 * k];
            const uint32* b = input + index[2 * k + 1];
            __m256i upper = _mm256_set_m128i(_mm_loadl_epi64((const __m128i*)b),
                                             _mm_loadl_epi64((const __m128i*)a));
            __m256i lower = _mm256_set_m128i(_mm_loadl_epi64((const __m128i*)(b + below)),
                                             _mm_loadl_epi64((const __m128i*)(a + below)));
            upper = _mm256_unpacklo_epi8(_mm256_shuffle_epi8(upper, pairChannels), zeroBytes);
            lower = _mm256_unpacklo_epi8(_mm256_shuffle_epi8(lower, pairChannels), zeroBytes);
            __m256i lanes = _mm256_setr_epi32(2 * k, 2 * k, 2 * k, 2 * k, 2 * k + 1, 2 * k + 1,
                                              2 * k + 1, 2 * k + 1);
            __m256i wt = _mm256_permutevar8x32_epi32(top, lanes);
            __m256i wb = _mm256_permutevar8x32_epi32(bottom, lanes);
            // The weights sum to at most 1024, so every sum is below
            // 256 * 1024 and the saturation of the plain form never applies.
            sums[k] = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_madd_epi16(upper, wt), _mm256_madd_epi16(lower, wb)), 10);
        }
        // Lanes hold pixels (0 2 4 6 | 1 3 5 7) after packing; put them in
        // order.
        __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]),
                                             _mm256_packs_epi32(sums[2], sums[3]));
        packed = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        _mm256_storeu_si256((__m256i*)(out + x), packed);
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

// One coordinate of a block's windows: the centre cell (plus the rounding
// half, 512) and the differences of the neighbours from it: edges left,
// right, up, down, then corners up left, up right, down left, down right.
struct Coordinate
{
    __m256i centre;
    __m256i edge[4];
    __m256i corner[4];
};

enum class Window
{
    near,
    inside,
    far
};

// How the window's cells lie: far when a neighbour is 2^21 units or more
// from its centre (the 32-bit sums would not hold), inside when every cell
// lies within [0, last * 1024], so that every sample, a weighted mean of
// cells, needs no clamping. One coordinate.
AVX2 inline Window classify(const __m256i window[9], int32 last)
{
    __m256i low = window[0];
    __m256i high = window[0];
#pragma GCC unroll 8
    for (int k = 1; k < 9; k++) {
        low = _mm256_min_epi32(low, window[k]);
        high = _mm256_max_epi32(high, window[k]);
    }
    const __m256i reach = _mm256_set1_epi32((1 << 21) - 1);
    __m256i far = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_sub_epi32(high, window[4]), reach),
                                  _mm256_cmpgt_epi32(_mm256_sub_epi32(window[4], low), reach));
    if (!_mm256_testz_si256(far, far))
        return Window::far;
    __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), low),
                                      _mm256_cmpgt_epi32(high, _mm256_set1_epi32(last * 1024)));
    return _mm256_testz_si256(outside, outside) ? Window::inside : Window::near;
}

AVX2 inline void differences(const __m256i window[9], Coordinate* c)
{
    __m256i c00 = window[4];
    c->centre = _mm256_add_epi32(c00, _mm256_set1_epi32(512));
    c->edge[0] = _mm256_sub_epi32(window[3], c00);
    c->edge[1] = _mm256_sub_epi32(window[5], c00);
    c->edge[2] = _mm256_sub_epi32(window[1], c00);
    c->edge[3] = _mm256_sub_epi32(window[7], c00);
    c->corner[0] = _mm256_sub_epi32(window[0], c00);
    c->corner[1] = _mm256_sub_epi32(window[2], c00);
    c->corner[2] = _mm256_sub_epi32(window[6], c00);
    c->corner[3] = _mm256_sub_epi32(window[8], c00);
}

AVX2 inline __m256i times(__m256i v, int32 w)
{
    return _mm256_mullo_epi32(v, _mm256_set1_epi32(w));
}

// The neighbour sum D of one coordinate of the sample at (A/3, B/3): the
// quantised bilinear weights (1/9 -> 113, 2/9 -> 228, 4/9 -> 455, 1/3 -> 341,
// 2/3 -> 683) of R(sx,0), R(0,sy), R(sx,sy) times their differences.
template <int A, int B> AVX2 inline __m256i neighbour_sum(const Coordinate& c)
{
    constexpr int ua = A < 0 ? -A : A;
    constexpr int ub = B < 0 ? -B : B;
    constexpr int ex = A < 0 ? 0 : 1;       // left or right edge
    constexpr int ey = B < 0 ? 2 : 3;       // up or down edge
    constexpr int q = (B < 0 ? 0 : 2) + ex; // the corner between them
    if constexpr (ua == 0 && ub == 0)
        return _mm256_setzero_si256();
    else if constexpr (ub == 0)
        return times(c.edge[ex], ua == 1 ? 341 : 683);
    else if constexpr (ua == 0)
        return times(c.edge[ey], ub == 1 ? 341 : 683);
    else if constexpr (ua == ub)
        return _mm256_add_epi32(times(_mm256_add_epi32(c.edge[ex], c.edge[ey]), 228),
                                times(c.corner[q], ua == 1 ? 113 : 455));
    else
        return _mm256_add_epi32(_mm256_add_epi32(times(c.edge[ex], ua == 1 ? 113 : 455),
                                                 times(c.edge[ey], ub == 1 ? 113 : 455)),
                                times(c.corner[q], 228));
}

struct Sampler
{
    Coordinate x;
    Coordinate y;
    __m256i lastX;
    __m256i lastY;
    __m256i rowLength;
    const int* input;
};

// The pixel index of one coordinate of a sample.
template <bool Clamp> AVX2 inline __m256i pixel_index(__m256i centre, __m256i sum, __m256i last)
{
    __m256i index = _mm256_srai_epi32(_mm256_add_epi32(centre, _mm256_srai_epi32(sum, 10)), 10);
    if constexpr (Clamp)
        index = _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), last);
    return index;
}

// The sample grid in the order it is fetched: quadrant by quadrant, then the
// axes and the centre. Offsets in thirds of a cell.
constexpr int kOrder[25][2] = {
    {-1, -1}, {-2, -2}, {-1, -2}, {-2, -1}, {1, -1}, {2, -2}, {1, -2}, {2, -1}, {-1, 1},
    {-2, 2},  {-1, 2},  {-2, 1},  {1, 1},   {2, 2},  {1, 2},  {2, 1},  {-1, 0}, {-2, 0},
    {1, 0},   {2, 0},   {0, -1},  {0, -2},  {0, 1},  {0, 2},  {0, 0},
};

// Weight of the sample at (a/3, b/3) in the output, out of 256.
constexpr int was_weight(int a, int b)
{
    constexpr int weights[5][5] = {
        {2, 7, 9, 7, 2},    {7, 15, 18, 15, 7}, {9, 18, 24, 18, 9},
        {7, 15, 18, 15, 7}, {2, 7, 9, 7, 2},
    };
    return weights[b + 2][a + 2];
}

// The eight input pixels at the pixel indices (x, y).
AVX2 inline __m256i gather_pixels(const Sampler& s, __m256i x, __m256i y)
{
    // Eight loads and inserts: on the processors measured they beat the
    // gather instruction by a few per cent.
    alignas(32) int32 index[8];
    _mm256_store_si256((__m256i*)index, _mm256_add_epi32(_mm256_mullo_epi32(y, s.rowLength), x));
    const int* p = s.input;
    __m128i low = _mm_cvtsi32_si128(p[index[0]]);
    low = _mm_insert_epi32(low, p[index[1]], 1);
    low = _mm_insert_epi32(low, p[index[2]], 2);
    low = _mm_insert_epi32(low, p[index[3]], 3);
    __m128i high = _mm_cvtsi32_si128(p[index[4]]);
    high = _mm_insert_epi32(high, p[index[5]], 1);
    high = _mm_insert_epi32(high, p[index[6]], 2);
    high = _mm_insert_epi32(high, p[index[7]], 3);
    return _mm256_set_m128i(high, low);
}

// The eight input pixels of sample K of the order.
template <int K, bool Clamp> AVX2 inline __m256i fetch(const Sampler& s)
{
    constexpr int a = kOrder[K][0];
    constexpr int b = kOrder[K][1];
    return gather_pixels(s, pixel_index<Clamp>(s.x.centre, neighbour_sum<a, b>(s.x), s.lastX),
                         pixel_index<Clamp>(s.y.centre, neighbour_sum<a, b>(s.y), s.lastY));
}

// Samples K and K + 1 added into the channel sums: their bytes side by side
// times their weights, added in pairs, give 16-bit sums (at most
// 2 * 24 * 255) of the four channels of pixels 0, 1 (low) and 2, 3 (high) in
// each lane.
template <int K, bool Clamp>
AVX2 inline void accumulate(const Sampler& s, __m256i* low, __m256i* high)
{
    __m256i first = fetch<K, Clamp>(s);
    __m256i second;
    int weight;
    if constexpr (K + 1 < 25) {
        second = fetch<K + 1, Clamp>(s);
        weight = was_weight(kOrder[K + 1][0], kOrder[K + 1][1]);
    } else {
        second = _mm256_setzero_si256();
        weight = 0;
    }
    constexpr int weight0 = was_weight(kOrder[K][0], kOrder[K][1]);
    __m256i weights = _mm256_set1_epi16((int16)(weight0 | (weight << 8)));
    *low =
        _mm256_add_epi16(*low, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(first, second), weights));
    *high =
        _mm256_add_epi16(*high, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(first, second), weights));
}

template <bool Clamp, int... Pair>
AVX2 inline __m256i combine(const Sampler& s, std::integer_sequence<int, Pair...>)
{
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    (accumulate<2 * Pair, Clamp>(s, &low, &high), ...);
    // The weights sum to 256, so each total is at most 255 * 256: it fits
    // 16 unsigned bits, and >> 8 is the channel.
    return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
}

// The two uniform renderers on the same machinery: any grid of samples whose
// bilinear weights sum to 1024 (so the sums above hold), each fetched pixel
// counted once, and the channel sums scaled in fixed point at the end.
template <int Count> struct Uniform
{
    static constexpr const SubpixelSample* samples = Count == 9 ? kUas3Samples : kUas5Samples;
    // (sum * 57) >> 9 and (sum * 41) >> 10 as the high half of a 16-bit
    // product: sum * (57 << 7) >> 16 and sum * (41 << 6) >> 16 are the same
    // integers, and the sums (at most 25 * 255) times the factors fit 32
    // bits. The second is at most 255, so it needs no saturation either.
    static constexpr int16 factor = Count == 9 ? 57 << 7 : 41 << 6;
};

// The neighbour sum D of one coordinate of sample K of a uniform grid.
template <int Count, int K> AVX2 inline __m256i uniform_neighbour_sum(const Coordinate& c)
{
    constexpr SubpixelSample sample = Uniform<Count>::samples[K];
    constexpr int ex = sample.sx < 0 ? 0 : 1;
    constexpr int ey = sample.sy < 0 ? 2 : 3;
    constexpr int q = (sample.sy < 0 ? 0 : 2) + ex;
    static_assert((sample.sx != 0 || (sample.wx == 0 && sample.wxy == 0)) &&
                  (sample.sy != 0 || (sample.wy == 0 && sample.wxy == 0)));
    __m256i sum = _mm256_setzero_si256();
    if constexpr (sample.wx != 0)
        sum = _mm256_add_epi32(sum, times(c.edge[ex], sample.wx));
    if constexpr (sample.wy != 0)
        sum = _mm256_add_epi32(sum, times(c.edge[ey], sample.wy));
    if constexpr (sample.wxy != 0)
        sum = _mm256_add_epi32(sum, times(c.corner[q], sample.wxy));
    return sum;
}

template <int Count, int K, bool Clamp> AVX2 inline __m256i uniform_fetch(const Sampler& s)
{
    return gather_pixels(
        s, pixel_index<Clamp>(s.x.centre, uniform_neighbour_sum<Count, K>(s.x), s.lastX),
        pixel_index<Clamp>(s.y.centre, uniform_neighbour_sum<Count, K>(s.y), s.lastY));
}

// Samples K and K + 1 counted into the 16-bit channel sums, as in
// accumulate with every weight 1.
template <int Count, int K, bool Clamp>
AVX2 inline void uniform_accumulate(const Sampler& s, __m256i* low, __m256i* high)
{
    __m256i first = uniform_fetch<Count, K, Clamp>(s);
    __m256i second = _mm256_setzero_si256();
    if constexpr (K + 1 < Count)
        second = uniform_fetch<Count, K + 1, Clamp>(s);
    const __m256i ones = _mm256_set1_epi16(K + 1 < Count ? 0x0101 : 0x0001);
    *low = _mm256_add_epi16(*low, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(first, second), ones));
    *high =
        _mm256_add_epi16(*high, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(first, second), ones));
}

template <int Count, bool Clamp, int... Pair>
AVX2 inline __m256i uniform_combine(const Sampler& s, std::integer_sequence<int, Pair...>)
{
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    (uniform_accumulate<Count, 2 * Pair, Clamp>(s, &low, &high), ...);
    const __m256i factor = _mm256_set1_epi16(Uniform<Count>::factor);
    return _mm256_packus_epi16(_mm256_mulhi_epu16(low, factor), _mm256_mulhi_epu16(high, factor));
}

// Which renderer a block renders: 0 the weighted one, 9 or 25 the uniform
// ones with that many samples.
template <int Kernel, bool Clamp> AVX2 inline __m256i combine_block(const Sampler& s)
{
    if constexpr (Kernel == 0)
        return combine<Clamp>(s, std::make_integer_sequence<int, 13>());
    else
        return uniform_combine<Kernel, Clamp>(s, std::make_integer_sequence<int, (Kernel + 1) / 2>());
}

// Eight pixels of one row; false (nothing written) when the window's cells
// lie too far apart for the 32-bit sums.
template <int Kernel>
AVX2 bool subpixel_block(const rubber_t* cell, int32 rubberRow, uint32* out, const uint32* input,
                         int32 maxX, int32 maxY)
{
    __m256i wx[9], wy[9];
#pragma GCC unroll 3
    for (int j = 0; j < 3; j++)
#pragma GCC unroll 3
        for (int i = 0; i < 3; i++)
            wx[j * 3 + i] =
                fixed_cells(cell + (j - 1) * (intptr_t)rubberRow + (i - 1), &wy[j * 3 + i]);
    Window horizontal = classify(wx, maxX);
    Window vertical = classify(wy, maxY);
    if (horizontal == Window::far || vertical == Window::far)
        return false;

    Sampler sampler;
    differences(wx, &sampler.x);
    differences(wy, &sampler.y);
    sampler.lastX = _mm256_set1_epi32(maxX);
    sampler.lastY = _mm256_set1_epi32(maxY);
    sampler.rowLength = _mm256_set1_epi32(maxX + 1);
    sampler.input = (const int*)input;
    __m256i result;
    if (horizontal == Window::inside && vertical == Window::inside)
        result = combine_block<Kernel, false>(sampler);
    else
        result = combine_block<Kernel, true>(sampler);
    _mm256_storeu_si256((__m256i*)out, result);
    return true;
}

} // namespace

void lq_run(const rubber_t* cells, uint32* out, int32 count, const uint32* input, int32 maxX,
            int32 maxY)
{
    if (avx2_available() && maxX >= 1 && maxY >= 1) {
        lq_row(cells, out, count, input, maxX, maxY, false);
        return;
    }
    for (int32 x = 0; x < count; x++)
        out[x] = lq_pixel(input, maxX, maxY, cells[x].x, cells[x].y);
}

BRect render_lq_avx2(void** inputs, void** outputs, void* parameter)
{
    RenderSetup s;
    if (!render_setup(inputs, outputs, *(BRect*)parameter, &s))
        return s.rect;
    if (!avx2_available() || s.max_x < 1 || s.max_y < 1)
        return render_lq_reference(inputs, outputs, parameter);
    // Whole rows: every buffer is then read and written in long runs that
    // the processor streams on its own, and the input lines a row reaches
    // first are asked for a few rows ahead. (Narrow column strips,
    // tried before, keep the input closer together but read the rubber and
    // the output a few lines from each page, which no prefetcher follows;
    // on pictures larger than the caches they were no faster than plain
    // rows, and twice as slow as rows with the prefetch.)
    const intptr_t rubberRow = s.columns + s.cell_step;
    const rubber_t* cells = s.cells;
    uint32* out = s.output;
    for (int32 y = 0; y < s.rows; y++) {
        lq_row(cells, out, s.columns, s.input, s.max_x, s.max_y, true);
        cells += rubberRow;
        out += s.columns + s.output_step;
    }
    return s.rect;
}

namespace {

typedef void (*pixels_function)(const RenderSetup&, int32, int32, int32);

template <int Kernel>
BRect render_subpixel_avx2(void** inputs, void** outputs, void* parameter,
                           BRect (*reference)(void**, void**, void*), pixels_function pixels)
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
        return reference(inputs, outputs, parameter);

    // Row by row; the last pixels of a row that do not fill a block of
    // eight go through the plain form. (These renderers do enough work per
    // pixel that the caches keep up on any picture size.)
    int32 blocks = s.columns & ~7;
    for (int32 y = 0; y < s.rows; y++) {
        const rubber_t* cells = s.cells + (intptr_t)y * (s.columns + s.cell_step);
        uint32* out = s.output + (intptr_t)y * (s.columns + s.output_step);
        for (int32 x = 0; x < blocks; x += 8) {
            if (!subpixel_block<Kernel>(cells + x, s.rubber_row, out + x, s.input, s.max_x,
                                        s.max_y))
                pixels(s, y, x, 8);
        }
        if (blocks < s.columns)
            pixels(s, y, blocks, s.columns - blocks);
    }
    return s.rect;
}

} // namespace

BRect render_was_avx2(void** inputs, void** outputs, void* parameter)
{
    return render_subpixel_avx2<0>(inputs, outputs, parameter, render_was_reference,
                                   was_pixels_reference);
}

BRect render_uas3_avx2(void** inputs, void** outputs, void* parameter)
{
    return render_subpixel_avx2<9>(inputs, outputs, parameter, render_uas3_reference,
                                   uas3_pixels_reference);
}

BRect render_uas5_avx2(void** inputs, void** outputs, void* parameter)
{
    return render_subpixel_avx2<25>(inputs, outputs, parameter, render_uas5_reference,
                                    uas5_pixels_reference);
}

} // namespace rubber
