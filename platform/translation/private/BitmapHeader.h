#pragma once

// The big-endian header of the bitmap interchange format, shared by
// BBitmapStream and the translators.

#include <Bitmap.h>
#include <TranslatorFormats.h>

namespace BPrivate {

// The 32 header bytes that describe the bitmap.
void write_bitmap_header(const BBitmap& bitmap, uint8 header[B_TRANSLATOR_BITMAP_HEADER_SIZE]);

// Reads and checks a header: B_BAD_TYPE without the 'bits' magic,
// B_BAD_VALUE when its fields do not describe a bitmap we can make.
status_t read_bitmap_header(const uint8 header[B_TRANSLATOR_BITMAP_HEADER_SIZE],
                            TranslatorBitmap* result);

// A new, cleared bitmap of the header's bounds, colour space and stride,
// or null with the reason in *status.
BBitmap* bitmap_for_header(const TranslatorBitmap& header, status_t* status);

} // namespace BPrivate
