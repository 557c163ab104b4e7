/*
 * Redraws an image by looking up, for each output pixel, the source position held in a field of
 * cells, and turning the input pixels found there into a colour. render_setup clips the request
 * and fills a RenderSetup, which the row loops then walk with a step added after each row. The
 * bilinear path blends up to four neighbouring pixels, while the sub-pixel path interpolates a 3 x
 * 3 window of cells into 9 or 25 nearest-pixel fetches and averages them. The IMP_ entry points
 * choose between AVX2 and plain forms, and the write-back first commits staged cells to the field
 * and then draws them. The timing flag is the one piece of shared mutable state.
 */
#include "RubberRenderers.h"

#include <atomic>
#include <cmath>

#include <StopWatch.h>

#include "RubberKernels.h"
#include "TBC2DBuffer.h"

namespace rubber {

bool render_setup(void** inputs, void** outputs, const BRect& request, RenderSetup* setup)
{
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* input = (const TBC2DBuffer*)inputs[1];
    const TBC2DBuffer* output = (const TBC2DBuffer*)outputs[0];

    void* first;
    int32 step;
    BRect rect = output->PointerAndStep(request, &first, &step);
    setup->output = (uint32*)first;
    setup->output_step = step;
    // The rectangle already clipped to the output is clipped again here, to the rubber. The call
    // reuses first and step, so the output's values have to be stored in the setup before it.
    rect = rubber->PointerAndStep(rect, &first, &step);
    setup->cells = (const rubber_t*)first;
    setup->cell_step = step;
    setup->rect = rect;

    // Rectangle edges are inclusive, hence the + 1: left 0 and right 99 make 100 columns. The
    // rectangle is stored before the validity test because callers return it even when nothing is
    // drawn.
    setup->columns = (int32)std::ceil(rect.right - rect.left) + 1;
    setup->rows = (int32)std::ceil(rect.bottom - rect.top) + 1;
    if (!rect.IsValid() || setup->columns <= 0 || setup->rows <= 0)
        return false;

    // These are last indices rather than counts, so they serve directly as clamping limits; the
    // row length is one more.
    setup->rubber_columns = (int32)std::ceil(rubber->bounds.right - rubber->bounds.left);
    setup->rubber_rows = (int32)std::ceil(rubber->bounds.bottom - rubber->bounds.top);
    setup->rubber_row = setup->rubber_columns + 1;
    // Offset of the rectangle inside the rubber's own bounds. With a rubber starting at -1 and a
    // rectangle starting at 0, the first column is 1.
    setup->first_column = (int32)(rect.left - rubber->bounds.left);
    setup->first_row = (int32)(rect.top - rubber->bounds.top);
    setup->input = (const uint32*)input->data;
    setup->max_x = (int32)std::ceil(input->bounds.right - input->bounds.left);
    setup->max_y = (int32)std::ceil(input->bounds.bottom - input->bounds.top);
    return true;
}

// Splits the position into a whole pixel and a 10-bit fraction, then blends with the right, lower
// and diagonal neighbours as far as they exist. The four cases keep the reads inside the input at
// its last column and row.
uint32 lq_pixel(const uint32* input, int32 maxX, int32 maxY, float x, float y)
{
    // px = (int)(x * 1024) clamped to [0, X * 1024]. The clamp is done on
    // the float first, which gives the same integer and never overflows.
    float fx = x * 1024.0f;
    float fy = y * 1024.0f;
    float limitX = (float)maxX * 1024.0f;
    float limitY = (float)maxY * 1024.0f;
    // A NaN fails the first comparison and becomes 0, so the conversion to an integer below gets a
    // number within the image.
    fx = fx > 0.0f ? fx : 0.0f;
    fx = fx < limitX ? fx : limitX;
    fy = fy > 0.0f ? fy : 0.0f;
    fy = fy < limitY ? fy : limitY;
    int32 px = (int32)fx;
    int32 py = (int32)fy;

    // For example x = 2.25 gives px = 2304, so ix = 2 and fracX = 256, a quarter of the way to the
    // next pixel.
    int32 ix = px >> 10;
    int32 iy = py >> 10;
    uint32 fracX = (uint32)(px & 1023);
    uint32 fracY = (uint32)(py & 1023);
    int32 rowLength = maxX + 1;
    const uint32* p = input + (intptr_t)iy * rowLength + ix;
    uint32 p00 = p[0];

    if (ix < maxX && iy < maxY) {
        uint32 p10 = p[1];
        uint32 p01 = p[rowLength];
        uint32 p11 = p[rowLength + 1];
        // Weights out of 1024; their sum is at most 1024.
        uint32 w00 = ((1024 - fracX) * (1024 - fracY)) >> 10;
        // Each weight is truncated on its own, so the sum can fall short of 1024. With both
        // fractions 1 the weights are 1022, 0, 0, 0, and a channel of 255 comes out as 254. A
        // vectorised form has to truncate in the same places to give the same pixels.
        uint32 w10 = (fracX * (1024 - fracY)) >> 10;
        uint32 w11 = (fracX * fracY) >> 10;
        uint32 w01 = (fracY * (1024 - fracX)) >> 10;
        uint32 result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32 s = w00 * ((p00 >> shift) & 0xff) + w10 * ((p10 >> shift) & 0xff) +
                       w11 * ((p11 >> shift) & 0xff) + w01 * ((p01 >> shift) & 0xff);
            // A channel sum is at most 1024 * 255 = 261120, so the shifted value fits its byte and
            // cannot spill into the next channel.
            result |= (s < 262144 ? s >> 10 : 255) << shift;
        }
        return result;
    }
    // Here iy is maxY and there is no row below to read. The clamp has left fracY at 0, so the
    // horizontal blend loses nothing.
    if (ix < maxX) {
        // Bottom row.
        uint32 p10 = p[1];
        uint32 result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32 s = (1024 - fracX) * ((p00 >> shift) & 0xff) + fracX * ((p10 >> shift) & 0xff);
            result |= (s < 262144 ? s >> 10 : 255) << shift;
        }
        return result;
    }
    // Here ix is maxX, where p[1] would belong to the next row or lie past the image. fracX is 0,
    // so a vertical blend is enough.
    if (iy < maxY) {
        // Right column.
        uint32 p01 = p[rowLength];
        uint32 result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32 s = (1024 - fracY) * ((p00 >> shift) & 0xff) + fracY * ((p01 >> shift) & 0xff);
            result |= (s < 262144 ? s >> 10 : 255) << shift;
        }
        return result;
    }
    // The last pixel of the last row: both fractions are 0 and it has no neighbours to blend with.
    return p00;
}

BRect render_lq_reference(void** inputs, void** outputs, void* parameter)
{
    RenderSetup s;
    if (!render_setup(inputs, outputs, *(BRect*)parameter, &s))
        return s.rect;
    const rubber_t* cell = s.cells;
    uint32* out = s.output;
    for (int32 y = 0; y < s.rows; y++) {
        for (int32 x = 0; x < s.columns; x++) {
            *out++ = lq_pixel(s.input, s.max_x, s.max_y, cell->x, cell->y);
            cell++;
        }
        // Both pointers have already moved past the row's columns, so the steps cover just the
        // rest of each buffer's row.
        cell += s.cell_step;
        out += s.output_step;
    }
    return s.rect;
}

BRect render_lq(void** inputs, void** outputs, void* parameter)
{
    if (avx2_available())
        return render_lq_avx2(inputs, outputs, parameter);
    return render_lq_reference(inputs, outputs, parameter);
}

} // namespace rubber

using namespace rubber;

namespace {

// Relaxed access is enough because the flag guards no other data; a thread merely sees the old or
// the new setting.
std::atomic<bool> s_render_timing{true};

// Which fixed-point rule turns the fetched samples into the output channel.
enum class Combination
{
    weighted,  // sum of weight * channel >> 8; the weights sum to 256
    uniform9,  // sum of 9 channels * 57 >> 9
    uniform25, // sum of 25 channels * 41 >> 10, at most 255
};

// The 3 x 3 window of rubber cells around the cell at rubber position
// (column, row), repeating the field's edge cells where it has no more.
void gather_window(const RenderSetup& s, int32 column, int32 row, rubber_t window[9])
{
    // Moves back from the first cell of the rectangle to cell (0, 0) of the field, so that the
    // clamped r and c below can index the whole field, including cells outside the rectangle.
    const rubber_t* rubber = s.cells - ((intptr_t)s.first_row * s.rubber_row + s.first_column);
    for (int32 j = -1; j <= 1; j++) {
        int32 r = row + j;
        r = r < 0 ? 0 : (r > s.rubber_rows ? s.rubber_rows : r);
        for (int32 i = -1; i <= 1; i++) {
            int32 c = column + i;
            c = c < 0 ? 0 : (c > s.rubber_columns ? s.rubber_columns : c);
            window[(j + 1) * 3 + (i + 1)] = rubber[(intptr_t)r * s.rubber_row + c];
        }
    }
}

// The source pixel index of one coordinate of a sample: S is the weighted
// sum of the cells (1/2^20 pixel); t = S >> 10, 0 when S < 0, rounded to the
// nearest pixel and limited to the last one.
inline int32 sample_index(int64 sum, int32 max)
{
    // Coordinates carry 10 fractional bits and the weights add 10 more, so sums reach about 2^40
    // and need 64 bits.
    int64 t = sum >> 10;
    if (sum < 0)
        t = 0;
    // Adding half a pixel before the shift rounds halves up: position 2.5 is t = 2560, and (2560 +
    // 512) >> 10 is 3.
    int64 index = (t + 512) >> 10;
    return index > max ? max : (int32)index;
}

// Converts the nine cells to fixed point once, then for each sample interpolates a source
// position, fetches the nearest pixel and adds its channels to four separate sums. The combination
// is a template argument, so its rule is fixed at compile time.
template <Combination combination>
uint32 subpixel_pixel(const rubber_t window[9], const SubpixelSample* samples, int32 count,
                      const uint32* input, int32 maxX, int32 maxY)
{
    int32 cx[9];
    int32 cy[9];
    for (int32 k = 0; k < 9; k++) {
        cx[k] = to_fixed(window[k].x);
        cy[k] = to_fixed(window[k].y);
    }
    int32 rowLength = maxX + 1;
    uint32 sums[4] = {0, 0, 0, 0};
    for (int32 k = 0; k < count; k++) {
        const SubpixelSample& sample = samples[k];
        // Window indices of the horizontal, vertical and diagonal neighbours, with 4 as the
        // centre. For sx = -1 and sy = 1 they are 3, 7 and 6. A zero sign leads back to a cell
        // inside the window, and the matching weight is then 0.
        int32 ex = 4 + sample.sx;
        int32 ey = 4 + 3 * sample.sy;
        int32 exy = 4 + sample.sx + 3 * sample.sy;
        int64 sx = (int64)sample.w00 * cx[4] + (int64)sample.wx * cx[ex] +
                   (int64)sample.wy * cx[ey] + (int64)sample.wxy * cx[exy];
        int64 sy = (int64)sample.w00 * cy[4] + (int64)sample.wx * cy[ex] +
                   (int64)sample.wy * cy[ey] + (int64)sample.wxy * cy[exy];
        // sample_index keeps both coordinates between 0 and the last index, so the fetch stays
        // inside the input however far away the cells point.
        uint32 pixel = input[(intptr_t)sample_index(sy, maxY) * rowLength + sample_index(sx, maxX)];
        uint32 weight = combination == Combination::weighted ? (uint32)sample.weight : 1;
        for (int32 c = 0; c < 4; c++)
            sums[c] += weight * ((pixel >> (8 * c)) & 0xff);
    }
    // The multipliers approximate division by 9 and 25 closely enough that full white survives: 9
    // * 255 * 57 >> 9 and 25 * 255 * 41 >> 10 are both 255.
    uint32 result = 0;
    for (int32 c = 0; c < 4; c++) {
        uint32 v;
        if (combination == Combination::weighted)
            v = sums[c] >> 8;
        else if (combination == Combination::uniform9)
            v = (sums[c] * 57) >> 9;
        else
            v = (sums[c] * 41) >> 10;
        result |= (v > 255 ? 255 : v) << (8 * c);
    }
    return result;
}

template <Combination combination>
BRect render_subpixel(void** inputs, void** outputs, void* parameter, const SubpixelSample* samples,
                      int32 count)
{
    RenderSetup s;
    if (!render_setup(inputs, outputs, *(BRect*)parameter, &s))
        return s.rect;
    uint32* out = s.output;
    rubber_t window[9];
    for (int32 y = 0; y < s.rows; y++) {
        for (int32 x = 0; x < s.columns; x++) {
            // Windows are gathered by rubber column and row instead of by stepping s.cells, since
            // the neighbours may lie outside the rectangle and need edge clamping.
            gather_window(s, s.first_column + x, s.first_row + y, window);
            *out++ = subpixel_pixel<combination>(window, samples, count, s.input, s.max_x, s.max_y);
        }
        out += s.output_step;
    }
    return s.rect;
}


} // namespace

namespace rubber {


uint32 was_pixel(const rubber_t window[9], const uint32* input, int32 maxX, int32 maxY)
{
    return subpixel_pixel<Combination::weighted>(window, kWasSamples, 25, input, maxX, maxY);
}

// Renders part of one row, addressed relative to the setup's rectangle. The sample count is
// deduced from the table, so the two cannot disagree; the combination still has to suit the
// table's weights.
template <Combination combination, int32 count>
void subpixel_pixels(const RenderSetup& s, const SubpixelSample (&samples)[count], int32 row,
                     int32 x, int32 pixels)
{
    // One output row is the drawn columns plus the step. With 100 columns and a step of 28, row 2
    // and x = 5 give offset 261.
    uint32* out = s.output + (intptr_t)row * (s.columns + s.output_step) + x;
    rubber_t window[9];
    for (int32 i = 0; i < pixels; i++) {
        gather_window(s, s.first_column + x + i, s.first_row + row, window);
        out[i] = subpixel_pixel<combination>(window, samples, count, s.input, s.max_x, s.max_y);
    }
}

void was_pixels_reference(const RenderSetup& s, int32 row, int32 x, int32 count)
{
    // The weighted rule shifts by 8, which relies on this table's weights summing to 256.
    subpixel_pixels<Combination::weighted>(s, kWasSamples, row, x, count);
}

void uas3_pixels_reference(const RenderSetup& s, int32 row, int32 x, int32 count)
{
    subpixel_pixels<Combination::uniform9>(s, kUas3Samples, row, x, count);
}

void uas5_pixels_reference(const RenderSetup& s, int32 row, int32 x, int32 count)
{
    subpixel_pixels<Combination::uniform25>(s, kUas5Samples, row, x, count);
}

BRect render_uas3_reference(void** inputs, void** outputs, void* parameter)
{
    return render_subpixel<Combination::uniform9>(inputs, outputs, parameter, kUas3Samples, 9);
}

BRect render_uas5_reference(void** inputs, void** outputs, void* parameter)
{
    return render_subpixel<Combination::uniform25>(inputs, outputs, parameter, kUas5Samples, 25);
}

BRect render_was_reference(void** inputs, void** outputs, void* parameter)
{
    return render_subpixel<Combination::weighted>(inputs, outputs, parameter, kWasSamples, 25);
}

} // namespace rubber

BRect IMP_render_lq(void** inputs, void** outputs, void* parameter)
{
    if (HasMMX())
        return IMP_render_lq_mmx(inputs, outputs, parameter);
    // The flag is read once per call, so switching it during a render affects later calls. With
    // timing off, no stopwatch is created at all.
    if (!s_render_timing.load(std::memory_order_relaxed))
        return render_lq(inputs, outputs, parameter);
    // The watch reports when it goes out of scope, which is after the render in the return
    // statement has finished.
    BStopWatch watch("RenderRuber lq no mmx", false);
    return render_lq(inputs, outputs, parameter);
}

BRect IMP_render_lq_mmx(void**, void**, void*)
{
    return BRect(0, 0, 0, 0);
}

BRect IMP_render_hq_3x3_subpixel_was(void** inputs, void** outputs, void* parameter)
{
    if (avx2_available())
        return render_was_avx2(inputs, outputs, parameter);
    return render_was_reference(inputs, outputs, parameter);
}

BRect IMP_render_hq_3x3_subpixel_uas(void** inputs, void** outputs, void* parameter)
{
    if (avx2_available())
        return render_uas3_avx2(inputs, outputs, parameter);
    return render_uas3_reference(inputs, outputs, parameter);
}

BRect IMP_render_hq_5x5_subpixel_uas(void** inputs, void** outputs, void* parameter)
{
    if (avx2_available())
        return render_uas5_avx2(inputs, outputs, parameter);
    return render_uas5_reference(inputs, outputs, parameter);
}

BRect IMP_render_hq_5x5_subpixel_was(void**, void**, void* parameter)
{
    return *(BRect*)parameter;
}

namespace {

// A staged cell committed over the rubber cell, moved by (255 - frozen) / 255
// of its change. The plain cases are copies, so a free cell commits exactly
// as without a mask.
inline void commit_cell(rubber_t* cell, const rubber_t& staged, uint8 frozen)
{
    // Copying avoids the rounding that computing old + (new - old) could introduce.
    if (frozen == 0) {
        *cell = staged;
        return;
    }
    if (frozen == 255)
        return;
    // For example frozen = 51 gives free = 0.8, so a cell at 10 staged to 20 ends at 18.
    const float free = (float)(255 - frozen) * (1.0f / 255.0f);
    cell->x += (staged.x - cell->x) * free;
    cell->y += (staged.y - cell->y) * free;
}

// Both write-backs; mask null: every cell is free.
BRect write_back_and_render(void** inputs, void** outputs, void* parameter,
                            const TBC2DBuffer* mask)
{
    // The input image sits at index 2 here, not 1 as for the plain renderers, because the staged
    // buffer comes between.
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)inputs[1];
    const TBC2DBuffer* input = (const TBC2DBuffer*)inputs[2];
    const TBC2DBuffer* output = (const TBC2DBuffer*)outputs[0];
    BRect request = *(BRect*)parameter;

    void* first;
    int32 outputStep;
    BRect outputRect = output->PointerAndStep(request, &first, &outputStep);
    int32 rubberStep;
    // The rubber is clipped against the original request, not against outputRect, so that border
    // cells beyond the image are committed too.
    BRect rubberRect = rubber->PointerAndStep(request, &first, &rubberStep);
    rubber_t* cell = (rubber_t*)first;
    int32 bufferStep;
    // The buffer's own clipped rectangle is ignored and its cells are walked with the rubber's
    // column and row counts. The buffer must therefore cover the same part of the request as the
    // rubber.
    buffer->PointerAndStep(request, &first, &bufferStep);
    const rubber_t* staged = (const rubber_t*)first;

    int32 columns = (int32)std::ceil(rubberRect.right - rubberRect.left) + 1;
    int32 rows = (int32)std::ceil(rubberRect.bottom - rubberRect.top) + 1;
    if (!rubberRect.IsValid() || columns <= 0 || rows <= 0)
        return outputRect;

    const uint32* pixels = (const uint32*)input->data;
    int32 maxX = (int32)std::ceil(input->bounds.right - input->bounds.left);
    int32 maxY = (int32)std::ceil(input->bounds.bottom - input->bounds.top);
    uint32* image = (uint32*)output->data;
    int32 imageRow = (int32)std::ceil(output->bounds.right - output->bounds.left) + 1;
    // When the request misses the output, cells are still committed but nothing is drawn.
    bool render = outputRect.IsValid();
    // Output columns and rows of the rubber rectangle's cells, and the part
    // of it that lies in the output.
    int32 x0 = (int32)(rubberRect.left - output->bounds.left);
    // These offsets are negative when the rubber extends beyond the output: a rubber rectangle
    // starting at -1 over an output starting at 0 gives -1.
    int32 y0 = (int32)(rubberRect.top - output->bounds.top);
    int32 left = (int32)(outputRect.left - output->bounds.left);
    int32 right = (int32)(outputRect.right - output->bounds.left);
    int32 top = (int32)(outputRect.top - output->bounds.top);
    int32 bottom = (int32)(outputRect.bottom - output->bounds.top);

    // Committed cells inside the output are rendered in runs of consecutive
    // cells, each run in one call of the bilinear row kernel.
    const uint8* maskData = mask != nullptr ? (const uint8*)mask->data : nullptr;
    for (int32 j = 0; j < rows; j++) {
        int32 y = y0 + j;
        bool rowInside = render && y >= top && y <= bottom;
        // The mask's row when the cells' row lies in the image.
        const uint8* maskRow = maskData != nullptr && y >= 0 && y < maxY + 1
                                   ? maskData + (intptr_t)y * (maxX + 1)
                                   : nullptr;
        int32 runStart = -1;
        // The loop takes one extra turn at i == columns, where written is false without reading
        // staged[i]. That turn closes a run reaching the end of the row, which would otherwise not
        // be drawn.
        for (int32 i = 0; i <= columns; i++) {
            bool written = i < columns && staged[i].x > RUBBER_CELL_UNTOUCHED;
            if (written) {
                int32 column = x0 + i;
                // Cells outside the mask's columns have no mask value to read, so they are taken
                // over whole, as are rows without a mask row.
                if (maskRow == nullptr || column < 0 || column > maxX)
                    cell[i] = staged[i];
                else
                    commit_cell(cell + i, staged[i], maskRow[column]);
            }
            int32 x = x0 + i;
            bool draw = written && rowInside && x >= left && x <= right;
            if (draw && runStart < 0)
                runStart = i;
            // A run is drawn at the first cell that does not belong to it. With cells 1 to 3
            // written, runStart is 1 and the call comes at i = 4 with a count of 3. By then the
            // cells hold their committed positions, which the kernel reads, including any partly
            // frozen moves.
            if (!draw && runStart >= 0) {
                lq_run(cell + runStart, image + (intptr_t)y * imageRow + (x0 + runStart),
                       i - runStart, pixels, maxX, maxY);
                runStart = -1;
            }
        }
        // cell and staged were indexed and not advanced in the row, so the columns are added here
        // along with each buffer's own step.
        cell += columns + rubberStep;
        staged += columns + bufferStep;
    }
    return outputRect;
}

} // namespace

BRect IMP_write_back_and_render(void** inputs, void** outputs, void* parameter)
{
    return write_back_and_render(inputs, outputs, parameter, nullptr);
}

BRect IMP_write_back_frozen_and_render(void** inputs, void** outputs, void* parameter)
{
    // The mask is indexed with the input image's row length, so it must have the input's
    // dimensions and no padding between rows.
    return write_back_and_render(inputs, outputs, parameter, (const TBC2DBuffer*)inputs[3]);
}

bool HasMMX()
{
    return false;
}

bool HasKatmai()
{
    return false;
}

void IMP_set_render_timing(bool enabled)
{
    s_render_timing.store(enabled, std::memory_order_relaxed);
}

bool IMP_render_timing()
{
    return s_render_timing.load(std::memory_order_relaxed);
}
