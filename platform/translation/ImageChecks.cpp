#include "private/ImageChecks.h"

#include <cstring>

namespace BPrivate {

namespace {

uint32 little_uint32(const uint8* data, size_t at)
{
    const uint8* bytes = data + at;
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
           uint32(bytes[3]) << 24;
}

uint16 little_uint16(const uint8* data, size_t at)
{
    const uint8* bytes = data + at;
    return uint16(bytes[0] | bytes[1] << 8);
}

// A whole JPEG reaches its EOI marker (FF D9). The walk skips every
// segment by its length, so an EXIF thumbnail (a JPEG of its own inside
// APP1) is not mistaken for the end; inside a scan's entropy-coded data an
// FF byte is followed by 00 (a stuffed FF) or a restart marker, anything
// else is the next marker.
bool jpeg_is_complete(const uint8* bytes, size_t size)
{
    if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
        return true; // not a plain JPEG stream: left to the reader
    size_t at = 2;
    while (at + 1 < size) {
        if (bytes[at] != 0xff) {
            at++;
            continue;
        }
        uint8 marker = bytes[at + 1];
        if (marker == 0xd9)
            return true;
        if (marker == 0xff || marker == 0x00 || (marker >= 0xd0 && marker <= 0xd7) ||
            marker == 0x01 || marker == 0xd8) {
            at += marker == 0xff ? 1 : 2;
            continue;
        }
        if (at + 3 >= size)
            return false;
        size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 2 + length;
        if (marker != 0xda)
            continue;
        // The scan's data runs to the next real marker.
        while (at + 1 < size && !(bytes[at] == 0xff && bytes[at + 1] != 0x00 &&
                                  !(bytes[at + 1] >= 0xd0 && bytes[at + 1] <= 0xd7)))
            at++;
    }
    return false;
}

// Uncompressed BMP rows are padded to four bytes; the pixel data starts at
// the offset in the file header.
bool bmp_is_complete(const uint8* data, size_t size)
{
    constexpr size_t kHeaders = 14 + 40;
    if (size < kHeaders || data[0] != 'B' || data[1] != 'M')
        return true;
    uint32 headerSize = little_uint32(data, 14);
    if (headerSize < 40)
        return true; // the old OS/2 header: left to the reader
    uint32 pixelOffset = little_uint32(data, 10);
    int64 width = int32(little_uint32(data, 18));
    int64 height = int32(little_uint32(data, 22));
    uint16 bitsPerPixel = little_uint16(data, 28);
    uint32 compression = little_uint32(data, 30);
    // BI_RGB and BI_BITFIELDS have rows of a fixed size.
    if (compression != 0 && compression != 3)
        return true;
    if (width <= 0 || height == 0 || bitsPerPixel == 0)
        return true;
    int64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    int64 needed = int64(pixelOffset) + rowBytes * (height < 0 ? -height : height);
    return int64(size) >= needed;
}

// A whole PNG reaches its IEND chunk: the walk skips every chunk by its
// length (4 bytes of length, 4 of type, the data, 4 of CRC). libpng fails on
// a truncated file by itself, but prints to standard error as it does.
bool png_is_complete(const uint8* bytes, size_t size)
{
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0)
        return true; // not a PNG stream: left to the reader
    size_t at = 8;
    while (at + 8 <= size) {
        size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 |
                        size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        size_t end = at + 12 + length;
        if (end > size)
            return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return true;
        at = end;
    }
    return false;
}

} // namespace

bool image_data_is_complete(const uint8* data, size_t size, const std::string& codec)
{
    if (codec == "jpeg")
        return jpeg_is_complete(data, size);
    if (codec == "bmp")
        return bmp_is_complete(data, size);
    if (codec == "png")
        return png_is_complete(data, size);
    return true;
}

} // namespace BPrivate
