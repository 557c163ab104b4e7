#include "ShaderHotspot.h"

#include <cmath>

#include <Bitmap.h>

void put_hotspot_pixels(BBitmap* target, BRect clip, float x, float y, uint32 colour)
{
    if (target == nullptr || target->Bits() == nullptr)
        return;
    color_space space = target->ColorSpace();
    if (space != B_RGB32 && space != B_RGBA32)
        return;
    clip = clip & target->Bounds();
    if (!clip.IsValid() || !std::isfinite(x) || !std::isfinite(y))
        return;
    // Whole pixels of the clip: a pixel (i, j) is drawn when it lies in it.
    const float left = std::ceil(clip.left), top = std::ceil(clip.top);
    const float right = std::floor(clip.right), bottom = std::floor(clip.bottom);
    const float cx = std::trunc(x), cy = std::trunc(y);
    uint32* bits = (uint32*)target->Bits();
    const int32 stride = target->BytesPerRow() / 4;
    for (int32 j = -1; j <= 1; j++) {
        float py = cy + j;
        if (py < top || py > bottom)
            continue;
        uint32* row = bits + (int32)py * stride;
        for (int32 i = -1; i <= 1; i++) {
            float px = cx + i;
            if (px < left || px > right)
                continue;
            uint32* pixel = row + (int32)px;
            if (i != 0 && j != 0) {
                // Per byte (old + new) >> 1: the low bit of each byte of the
                // sum is dropped before the shift so that no byte carries
                // into the next.
                uint32 old = *pixel;
                *pixel = ((old >> 1) & 0x7F7F7F7Fu) + ((colour >> 1) & 0x7F7F7F7Fu) +
                         (old & colour & 0x01010101u);
            } else {
                *pixel = colour;
            }
        }
    }
}

void turn_by(float* x, float* y, float fromX, float fromY, float toX, float toY)
{
    float cosinus = toX * fromX + toY * fromY;
    float sinus = fromX * toY - fromY * toX;
    float length = std::sqrt(cosinus * cosinus + sinus * sinus);
    if (!(length > 0))
        return;
    cosinus /= length;
    sinus /= length;
    float turnedX = *x * cosinus - *y * sinus;
    float turnedY = *y * cosinus + *x * sinus;
    *x = turnedX;
    *y = turnedY;
}
