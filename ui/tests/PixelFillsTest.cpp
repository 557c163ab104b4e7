/*
 * Checks the rectangle fills, the pixel accessors and the checkerboard fade on small in-memory
 * images. Fixed cases carry results worked out by hand, and random cases run the same call through
 * a reference kernel and compare the two images. A fill is judged both by the pixels it changes
 * and by those it must leave alone, including the padding at the end of each row. Unsupported
 * modes or shapes are expected to raise an alert, which a recorder collects for the test to read.
 */
#include <gtest/gtest.h>

#include "PixelTestSupport.h"
#include "ReferenceKernels.h"
#include "pixels/PixelOperations.h"

namespace {

// One pixel before and after a fill. Pixels are written 0xAARRGGBB while QxColor lists red, green,
// blue, alpha, so {10, 20, 30, 255} becomes 0xFF0A141E.
struct FillCase
{
    const char* what;
    drawing_mode mode;
    QxColor color;
    uint32 before;
    uint32 after;
};

// In the two add rows alpha decides whether the colour applies, not how strongly: alpha 1 adds
// 0x10 to red 0x20 in full, giving 0x30, while alpha 0 leaves the pixel alone. Alpha itself is
// summed too, 0x10 + 0x01 = 0x11.
const FillCase kFillCases[] = {
    // (255 x 128) >> 8 = 127 on each colour channel, alpha 255.
    {"half white over black", B_OP_OVER, {255, 255, 255, 128}, 0xFF000000, 0xFF7F7F7F},
    {"opaque over copies", B_OP_OVER, {10, 20, 30, 255}, 0x00FFFFFF, 0xFF0A141E},
    {"transparent over changes nothing", B_OP_OVER, {10, 20, 30, 0}, 0x12345678, 0x12345678},
    // (0x40 x 191 + 0xC0 x 64) >> 8 = 95 and so on; alpha becomes 255.
    {"quarter over a colour", B_OP_OVER, {0xC0, 0x00, 0xFF, 64}, 0x00404040, 0xFF5F2F6F},
    {"copy ignores alpha", B_OP_COPY, {1, 2, 3, 0}, 0xFFFFFFFF, 0x00010203},
    {"add saturates every channel", B_OP_ADD, {0x10, 0x10, 0xF0, 0x01}, 0x10203040, 0x113040FF},
    {"transparent add changes nothing", B_OP_ADD, {0x10, 0x10, 0xF0, 0x00}, 0x10203040, 0x10203040},
    {"subtract stops at zero", B_OP_SUBTRACT, {0x30, 0x10, 0x10, 0x01}, 0x10203040, 0x0F002030},
};

TEST(FillRectangleTest, ModesOnOnePixel)
{
    for (const FillCase& c : kFillCases) {
        TestImage image(3, 3, c.before);
        // BRect edges are inclusive, so equal left and right still cover one column.
        fill_rectangle(image.buffer, BRect(1, 1, 1, 1), c.color, c.mode);
        EXPECT_EQ(image.at(1, 1), c.after) << c.what;
        EXPECT_EQ(image.at(0, 1), c.before) << c.what << ": outside the rectangle";
        EXPECT_EQ(image.at(2, 2), c.before) << c.what << ": outside the rectangle";
    }
}

TEST(FillRectangleTest, UnsupportedModeAlertsAndCopies)
{
    AlertRecorder alerts;
    TestImage image(2, 2, 0xFF000000);
    fill_rectangle(image.buffer, BRect(0, 0, 1, 1), QxColor{9, 8, 7, 6}, B_OP_INVERT);
    ASSERT_EQ(alerts.Texts().size(), 1u);
    EXPECT_EQ(alerts.Texts()[0], "Invalid drawing mode specified for FillRectangle!\n|OK");
    // Alpha 6 is written as it stands: the fallback is a copy, not a blend.
    EXPECT_EQ(image.Visible(), std::vector<uint32>(4, 0x06090807));
}

// A fractional rectangle covers the pixels from the truncation of its left
// and top, ceil(right - left) + 1 columns by ceil(bottom - top) + 1 rows,
// clipped to the bitmap.
TEST(FillRectangleTest, FractionalRectanglesTruncateTheStartAndCeilTheSpan)
{
    struct Case
    {
        BRect r;
        int32 left, top, right, bottom; // the pixels filled
    } cases[] = {
        // Rows 6 + ceil(7.804) = 14, not 15; columns 0 + ceil(11.459) = 12.
        {BRect(-0.726f, 6.586f, 10.733f, 14.390f), 0, 6, 12, 14},
        {BRect(0.5f, 0.5f, 2.2f, 1.0f), 0, 0, 2, 1},
        // A negative fractional left truncates to 0, not -1: 0 + ceil(3.1).
        {BRect(-0.5f, 0, 2.6f, 0), 0, 0, 4, 0},
        {BRect(-1.5f, -2.5f, 0.2f, 0.4f), 0, 0, 1, 1},
        {BRect(1.9f, 1.2f, 2.1f, 1.3f), 1, 1, 2, 2},
        {BRect(1, 1, 3, 2), 1, 1, 3, 2},
        {BRect(12.5f, 15.5f, 30, 30), 12, 15, 16, 16},
    };
    for (const Case& c : cases) {
        // With 17 columns and rows the last index is 16, which is where the case ending at 30 must
        // be cut off.
        TestImage image(17, 17, 0);
        fill_rectangle(image.buffer, c.r, QXCOLOR_WHITE, B_OP_COPY);
        for (int32 y = 0; y < 17; y++) {
            for (int32 x = 0; x < 17; x++) {
                bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                ASSERT_EQ(image.at(x, y), inside ? 0xFFFFFFFFu : 0u)
                    << "(" << c.r.left << ", " << c.r.top << ", " << c.r.right << ", "
                    << c.r.bottom << ") at " << x << "," << y;
            }
        }
        // The alpha fill has to cover the same pixels as the colour fill. Here two corners and the
        // pixels just past the far one are probed.
        TestImage alpha(17, 17, 0x00123456);
        fill_rectangle_on_alpha_channel(alpha.buffer, c.r, 0x80);
        EXPECT_EQ(alpha.at(c.left, c.top), 0x80123456u);
        EXPECT_EQ(alpha.at(c.right, c.bottom), 0x80123456u);
        // Column 17 does not exist, so a rectangle reaching column 16 has no pixel beyond it to
        // look at.
        if (c.right < 16) {
            EXPECT_EQ(alpha.at(c.right + 1, c.bottom), 0x00123456u);
        }
        if (c.bottom < 16) {
            EXPECT_EQ(alpha.at(c.right, c.bottom + 1), 0x00123456u);
        }
    }
}

TEST(FillRectangleTest, ClipsAndSkipsEmptyRectangles)
{
    TestImage other(3, 3, 0);
    // Clipping leaves just pixel (0, 0) here. The next rectangle lies wholly outside, and the
    // third has its right and bottom before its left and top.
    fill_rectangle(other.buffer, BRect(-50, -50, 0, 0), QXCOLOR_BLACK, B_OP_COPY);
    fill_rectangle(other.buffer, BRect(5, 5, 9, 9), QXCOLOR_BLACK, B_OP_COPY);
    fill_rectangle(other.buffer, BRect(2, 2, 1, 1), QXCOLOR_BLACK, B_OP_COPY);
    EXPECT_EQ(other.at(0, 0), 0xFF000000u);
    EXPECT_EQ(other.pixels[1], 0u);
    EXPECT_EQ(other.at(2, 2), 0u) << "outside or invalid rectangles draw nothing";
    for (size_t i = 0; i < other.pixels.size(); i++) {
        // Each row takes stride entries, of which the first 3 are visible; the rest is padding.
        if (i % other.buffer.stride >= 3) {
            EXPECT_EQ(other.pixels[i], 0u) << "row padding is never written";
        }
    }
}

TEST(FillRectangleTest, MatchesReferenceOnRandomImages)
{
    PixelSource source(7);
    const drawing_mode modes[] = {B_OP_COPY, B_OP_OVER, B_OP_ADD, B_OP_SUBTRACT};
    for (int iteration = 0; iteration < 200; iteration++) {
        TestImage fast(source.Between(1, 20), source.Between(1, 20));
        source.Fill(&fast);
        // The copy must come after the random fill and before either kernel runs, so that both
        // start from the same pixels.
        TestImage slow(fast);
        // Right and bottom are drawn independently of left and top, so reversed and partly outside
        // rectangles can occur too.
        BRect r(source.Coordinate(-5, 20), source.Coordinate(-5, 20), source.Coordinate(-5, 25),
                source.Coordinate(-5, 25));
        QxColor color = qx_pixel_to_color(source.Pixel());
        drawing_mode mode = modes[iteration % 4];
        fill_rectangle(fast.buffer, r, color, mode);
        reference::fill_rectangle(slow.buffer, r, color, mode);
        ASSERT_EQ(first_difference(fast, slow), "") << "mode " << mode;
    }
}

TEST(FillRectangleOnAlphaChannelTest, SetsOnlyAlpha)
{
    TestImage image(3, 1, 0x80123456);
    // The rectangle runs past column 2 and is clipped. The colour bytes must survive even where
    // alpha becomes 0.
    fill_rectangle_on_alpha_channel(image.buffer, BRect(1, 0, 5, 0), 0);
    EXPECT_EQ(image.Visible(), (std::vector<uint32>{0x80123456, 0x00123456, 0x00123456}));
}

TEST(PixelAccessTest, PixelColorAndPointerAndStep)
{
    // The last argument adds three padding pixels to each row, which makes the stride 5 + 3 = 8
    // used in the pointer check below.
    TestImage image(5, 4, 0, 3);
    image.at(2, 1) = 0x80102030;
    EXPECT_EQ(pixel_color(image.buffer, BPoint(2, 1)), (QxColor{0x10, 0x20, 0x30, 0x80}));
    EXPECT_EQ(pixel_color(image.buffer, BPoint(2.7f, 1.2f)), (QxColor{0x10, 0x20, 0x30, 0x80}));
    // Fractions are cut off inside the bitmap, yet -0.5 counts as outside: truncating it to 0
    // before the range check would read column 0 instead.
    for (BPoint outside : {BPoint(-1, 0), BPoint(-0.5f, 0), BPoint(5, 0), BPoint(0, 4)})
        EXPECT_EQ(pixel_color(image.buffer, outside), QXCOLOR_TRANSPARENT);
    EXPECT_EQ(QXCOLOR_TRANSPARENT, (QxColor{255, 255, 255, 0}));

    uint32* pointer = nullptr;
    int32 step = 0;
    get_pixel_pointer_and_step(image.buffer, BRect(1, 2, 3, 3), &pointer, &step);
    EXPECT_EQ(pointer, image.pixels.data() + 2 * 8 + 1);
    // Adding the step after the third pixel of a row lands on the rectangle's next row: 17 + 3 + 5
    // = 25 = 3 x 8 + 1.
    EXPECT_EQ(step, 5) << "the row stride less the rectangle's three pixels";
}

TEST(RenderAlphaPatternTest, FadesTheColourOverTheCheckerboard)
{
    TestImage image(16, 16, 0);
    render_alpha_pattern(image.buffer, BRect(0, 0, 15, 15), QxColor{255, 0, 0, 255}, 0, 255, 8,
                         true);
    // Alpha 0 on the left: the checkerboard itself, light then dark squares.
    EXPECT_EQ(image.at(0, 0), 0xFFFAFAFAu);
    // The general blend would turn 200 into (200 x 255) >> 8 = 199, so alpha 0 has to leave the
    // square exact.
    EXPECT_EQ(image.at(0, 8), 0xFFC8C8C8u);
    // Alpha 255 on the right: the colour itself.
    EXPECT_EQ(image.at(15, 0), 0xFFFF0000u);
    // Full alpha must not lose a level either: the same formula would give (255 x 255) >> 8 = 254
    // for red.
    EXPECT_EQ(image.at(15, 8), 0xFFFF0000u);
    // Column 5: alpha trunc(5 x 255 / 15) = 85; red (255 x 85 + 250 x 170) >> 8 = 250,
    // the others (250 x 170) >> 8 = 166; over the dark square 217 and 132.
    EXPECT_EQ(image.at(5, 0), 0xFFFAA6A6u);
    EXPECT_EQ(image.at(5, 8), 0xFFD98484u);
}

// The rectangle is clipped to the bitmap first; the ramp and the checkerboard
// run over the clipped rectangle: alpha trunc(a0 + (x - left) x (a1 - a0) /
// (right - left)), the dark squares where ((x - left) >> 3) + ((y - top) >> 3)
// is odd.
TEST(RenderAlphaPatternTest, RampsOverTheRectangleClippedToTheBitmap)
{
    // Black over the checker colour k: each channel (k x (255 - alpha)) >> 8.
    auto black_over = [](uint32 checker, uint32 alpha) {
        // For checker 250 and alpha 142: 250 x 113 = 28250, shifted down to 110, so the pixel is
        // 0xFF6E6E6E.
        uint32 v = checker * (255 - alpha) >> 8;
        return 0xFF000000u | v << 16 | v << 8 | v;
    };
    // x and y name the pixel probed; checker and alpha are the values the blend should have used
    // there.
    struct Case
    {
        const char* what;
        int32 width, height;
        BRect r;
        uint8 leftAlpha, rightAlpha;
        int32 x, y;
        uint32 checker, alpha;
    } cases[] = {
        // Clipped to (0, 0, 2, 1): 231 + 1 x (53 - 231) / 2 = 142.
        {"middle of three columns", 3, 27, BRect(0, -4, 3, 1), 231, 53, 1, 0, 250, 142},
        {"left column", 3, 27, BRect(0, -4, 3, 1), 231, 53, 0, 1, 250, 231},
        {"right column", 3, 27, BRect(0, -4, 3, 1), 231, 53, 2, 1, 250, 53},
        // Clipped to (0, 0, 9, 3): 3 x 200 / 9 = 66.
        {"left part outside", 10, 4, BRect(-6, 0, 9, 3), 0, 200, 3, 0, 250, 66},
        {"right edge of the clipped part", 10, 4, BRect(-6, 0, 9, 3), 0, 200, 9, 0, 200, 200},
        // Clipped to (0, 0, 7, 15): row 3 lies in the first band of rows.
        {"checker from the clipped top", 8, 16, BRect(0, -5, 7, 20), 100, 100, 0, 3, 250, 100},
        {"second band of rows", 8, 16, BRect(0, -5, 7, 20), 100, 100, 0, 8, 200, 100},
        {"whole bitmap", 16, 16, BRect(0, 0, 15, 15), 0, 255, 5, 8, 200, 85},
    };
    for (const Case& c : cases) {
        TestImage image(c.width, c.height, 0);
        render_alpha_pattern(image.buffer, c.r, QXCOLOR_BLACK, c.leftAlpha, c.rightAlpha, 8,
                             true);
        // Measuring from the unclipped rectangle would give other numbers: for the case at x = 3
        // the ramp would reach (3 + 6) x 200 / 15 = 120 instead of 66.
        EXPECT_EQ(image.at(c.x, c.y), black_over(c.checker, c.alpha)) << c.what;
    }
}

TEST(RenderAlphaPatternTest, UnsupportedShapesAlertAndDrawNothing)
{
    AlertRecorder alerts;
    TestImage image(8, 8, 0);
    render_alpha_pattern(image.buffer, BRect(0, 0, 7, 7), QXCOLOR_BLACK, 0, 255, 8, false);
    render_alpha_pattern(image.buffer, BRect(0, 0, 7, 7), QXCOLOR_BLACK, 0, 255, 4, true);
    ASSERT_EQ(alerts.Texts().size(), 2u);
    EXPECT_EQ(alerts.Texts()[0],
              "QxBitmapView::RenderAlphaPattern\n\ndirection must be horizontal!|OK");
    EXPECT_EQ(alerts.Texts()[1], "QxBitmapView::RenderAlphaPattern\n\npatternsize must be 8!|OK");
    EXPECT_EQ(image.Visible(), std::vector<uint32>(64, 0));
    // A single column has nothing to fade over and shows the left alpha.
    render_alpha_pattern(image.buffer, BRect(3, 0, 3, 7), QXCOLOR_BLACK, 255, 0, 8, true);
    // With right equal to left the ramp formula would divide by zero, so this shape needs its own
    // path. The left alpha of 255 gives plain black.
    EXPECT_EQ(image.at(3, 0), 0xFF000000u);
}

} // namespace
