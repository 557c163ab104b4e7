/*
 * Solid fills, alpha-byte writes and a checkerboard colour ramp on 32-bit pixel rows, plus lookups
 * of a pixel's address and colour. The drawing routines turn their float rectangle into a clipped
 * QxPixelSpan before touching memory, then step a pointer by the target's stride, so their loops
 * need no bounds tests. Work that depends only on the colour is done before the loops, and the
 * lane helpers handle two channels per operation. No state is kept between calls.
 */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "pixels/PackedPixels.h"
#include "pixels/PixelAlerts.h"
#include "pixels/PixelOperations.h"
#include "pixels/ScanLineKernels.h"

// The step is what remains of the stride after one row of r: columns 2 to 5 are 4 pixels, so a
// stride of 10 gives a step of 6. Unlike the fills, nothing is clipped here; the caller must pass
// a rectangle that lies in the buffer. An empty buffer yields a null pointer and step 0.
void get_pixel_pointer_and_step(const QxPixelBuffer& target, BRect r, uint32** pointer, int32* step)
{
    if (target.IsEmpty()) {
        *pointer = nullptr;
        *step = 0;
        return;
    }
    int32 left = (int32)r.left;
    int32 top = (int32)r.top;
    int32 width = (int32)std::ceil(r.right - r.left) + 1;
    assert(left >= 0 && top >= 0 && left + width <= target.width && top < target.height);
    *pointer = target.RowAt(top) + left;
    *step = target.stride - width;
}

QxColor pixel_color(const QxPixelBuffer& target, BPoint point)
{
    // Floored rather than cast, because a cast would turn -0.5 into column 0; floored it becomes
    // -1 and counts as outside. The negated test below also sends NaN coordinates to the
    // transparent result.
    float x = std::floor(point.x);
    float y = std::floor(point.y);
    if (target.IsEmpty() || !(x >= 0 && y >= 0 && x < target.width && y < target.height))
        return QXCOLOR_TRANSPARENT;
    return qx_pixel_to_color(target.RowAt((int32)y)[(int32)x]);
}

void fill_rectangle(const QxPixelBuffer& target, BRect r, QxColor color, drawing_mode mode)
{
    if (mode != B_OP_COPY && mode != B_OP_OVER && mode != B_OP_ADD && mode != B_OP_SUBTRACT) {
        show_pixel_alert("", "Invalid drawing mode specified for FillRectangle!\n", "OK");
        mode = B_OP_COPY;
    }
    // The blend cannot reproduce an opaque colour exactly: (255 x 255) >> 8 is 254. Copying stores
    // the full value.
    if (mode == B_OP_OVER && color.alpha == 255)
        mode = B_OP_COPY;
    // Copy is exempt: it stores a fully transparent colour like any other. An unsupported mode has
    // become copy by now, so it writes too.
    if (color.alpha == 0 && mode != B_OP_COPY)
        return;
    QxPixelSpan span;
    if (!span_in_buffer(r, target, &span))
        return;
    uint32 pixel = qx_color_to_pixel(color);
    int32 width = span.Width();
    uint32* row = target.RowAt(span.top) + span.left;
    switch (mode) {
    case B_OP_OVER: {
        // Colour terms are fixed for the fill: red and blue in 16-bit lanes,
        // green alone at bits 8-23; every sum stays below 255 x 255 per lane.
        uint32 alpha = color.alpha;
        uint32 beta = 255 - alpha;
        uint32 colorRedBlue = (pixel & kLaneMask) * alpha;
        uint32 colorGreen = (pixel & 0x0000FF00) * alpha;
        for (int32 y = span.top; y <= span.bottom; y++, row += target.stride) {
            for (int32 x = 0; x < width; x++) {
                uint32 d = row[x];
                // With alpha 128, a colour channel of 200 over 100 gives (100 x 127 + 200 x 128)
                // >> 8 = 149.
                uint32 redBlue = (((d & kLaneMask) * beta + colorRedBlue) >> 8) & kLaneMask;
                uint32 green = (((d & 0x0000FF00) * beta + colorGreen) >> 8) & 0x0000FF00;
                row[x] = 0xFF000000 | redBlue | green;
            }
        }
        break;
    }
    case B_OP_ADD:
        for (int32 y = span.top; y <= span.bottom; y++, row += target.stride)
            ScanlineAdd(row, width, row, pixel);
        break;
    // Alpha is subtracted like the colours, so an opaque colour taken from an opaque pixel leaves
    // alpha 0.
    case B_OP_SUBTRACT: {
        uint32 colorRedBlue = pixel & kLaneMask;
        uint32 colorAlphaGreen = (pixel >> 8) & kLaneMask;
        for (int32 y = span.top; y <= span.bottom; y++, row += target.stride) {
            for (int32 x = 0; x < width; x++) {
                uint32 d = row[x];
                row[x] = subtract_lanes_saturated(d & kLaneMask, colorRedBlue) |
                         subtract_lanes_saturated((d >> 8) & kLaneMask, colorAlphaGreen) << 8;
            }
        }
        break;
    }
    default:
        for (int32 y = span.top; y <= span.bottom; y++, row += target.stride)
            ScanlineSet(row, width, pixel);
        break;
    }
}

void fill_rectangle_on_alpha_channel(const QxPixelBuffer& target, BRect r, uint8 alpha)
{
    QxPixelSpan span;
    if (!span_in_buffer(r, target, &span))
        return;
    uint32 alphaBits = (uint32)alpha << 24;
    int32 width = span.Width();
    uint32* row = target.RowAt(span.top) + span.left;
    for (int32 y = span.top; y <= span.bottom; y++, row += target.stride) {
        for (int32 x = 0; x < width; x++)
            row[x] = (row[x] & 0x00FFFFFF) | alphaBits;
    }
}

namespace {

// (c x alpha + k x (255 - alpha)) >> 8 with exact ends: alpha 0 shows the
// checker colour, 255 the colour, as the pattern promises.
uint8 pattern_channel(uint8 channel, uint32 checker, int32 alpha)
{
    // The shift by 8 would lose a level at the ends: 200 x 255 >> 8 is 199. In between, channel
    // 100 over checker 250 at alpha 128 gives (12800 + 31750) >> 8 = 174.
    if (alpha <= 0)
        return (uint8)checker;
    if (alpha >= 255)
        return channel;
    return (uint8)((channel * (uint32)alpha + checker * (uint32)(255 - alpha)) >> 8);
}

uint32 pattern_pixel(QxColor color, uint32 checker, int32 alpha)
{
    return 0xFF000000 | (uint32)pattern_channel(color.red, checker, alpha) << 16 |
           (uint32)pattern_channel(color.green, checker, alpha) << 8 |
           pattern_channel(color.blue, checker, alpha);
}

} // namespace

void render_alpha_pattern(const QxPixelBuffer& target, BRect r, QxColor color, uint8 leftAlpha,
                          uint8 rightAlpha, int32 patternSize, bool horizontal)
{
    if (!horizontal) {
        show_pixel_alert("", "QxBitmapView::RenderAlphaPattern\n\ndirection must be horizontal!",
                         "OK");
        return;
    }
    if (patternSize != 8) {
        show_pixel_alert("", "QxBitmapView::RenderAlphaPattern\n\npatternsize must be 8!", "OK");
        return;
    }
    // The ramp and the checkerboard run over the part of r inside the
    // bitmap: its left column has leftAlpha, its right one rightAlpha.
    BRect clipped;
    if (!intersect_rect(r, buffer_bounds(target), &clipped))
        return;
    QxPixelSpan span;
    if (!span_in_buffer(clipped, target, &span))
        return;
    float left = clipped.left;
    float top = clipped.top;
    float width = clipped.right - clipped.left;
    float ramp = (float)rightAlpha - (float)leftAlpha;
    // Columns form the outer loop because alpha changes only with x: both checker shades are
    // computed once per column and reused for its rows.
    for (int32 x = span.left; x <= span.right; x++) {
        // A fractional left edge makes the first column negative: left 2.5 gives -0.5 at x = 2.
        // Alpha may then fall slightly outside the ramp, and pattern_channel treats values beyond
        // 0-255 as the nearest end.
        float column = (float)x - left;
        // A single-column pattern has nothing to ramp over: it shows leftAlpha.
        int32 alpha = width > 0 ? (int32)(leftAlpha + column * ramp / width) : leftAlpha;
        int32 columnBand = (int32)column >> 3;
        uint32 light = pattern_pixel(color, 250, alpha);
        uint32 dark = pattern_pixel(color, 200, alpha);
        uint32* pixel = target.RowAt(span.top) + x;
        for (int32 y = span.top; y <= span.bottom; y++, pixel += target.stride) {
            // Bands are 8 pixels wide and an odd sum is dark: column 3, row 9 is in bands 0 and 1,
            // hence dark.
            int32 rowBand = (int32)((float)y - top) >> 3;
            *pixel = ((columnBand + rowBand) & 1) != 0 ? dark : light;
        }
    }
}
