#pragma once

// Internals of the rubber renderers, shared by their plain reference forms,
// the vectorised forms, the render entry points of Matter and the tests.
// The reference and vectorised forms of a kernel give the same pixels, bit
// for bit; the public renderers pick the fastest the processor runs.

#include <Rect.h>
#include <SupportDefs.h>

#include "Rubber.h"

namespace rubber {

// Everything a renderer loop needs, from its descriptor lists and request.
struct RenderSetup
{
    BRect rect;
    const rubber_t* cells;
    int32 cell_step;
    int32 rubber_row;     // cells per rubber row
    int32 rubber_columns; // the rubber's last column and row index
    int32 rubber_rows;
    int32 first_column; // rubber column and row of the first cell
    int32 first_row;
    const uint32* input;
    int32 max_x; // the input's last column and row; rows are max_x + 1 long
    int32 max_y;
    uint32* output;
    int32 output_step;
    int32 columns;
    int32 rows;
};

// Clips the request as every renderer does (output first, then rubber);
// false when nothing is left to render. setup->rect is set either way.
bool render_setup(void** inputs, void** outputs, const BRect& request, RenderSetup* setup);

// The fixed-point form of a rubber coordinate for the high-quality
// renderers: (int)(v * 1024), v limited to +-1048575 (NaN taken as the
// lower limit).
inline int32 to_fixed(float v)
{
    const float limit = 1048575.0f;
    v = v > -limit ? v : -limit;
    v = v < limit ? v : limit;
    return (int32)(v * 1024.0f);
}

// One output pixel of the bilinear renderer from the source position (x, y).
uint32 lq_pixel(const uint32* input, int32 maxX, int32 maxY, float x, float y);

// One run of consecutive cells through the bilinear renderer into
// consecutive output pixels, with the fastest form the processor runs.
void lq_run(const rubber_t* cells, uint32* out, int32 count, const uint32* input, int32 maxX,
            int32 maxY);

// The bilinear renderer, untimed: dispatched, plain and AVX2 forms.
BRect render_lq(void** inputs, void** outputs, void* parameter);
BRect render_lq_reference(void** inputs, void** outputs, void* parameter);
BRect render_lq_avx2(void** inputs, void** outputs, void* parameter);

// The 25-sample weighted renderer: plain and AVX2 forms.
BRect render_was_reference(void** inputs, void** outputs, void* parameter);
BRect render_was_avx2(void** inputs, void** outputs, void* parameter);

// One sample of a sub-pixel renderer: the signs of its offset (sx, sy) and
// the weights, out of 1024, of the cells R(0,0), R(sx,0), R(0,sy) and
// R(sx,sy) in the bilinear interpolation of its source position.
struct SubpixelSample
{
    int32 sx;
    int32 sy;
    int32 w00;
    int32 wx;
    int32 wy;
    int32 wxy;
    int32 weight; // of the fetched pixel in the combination (was only)
};

// A sample at offset (a/3, b/3) (a, b in -2..2): weights 1024 times the
// bilinear products, quantised as 1/9 -> 113, 2/9 -> 228, 4/9 -> 455,
// 1/3 -> 341, 2/3 -> 683.
constexpr SubpixelSample third_sample(int32 a, int32 b, int32 weight)
{
    int32 ua = a < 0 ? -a : a;
    int32 ub = b < 0 ? -b : b;
    int32 sx = a < 0 ? -1 : (a > 0 ? 1 : 0);
    int32 sy = b < 0 ? -1 : (b > 0 ? 1 : 0);
    // [(1 - u), u] of one axis for u = 0, 1/3, 2/3 when the other is 0.
    const int32 line[3][2] = {{1024, 0}, {683, 341}, {341, 683}};
    // w00, wx, wy, wxy for (ua, ub) both non-zero.
    const int32 plane[2][2][4] = {{{455, 228, 228, 113}, {228, 113, 455, 228}},
                                  {{228, 455, 113, 228}, {113, 228, 228, 455}}};
    if (ub == 0)
        return {sx, sy, line[ua][0], line[ua][1], 0, 0, weight};
    if (ua == 0)
        return {sx, sy, line[ub][0], 0, line[ub][1], 0, weight};
    const int32* w = plane[ua - 1][ub - 1];
    return {sx, sy, w[0], w[1], w[2], w[3], weight};
}

// A sample at offset (a/5, b/5) (a, b in -2..2): the weights are 1024 times
// the bilinear products, w00, wx and wy rounded to the nearest integer and
// wxy the rest of 1024 (so (2/5, 2/5) is 369, 246, 246, 163).
constexpr SubpixelSample fifth_sample(int32 a, int32 b)
{
    int32 ua = a < 0 ? -a : a;
    int32 ub = b < 0 ? -b : b;
    int32 sx = a < 0 ? -1 : (a > 0 ? 1 : 0);
    int32 sy = b < 0 ? -1 : (b > 0 ? 1 : 0);
    // 1024 * (5 - ua)(5 - ub) / 25 and so on, rounded half up.
    int32 w00 = ((5 - ua) * (5 - ub) * 1024 * 2 + 25) / 50;
    int32 wx = (ua * (5 - ub) * 1024 * 2 + 25) / 50;
    int32 wy = ((5 - ua) * ub * 1024 * 2 + 25) / 50;
    int32 wxy = 1024 - w00 - wx - wy;
    return {sx, sy, w00, wx, wy, wxy, 1};
}

// The combination weights of the 25-sample renderer, rows dy = -2/3..2/3;
// they sum to 256.
inline constexpr int32 kWasWeights[5][5] = {
    {2, 7, 9, 7, 2}, {7, 15, 18, 15, 7}, {9, 18, 24, 18, 9}, {7, 15, 18, 15, 7}, {2, 7, 9, 7, 2},
};

constexpr SubpixelSample was_sample(int32 k)
{
    return third_sample(k % 5 - 2, k / 5 - 2, kWasWeights[k / 5][k % 5]);
}

inline constexpr SubpixelSample kUas3Samples[9] = {
    third_sample(-1, -1, 1), third_sample(0, -1, 1), third_sample(1, -1, 1),
    third_sample(-1, 0, 1),  third_sample(0, 0, 1),  third_sample(1, 0, 1),
    third_sample(-1, 1, 1),  third_sample(0, 1, 1),  third_sample(1, 1, 1),
};

constexpr SubpixelSample uas5_sample(int32 k)
{
    return fifth_sample(k % 5 - 2, k / 5 - 2);
}

inline constexpr SubpixelSample kUas5Samples[25] = {
    uas5_sample(0),  uas5_sample(1),  uas5_sample(2),  uas5_sample(3),  uas5_sample(4),
    uas5_sample(5),  uas5_sample(6),  uas5_sample(7),  uas5_sample(8),  uas5_sample(9),
    uas5_sample(10), uas5_sample(11), uas5_sample(12), uas5_sample(13), uas5_sample(14),
    uas5_sample(15), uas5_sample(16), uas5_sample(17), uas5_sample(18), uas5_sample(19),
    uas5_sample(20), uas5_sample(21), uas5_sample(22), uas5_sample(23), uas5_sample(24),
};

static_assert(fifth_sample(2, 2).w00 == 369 && fifth_sample(2, 2).wx == 246 &&
              fifth_sample(2, 2).wy == 246 && fifth_sample(2, 2).wxy == 163);

inline constexpr SubpixelSample kWasSamples[25] = {
    was_sample(0),  was_sample(1),  was_sample(2),  was_sample(3),  was_sample(4),
    was_sample(5),  was_sample(6),  was_sample(7),  was_sample(8),  was_sample(9),
    was_sample(10), was_sample(11), was_sample(12), was_sample(13), was_sample(14),
    was_sample(15), was_sample(16), was_sample(17), was_sample(18), was_sample(19),
    was_sample(20), was_sample(21), was_sample(22), was_sample(23), was_sample(24),
};

// One pixel of the 25-sample weighted renderer from its 3 x 3 window of rubber
// cells (row-major, window[4] the pixel's own cell), in 64-bit sums.
uint32 was_pixel(const rubber_t window[9], const uint32* input, int32 maxX, int32 maxY);

// Renders the pixels [x, x + count) of one row of a setup with the plain
// form; the vectorised kernel uses it for its ends and for windows whose
// cells lie too far apart for its 32-bit sums.
void was_pixels_reference(const RenderSetup& setup, int32 row, int32 x, int32 count);

// The same for the two uniform renderers, and their plain whole forms.
void uas3_pixels_reference(const RenderSetup& setup, int32 row, int32 x, int32 count);
void uas5_pixels_reference(const RenderSetup& setup, int32 row, int32 x, int32 count);
BRect render_uas3_reference(void** inputs, void** outputs, void* parameter);
BRect render_uas5_reference(void** inputs, void** outputs, void* parameter);
BRect render_uas3_avx2(void** inputs, void** outputs, void* parameter);
BRect render_uas5_avx2(void** inputs, void** outputs, void* parameter);

// Whether this processor runs the AVX2 forms.
bool avx2_available();

} // namespace rubber
