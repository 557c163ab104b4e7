/*
 * Copies a stored field into a matter when the shapes agree and otherwise re-samples it, walking
 * the matter's cells and reading the stored field at the matching place. Cell values are positions
 * in image pixels, so the scale is used twice: it turns a new position into a stored one for the
 * lookup, and its inverse turns the value found back into the new image's pixels. The checks come
 * before the first write, so a refusal leaves the matter untouched.
 */
#include "document/StoredRubber.h"

#include <algorithm>
#include <cstring>

#include <Matter.h>

namespace {

// The scale from new to stored positions along one axis; a one-pixel image
// on either side has none and keeps the positions (scale 1).
float stored_scale(int32 storedSize, int32 newSize)
{
    // A size of 1 on the new side would divide by zero, and on the stored side would give scale 0,
    // whose inverse is infinite.
    if (storedSize <= 1 || newSize <= 1)
        return 1.0f;
    return (float)(storedSize - 1) / (float)(newSize - 1);
}

} // namespace

int32 apply_stored_rubber(Matter* matter, const rubber_t* rubber, int32 rubberWidth,
                          int32 rubberHeight, int32 imageWidth, int32 imageHeight)
{
    if (matter == nullptr || matter->InitStatus() != 0 || rubber == nullptr || imageWidth <= 0 ||
        imageHeight <= 0 || rubberWidth < imageWidth || rubberHeight < imageHeight ||
        (rubberWidth - imageWidth) % 2 != 0 ||
        rubberWidth - imageWidth != rubberHeight - imageHeight)
        return -1;
    rubber_t* cell = matter->GetRubber();
    const int32 width = matter->ImageIntegerWidth();
    const int32 height = matter->ImageIntegerHeight();
    if (rubberWidth == matter->RubberIntegerWidth() &&
        rubberHeight == matter->RubberIntegerHeight() && imageWidth == width &&
        imageHeight == height) {
        std::memcpy(cell, rubber, (size_t)rubberWidth * rubberHeight * sizeof(rubber_t));
        return 0;
    }

    const int32 storedBorder = (rubberWidth - imageWidth) / 2;
    // With a stored width of 101 and a new one of 201, sx is 0.5: column 200 reads stored column
    // 100, and a value of 100 found there becomes 200.
    const float sx = stored_scale(imageWidth, width);
    const float sy = stored_scale(imageHeight, height);
    const float inverseX = 1.0f / sx;
    const float inverseY = 1.0f / sy;
    const float left = (float)-storedBorder;
    const float top = (float)-storedBorder;
    const float right = (float)(imageWidth + storedBorder - 1);
    const float bottom = (float)(imageHeight + storedBorder - 1);
    const int32 lastColumn = rubberWidth - 1;
    const int32 lastRow = rubberHeight - 1;
    const int32 border = matter->GetBorderSize();
    for (int32 y = -border; y < height + border; y++) {
        const float py = (float)y * sy;
        // The cell pointer advances in the loop header, so the continue of the identity branch
        // moves it on too.
        for (int32 x = -border; x < width + border; x++, cell++) {
            const float px = (float)x * sx;
            // With a border of 200 on both sides and a scale of 2, column -150 lies at -300,
            // outside the stored field.
            if (px < left || px > right || py < top || py > bottom) {
                cell->x = (float)x;
                cell->y = (float)y;
                continue;
            }
            // Bilinear between the four stored cells around the position; the
            // cell beyond the last column or row has weight 0 and is not read.
            const float u = px - left;
            const float v = py - top;
            // Neither u nor v is negative here, so the cast rounds down.
            const int32 i = std::min((int32)u, lastColumn);
            const int32 j = std::min((int32)v, lastRow);
            const float fx = u - (float)i;
            const float fy = v - (float)j;
            const int32 i1 = std::min(i + 1, lastColumn);
            const int32 j1 = std::min(j + 1, lastRow);
            const rubber_t& c00 = rubber[(size_t)j * rubberWidth + i];
            const rubber_t& c10 = rubber[(size_t)j * rubberWidth + i1];
            const rubber_t& c01 = rubber[(size_t)j1 * rubberWidth + i];
            const rubber_t& c11 = rubber[(size_t)j1 * rubberWidth + i1];
            const float w00 = (1.0f - fx) * (1.0f - fy);
            const float w10 = fx * (1.0f - fy);
            const float w01 = (1.0f - fx) * fy;
            const float w11 = fx * fy;
            cell->x = (w00 * c00.x + w10 * c10.x + w01 * c01.x + w11 * c11.x) * inverseX;
            cell->y = (w00 * c00.y + w10 * c10.y + w01 * c01.y + w11 * c11.y) * inverseY;
        }
    }
    return 1;
}
