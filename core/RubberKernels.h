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

extern const SubpixelSample kWasSamples[25];

// One pixel of the 25-sample weighted renderer from its 3 x 3 window of rubber
// cells (row-major, window[4] the pixel's own cell), in 64-bit sums.
uint32 was_pixel(const rubber_t window[9], const uint32* input, int32 maxX, int32 maxY);

// Renders the pixels [x, x + count) of one row of a setup with the plain
// form; the vectorised kernel uses it for its ends and for windows whose
// cells lie too far apart for its 32-bit sums.
void was_pixels_reference(const RenderSetup& setup, int32 row, int32 x, int32 count);

// Whether this processor runs the AVX2 forms.
bool avx2_available();

} // namespace rubber
