#include <algorithm>
#include <cmath>

#include "pixels/PackedPixels.h"
#include "pixels/PixelOperations.h"

namespace {

// Blur arithmetic: a pixel spreads into two words of 32-bit lanes, red and
// blue in one, alpha and green in the other. Nine bytes sum to at most 2295,
// and floor(s / 9) = (s x 7282) >> 16 for every s <= 2295 (7282 / 65536
// exceeds 1/9 by less than 3.1e-5, too little to reach the next integer
// below 2296), so one multiply divides both lanes of a word; s x 7282 stays
// below 2^24 and never spills into the next lane.
struct WideSum
{
    uint64 redBlue;
    uint64 alphaGreen;
};

inline WideSum widen(uint32 p)
{
    return WideSum{(p & 0xFF) | (uint64)(p & 0x00FF0000) << 16,
                   ((p >> 8) & 0xFF) | (uint64)(p >> 24) << 32};
}

inline WideSum operator+(WideSum a, WideSum b)
{
    return WideSum{a.redBlue + b.redBlue, a.alphaGreen + b.alphaGreen};
}

// a - b where every lane of a is at least that of b.
inline WideSum operator-(WideSum a, WideSum b)
{
    return WideSum{a.redBlue - b.redBlue, a.alphaGreen - b.alphaGreen};
}

inline uint32 mean_of_nine(WideSum sum)
{
    constexpr uint64 kByteLanes = 0x000000FF000000FFull;
    uint64 redBlue = ((sum.redBlue * 7282) >> 16) & kByteLanes;
    uint64 alphaGreen = ((sum.alphaGreen * 7282) >> 16) & kByteLanes;
    return (uint32)(redBlue | redBlue >> 16) | (uint32)(alphaGreen << 8 | alphaGreen >> 8);
}

// A pixel at an edge of the blurred span: its missing neighbours count as the
// pixel itself. Reads the buffer as it is, so earlier pixels come blurred.
uint32 blur_edge_pixel(const QxPixelBuffer& target, const QxPixelSpan& span, int32 x, int32 y)
{
    uint32 centre = target.RowAt(y)[x];
    WideSum self = widen(centre);
    WideSum sum{0, 0};
    for (int32 dy = -1; dy <= 1; dy++) {
        int32 sy = y + dy;
        for (int32 dx = -1; dx <= 1; dx++) {
            int32 sx = x + dx;
            bool inside =
                sx >= span.left && sx <= span.right && sy >= span.top && sy <= span.bottom;
            sum = sum + (inside ? widen(target.RowAt(sy)[sx]) : self);
        }
    }
    return mean_of_nine(sum);
}

// floor(sqrt(n)), the integer root of the fast math module, through the
// double root: for n < 2^52 it is correctly rounded and no root of a
// non-square comes close enough to an integer to round up to it.
inline uint32 integer_root(uint64 n)
{
    return (uint32)std::sqrt((double)n);
}

// Shade position t (0-256, 256 at the far end) of a pixel whose distance from
// the shadow's starting point, in 1/256 pixel, has the given square.
inline uint32 shade_position_of_square(uint64 square, uint32 size)
{
    uint64 reach = (uint64)256 * size;
    if (square > reach * reach)
        return 256;
    return integer_root(square) / size;
}

inline uint32 shade_position_of_distance(uint64 distance, uint32 size)
{
    return distance > (uint64)256 * size ? 256 : (uint32)(distance / size);
}

inline uint64 square_of(int64 a, int64 b)
{
    return (uint64)(a * a) + (uint64)(b * b);
}

} // namespace

void blur_bitmap(const QxPixelBuffer& target, BRect r)
{
    QxPixelSpan span;
    if (!span_in_buffer(r, target, &span))
        return;
    for (int32 y = span.top; y <= span.bottom; y++) {
        uint32* row = target.RowAt(y);
        if (y == span.top || y == span.bottom || span.Width() < 3) {
            for (int32 x = span.left; x <= span.right; x++)
                row[x] = blur_edge_pixel(target, span, x, y);
            continue;
        }
        const uint32* above = row - target.stride;
        const uint32* below = row + target.stride;
        row[span.left] = blur_edge_pixel(target, span, span.left, y);
        // Column sums of the three rows: the left one already holds this row's
        // blurred pixel, the middle one still the pixel as it was.
        WideSum left = widen(above[span.left]) + widen(row[span.left]) + widen(below[span.left]);
        WideSum middlePixel = widen(row[span.left + 1]);
        WideSum middle = widen(above[span.left + 1]) + middlePixel + widen(below[span.left + 1]);
        for (int32 x = span.left + 1; x < span.right; x++) {
            WideSum rightPixel = widen(row[x + 1]);
            WideSum right = widen(above[x + 1]) + rightPixel + widen(below[x + 1]);
            uint32 blurred = mean_of_nine(left + middle + right);
            row[x] = blurred;
            left = middle + widen(blurred) - middlePixel;
            middle = right;
            middlePixel = rightPixel;
        }
        row[span.right] = blur_edge_pixel(target, span, span.right, y);
    }
}

void cast_shadow(const QxPixelBuffer& target, BRect clip, BRect frame, uint32 size,
                 uint32 direction, float softness)
{
    if (direction != 0 || size == 0 || target.IsEmpty() || std::isnan(softness))
        return;
    softness = std::clamp(softness, -1e6f, 1e6f);
    if (!(frame.left <= frame.right && frame.top <= frame.bottom))
        return;
    // Frames far outside any bitmap cast nothing into it. Shadows up to 65535
    // pixels keep every scaled squared distance below 2^52, where the double
    // root is exact.
    const float kFar = 1 << 30;
    if (std::fabs(frame.left) > kFar || std::fabs(frame.top) > kFar ||
        std::fabs(frame.right) > kFar || std::fabs(frame.bottom) > kFar || size > 65535)
        return;
    int64 left = (int64)frame.left;
    int64 top = (int64)frame.top;
    int64 right = (int64)frame.right;
    int64 bottom = (int64)frame.bottom;
    BRect area((float)left, (float)top, (float)(right + size), (float)(bottom + size));
    // Cast wherever the clip meets the shadow, even when it misses the frame:
    // a redraw of what lies under the shadow alone must get its shadow back.
    if (!intersect_rect(area, snapped(clip), &area))
        return;
    QxPixelSpan span;
    if (!snap_to_buffer(area, target, &span))
        return;
    span.left = (int32)std::max<int64>(span.left, left);
    span.top = (int32)std::max<int64>(span.top, top);
    span.right = (int32)std::min<int64>(span.right, right + size);
    span.bottom = (int32)std::min<int64>(span.bottom, bottom + size);

    // Factor by shade position: v = 256 - softness x (256 - t) within 0-255,
    // f = floor(sqrt(256 v)), at most 255.
    uint32 factor[257];
    for (int32 t = 0; t <= 256; t++) {
        int32 v = (int32)(256.0 - (double)softness * (256 - t));
        v = std::clamp(v, 0, 255);
        factor[t] = integer_root((uint64)(256 * v));
    }
    // Positions in 1/256 pixel: the rounded ends start 1.5 x size in from the
    // frame's corners, 384 x size in these units.
    int64 endTop = 256 * top + 384 * (int64)size;
    int64 endLeft = 256 * left + 384 * (int64)size;
    int64 rightEdge = right + 1;
    int64 bottomEdge = bottom + 1;
    for (int32 y = span.top; y <= span.bottom; y++) {
        uint32* row = target.RowAt(y);
        int64 y256 = 256 * (int64)y;
        if (y < bottomEdge) {
            // Beside the frame: only columns past its right edge.
            int32 x = (int32)std::max<int64>(span.left, rightEdge);
            if (y256 < endTop) {
                for (; x <= span.right; x++) {
                    uint64 square = square_of(256 * (x - rightEdge), y256 - endTop);
                    row[x] = scale_bytes(row[x], factor[shade_position_of_square(square, size)]);
                }
            } else {
                for (; x <= span.right; x++) {
                    uint32 t = shade_position_of_distance(256 * (uint64)(x - rightEdge), size);
                    row[x] = scale_bytes(row[x], factor[t]);
                }
            }
            continue;
        }
        // Below the frame: the rounded start, the straight run, the corner.
        int64 dy256 = y256 - 256 * bottomEdge;
        uint32 straight = factor[shade_position_of_distance((uint64)dy256, size)];
        int32 x = span.left;
        for (; x <= span.right && 256 * (int64)x < endLeft; x++) {
            uint64 square = square_of(256 * (int64)x - endLeft, dy256);
            row[x] = scale_bytes(row[x], factor[shade_position_of_square(square, size)]);
        }
        for (; x <= span.right && x <= rightEdge; x++)
            row[x] = scale_bytes(row[x], straight);
        for (; x <= span.right; x++) {
            uint64 square = square_of(256 * (x - rightEdge), dy256);
            row[x] = scale_bytes(row[x], factor[shade_position_of_square(square, size)]);
        }
    }
}
