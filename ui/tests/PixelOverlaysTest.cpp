/*
 * Checks how one image is laid over another: bitmap overlays with a drawing mode, and plain or
 * tiled image drawing with alpha. Single-pixel cases fix the blending arithmetic, small numbered
 * images fix which source pixel lands where, and random runs compare the result with a reference
 * kernel. The two families round alpha differently, so expected values of one cannot be reused for
 * the other. An overlay whose memory is too short for its bounds must be refused before anything
 * is drawn.
 */
#include <gtest/gtest.h>

#include "PixelTestSupport.h"
#include "ReferenceKernels.h"
#include "pixels/PixelOperations.h"

namespace {

struct OverlayCase
{
    const char* what;
    drawing_mode mode;
    uint32 destination;
    uint32 overlay;
    uint32 expected;
};

// In the half-alpha copy row each colour becomes (255 x 128) >> 8 = 127 and alpha 128 + ((255 x
// 127) >> 8) = 128 + 126 = 254, one short of opaque. The add and subtract rows with non-zero alpha
// take over the overlay's alpha instead.
const OverlayCase kOverlayCases[] = {
    {"copy: alpha 0 leaves the destination", B_OP_COPY, 0xFF808080, 0x00FFFFFF, 0xFF808080},
    {"copy: alpha 255 replaces it", B_OP_COPY, 0xFF808080, 0xFF102030, 0xFF102030},
    {"copy: half over accumulates alpha", B_OP_COPY, 0xFF000000, 0x80FFFFFF, 0xFE7F7F7F},
    {"add: alpha 0 leaves the destination", B_OP_ADD, 0x10203040, 0x00FFFFFF, 0x10203040},
    {"add: alpha 255 adds in full, opaque", B_OP_ADD, 0x00102030, 0xFFF01010, 0xFFFF3040},
    // (255, 128, 0) x 128 >> 8 = (127, 64, 0) added; alpha becomes the overlay's.
    {"add: partial alpha weighs the colour", B_OP_ADD, 0xFF101010, 0x80FF8000, 0x808F5010},
    {"subtract: alpha 255 in full", B_OP_SUBTRACT, 0x00FFFFFF, 0xFF0110FF, 0xFFFEEF00},
    {"subtract: partial alpha", B_OP_SUBTRACT, 0xFFFFFFFF, 0x80FF8000, 0x8080BFFF},
};

TEST(OverlayBitmapTest, ModesOnOnePixel)
{
    for (const OverlayCase& c : kOverlayCases) {
        TestImage target(1, 1, c.destination);
        TestImage overlay(1, 1, c.overlay);
        overlay_bitmap(target.buffer, BRect(0, 0, 0, 0), overlay.buffer, BPoint(0, 0), BPoint(0, 0),
                       c.mode);
        EXPECT_EQ(target.at(0, 0), c.expected) << c.what;
    }
}

TEST(OverlayBitmapTest, PlacesByPositionLessOffsetWithinTheRectangle)
{
    TestImage target(6, 4, 0xFF000000);
    TestImage overlay(3, 2, 0);
    // The pixels hold 1 to 6 in the blue byte, so the result shows which one landed where. They
    // are opaque, so copy mode writes them unchanged.
    for (int32 y = 0; y < 2; y++)
        for (int32 x = 0; x < 3; x++)
            overlay.at(x, y) = 0xFF000000 | (uint32)(y * 3 + x + 1);
    // Position (3.7, 1.2) floors to (3, 1), offset (1, 0): overlay (bx, by)
    // lands on (2 + bx, 1 + by). The rectangle keeps column 4 and beyond out.
    overlay_bitmap(target.buffer, BRect(0, 0, 3.9f, 3), overlay.buffer, BPoint(3.7f, 1.2f),
                   BPoint(1, 0), B_OP_COPY);
    // Visible gives rows of 6 without padding, hence the y x 6 + x indices. The right edge 3.9
    // ends at column 3, unlike in fill_rectangle, whose span rule would reach 0 + ceil(3.9) = 4.
    std::vector<uint32> expected(24, 0xFF000000);
    expected[1 * 6 + 2] = 0xFF000001;
    expected[1 * 6 + 3] = 0xFF000002;
    expected[2 * 6 + 2] = 0xFF000004;
    expected[2 * 6 + 3] = 0xFF000005;
    EXPECT_EQ(target.Visible(), expected);
}

TEST(OverlayBitmapTest, UnsupportedModeAlertsAndCopies)
{
    AlertRecorder alerts;
    TestImage target(1, 1, 0xFF808080);
    TestImage overlay(1, 1, 0xFF102030);
    // A default BPoint is (0, 0), so the single overlay pixel falls on the single target pixel.
    overlay_bitmap(target.buffer, BRect(0, 0, 0, 0), overlay.buffer, BPoint(), BPoint(),
                   B_OP_BLEND);
    ASSERT_EQ(alerts.Texts().size(), 1u);
    EXPECT_EQ(alerts.Texts()[0], "Invalid drawing mode specified for OverlayBitmap!\n|OK");
    EXPECT_EQ(target.at(0, 0), 0xFF102030u);
}

TEST(OverlayBitmapTest, OverlayMemoryShorterThanItsBoundsDrawsNothing)
{
    AlertRecorder alerts;
    TestImage target(4, 4, 0xFF000000);
    TestImage overlay(4, 4, 0xFFFFFFFF);
    // Only the length is changed in this copy of the descriptor; its width, height and stride
    // still describe four rows.
    QxPixelBuffer shortOverlay = overlay.buffer;
    shortOverlay.length = 2 * (size_t)shortOverlay.stride; // only two rows really exist
    testing::internal::CaptureStdout();
    overlay_bitmap(target.buffer, BRect(0, 0, 3, 3), shortOverlay, BPoint(), BPoint(), B_OP_COPY);
    std::string printed = testing::internal::GetCapturedStdout();
    // The text is searched piece by piece, since the address printed after "Bits()=" can differ
    // between runs.
    EXPECT_NE(printed.find("QxBitmapView::OverlayBitmap : overlay_ptr points after the bitmap!!!\n"
                           "overlay->Bits()="),
              std::string::npos);
    // The printed length is in bytes while the length field counts pixels: 2 rows x stride 7 x 4
    // bytes = 56.
    EXPECT_NE(printed.find("overlay->BitsLength()=56\nrect=BRect("), std::string::npos) << printed;
    EXPECT_NE(printed.find("position=BPoint("), std::string::npos);
    EXPECT_NE(printed.find("bounds_offset=BPoint("), std::string::npos);
    EXPECT_NE(printed.find("offset in overlaybitmap=0\n"), std::string::npos);
    ASSERT_EQ(alerts.Texts().size(), 1u);
    EXPECT_EQ(alerts.Texts()[0], "QxBitmapView::OverlayBitmap : overlay_ptr points after the "
                                 "bitmap!!!\nSee the details in the Terminal window.\n|Crash");
    // Even the two rows that exist are not drawn, so the length has to be checked before the first
    // write.
    EXPECT_EQ(target.Visible(), std::vector<uint32>(16, 0xFF000000));
}

TEST(OverlayBitmapTest, MatchesReferenceOnRandomPlacements)
{
    PixelSource source(11);
    const drawing_mode modes[] = {B_OP_COPY, B_OP_ADD, B_OP_SUBTRACT};
    for (int iteration = 0; iteration < 300; iteration++) {
        TestImage fast(source.Between(1, 24), source.Between(1, 24));
        source.Fill(&fast);
        TestImage slow(fast);
        TestImage overlay(source.Between(1, 16), source.Between(1, 16));
        source.Fill(&overlay);
        BRect r(source.Coordinate(-4, 20), source.Coordinate(-4, 20), source.Coordinate(-4, 28),
                source.Coordinate(-4, 28));
        // Positions and offsets can push the overlay partly or wholly off the target, so clipping
        // on each side is exercised as well.
        BPoint position(source.Coordinate(-10, 24), source.Coordinate(-10, 24));
        BPoint offset(source.Coordinate(-6, 6), source.Coordinate(-6, 6));
        drawing_mode mode = modes[iteration % 3];
        overlay_bitmap(fast.buffer, r, overlay.buffer, position, offset, mode);
        reference::overlay_bitmap(slow.buffer, r, overlay.buffer, position, offset, mode);
        ASSERT_EQ(first_difference(fast, slow), "")
            << "mode " << mode << " iteration " << iteration;
    }
}

TEST(DrawImageTest, AlphaRules)
{
    // Transparent, opaque, half over opaque black, half over transparent,
    // half over half.
    const uint32 image[] = {0x00FFFFFF, 0xFFFF0000, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF};
    TestImage target(5, 1, 0);
    target.at(0, 0) = 0xFF112233;
    target.at(1, 0) = 0xFF112233;
    // An opaque pixel must stay opaque: 128 + ((127 x 255 x 257 + 255) >> 16) = 128 + 127 = 255,
    // where the copy mode of overlay_bitmap gives 254.
    target.at(2, 0) = 0xFF000000;
    // Over a transparent pixel the colour is still weighed, (255 x 128) >> 8 = 127, and alpha
    // becomes the image's own 128.
    target.at(3, 0) = 0x00000000;
    target.at(4, 0) = 0x80000000;
    draw_image(target.buffer, BRect(0, 0, 99, 99), BRect(0, 0, 4, 0), image, 5, 1, 5);
    // 128 + ((127 x 128 x 257 + 255) >> 16) = 128 + 63 over the half-covered one.
    EXPECT_EQ(target.Visible(),
              (std::vector<uint32>{0xFF112233, 0xFFFF0000, 0xFF7F7F7F, 0x807F7F7F, 0xBF7F7F7F}));
}

TEST(DrawImageTest, StaysInsideTheImageAndTheClip)
{
    // Each row holds two image pixels and one filler, matching the stride of 3 passed below.
    const uint32 image[] = {0xFF000001, 0xFF000002, 0, 0xFF000003, 0xFF000004, 0};
    TestImage target(5, 4, 0);
    // A 2 x 2 image (stride 3) laid at (1, 1) in an area of 4 x 3, clipped at
    // column 1 and row 1 from the right and bottom.
    draw_image(target.buffer, BRect(0, 0, 1.5f, 9), BRect(1, 1, 4, 3), image, 2, 2, 3);
    // Row 3 lies inside both the area and the clip but beyond the image's two rows, so it stays 0:
    // the image is neither stretched nor repeated.
    std::vector<uint32> expected(20, 0);
    expected[1 * 5 + 1] = 0xFF000001;
    expected[2 * 5 + 1] = 0xFF000003;
    expected[1 * 5 + 2] = 0xFF000002; // the clip's 1.5 rounds out to column 2
    expected[2 * 5 + 2] = 0xFF000004;
    EXPECT_EQ(target.Visible(), expected);
}

TEST(DrawImageTest, TilesRepeatFromTheAreaOrigin)
{
    const uint32 row[] = {0xFF00000A, 0xFF00000B, 0xFF00000C};
    TestImage target(10, 2, 0);
    // Clip from column 4: the first tile starts at (4 - 0) mod 3 = 1.
    horizontaly_tile_image(target.buffer, BRect(4, 0, 9, 9), BRect(0, 0, 9, 1), row, 3, 1, 3);
    std::vector<uint32> expected(20, 0);
    const uint32 repeated[] = {0xFF00000B, 0xFF00000C, 0xFF00000A,
                               0xFF00000B, 0xFF00000C, 0xFF00000A};
    // Columns 4 to 9 read image columns 1, 2, 0, 1, 2, 0, which is x mod 3 counted from the area's
    // left edge.
    for (int32 x = 0; x < 6; x++)
        expected[4 + x] = repeated[x];
    EXPECT_EQ(target.Visible(), expected) << "only the image's one row is drawn";

    const uint32 column[] = {0xFF00000A, 0xFF00000B};
    TestImage tall(2, 5, 0);
    // The tile is one column wide and the area two, so column 1 stays 0, while rows 0 to 4 read
    // image row y mod 2.
    verticaly_tile_image(tall.buffer, BRect(0, 0, 9, 9), BRect(0, 0, 1, 4), column, 1, 2, 1);
    EXPECT_EQ(tall.Visible(), (std::vector<uint32>{0xFF00000A, 0, 0xFF00000B, 0, 0xFF00000A, 0,
                                                   0xFF00000B, 0, 0xFF00000A, 0}));
}

TEST(DrawImageTest, MatchesReferenceOnRandomAreas)
{
    PixelSource source(13);
    for (int iteration = 0; iteration < 300; iteration++) {
        TestImage fast(source.Between(1, 24), source.Between(1, 24));
        source.Fill(&fast);
        TestImage slow(fast);
        TestImage image(source.Between(1, 9), source.Between(1, 9));
        source.Fill(&image);
        BRect area(source.Coordinate(-6, 20), source.Coordinate(-6, 20), source.Coordinate(-6, 30),
                   source.Coordinate(-6, 30));
        BRect clip(source.Coordinate(-6, 20), source.Coordinate(-6, 20), source.Coordinate(0, 30),
                   source.Coordinate(0, 30));
        const uint32* pixels = image.pixels.data();
        int32 w = image.buffer.width, h = image.buffer.height, stride = image.buffer.stride;
        switch (iteration % 3) {
        case 0:
            draw_image(fast.buffer, clip, area, pixels, w, h, stride);
            break;
        case 1:
            horizontaly_tile_image(fast.buffer, clip, area, pixels, w, h, stride);
            break;
        default:
            verticaly_tile_image(fast.buffer, clip, area, pixels, w, h, stride);
            break;
        }
        // One reference serves the three calls: its last two flags select horizontal or vertical
        // tiling, and both false mean a single plain image. The remainders must stay in step with
        // the switch above.
        reference::draw_image(slow.buffer, clip, area, pixels, w, h, stride, iteration % 3 == 1,
                              iteration % 3 == 2);
        ASSERT_EQ(first_difference(fast, slow), "")
            << "kind " << iteration % 3 << " at " << iteration;
    }
}

} // namespace
