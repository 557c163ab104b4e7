/*
 * Row kernels that fill, copy, add, multiply, blend, blur and resample packed 32-bit pixels with
 * integer arithmetic. They keep no state between calls, and what one pixel or block hands to the
 * next lives in locals. Special cases such as a zero colour, an end weight or equal lengths are
 * settled first, often by handing the row to ScanlineCopy or ScanlineSet, so the general loops
 * handle what remains. Image blending runs the row blend once per row, and the two-row scaler
 * falls back on the one-row scaler when one source row decides the result.
 */
#include "pixels/ScanLineKernels.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "pixels/PackedPixels.h"

namespace {

// Multiplies one channel of both pixels and saturates it before moving it back, so an overflow
// cannot spill into the next channel. With 255 x 255 = 65025, shift 8 gives 254, while shift 7
// gives 508, which is cut to 255.
inline uint32 channel_product(uint32 a, uint32 b, int32 byteShift, int32 shift)
{
    uint32 value = (((a >> byteShift) & 0xFF) * ((b >> byteShift) & 0xFF)) >> shift;
    return (value > 255 ? 255 : value) << byteShift;
}

inline uint32 multiply_bytes(uint32 a, uint32 b, int32 shift)
{
    return channel_product(a, b, 0, shift) | channel_product(a, b, 8, shift) |
           channel_product(a, b, 16, shift) | channel_product(a, b, 24, shift);
}

// A shift of 32 or more, or a negative one, is undefined on a 32-bit value, so builds without
// assertions still get a value in range. From 16 upwards each product becomes 0.
int32 clamp_shift(int32 shift)
{
    assert(shift >= 0 && shift <= 31);
    return std::clamp(shift, 0, 31);
}

// Sum of the three pixels of one column, in lanes (at most 3 x 255 each).
struct ColumnSum
{
    uint32 redBlue;
    uint32 alphaGreen;
};

inline ColumnSum column_sum(uint32 above, uint32 middle, uint32 below)
{
    return ColumnSum{(above & kLaneMask) + (middle & kLaneMask) + (below & kLaneMask),
                     ((above >> 8) & kLaneMask) + ((middle >> 8) & kLaneMask) +
                         ((below >> 8) & kLaneMask)};
}

// (sum of three columns x 28) >> 8: at most 9 x 255 x 28 = 64260 per lane, so
// the product stays inside its lane. Alpha is 255.
inline uint32 blurred_pixel(ColumnSum left, ColumnSum middle, ColumnSum right)
{
    uint32 redBlue = left.redBlue + middle.redBlue + right.redBlue;
    uint32 alphaGreen = left.alphaGreen + middle.alphaGreen + right.alphaGreen;
    // Green sits in the low lane of alphaGreen, already 8 bits above its final scale, so masking
    // bits 8-15 replaces a shift down and up again. Nine white pixels sum to 2295, and 2295 x 28
    // >> 8 gives 251.
    return 0xFF000000 | (((redBlue * 28) >> 8) & kLaneMask) | ((alphaGreen * 28) & 0x0000FF00);
}

// The 8.8 resampling position of output i and the source pixel it starts at.
struct ScalePosition
{
    int32 index;
    uint32 fraction;
};

// Enlarging 2 pixels to 4 has step 128: outputs 0 to 3 start at sources 0, 0, 1, 1 with fractions
// 0, 128, 0, 128.
inline ScalePosition scale_position(int64 i, int64 step)
{
    int64 position = i * step;
    return ScalePosition{(int32)(position >> 8), (uint32)(position & 0xFF)};
}

// Foreground over background by the foreground's alpha, with exact ends.
// Written without branches so that the compiler can run several pixels per
// instruction.
template <bool kOver>
inline void blend_pixels(uint32* dst, int32 n, const uint32* g, const uint32* f)
{
    for (int32 i = 0; i < n; i++) {
        uint32 foreground = f[i];
        uint32 background = g[i];
        uint32 alpha = pixel_alpha(foreground);
        uint32 blended = blend_bytes(foreground, background, alpha);
        if (kOver) {
            // Cannot exceed 255, since the second term is at most 255 - alpha. Alpha 128 over an
            // opaque background gives 128 + (255 x 127 >> 8) = 254.
            uint32 resultAlpha = alpha + ((pixel_alpha(background) * (255 - alpha)) >> 8);
            blended = (blended & 0x00FFFFFF) | resultAlpha << 24;
        }
        uint32 out = alpha == 0 ? background : blended;
        dst[i] = alpha == 255 ? foreground : out;
    }
}

// Backing bitmaps of drawers are mostly runs of opaque or transparent pixels:
// blocks that are all one or the other are copied or left, the rest blended.
template <bool kOver> void blend_by_alpha(uint32* dst, int32 n, const uint32* g, const uint32* f)
{
    constexpr int32 kBlock = 8;
    int32 i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        uint32 all = 0xFFFFFFFF;
        uint32 any = 0;
        for (int32 k = 0; k < kBlock; k++) {
            all &= f[i + k];
            any |= f[i + k];
        }
        // The AND keeps a top byte of 255 only if all eight alphas are 255; the OR leaves it 0
        // only if all eight are 0.
        if ((all >> 24) == 255)
            ScanlineCopy(dst + i, kBlock, f + i);
        else if ((any >> 24) == 0)
            ScanlineCopy(dst + i, kBlock, g + i);
        else
            blend_pixels<kOver>(dst + i, kBlock, g + i, f + i);
    }
    // The last 0 to 7 pixels, which do not fill a block.
    blend_pixels<kOver>(dst + i, n - i, g + i, f + i);
}

} // namespace

void ScanlineSet(uint32* dst, int32 n, uint32 value)
{
    if (n > 0)
        std::fill_n(dst, n, value);
}

void ScanlineCopy(uint32* dst, int32 n, const uint32* src)
{
    // The test on n also keeps a negative count from turning into a huge size_t.
    if (n > 0 && dst != src)
        std::memmove(dst, src, (size_t)n * sizeof(uint32));
}

void ScanlineAdd(uint32* dst, int32 n, const uint32* src, uint32 color)
{
    if (color == 0) {
        ScanlineCopy(dst, n, src);
        return;
    }
    uint32 colorRedBlue = color & kLaneMask;
    uint32 colorAlphaGreen = (color >> 8) & kLaneMask;
    for (int32 i = 0; i < n; i++) {
        uint32 s = src[i];
        dst[i] = add_lanes_saturated(s & kLaneMask, colorRedBlue) |
                 add_lanes_saturated((s >> 8) & kLaneMask, colorAlphaGreen) << 8;
    }
}

void ScanlineAdd2(uint32* dst, int32 n, const uint32* a, const uint32* b)
{
    for (int32 i = 0; i < n; i++)
        dst[i] = add_bytes_saturated(a[i], b[i]);
}

void ScanlineMultiply(uint32* dst, int32 n, const uint32* src, uint32 color, int32 shift)
{
    if (color == 0) {
        ScanlineSet(dst, n, 0);
        return;
    }
    shift = clamp_shift(shift);
    for (int32 i = 0; i < n; i++)
        dst[i] = multiply_bytes(src[i], color, shift);
}

void ScanlineMultiply2(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 shift)
{
    shift = clamp_shift(shift);
    for (int32 i = 0; i < n; i++)
        dst[i] = multiply_bytes(a[i], b[i], shift);
}

void ScanlineBlend2(uint32* dst, int32 n, const uint32* g, const uint32* f, int32 mode)
{
    if (n <= 0)
        return;
    if (mode == -1) {
        blend_by_alpha<false>(dst, n, g, f);
        return;
    }
    if (mode == -2) {
        blend_by_alpha<true>(dst, n, g, f);
        return;
    }
    // The negative modes with a meaning have returned by now, so -3 and below become 0 and copy f,
    // while 300 becomes 255 and copies g.
    mode = std::clamp(mode, 0, 255);
    if (mode == 0) {
        ScanlineCopy(dst, n, f);
        return;
    }
    if (mode == 255) {
        ScanlineCopy(dst, n, g);
        return;
    }
    for (int32 i = 0; i < n; i++)
        dst[i] = blend_bytes(g[i], f[i], (uint32)mode);
}

void ScanlineBlur(uint32* dst, int32 n, const uint32* above, const uint32* row, const uint32* below)
{
    if (n <= 0)
        return;
    if (above == nullptr)
        above = row;
    if (below == nullptr)
        below = row;
    ColumnSum current = column_sum(above[0], row[0], below[0]);
    if (n == 1) {
        dst[0] = blurred_pixel(current, current, current);
        return;
    }
    // The window slides right, so each column is summed once. Starting with previous equal to
    // current repeats the first column outwards.
    ColumnSum previous = current;
    for (int32 i = 0; i < n - 1; i++) {
        ColumnSum next = column_sum(above[i + 1], row[i + 1], below[i + 1]);
        dst[i] = blurred_pixel(previous, current, next);
        previous = current;
        current = next;
    }
    dst[n - 1] = blurred_pixel(previous, current, current);
}

void ScanlineHScale(uint32* dst, int32 n, const uint32* src, int32 sourceLength)
{
    if (n <= 0 || sourceLength <= 0)
        return;
    if (n == sourceLength) {
        ScanlineCopy(dst, n, src);
        return;
    }
    // Computed in 64 bits because sourceLength x 256 can overflow an int32. Rounding down keeps (n
    // - 1) x step below sourceLength x 256, so the index stays inside the source. Shrinking 4 to 2
    // gives step 512 and reads sources 0 and 2 with fraction 0; sources 1 and 3 add nothing.
    int64 step = (int64)sourceLength * 256 / n;
    int32 last = sourceLength - 1;
    for (int32 i = 0; i < n; i++) {
        ScalePosition at = scale_position(i, step);
        uint32 left = src[at.index];
        uint32 right = src[at.index < last ? at.index + 1 : last];
        dst[i] = blend_bytes(right, left, at.fraction);
    }
}

void ScanlineHVScale(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 sourceLength,
                     int32 weight)
{
    if (n <= 0 || sourceLength <= 0)
        return;
    weight = std::clamp(weight, 0, 255);
    if (weight == 0 || a == b) {
        ScanlineHScale(dst, n, a, sourceLength);
        return;
    }
    if (weight == 255) {
        ScanlineHScale(dst, n, b, sourceLength);
        return;
    }
    uint32 w = (uint32)weight;
    if (n == sourceLength) {
        for (int32 i = 0; i < n; i++)
            dst[i] = blend_bytes(b[i], a[i], w);
        return;
    }
    int64 step = (int64)sourceLength * 256 / n;
    int32 last = sourceLength - 1;
    // The vertical blends of the current source pair are reused while the
    // source index does not change (every output when enlarging).
    int32 blendedIndex = -1;
    uint32 left = 0;
    uint32 right = 0;
    for (int32 i = 0; i < n; i++) {
        ScalePosition at = scale_position(i, step);
        if (at.index != blendedIndex) {
            int32 next = at.index < last ? at.index + 1 : last;
            // Moving on by one source pixel makes the old right blend the new left. The test for
            // blendedIndex >= 0 excludes the first output, where index 0 also follows -1 but right
            // holds no blend yet. A larger jump, as when shrinking, blends both again.
            left = at.index == blendedIndex + 1 && blendedIndex >= 0
                       ? right
                       : blend_bytes(b[at.index], a[at.index], w);
            right = blend_bytes(b[next], a[next], w);
            blendedIndex = at.index;
        }
        dst[i] = blend_bytes(right, left, at.fraction);
    }
}

// Strides count pixels, not bytes. If dst is also g or f, the rows stay aligned only when both
// strides are equal.
void ImageBlend(uint32* dst, int32 dstStride, const uint32* g, const uint32* f, int32 n, int32 rows,
                int32 sourceStride, int32 mode)
{
    for (int32 y = 0; y < rows; y++) {
        ScanlineBlend2(dst, n, g, f, mode);
        dst += dstStride;
        g += sourceStride;
        f += sourceStride;
    }
}
