#pragma once

#include <SupportDefs.h>

// Kernels on rows of 32-bit pixels 0xAARRGGBB. Each works on n pixels and does
// nothing when n <= 0. Two channels are processed per 32-bit operation: red
// and blue under the mask 0x00FF00FF, alpha and green under the same mask
// after a shift by 8.
//
// The destination may be one of the sources (the same address) for every
// kernel but ScanlineBlur, ScanlineHScale and ScanlineHVScale, which read
// neighbours. They allocate nothing and are safe from any thread on distinct
// rows.

// dst := value.
void ScanlineSet(uint32* dst, int32 n, uint32 value);
// dst := src.
void ScanlineCopy(uint32* dst, int32 n, const uint32* src);
// Each channel min(255, src + color).
void ScanlineAdd(uint32* dst, int32 n, const uint32* src, uint32 color);
// Each channel min(255, a + b).
void ScanlineAdd2(uint32* dst, int32 n, const uint32* a, const uint32* b);
// Each channel min(255, (src x color) >> shift); shift is 0-31.
void ScanlineMultiply(uint32* dst, int32 n, const uint32* src, uint32 color, int32 shift);
// Each channel min(255, (a x b) >> shift); shift is 0-31.
void ScanlineMultiply2(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 shift);

// Blends a foreground row f over a background row g. With alpha the
// foreground's alpha and beta = 255 - alpha:
//  -1: every channel (alpha x f + beta x g) >> 8;
//  -2: "over": colour channels as -1, alpha := alpha + ((g's alpha x beta) >> 8);
//   0: copy f; 255: copy g;
//   m: every channel (m x g + (255 - m) x f) >> 8 (m outside 0-255 is clamped).
// In modes -1 and -2 a foreground alpha of 0 leaves g exactly and 255 gives f
// exactly; the formula alone would darken both ends by one level.
void ScanlineBlend2(uint32* dst, int32 n, const uint32* g, const uint32* f, int32 mode);

// 3 x 3 box filter of row with the rows above and below: each colour channel
// (sum of the 9 x 28) >> 8, alpha 255. A null neighbour row stands for row
// itself; the first and last pixels repeat their own column outwards.
void ScanlineBlur(uint32* dst, int32 n, const uint32* above, const uint32* row,
                  const uint32* below);

// Linear resampling of sourceLength pixels to n. step = sourceLength x 256 / n
// (8.8 fixed point); output i blends source i x step >> 8 with its right
// neighbour (the last pixel repeats itself) by the weights 255 - frac and
// frac, on all four channels. n = sourceLength copies; a source length <= 0
// does nothing.
void ScanlineHScale(uint32* dst, int32 n, const uint32* src, int32 sourceLength);
// ScanlineHScale of the vertical blend (a x (255 - weight) + b x weight) >> 8
// of two rows; weight 0 (or a == b) resamples a alone, 255 b alone.
void ScanlineHVScale(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 sourceLength,
                     int32 weight);

// ScanlineBlend2 over rows: dst advances by dstStride pixels a row, g and f by
// sourceStride.
void ImageBlend(uint32* dst, int32 dstStride, const uint32* g, const uint32* f, int32 n, int32 rows,
                int32 sourceStride, int32 mode);
