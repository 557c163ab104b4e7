#include "document/EmbeddedPicture.h"

#include <cstring>

#include <png.h>

#include <Bitmap.h>

namespace {

// Deflate packs at most 1032 bytes into one and a PNG pixel takes at least
// one bit, so honest bytes never describe more pixels than this: a damaged
// header cannot make the reader allocate a huge picture.
const uint64 kPixelsPerByte = 8 * 1032;
// 2^28 pixels (1 GiB of B_RGB32) at most, whatever the bytes.
const uint64 kMaxPixels = (uint64)1 << 28;

} // namespace

int32 EncodePicturePNG(const BBitmap* bitmap, std::vector<uint8>* png)
{
    if (bitmap == nullptr || png == nullptr || bitmap->ColorSpace() != B_RGB32)
        return -1;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)(bitmap->Bounds().IntegerWidth() + 1);
    image.height = (png_uint_32)(bitmap->Bounds().IntegerHeight() + 1);
    // B_RGB32 words are blue, green, red and a fourth byte in memory; the
    // fourth goes along as alpha (255 in a document's pictures, which
    // deflate makes next to free).
    image.format = PNG_FORMAT_BGRA;
    // In components, one byte each.
    const png_int_32 stride = (png_int_32)bitmap->BytesPerRow();
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, bitmap->Bits(), stride, nullptr))
        return -1;
    png->resize(size);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_write_to_memory(&image, png->data(), &size, 0, bitmap->Bits(), stride,
                                   nullptr)) {
        png->clear();
        return -1;
    }
    png->resize(size);
    return 0;
}

int32 DecodePicturePNG(const void* data, size_t size, BBitmap** result)
{
    if (data == nullptr || size == 0 || result == nullptr)
        return -1;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return -1;
    const uint64 pixels = (uint64)image.width * image.height;
    if (image.width == 0 || image.height == 0 || image.width > 65535 || image.height > 65535 ||
        pixels > kMaxPixels || pixels > (uint64)size * kPixelsPerByte) {
        png_image_free(&image);
        return -1;
    }
    image.format = PNG_FORMAT_BGRA;
    BBitmap* bitmap =
        new BBitmap(BRect(0, 0, (float)image.width - 1, (float)image.height - 1), B_RGB32);
    if (!bitmap->IsValid() || bitmap->Bits() == nullptr) {
        delete bitmap;
        png_image_free(&image);
        return -1;
    }
    // In components, one byte each.
    const png_int_32 stride = (png_int_32)bitmap->BytesPerRow();
    if (!png_image_finish_read(&image, nullptr, bitmap->Bits(), stride, nullptr)) {
        delete bitmap;
        png_image_free(&image);
        return -1;
    }
    // The deformation core reads whole words: the picture is opaque.
    uint32* word = (uint32*)bitmap->Bits();
    const size_t words = (size_t)bitmap->BitsLength() / 4;
    for (size_t i = 0; i < words; i++)
        word[i] |= 0xFF000000u;
    *result = bitmap;
    return 0;
}
