/*
 * Converts between a bitmap's description and the big-endian header that precedes its pixels in a
 * translator stream. Eight 32-bit fields lie at offsets 0 to 28: magic, four bounds, row bytes,
 * color space and data size. When reading, read_bitmap_header parses and checks them, and
 * bitmap_for_header then allocates a bitmap from the parsed result.
 */
#include "private/BitmapHeader.h"

#include <cmath>
#include <cstring>

namespace BPrivate {

namespace {

void put_uint32(uint8* at, uint32 value)
{
    at[0] = uint8(value >> 24);
    at[1] = uint8(value >> 16);
    at[2] = uint8(value >> 8);
    at[3] = uint8(value);
}

// Bytes are widened before the shift, since a signed int could not hold a top byte of 128 or more
// moved up by 24.
uint32 get_uint32(const uint8* at)
{
    return uint32(at[0]) << 24 | uint32(at[1]) << 16 | uint32(at[2]) << 8 | at[3];
}

// memcpy takes the float's bits without breaking aliasing rules, so floats get the same byte order
// as the integers.
void put_float(uint8* at, float value)
{
    uint32 bits;
    memcpy(&bits, &value, 4);
    put_uint32(at, bits);
}

float get_float(const uint8* at)
{
    uint32 bits = get_uint32(at);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

} // namespace

void write_bitmap_header(const BBitmap& bitmap, uint8 header[B_TRANSLATOR_BITMAP_HEADER_SIZE])
{
    BRect bounds = bitmap.Bounds();
    put_uint32(header, B_TRANSLATOR_BITMAP);
    put_float(header + 4, bounds.left);
    put_float(header + 8, bounds.top);
    put_float(header + 12, bounds.right);
    put_float(header + 16, bounds.bottom);
    put_uint32(header + 20, uint32(bitmap.BytesPerRow()));
    put_uint32(header + 24, uint32(bitmap.ColorSpace()));
    put_uint32(header + 28, uint32(bitmap.BitsLength()));
}

// result may be null for a mere check, and is written only if every test passes. A wrong magic
// gives B_BAD_TYPE, impossible contents B_BAD_VALUE.
status_t read_bitmap_header(const uint8 header[B_TRANSLATOR_BITMAP_HEADER_SIZE],
                            TranslatorBitmap* result)
{
    TranslatorBitmap parsed;
    parsed.magic = get_uint32(header);
    if (parsed.magic != B_TRANSLATOR_BITMAP)
        return B_BAD_TYPE;
    parsed.bounds = BRect(get_float(header + 4), get_float(header + 8), get_float(header + 12),
                          get_float(header + 16));
    parsed.rowBytes = get_uint32(header + 20);
    parsed.colors = color_space(get_uint32(header + 24));
    parsed.dataSize = get_uint32(header + 28);

    BRect bounds = parsed.bounds;
    if (!std::isfinite(bounds.left) || !std::isfinite(bounds.top) || !std::isfinite(bounds.right) ||
        !std::isfinite(bounds.bottom) || !bounds.IsValid())
        return B_BAD_VALUE;
    // Sizes beyond what a bitmap may hold are refused here, before any
    // product can overflow.
    if (parsed.rowBytes == 0 || parsed.rowBytes > uint32(INT32_MAX) ||
        parsed.dataSize > uint32(INT32_MAX))
        return B_BAD_VALUE;
    // Bounds include both edges: top 0 and bottom 4 make 5 rows, so 40 row bytes need a data size
    // of exactly 200.
    double height = std::ceil(double(bounds.bottom) - bounds.top) + 1;
    if (double(parsed.rowBytes) * height != double(parsed.dataSize))
        return B_BAD_VALUE;
    if (result != nullptr)
        *result = parsed;
    return B_OK;
}

// The caller owns the returned bitmap, which is null on failure; status may be null. A bitmap
// whose buffer differs in size from the header's dataSize is deleted and refused.
BBitmap* bitmap_for_header(const TranslatorBitmap& header, status_t* status)
{
    BBitmap* bitmap = new BBitmap(header.bounds, 0, header.colors, int32(header.rowBytes));
    status_t result = bitmap->InitCheck();
    if (result == B_OK && uint32(bitmap->BitsLength()) != header.dataSize)
        result = B_BAD_VALUE;
    if (result != B_OK) {
        delete bitmap;
        bitmap = nullptr;
    }
    if (status != nullptr)
        *status = result;
    return bitmap;
}

} // namespace BPrivate
