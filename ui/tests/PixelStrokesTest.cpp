/*
 * Checks the antialiased disk, which writes coverage into the alpha channel, and the antialiased
 * line, which blends a colour. Coverage comes from precomputed tables indexed by distance, so many
 * expected values are looked up in those tables at an index worked out by hand. Other checks cover
 * symmetry, clipping, alpha that is already higher, and lines that are degenerate or reach far
 * outside the image.
 */
#include <gtest/gtest.h>

#include "PixelTestSupport.h"
#include "pixels/CoverageTables.h"
#include "pixels/FastMath.h"
#include "pixels/PixelOperations.h"

namespace {

uint32 alpha_at(const TestImage& image, int32 x, int32 y)
{
    return image.at(x, y) >> 24;
}

TEST(AntialiasedDiskTest, RadiusTwoAndAHalfBlendsTheTablesHalfAndHalf)
{
    TestImage image(12, 12, 0x00336699);
    stroke_antialiased_disk_on_alpha_channel(image.buffer, BRect(0, 0, 99, 99), BPoint(5, 5), 2.5f);
    const int32* two = gupta_sproull_table_radius2_precalc255;
    const int32* three = gupta_sproull_table_radius3_precalc255;
    // Fraction 0.5 gives weights 128 and 128; the index is (dist - 1.5) x 255.
    EXPECT_EQ(alpha_at(image, 5, 5), 255u) << "dist 0 <= radius - 1";
    EXPECT_EQ(alpha_at(image, 6, 5), 255u) << "dist 1";
    // The index for distance 2 is 0.5 x 255 = 127.5, cut to 127; for distance 3 it is 1.5 x 255 =
    // 382.5, cut to 382.
    EXPECT_EQ(alpha_at(image, 7, 5), (uint32)((128 * two[127] + 128 * three[127]) >> 8))
        << "dist 2";
    EXPECT_EQ(alpha_at(image, 5, 8), (uint32)((128 * two[382] + 128 * three[382]) >> 8))
        << "dist 3";
    EXPECT_EQ(alpha_at(image, 9, 5), 0u) << "dist 4 >= radius + 1";
    EXPECT_EQ(alpha_at(image, 0, 0), 0u);
    EXPECT_GT(alpha_at(image, 7, 5), alpha_at(image, 5, 8));
    // Symmetric about the centre, and colours untouched.
    for (int32 y = 0; y < 11; y++) {
        // Mirroring about column 5 pairs x with 10 - x, so column 11 has no partner and the loops
        // end at 10. Swapping x and y works because the centre lies on the diagonal.
        for (int32 x = 0; x < 11; x++) {
            EXPECT_EQ(image.at(x, y) & 0x00FFFFFF, 0x336699u);
            EXPECT_EQ(alpha_at(image, x, y), alpha_at(image, 10 - x, y));
            EXPECT_EQ(alpha_at(image, x, y), alpha_at(image, y, x));
        }
    }
}

TEST(AntialiasedDiskTest, WholeRadiiReadOneTableAndSmallRadiiCountAsOne)
{
    TestImage two(8, 8, 0), one(8, 8, 0), tiny(8, 8, 0);
    stroke_antialiased_disk_on_alpha_channel(two.buffer, BRect(0, 0, 7, 7), BPoint(3, 3), 2.0f);
    // dist 2 sits on the edge: index (2 - 2 + 1) x 255 = 255.
    EXPECT_EQ(alpha_at(two, 5, 3), (uint32)gupta_sproull_table_radius2_precalc255[255]);
    stroke_antialiased_disk_on_alpha_channel(one.buffer, BRect(0, 0, 7, 7), BPoint(3, 3), 1.0f);
    stroke_antialiased_disk_on_alpha_channel(tiny.buffer, BRect(0, 0, 7, 7), BPoint(3, 3), 0.2f);
    EXPECT_EQ(alpha_at(one, 4, 3), 107u) << "radius 1 table at 255, a given row";
    // Comparing the whole pixel vectors shows that radius 0.2 gives the same disk as radius 1
    // everywhere, not just at one probe.
    EXPECT_EQ(one.pixels, tiny.pixels);
}

TEST(AntialiasedDiskTest, LargeDisksUseTheHalfPlaneTable)
{
    TestImage image(24, 3, 0);
    stroke_antialiased_disk_on_alpha_channel(image.buffer, BRect(0, 0, 99, 99), BPoint(0, 0), 20);
    EXPECT_EQ(alpha_at(image, 18, 0), 255u);
    EXPECT_EQ(alpha_at(image, 20, 0), 127u) << "on the edge: 255 - 128";
    EXPECT_EQ(alpha_at(image, 21, 0), 0u);
    // fsqrt(425) = 2638 / 128: outside by 0.609375, index 155.
    TestImage deeper(24, 6, 0);
    stroke_antialiased_disk_on_alpha_channel(deeper.buffer, BRect(0, 0, 99, 99), BPoint(0, 0), 20);
    // 0.609375 x 255 = 155.4, cut to 155. The exact root, about 20.6155, would give index 156, so
    // the result depends on the coarse 1/128 steps of fsqrt.
    EXPECT_EQ(alpha_at(deeper, 20, 5), (uint32)gupta_sproull_table_halfplane_precalc255[155]);
}

TEST(AntialiasedDiskTest, KeepsHigherAlphaAndStaysInTheClip)
{
    TestImage image(9, 9, 0xC8000000);
    stroke_antialiased_disk_on_alpha_channel(image.buffer, BRect(0, 0, 4, 8), BPoint(4, 4), 3);
    EXPECT_EQ(alpha_at(image, 4, 4), 255u);
    EXPECT_EQ(alpha_at(image, 0, 4), 200u) << "coverage below the present alpha";
    // This pixel is 1 away from the centre and would get 255 if the clip did not end at column 4.
    EXPECT_EQ(alpha_at(image, 5, 4), 200u) << "outside the clip";
}

TEST(StrokeLineTest, HorizontalLineAndItsNeighbours)
{
    TestImage image(8, 5, 0xFF000000);
    // The end at 6.9 is cut to column 6, the last one drawn.
    stroke_line(image.buffer, 1, 2, 6.9f, 2, QxColor{255, 255, 255, 255});
    // On the line: intensity 255, the colour itself. One pixel off: table
    // entry 128, 255 - 170 = 85: (85 x 255) >> 8 = 84, alpha 85 + 169.
    for (int32 x = 0; x < 8; x++) {
        bool drawn = x >= 1 && x <= 6;
        EXPECT_EQ(image.at(x, 2), drawn ? 0xFFFFFFFF : 0xFF000000) << x;
        EXPECT_EQ(image.at(x, 1), drawn ? 0xFE545454 : 0xFF000000) << x;
        EXPECT_EQ(image.at(x, 3), drawn ? 0xFE545454 : 0xFF000000) << x;
        EXPECT_EQ(image.at(x, 0), 0xFF000000u);
    }
}

TEST(StrokeLineTest, SteepLinesAndDegenerateOnes)
{
    TestImage image(5, 8, 0);
    // The line is given from bottom to top and both end rows are drawn, so the order of the end
    // points must not matter.
    stroke_line(image.buffer, 2, 6, 2, 1, QxColor{10, 20, 30, 255});
    for (int32 y = 1; y <= 6; y++) {
        EXPECT_EQ(image.at(2, y), 0xFF0A141Eu);
        // Over a transparent pixel the neighbour's alpha is just its own intensity, 255 - 170 =
        // 85.
        EXPECT_EQ(image.at(1, y) >> 24, 85u);
        EXPECT_EQ(image.at(3, y) >> 24, 85u);
    }
    EXPECT_EQ(image.at(2, 0), 0u);
    EXPECT_EQ(image.at(2, 7), 0u);

    TestImage point(3, 3, 0);
    stroke_line(point.buffer, 1, 1, 1, 1, QxColor{1, 2, 3, 255});
    EXPECT_EQ(point.at(1, 1), 0xFF010203u);
    // A line of no length draws its one pixel and no faded neighbours.
    EXPECT_EQ(point.at(0, 1), 0u);

    // Far outside, and across the whole image: no crash, no stray writes.
    TestImage far(4, 4, 0);
    // 1e12 does not fit in a 32-bit integer, so the line has to be clipped before its coordinates
    // are converted. Row 50 then leaves nothing to draw.
    stroke_line(far.buffer, -1e12f, 50, 1e12f, 50, QXCOLOR_WHITE);
    EXPECT_EQ(far.Visible(), std::vector<uint32>(16, 0));
    stroke_line(far.buffer, -1e6f, -1e6f, 1e6f, 1e6f, QXCOLOR_WHITE);
    EXPECT_EQ(far.at(2, 2), 0xFFFFFFFFu);
}

} // namespace
