/*
 * Computes pictures from pixel positions, sends them through the default translator roster and
 * measures how far two bitmaps differ. A round trip runs from make_picture through write_image
 * into a memory stream, back through read_image and into compare_pixels, which fetches both sides
 * with pixel_at. The functions share no state apart from the default roster.
 */
#include "TranslationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::unique_ptr<BBitmap> make_picture(int32 width, int32 height, color_space space, bool smooth)
{
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), space);
    for (int32 y = 0; y < height; y++) {
        uint32* row = reinterpret_cast<uint32*>(static_cast<uint8*>(bitmap->Bits()) +
                                                y * bitmap->BytesPerRow());
        for (int32 x = 0; x < width; x++) {
            // The divisors are at least 1 so that a picture one pixel wide or high does not divide
            // by zero; its ramp is then just 0.
            uint32 red = uint32(x * 255 / std::max(1, width - 1));
            uint32 green = uint32(y * 255 / std::max(1, height - 1));
            // The checker has cells of 4 x 4 pixels: (0, 0) gives 40, (4, 0) gives 200 and (4, 4)
            // gives 40 again.
            uint32 blue = smooth ? uint32((x + y) * 255 / std::max(1, width + height - 2))
                          : ((x / 4 + y / 4) % 2) ? 200
                                                  : 40;
            // Colour is not scaled by this alpha, so (0, 0) has alpha 0 and (1, 1) has alpha 20
            // with their colours intact.
            uint32 alpha = space == B_RGBA32 ? uint32((x * 7 + y * 13) % 256) : 255;
            row[x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    return bitmap;
}

std::vector<translation_format> roster_formats(bool outputs)
{
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    translator_id* translators = nullptr;
    int32 count = 0;
    EXPECT_EQ(roster->GetAllTranslators(&translators, &count), B_OK);
    std::vector<translation_format> formats;
    for (int32 i = 0; i < count; i++) {
        const translation_format* offered = nullptr;
        int32 offeredCount = 0;
        EXPECT_EQ(outputs ? roster->GetOutputFormats(translators[i], &offered, &offeredCount)
                          : roster->GetInputFormats(translators[i], &offered, &offeredCount),
                  B_OK);
        formats.insert(formats.end(), offered, offered + offeredCount);
    }
    delete[] translators;
    return formats;
}

status_t write_image(const BBitmap& bitmap, uint32 type, BMallocIO* file)
{
    // The stream takes ownership of its bitmap and deletes it, hence the copy.
    BBitmapStream stream(new BBitmap(&bitmap));
    return BTranslatorRoster::Default()->Translate(&stream, nullptr, nullptr, file, type);
}

status_t read_image(BPositionIO* file, std::unique_ptr<BBitmap>* bitmap)
{
    file->Seek(0, SEEK_SET);
    BBitmapStream stream;
    status_t status = BTranslatorRoster::Default()->Translate(file, nullptr, nullptr, &stream,
                                                              B_TRANSLATOR_BITMAP);
    // On failure the caller's pointer keeps what it held before.
    if (status != B_OK)
        return status;
    BBitmap* result = nullptr;
    // Detaching passes ownership on; otherwise the stream's destructor would delete the bitmap
    // being returned.
    status = stream.DetachBitmap(&result);
    bitmap->reset(result);
    return status;
}

std::unique_ptr<BMallocIO> stream_of(const std::vector<uint8>& bytes)
{
    auto stream = std::make_unique<BMallocIO>();
    if (!bytes.empty())
        stream->WriteExactly(bytes.data(), bytes.size());
    stream->Seek(0, SEEK_SET);
    return stream;
}

std::vector<uint8> bytes_of(const BMallocIO& stream)
{
    const uint8* data = static_cast<const uint8*>(stream.Buffer());
    return std::vector<uint8>(data, data + stream.BufferLength());
}

uint32 pixel_at(const BBitmap& bitmap, int32 x, int32 y)
{
    uint32 pixel;
    memcpy(&pixel, static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4, 4);
    return pixel;
}

Difference compare_pixels(const BBitmap& a, const BBitmap& b, bool withAlpha, bool premultiplied)
{
    // Bounds are inclusive, hence the + 1. The size comes from a alone, so b must be at least as
    // large.
    int32 width = int32(a.Bounds().right) + 1;
    int32 height = int32(a.Bounds().bottom) + 1;
    Difference difference{0, 0};
    int64 sum = 0;
    int64 count = 0;
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++) {
            uint32 p = pixel_at(a, x, y);
            uint32 q = pixel_at(b, x, y);
            for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
                int32 u = int32((p >> shift) & 0xff);
                int32 v = int32((q >> shift) & 0xff);
                // At alpha 51, colours 200 and 203 both become 40 and count as equal. Alpha
                // itself, at shift 24, is compared unscaled.
                if (premultiplied && shift < 24) {
                    u = u * int32(p >> 24) / 255;
                    v = v * int32(q >> 24) / 255;
                }
                int32 d = std::abs(u - v);
                difference.largest = std::max(difference.largest, d);
                sum += d;
                count++;
            }
        }
    // The mean is taken over channels, three or four to a pixel, not over pixels.
    difference.mean = count > 0 ? double(sum) / double(count) : 0;
    return difference;
}
