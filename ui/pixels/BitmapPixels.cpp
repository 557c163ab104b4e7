/*
 * Wraps a bitmap's memory as rows of 32-bit pixels without copying it, so the result is valid only
 * as long as the bitmap.
 */
#include "pixels/BitmapPixels.h"

#include <Bitmap.h>

QxPixelBuffer bitmap_pixels(const BBitmap* bitmap)
{
    if (bitmap == nullptr || bitmap->Bits() == nullptr)
        return QxPixelBuffer();
    color_space space = bitmap->ColorSpace();
    if (space != B_RGB32 && space != B_RGBA32)
        return QxPixelBuffer();
    BRect bounds = bitmap->Bounds();
    // Bounds from 0 to 9 give 10 pixels; 48 bytes per row give a stride of 12.
    QxPixelBuffer buffer((uint32*)bitmap->Bits(), bounds.IntegerWidth() + 1,
                         bounds.IntegerHeight() + 1, bitmap->BytesPerRow() / 4);
    buffer.length = (size_t)bitmap->BitsLength() / 4;
    return buffer;
}
