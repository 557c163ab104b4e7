/*
 * Checks the in-place blur and the drawer shadow, first against pixels worked out by hand and then
 * against reference kernels on random images. Both operations round at several steps, and the
 * comparisons are exact, so a change in the order of the arithmetic or of the pixels visited can
 * fail a test. The shadow tests share a fixture that starts each of them with a fresh white image.
 */
#include <gtest/gtest.h>

#include "PixelTestSupport.h"
#include "ReferenceKernels.h"
#include "pixels/PixelOperations.h"

namespace {

TEST(BlurBitmapTest, MissingNeighboursCountAsThePixelAndEarlierOnesComeBlurred)
{
    // The white surroundings expose reads outside the rectangle: with them pixel (1, 1) would
    // become (7 x 255 + 0 + 90) / 9 = 208 instead of 10.
    TestImage image(5, 3, 0xFFFFFFFF);
    image.at(1, 1) = 0;
    image.at(2, 1) = 0x5A5A5A5A; // 90
    image.at(3, 1) = 0;
    blur_bitmap(image.buffer, BRect(1, 1, 3, 1));
    // One row: the six or seven missing neighbours are the pixel itself.
    // Left: 90 / 9 = 10. Middle: (10 + 90 + 0 + 6 x 90) / 9 = 71, reading
    // its left neighbour blurred. Right: (71 + 0 + 7 x 0) / 9 = 7.
    EXPECT_EQ(image.at(1, 1), 0x0A0A0A0Au);
    EXPECT_EQ(image.at(2, 1), 0x47474747u);
    EXPECT_EQ(image.at(3, 1), 0x07070707u);
    EXPECT_EQ(image.at(0, 1), 0xFFFFFFFFu) << "pixels outside the rectangle stay";
    EXPECT_EQ(image.at(2, 0), 0xFFFFFFFFu);
}

TEST(BlurBitmapTest, MatchesReferenceOnRandomImages)
{
    PixelSource source(17);
    for (int iteration = 0; iteration < 150; iteration++) {
        TestImage fast(source.Between(1, 30), source.Between(1, 30));
        source.Fill(&fast);
        TestImage slow(fast);
        BRect r(source.Coordinate(-3, 25), source.Coordinate(-3, 25), source.Coordinate(-3, 33),
                source.Coordinate(-3, 33));
        blur_bitmap(fast.buffer, r);
        reference::blur_bitmap(slow.buffer, r);
        ASSERT_EQ(first_difference(fast, slow), "") << "iteration " << iteration;
    }
    // Every sum up to 9 x 255 divides exactly.
    TestImage white(9, 9, 0xFFFFFFFF), grey(9, 9, 0xFEFEFEFE);
    // The blur reads pixels it has already written, so a rounding loss at one pixel would spread
    // to later ones. White needs exactly 2295 / 9 = 255.
    blur_bitmap(white.buffer, BRect(0, 0, 8, 8));
    EXPECT_EQ(white.Visible(), std::vector<uint32>(81, 0xFFFFFFFF));
    blur_bitmap(grey.buffer, BRect(0, 0, 8, 8));
    EXPECT_EQ(grey.Visible(), std::vector<uint32>(81, 0xFEFEFEFE));
}

// A drawer (2, 2)-(9, 9) with a shadow of 4 on white: the shadow's right
// strip starts straight at y = 2 + 1.5 x 4 = 8, its bottom strip at x = 8.
class CastShadowTest : public testing::Test
{
protected:
    CastShadowTest() : m_image(20, 20, 0xFFFFFFFF) {}

    // Frame and shadow size stay fixed, so the expected coordinates hold for each test; the
    // default clip is the whole 20 x 20 image.
    void Cast(float softness, BRect clip = BRect(0, 0, 19, 19), uint32 direction = 0)
    {
        cast_shadow(m_image.buffer, clip, BRect(2, 2, 9, 9), 4, direction, softness);
    }

    TestImage m_image;
};

struct ShadowPixel
{
    int32 x;
    int32 y;
    uint32 value;
    const char* why;
};

// f = floor(sqrt(256 v)), v = 256 - (256 - t) within 0-255, t = distance
// (1/256 pixel) / 4; each channel becomes (255 x f) >> 8.
const ShadowPixel kShadowPixels[] = {
    {10, 8, 0x00000000, "next to the drawer: t 0, f 0"},
    {12, 8, 0xB4B4B4B4, "two pixels out: t 128, f 181"},
    {13, 9, 0xDCDCDCDC, "three out: t 192, f 221"},
    {14, 9, 0xFFFFFFFF, "past the shadow: it ends at 9 + 4"},
    {10, 5, 0xDCDCDCDC, "rounded top end: 3 from (10, 8)"},
    {11, 4, 0xFEFEFEFE, "beyond the rounded end: sqrt(17) > 4"},
    {5, 11, 0xE2E2E2E2, "rounded left end: sqrt(10) from (8, 10), t 202, f 227"},
    {9, 12, 0xB4B4B4B4, "under the drawer: two rows out"},
    {12, 12, 0xD6D6D6D6, "corner: sqrt(8) from (10, 10), t 181, f 215"},
    {13, 13, 0xFEFEFEFE, "far corner: sqrt(18) > 4, t 256, v 255, f 255"},
    {5, 5, 0xFFFFFFFF, "inside the drawer"},
    {15, 5, 0xFFFFFFFF, "right of the shadow"},
    {5, 15, 0xFFFFFFFF, "below the shadow"},
    {1, 12, 0xFFFFFFFF, "left of the drawer"},
};

TEST_F(CastShadowTest, WorkedPixels)
{
    // The four bytes of a pixel are scaled alike, alpha included. At (12, 8): t = 2 x 256 / 4 =
    // 128, f = floor(sqrt(256 x 128)) = 181, and (255 x 181) >> 8 = 180 = 0xB4.
    Cast(1.0f);
    for (const ShadowPixel& p : kShadowPixels)
        EXPECT_EQ(m_image.at(p.x, p.y), p.value) << p.why << " at " << p.x << "," << p.y;
}

TEST_F(CastShadowTest, SoftnessZeroDarkensTheAreaByOneLevel)
{
    // Without softness v stays at its cap of 255 whatever the distance: f = floor(sqrt(256 x 255))
    // = 255 and (255 x 255) >> 8 = 254, or 0xFE.
    Cast(0.0f);
    for (int32 y = 0; y < 20; y++) {
        for (int32 x = 0; x < 20; x++) {
            // The area ends at 9 + 4 = 13 and starts level with the frame, so it also takes in the
            // pixels beyond the strips' rounded ends.
            bool inArea = x >= 2 && x <= 13 && y >= 2 && y <= 13;
            // No lower bounds are needed, since inArea already requires x and y to be at least 2.
            bool inFrame = x <= 9 && y <= 9;
            uint32 expected = inArea && !inFrame ? 0xFEFEFEFE : 0xFFFFFFFF;
            ASSERT_EQ(m_image.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(CastShadowTest, OnlyDirectionZeroCasts)
{
    Cast(1.0f, BRect(0, 0, 19, 19), 1);
    EXPECT_EQ(m_image.Visible(), std::vector<uint32>(400, 0xFFFFFFFF));
}

TEST_F(CastShadowTest, ClipThatMissesTheFrameStillGetsItsShadow)
{
    // The copy is taken while the image is still white and then gets the full shadow, to compare
    // the clipped one with.
    TestImage whole(m_image);
    cast_shadow(whole.buffer, BRect(0, 0, 19, 19), BRect(2, 2, 9, 9), 4, 0, 1.0f);
    // Only the strip right of the drawer was redrawn.
    Cast(1.0f, BRect(10, 0, 19, 19));
    for (int32 y = 0; y < 20; y++)
        for (int32 x = 0; x < 20; x++)
            ASSERT_EQ(m_image.at(x, y), x >= 10 ? whole.at(x, y) : 0xFFFFFFFF) << x << "," << y;
}

TEST(CastShadowRandomTest, MatchesReference)
{
    PixelSource source(19);
    for (int iteration = 0; iteration < 300; iteration++) {
        TestImage fast(source.Between(1, 40), source.Between(1, 40));
        source.Fill(&fast);
        TestImage slow(fast);
        float left = source.Coordinate(-10, 30), top = source.Coordinate(-10, 30);
        // Right and bottom are left and top plus a span drawn from 0 to 20, which keeps the frame
        // from being reversed. The clip has no such tie between its edges.
        BRect frame(left, top, left + source.Coordinate(0, 20), top + source.Coordinate(0, 20));
        BRect clip(source.Coordinate(-5, 30), source.Coordinate(-5, 30), source.Coordinate(0, 45),
                   source.Coordinate(0, 45));
        uint32 size = (uint32)source.Between(0, 13);
        float softness = source.Coordinate(0, 1.5f);
        cast_shadow(fast.buffer, clip, frame, size, 0, softness);
        reference::cast_shadow(slow.buffer, clip, frame, size, 0, softness);
        ASSERT_EQ(first_difference(fast, slow), "")
            << "iteration " << iteration << " size " << size;
    }
}

TEST(CastShadowRandomTest, LargeShadowsStayExact)
{
    // Distances of a 300-pixel shadow pass 2^32 once squared and scaled.
    TestImage fast(700, 40, 0xFFFFFFFF);
    TestImage slow(fast);
    // (300 x 256) squared is 5,898,240,000, above 2^32 = 4,294,967,296, so 32-bit arithmetic would
    // wrap and give wrong distances.
    cast_shadow(fast.buffer, BRect(0, 0, 699, 39), BRect(0, 0, 300, 10), 300, 0, 0.8f);
    reference::cast_shadow(slow.buffer, BRect(0, 0, 699, 39), BRect(0, 0, 300, 10), 300, 0, 0.8f);
    EXPECT_EQ(first_difference(fast, slow), "");
}

} // namespace
