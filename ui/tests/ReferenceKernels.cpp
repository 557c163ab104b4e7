/*
 * Computes pixel operations one 8-bit channel at a time, as results that faster kernels can be
 * compared with bit for bit. The row routines take a pixel count and raw pointers; the image
 * routines first settle which pixels they touch, through visit or through edge tests of their own,
 * and then read and write through at. channel and with_channel unpack and pack the pixels, and
 * blend_channels holds the truncating blend that row and image routines share. ScanlineHVScale
 * ends in ScanlineHScale and overlay_bitmap uses ScanlineBlend2, so a change to either callee
 * shows in both results. Nothing is remembered between calls.
 */
#include "ReferenceKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pixels/FastMath.h"

namespace reference {
namespace {

// Channel c (0 blue, 1 green, 2 red, 3 alpha) of a pixel.
uint32 channel(uint32 pixel, int c)
{
    return (pixel >> (8 * c)) & 0xFF;
}

// Replaces the byte of channel c with the low eight bits of value. The value is masked, not
// clamped, so callers must saturate first: 256 would be stored as 0. with_channel(0xFF000000, 1,
// 0x7F) gives 0xFF007F00.
uint32 with_channel(uint32 pixel, int c, uint32 value)
{
    return (pixel & ~(0xFFu << (8 * c))) | (value & 0xFF) << (8 * c);
}

// The pixels a routine visits: from the truncated left and top, ceil(right -
// left) + 1 columns by ceil(bottom - top) + 1 rows, clipped to the buffer.
bool visit(BRect r, const QxPixelBuffer& target, int32* left, int32* top, int32* right,
           int32* bottom)
{
    // The negated form also rejects a NaN edge, since comparisons with NaN are false; testing left
    // > right instead would let it through.
    if (!(r.left <= r.right && r.top <= r.bottom) || target.width <= 0 || target.height <= 0)
        return false;
    // Truncation goes towards zero, so an edge of -0.5 starts at column 0, not -1. The clamp keeps
    // huge and infinite edges within what the cast can hold.
    auto first = [](float edge) { return (int64)std::trunc(std::clamp(edge, -1e9f, 1e9f)); };
    // Counts the columns after the first one. Edges 2.7 and 5.2 give ceil(2.5) = 3, so columns 2
    // to 5 are visited.
    auto span = [](float from, float to) {
        return (int64)std::ceil(std::min((double)to - (double)from, 3e9));
    };
    // 64 bits are needed because a start of 1e9 plus a span of 3e9 exceeds int32; the limits below
    // bring the values back into range before they are narrowed.
    int64 x0 = first(r.left), y0 = first(r.top);
    *left = (int32)std::max<int64>(0, x0);
    *top = (int32)std::max<int64>(0, y0);
    *right = (int32)std::min<int64>(target.width - 1, x0 + span(r.left, r.right));
    *bottom = (int32)std::min<int64>(target.height - 1, y0 + span(r.top, r.bottom));
    // The four outputs form a usable range only when the result is true; the early return above
    // does not set them.
    return *left <= *right && *top <= *bottom;
}

// Rows lie stride pixels apart, which may be more than width. There is no bounds check, so callers
// must clip first, and a const buffer still yields a writable pixel.
uint32& at(const QxPixelBuffer& buffer, int32 x, int32 y)
{
    return buffer.bits[(size_t)y * buffer.stride + x];
}

// Weighs f by alpha and g by 255 - alpha, then divides by 256 rather than 255, so equal inputs of
// 255 come out as 254 at any alpha. Callers handle the end weights separately where they need
// exact copies. Without withAlpha the alpha byte remains that of g.
uint32 blend_channels(uint32 f, uint32 g, uint32 alpha, bool withAlpha)
{
    uint32 out = g;
    for (int c = 0; c < (withAlpha ? 4 : 3); c++)
        out = with_channel(out, c, (alpha * channel(f, c) + (255 - alpha) * channel(g, c)) >> 8);
    return out;
}

} // namespace

// Adds one colour to a whole row, alpha included. Each sum stops at 255, so nothing carries into
// the next channel: 0x80 + 0xC0 = 0x140 is stored as 0xFF.
void ScanlineAdd(uint32* dst, int32 n, const uint32* src, uint32 color)
{
    for (int32 i = 0; i < n; i++) {
        uint32 out = 0;
        for (int c = 0; c < 4; c++)
            out =
                with_channel(out, c, std::min<uint32>(255, channel(src[i], c) + channel(color, c)));
        dst[i] = out;
    }
}

// Both sources are read at index i before dst[i] is written, so dst may be the same row as a or b.
void ScanlineAdd2(uint32* dst, int32 n, const uint32* a, const uint32* b)
{
    for (int32 i = 0; i < n; i++) {
        uint32 out = 0;
        for (int c = 0; c < 4; c++)
            out = with_channel(out, c, std::min<uint32>(255, channel(a[i], c) + channel(b[i], c)));
        dst[i] = out;
    }
}

// The shift sets which factor is neutral: at 7 a factor of 128 keeps a channel. Small shifts
// saturate, as 16 x 32 at shift 0 is 512 and is stored as 255. The shift must lie between 0 and
// 31.
void ScanlineMultiply(uint32* dst, int32 n, const uint32* src, uint32 color, int32 shift)
{
    for (int32 i = 0; i < n; i++) {
        uint32 out = 0;
        for (int c = 0; c < 4; c++)
            out = with_channel(
                out, c, std::min<uint32>(255, (channel(src[i], c) * channel(color, c)) >> shift));
        dst[i] = out;
    }
}

// Scales each pixel of a by its partner in b. The product is at most 65025, so from shift 16
// upwards the result is 0.
void ScanlineMultiply2(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 shift)
{
    for (int32 i = 0; i < n; i++) {
        uint32 out = 0;
        for (int c = 0; c < 4; c++)
            out = with_channel(
                out, c, std::min<uint32>(255, (channel(a[i], c) * channel(b[i], c)) >> shift));
        dst[i] = out;
    }
}

// g is the background and f the foreground. Modes -1 and -2 take the weight from each foreground
// pixel's alpha; other values are clamped to 0..255 and weigh the background for the whole row, so
// -7 copies f and 999 copies g.
void ScanlineBlend2(uint32* dst, int32 n, const uint32* g, const uint32* f, int32 mode)
{
    for (int32 i = 0; i < n; i++) {
        uint32 alpha = channel(f[i], 3);
        uint32 out;
        if (mode == -1 || mode == -2) {
            if (alpha == 0) {
                out = g[i];
            } else if (alpha == 255) {
                out = f[i];
            } else {
                out = blend_channels(f[i], g[i], alpha, mode == -1);
                // The blend left the background's alpha in place, and mode -2 now combines both.
                // Foreground alpha 64 over 128 gives 64 + ((128 x 191) >> 8) = 159; the sum cannot
                // pass 255.
                if (mode == -2)
                    out = with_channel(out, 3, alpha + ((channel(g[i], 3) * (255 - alpha)) >> 8));
            }
        } else {
            int32 m = std::clamp(mode, 0, 255);
            // The operands of the blend are swapped here: g gets weight m and f gets 255 - m, and
            // alpha is mixed like a colour.
            if (m == 0)
                out = f[i];
            else if (m == 255)
                out = g[i];
            else
                out = blend_channels(g[i], f[i], (uint32)m, true);
        }
        dst[i] = out;
    }
}

// Sums a 3 x 3 neighbourhood and multiplies by 28/256, slightly less than 1/9, so flat areas
// darken: nine times 200 gives (1800 x 28) >> 8 = 196. The maximum is 251, so no clamp is needed.
// dst must not be one of the source rows, because pixel i - 1 is read again after it has been
// written.
void ScanlineBlur(uint32* dst, int32 n, const uint32* above, const uint32* row, const uint32* below)
{
    const uint32* rows[3] = {above ? above : row, row, below ? below : row};
    for (int32 i = 0; i < n; i++) {
        uint32 out = 0xFF000000;
        for (int c = 0; c < 3; c++) {
            uint32 sum = 0;
            for (int r = 0; r < 3; r++) {
                // Past either end the edge pixel is repeated: for i = 0 the columns are 0, 0 and
                // 1, which keeps nine terms in the sum.
                for (int32 k = i - 1; k <= i + 1; k++)
                    sum += channel(rows[r][std::clamp(k, (int32)0, n - 1)], c);
            }
            out = with_channel(out, c, (sum * 28) >> 8);
        }
        dst[i] = out;
    }
}

void ScanlineHScale(uint32* dst, int32 n, const uint32* src, int32 sourceLength)
{
    if (n <= 0 || sourceLength <= 0)
        return;
    // Equal lengths need a copy, since the weights below add up to 255 and would turn 255 into 254
    // even at fraction 0.
    if (n == sourceLength) {
        std::copy(src, src + n, dst);
        return;
    }
    // The step is in 1/256 of a source pixel and rounded down, which keeps the last index inside
    // the source. Three pixels to two give a step of 384, so output 1 lies at index 1, fraction
    // 128.
    int64 step = (int64)sourceLength * 256 / n;
    for (int32 i = 0; i < n; i++) {
        int64 position = i * step;
        int32 index = (int32)(position / 256);
        uint32 fraction = (uint32)(position % 256);
        uint32 e = src[index];
        // The last source pixel has no right neighbour and is mixed with itself.
        uint32 d = src[std::min(index + 1, sourceLength - 1)];
        uint32 out = 0;
        for (int c = 0; c < 4; c++)
            out = with_channel(out, c,
                               (channel(e, c) * (255 - fraction) + channel(d, c) * fraction) >> 8);
        dst[i] = out;
    }
}

// Mixes the two rows at source length first and stretches the result afterwards. Both stages
// truncate, so swapping them could change the low bits. weight is the share of b.
void ScanlineHVScale(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 sourceLength,
                     int32 weight)
{
    if (n <= 0 || sourceLength <= 0)
        return;
    std::vector<uint32> blended(a, a + sourceLength);
    int32 w = std::clamp(weight, 0, 255);
    // The end weights and a row paired with itself avoid the blend and its rounding loss. Identity
    // is judged by pointer; two separate rows with equal contents are still blended.
    if (w == 255)
        blended.assign(b, b + sourceLength);
    else if (w != 0 && a != b) {
        for (int32 i = 0; i < sourceLength; i++) {
            uint32 out = 0;
            for (int c = 0; c < 4; c++)
                out = with_channel(out, c,
                                   (channel(a[i], c) * (255 - w) + channel(b[i], c) * w) >> 8);
            blended[i] = out;
        }
    }
    ScanlineHScale(dst, n, blended.data(), sourceLength);
}

// In over mode a partly transparent colour leaves the target alpha at 255, whatever it was. Modes
// other than over, add and subtract store the converted colour unchanged.
void fill_rectangle(const QxPixelBuffer& target, BRect r, QxColor color, drawing_mode mode)
{
    int32 left, top, right, bottom;
    if (!visit(r, target, &left, &top, &right, &bottom))
        return;
    uint32 c = qx_color_to_pixel(color);
    uint32 a = color.alpha;
    for (int32 y = top; y <= bottom; y++) {
        for (int32 x = left; x <= right; x++) {
            uint32& d = at(target, x, y);
            switch (mode) {
            case B_OP_OVER:
                if (a == 255)
                    d = c;
                else if (a != 0)
                    d = with_channel(blend_channels(c, d, a, false), 3, 255);
                break;
            case B_OP_ADD:
            case B_OP_SUBTRACT:
                // Alpha only decides whether anything happens here; it does not scale the amount
                // added or subtracted.
                if (a == 0)
                    break;
                for (int ch = 0; ch < 4; ch++) {
                    // Signed, because a difference may fall below zero: 16 - 32 must clamp to 0,
                    // while an unsigned wrap would clamp to 255.
                    int32 v =
                        (int32)channel(d, ch) + (mode == B_OP_ADD ? 1 : -1) * (int32)channel(c, ch);
                    d = with_channel(d, ch, (uint32)std::clamp(v, 0, 255));
                }
                break;
            default:
                d = c;
                break;
            }
        }
    }
}

void overlay_bitmap(const QxPixelBuffer& target, BRect r, const QxPixelBuffer& overlay,
                    BPoint position, BPoint boundsOffset, drawing_mode mode)
{
    // Each coordinate is floored before the subtraction. Position 3.2 with offset 1.5 gives 3 - 1
    // = 2, whereas flooring the difference would give 1.
    int32 dx = (int32)(std::floor(position.x) - std::floor(boundsOffset.x));
    int32 dy = (int32)(std::floor(position.y) - std::floor(boundsOffset.y));
    for (int32 y = 0; y < target.height; y++) {
        for (int32 x = 0; x < target.width; x++) {
            // Floored edges: a pixel is drawn when it lies in [floor(left),
            // floor(right)] and likewise vertically.
            if (x < std::floor(r.left) || x > std::floor(r.right) || y < std::floor(r.top) ||
                y > std::floor(r.bottom))
                continue;
            int32 bx = x - dx;
            int32 by = y - dy;
            if (bx < 0 || by < 0 || bx >= overlay.width || by >= overlay.height)
                continue;
            uint32 s = at(overlay, bx, by);
            uint32& d = at(target, x, y);
            uint32 alpha = channel(s, 3);
            if (mode == B_OP_ADD || mode == B_OP_SUBTRACT) {
                if (alpha == 0)
                    continue;
                uint32 out = 0;
                for (int c = 0; c < 3; c++) {
                    // Colour is scaled by the overlay's alpha, except at 255, where the shift
                    // would lose one.
                    int32 part =
                        alpha == 255 ? (int32)channel(s, c) : (int32)((channel(s, c) * alpha) >> 8);
                    int32 v = (int32)channel(d, c) + (mode == B_OP_ADD ? part : -part);
                    out = with_channel(out, c, (uint32)std::clamp(v, 0, 255));
                }
                // Add and subtract take over the overlay's alpha instead of combining the two.
                d = with_channel(out, 3, alpha);
            } else {
                // Every other mode is drawn as over, one pixel at a time, with the target as both
                // background and destination.
                ScanlineBlend2(&d, 1, &d, &s, -2);
            }
        }
    }
}

void draw_image(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                int32 width, int32 height, int32 stride, bool tileColumns, bool tileRows)
{
    BRect a = snapped(area), c = snapped(clip);
    // When area and clip do not meet, this rectangle comes out inverted and visit rejects it.
    BRect drawn(std::max(a.left, c.left), std::max(a.top, c.top), std::min(a.right, c.right),
                std::min(a.bottom, c.bottom));
    int32 left, top, right, bottom;
    if (!visit(drawn, target, &left, &top, &right, &bottom))
        return;
    // The origin comes from area, not from the clipped part, so clipping does not shift the tiles.
    // With area.left 10 and width 8, column x = 25 shows image column 15 % 8 = 7.
    int32 originX = (int32)std::floor(area.left);
    int32 originY = (int32)std::floor(area.top);
    for (int32 y = top; y <= bottom; y++) {
        for (int32 x = left; x <= right; x++) {
            int32 column = x - originX;
            int32 row = y - originY;
            if (tileColumns)
                column %= width;
            if (tileRows)
                row %= height;
            if (column >= width || row >= height)
                continue;
            uint32 s = pixels[(size_t)row * stride + column];
            uint32& d = at(target, x, y);
            uint32 a = channel(s, 3);
            if (a == 0)
                continue;
            if (a == 255) {
                d = s;
                continue;
            }
            uint32 da = channel(d, 3);
            uint32 out = blend_channels(s, d, a, false);
            // Alpha is scaled by 257/65536, close to 1/255, while the colours use 1/256. Alpha 128
            // over 128 gives 128 + 63 = 191.
            d = with_channel(out, 3, da == 255 ? 255 : a + (((255 - a) * da * 257 + 255) >> 16));
        }
    }
}

// Works in place, so the neighbours above and to the left are already blurred while those to the
// right and below are not. The loop order is therefore part of the result.
void blur_bitmap(const QxPixelBuffer& target, BRect r)
{
    int32 left, top, right, bottom;
    if (!visit(r, target, &left, &top, &right, &bottom))
        return;
    for (int32 y = top; y <= bottom; y++) {
        for (int32 x = left; x <= right; x++) {
            uint32 centre = at(target, x, y);
            uint32 out = 0;
            for (int c = 0; c < 4; c++) {
                uint32 sum = 0;
                for (int32 sy = y - 1; sy <= y + 1; sy++) {
                    for (int32 sx = x - 1; sx <= x + 1; sx++) {
                        // Neighbours outside the clipped rectangle count as the centre pixel, so
                        // surroundings do not bleed in and the divisor can stay 9.
                        bool inside = sx >= left && sx <= right && sy >= top && sy <= bottom;
                        sum += channel(inside ? at(target, sx, sy) : centre, c);
                    }
                }
                out = with_channel(out, c, sum / 9);
            }
            at(target, x, y) = out;
        }
    }
}

// Darkens a strip to the right of frame and one below it, strongest next to the frame and fading
// out over size pixels.
void cast_shadow(const QxPixelBuffer& target, BRect clip, BRect frame, uint32 size,
                 uint32 direction, float softness)
{
    // Only direction 0 draws. A size of 0 must stop here because it is a divisor further down.
    if (direction != 0 || size == 0 || !(clip.left <= clip.right && clip.top <= clip.bottom))
        return;
    int32 L = (int32)frame.left, T = (int32)frame.top, R = (int32)frame.right,
          B = (int32)frame.bottom;
    double s = size;
    for (int32 y = T; y <= B + (int32)size; y++) {
        for (int32 x = L; x <= R + (int32)size; x++) {
            if (x < 0 || y < 0 || x >= target.width || y >= target.height)
                continue;
            if (x < std::floor(clip.left) || x > std::ceil(clip.right) ||
                y < std::floor(clip.top) || y > std::ceil(clip.bottom))
                continue;
            double d;
            // Distance in 1/256 pixel, hence the factor 65536 under the root: 3 across and 4 down
            // give 5 x 256 = 1280.
            auto distance_to = [&](double px, double py) {
                double square = ((x - px) * (x - px) + (y - py) * (y - py)) * 65536.0;
                return (double)(uint64)std::floor(std::sqrt(square));
            };
            if (y < B + 1) {
                if (x < R + 1)
                    continue;
                // Above T + 1.5 x size the distance is measured to a point, which rounds the
                // strip's upper end; below that it is purely horizontal.
                d = y < T + 1.5 * s ? distance_to(R + 1, T + 1.5 * s) : 256.0 * (x - (R + 1));
            } else {
                // The lower strip has a rounded left end, a straight middle and a rounded corner
                // at the right.
                if (x < L + 1.5 * s)
                    d = distance_to(L + 1.5 * s, B + 1);
                else if (x <= R + 1)
                    d = 256.0 * (y - (B + 1));
                else
                    d = distance_to(R + 1, B + 1);
            }
            // t runs from 0 at the frame to 256 at full distance: size 4, two pixels out, gives
            // 512 / 4 = 128.
            int32 t = d > 256.0 * s ? 256 : (int32)((uint64)d / size);
            // With softness 0.5, t = 0 gives 128 and t = 128 gives 192; t = 256 gives 256, clamped
            // to 255.
            int32 v = std::clamp((int32)(256.0 - (double)softness * (256 - t)), 0, 255);
            // fsqrti comes from FastMath.h, so a change there alters these expected values too.
            uint32 f = fsqrti((uint32)(256 * v));
            uint32& p = at(target, x, y);
            uint32 out = 0;
            for (int c = 0; c < 4; c++)
                out = with_channel(out, c, (channel(p, c) * f) >> 8);
            p = out;
        }
    }
}

} // namespace reference
