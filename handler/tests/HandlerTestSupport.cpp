/*
 * Builds the gradient input that a MatterFixture owns and locates single rubber cells in its
 * bordered grid.
 */
#include "HandlerTestSupport.h"

static std::vector<uint32> gradient(int32 width, int32 height)
{
    // With width 4, red runs 0, 63, 127, 191.
    std::vector<uint32> pixels((size_t)width * height);
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++)
            pixels[(size_t)y * width + x] =
                0xFF000000u | (uint32)((x * 255 / width) << 16) | (uint32)((y * 255 / height) << 8);
    return pixels;
}

MatterFixture::MatterFixture(int32 width, int32 height, int32 border)
    : input(gradient(width, height)), output((size_t)width * height), distances(201),
      matter(input.data(), output.data(), width, height, border, &distances)
{
}

rubber_t& MatterFixture::Cell(int32 x, int32 y)
{
    // With a border of 2, cell (0, 0) lies in row 2, column 2.
    int32 border = matter.GetBorderSize();
    return matter.GetRubber()[(size_t)(y + border) * matter.RubberIntegerWidth() + x + border];
}
