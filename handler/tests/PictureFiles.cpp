/*
 * Reads picture files for tests and compares two pictures pixel by pixel.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include "conversion/ImageConversion.h"

std::unique_ptr<BBitmap> read_picture(const std::string& path)
{
    BBitmap* bitmap = nullptr;
    std::string error;
    // ADD_FAILURE does not stop the test, so callers must check for null.
    if (read_image_file(path.c_str(), &bitmap, &error) != 0)
        ADD_FAILURE() << path << ": " << error;
    return std::unique_ptr<BBitmap>(bitmap);
}

int32 differing_pixels(const BBitmap* a, const BBitmap* b)
{
    if (a->Bounds() != b->Bounds())
        return -1;
    const int32 width = a->Bounds().IntegerWidth() + 1;
    int32 count = 0;
    for (int32 y = 0; y <= a->Bounds().IntegerHeight(); y++) {
        // Rows are found by BytesPerRow because they may be padded.
        const uint32* first = (const uint32*)((const uint8*)a->Bits() + y * a->BytesPerRow());
        const uint32* second = (const uint32*)((const uint8*)b->Bits() + y * b->BytesPerRow());
        for (int32 x = 0; x < width; x++)
            count += ((first[x] ^ second[x]) & 0x00FFFFFFu) != 0;
    }
    return count;
}
