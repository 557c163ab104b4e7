/*
 * Puts the comparison routines in their own namespace, so that a test can call ScanlineBlur and
 * reference::ScanlineBlur with the same arguments and compare the outputs. The row routines write
 * n pixels to dst; the two scalers read sourceLength source pixels instead of n.
 */
#pragma once

// Plain versions of the optimised pixel kernels, written channel by channel
// straight from their definitions, to check the fast ones against.

#include "pixels/PixelOperations.h"

namespace reference {

void ScanlineAdd(uint32* dst, int32 n, const uint32* src, uint32 color);
void ScanlineAdd2(uint32* dst, int32 n, const uint32* a, const uint32* b);
void ScanlineMultiply(uint32* dst, int32 n, const uint32* src, uint32 color, int32 shift);
void ScanlineMultiply2(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 shift);
// Negative modes -1 and -2 use the alpha of f; other modes give the weight of g.
void ScanlineBlend2(uint32* dst, int32 n, const uint32* g, const uint32* f, int32 mode);
// above and below may be null, and row then stands in for them.
void ScanlineBlur(uint32* dst, int32 n, const uint32* above, const uint32* row,
                  const uint32* below);
void ScanlineHScale(uint32* dst, int32 n, const uint32* src, int32 sourceLength);
void ScanlineHVScale(uint32* dst, int32 n, const uint32* a, const uint32* b, int32 sourceLength,
                     int32 weight);

void fill_rectangle(const QxPixelBuffer& target, BRect r, QxColor color, drawing_mode mode);
void overlay_bitmap(const QxPixelBuffer& target, BRect r, const QxPixelBuffer& overlay,
                    BPoint position, BPoint boundsOffset, drawing_mode mode);
void draw_image(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                int32 width, int32 height, int32 stride, bool tileColumns, bool tileRows);
void blur_bitmap(const QxPixelBuffer& target, BRect r);
// Leaves the target unchanged unless direction is 0 and size is above 0.
void cast_shadow(const QxPixelBuffer& target, BRect clip, BRect frame, uint32 size,
                 uint32 direction, float softness);

} // namespace reference
