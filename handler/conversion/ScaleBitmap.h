#pragma once

#include <Rect.h>
#include <SupportDefs.h>

#include "conversion/Vector2D.h"

class BBitmap;

// The image scaler of the canvas's scale gesture and of the editor window.

// A new B_RGBA32 bitmap, (0, 0, w, h) with w = trunc((source right - left) x
// percent / 100) and h likewise, holding the whole source resampled by
// VFXMagnify_AtoB, or copied bit for bit when it comes out at the source's
// own size. flag is 0 for previews and 1 for final images; the result does
// not depend on it. The caller owns the result; null for a source that is
// not a 32-bit bitmap or a percent that is not positive.
BBitmap* ScaleBitmap(BBitmap* source, float percent, int32 flag);
// The bounds ScaleBitmap(source, percent, flag) gives a source with these
// bounds.
BRect ScaledBounds(BRect sourceBounds, float percent);
// The largest scale up to percent at which ScaleBitmap of a source with
// these bounds has at most mostPixels pixels (percent itself when it has).
float LimitScaleToPixels(float percent, BRect sourceBounds, double mostPixels);
// The same with bounds (0, 0, trunc(width), trunc(height)).
BBitmap* ScaleBitmap(BBitmap* source, float width, float height, int32 flag);

// Bilinear resampling of the source rectangle (corners sourceLeftTop and
// sourceRightBottom, inclusive) onto the destination rectangle. Strides and
// sizes are in 32-bit pixels; the corners are clamped into their images
// first. Positions step in 1/256 pixel from the rectangles' left-top corners;
// each pixel blends its 2 x 2 neighbourhood, all four bytes alike, with
// weights f and 255 - f (so even a pixel met exactly darkens by a little:
// ScaleBitmap copies instead at the same size), the last source row and
// column repeating.
void VFXMagnify_AtoB(const uint32* source, int32 sourceStride, int32 sourceWidth,
                     int32 sourceHeight, uint32* destination, int32 destinationStride,
                     int32 destinationWidth, int32 destinationHeight, Vector2D sourceLeftTop,
                     Vector2D sourceRightBottom, Vector2D destinationLeftTop,
                     Vector2D destinationRightBottom);
