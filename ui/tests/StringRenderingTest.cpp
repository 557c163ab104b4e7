/*
 * Renders text through QxBitmapView::RenderString and judges the bitmaps mostly by counting
 * pixels, so the checks do not depend on exact glyph shapes. coverage_of reduces a bitmap to alpha
 * counts, colour errors and the box around its ink; the RenderStringTest fixture supplies an
 * 18-point font, its height and a Render helper. Sizes are compared with tolerances, because font
 * metrics are fractional and bitmaps are not. The thread test instead compares whole bitmaps byte
 * by byte with one rendered beforehand.
 */
#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Font.h>
#include <TextView.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "host/QxBitmapView.h"

namespace {

// Each pixel counts once as transparent, opaque or partial; markLeft and wrongColour count some of
// the same pixels again. The ink box starts inverted, so the first visible pixel sets all four
// edges, and without ink rightmost stays -1.
struct Coverage
{
    int32 transparent = 0;
    int32 opaque = 0;
    int32 partial = 0;
    int32 markLeft = 0; // pixels still at the marking alpha 1
    int32 wrongColour = 0;
    int32 leftmost = 1 << 30, rightmost = -1, topmost = 1 << 30, bottommost = -1;
};

// Opaque here means at least the alpha of color, so with a colour of alpha 128 a pixel of alpha
// 128 counts as opaque.
Coverage coverage_of(const BBitmap& bitmap, QxColor color)
{
    Coverage c;
    // Bounds are inclusive: a width of 99 means 100 columns.
    int32 width = bitmap.Bounds().IntegerWidth() + 1;
    int32 height = bitmap.Bounds().IntegerHeight() + 1;
    for (int32 y = 0; y < height; y++) {
        // Rows are located by BytesPerRow, since a row may be longer than its visible pixels.
        const uint32* row = (const uint32*)((const uint8*)bitmap.Bits() + y * bitmap.BytesPerRow());
        for (int32 x = 0; x < width; x++) {
            uint32 alpha = row[x] >> 24;
            if (alpha == 0) {
                c.transparent++;
                continue;
            }
            // There is no continue here, so a leftover mark also widens the ink box and is checked
            // for colour.
            if (alpha == 1)
                c.markLeft++;
            (alpha >= color.alpha ? c.opaque : c.partial)++;
            QxColor seen = qx_pixel_to_color(row[x]);
            // Faint edges lose colour precision through premultiplication.
            int32 tolerance = alpha < 32 ? 40 : 3;
            if (std::abs(seen.red - color.red) > tolerance ||
                std::abs(seen.green - color.green) > tolerance ||
                std::abs(seen.blue - color.blue) > tolerance)
                c.wrongColour++;
            c.leftmost = std::min(c.leftmost, x), c.rightmost = std::max(c.rightmost, x);
            c.topmost = std::min(c.topmost, y), c.bottommost = std::max(c.bottommost, y);
        }
    }
    return c;
}

class RenderStringTest : public testing::Test
{
protected:
    // Works on a copy of the system font, so tests may resize or rotate it without affecting
    // be_plain_font.
    RenderStringTest() : m_font(*be_plain_font)
    {
        m_font.SetSize(18);
        m_font.GetHeight(&m_height);
    }

    // The caller receives ownership of the bitmap. The null second argument means there are no
    // styled runs, so font and colour apply to the whole text.
    std::unique_ptr<BBitmap> Render(const char* text, QxColor color)
    {
        return std::unique_ptr<BBitmap>(QxBitmapView::RenderString(text, nullptr, &m_font, color));
    }

    BFont m_font;
    font_height m_height;
};

TEST_F(RenderStringTest, OneLineKeepsGlyphCoverageAsAlpha)
{
    const QxColor color{200, 40, 90, 255};
    auto bitmap = Render("Tovo", color);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->ColorSpace(), B_RGB32);
    float width = m_font.StringWidth("Tovo");
    // The text width is rounded up and 4 pixels are added in all for margins; + 1 turns the
    // inclusive bounds into a pixel count.
    EXPECT_NEAR(bitmap->Bounds().Width() + 1, std::ceil(width) + 4, 1.5);
    EXPECT_NEAR(bitmap->Bounds().Height() + 1, m_height.ascent + m_height.descent + 4, 2);
    Coverage c = coverage_of(*bitmap, color);
    EXPECT_GT(c.opaque, 20);
    EXPECT_GT(c.partial, 20) << "antialiased edges";
    EXPECT_GT(c.transparent, c.opaque);
    EXPECT_EQ(c.markLeft, 0) << "untouched pixels become transparent";
    EXPECT_EQ(c.wrongColour, 0) << "glyph pixels keep the text colour";
    // The ink stays inside the margin.
    EXPECT_GE(c.leftmost, 1);
    EXPECT_GE(c.topmost, 1);
    EXPECT_LE(c.rightmost, bitmap->Bounds().IntegerWidth() - 1);
    EXPECT_LE(c.bottommost, bitmap->Bounds().IntegerHeight() - 1);
}

TEST_F(RenderStringTest, LinesStackDownAndLongTextGrowsTheScratch)
{
    auto one = Render("Line", QXCOLOR_BLACK);
    auto two = Render("Line\nLine", QXCOLOR_BLACK);
    // One more line should add ascent, descent and leading, rounded up together, and no second
    // margin.
    float lineHeight = std::ceil(m_height.ascent + m_height.descent + m_height.leading);
    EXPECT_NEAR(two->Bounds().Height() - one->Bounds().Height(), lineHeight, 1);
    Coverage second = coverage_of(*two, QXCOLOR_BLACK);
    // Ink lower than the bottom of the one-line bitmap can only belong to the second line.
    EXPECT_GT(second.bottommost, one->Bounds().Height()) << "ink on the second line";

    std::string wide(60, 'W');
    auto long_ = Render(wide.c_str(), QXCOLOR_BLACK);
    ASSERT_GT(long_->Bounds().Width(), 600);
    Coverage c = coverage_of(*long_, QXCOLOR_BLACK);
    EXPECT_GT(c.rightmost, long_->Bounds().Width() - 20) << "drawn to its end, past 400 pixels";
}

TEST_F(RenderStringTest, EmptyTextAndTranslucentColour)
{
    // A null text has to behave like an empty one: a bitmap without ink that is still one line
    // high.
    for (const char* text : {"", (const char*)nullptr}) {
        auto empty = Render(text, QXCOLOR_BLACK);
        ASSERT_NE(empty, nullptr);
        Coverage c = coverage_of(*empty, QXCOLOR_BLACK);
        EXPECT_EQ(c.opaque + c.partial, 0);
        EXPECT_GE(empty->Bounds().Height() + 1, m_height.ascent + m_height.descent);
    }
    auto faint = Render("Tovo", QxColor{0, 0, 0, 128});
    Coverage c = coverage_of(*faint, QxColor{0, 0, 0, 128});
    EXPECT_GT(c.opaque, 0);
    // Full coverage should give the colour's own alpha, 128; the limit of 129 leaves one step for
    // rounding.
    for (int32 y = 0; y <= faint->Bounds().IntegerHeight(); y++) {
        const uint32* row = (const uint32*)((const uint8*)faint->Bits() + y * faint->BytesPerRow());
        for (int32 x = 0; x <= faint->Bounds().IntegerWidth(); x++)
            ASSERT_LE(row[x] >> 24, 129u) << "coverage times the colour's alpha";
    }
}

TEST_F(RenderStringTest, RotatedTextTurnsItsBox)
{
    // RenderString reads the rotation from the font, so it is set back to 0 before the level
    // bitmap is made for comparison.
    m_font.SetRotation(90);
    auto turned = Render("Rotated text", QXCOLOR_BLACK);
    m_font.SetRotation(0);
    auto level = Render("Rotated text", QXCOLOR_BLACK);
    EXPECT_NEAR(turned->Bounds().Height(), level->Bounds().Width(), 2);
    EXPECT_NEAR(turned->Bounds().Width(), level->Bounds().Height(), 2);
    Coverage c = coverage_of(*turned, QXCOLOR_BLACK);
    EXPECT_GT(c.opaque, 20);
    // The ink must be over three times as tall as it is wide, which a bitmap that merely swapped
    // its dimensions would not show.
    EXPECT_GT(c.bottommost - c.topmost, 3 * (c.rightmost - c.leftmost)) << "ink runs upwards";
}

TEST_F(RenderStringTest, DrawsIntoABitmapInsideTheClip)
{
    BBitmap target(BRect(0, 0, 99, 39), B_RGB32);
    // A plain white ground lets the loop below detect ink as any pixel that differs from
    // 0xFFFFFFFF.
    QxBitmapView::FillRectangle(&target, target.Bounds(), QXCOLOR_WHITE, B_OP_COPY);
    // The clip ends at column 29 and the text starts at (10, 5), so changes are allowed only in
    // columns 10 to 29, from row 5 down.
    QxBitmapView::RenderString(&target, BRect(0, 0, 29, 39), BPoint(10, 5), "Tovo Tovo", nullptr,
                               &m_font, QXCOLOR_BLACK);
    int32 inked = 0;
    for (int32 y = 0; y < 40; y++) {
        const uint32* row = (const uint32*)((const uint8*)target.Bits() + y * target.BytesPerRow());
        for (int32 x = 0; x < 100; x++) {
            bool changed = row[x] != 0xFFFFFFFF;
            if (changed) {
                inked++;
                ASSERT_TRUE(x >= 10 && x <= 29 && y >= 5) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 10);
}

TEST_F(RenderStringTest, StyledRunsGiveEachPartItsFontAndColour)
{
    text_run_array* runs = BTextView::AllocRunArray(2);
    runs->runs[0] = text_run{0, m_font, make_color(255, 0, 0)};
    BFont bold(*be_bold_font);
    bold.SetSize(18);
    // Offset 5 is where "Blue" begins, after the three letters and two spaces before it.
    runs->runs[1] = text_run{5, bold, make_color(0, 0, 255)};
    int32 size = 0;
    // The flattened copy stands on its own, so the run array is freed straight away; the copy
    // itself is released with free once the text is rendered.
    void* flat = BTextView::FlattenRunArray(runs, &size);
    BTextView::FreeRunArray(runs);
    ASSERT_NE(flat, nullptr);
    // No font is passed and the colour is black, so red and blue ink can only come from the runs.
    std::unique_ptr<BBitmap> bitmap(
        QxBitmapView::RenderString("Red  Blue", flat, nullptr, QXCOLOR_BLACK));
    free(flat);
    ASSERT_NE(bitmap, nullptr);
    // Opaque ink: red on the left half, blue on the right.
    int32 width = bitmap->Bounds().IntegerWidth() + 1;
    int32 redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0, marks = 0;
    for (int32 y = 0; y <= bitmap->Bounds().IntegerHeight(); y++) {
        const uint32* row =
            (const uint32*)((const uint8*)bitmap->Bits() + y * bitmap->BytesPerRow());
        for (int32 x = 0; x < width; x++) {
            if ((row[x] >> 24) == 1)
                marks++;
            // Only fully opaque pixels are compared, since antialiased edges need not hold the
            // exact colour.
            if ((row[x] >> 24) != 255)
                continue;
            bool left = x < width / 2;
            if ((row[x] & 0xFFFFFF) == 0xFF0000)
                (left ? redLeft : redRight)++;
            if ((row[x] & 0xFFFFFF) == 0x0000FF)
                (left ? blueLeft : blueRight)++;
        }
    }
    EXPECT_GT(redLeft, 10);
    EXPECT_GT(blueRight, 10);
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_EQ(marks, 0);
    // Each part is measured in its own font, as bold letters may be wider than plain ones.
    EXPECT_NEAR(bitmap->Bounds().Width() + 1,
                m_font.StringWidth("Red  ") + bold.StringWidth("Blue") + 4, 2);

    // Bytes that are no run array: the text in the given font and colour.
    const char garbage[] = "not a run array at all";
    std::unique_ptr<BBitmap> plain(
        QxBitmapView::RenderString("Tovo", garbage, &m_font, QxColor{0, 128, 0, 255}));
    ASSERT_NE(plain, nullptr);
    Coverage c = coverage_of(*plain, QxColor{0, 128, 0, 255});
    EXPECT_GT(c.opaque, 20);
    EXPECT_EQ(c.wrongColour, 0);
}

TEST_F(RenderStringTest, ThreadsShareTheScratchSafely)
{
    // Rendered before any thread starts, so it serves as the undisturbed result.
    auto expected = Render("Shared scratch", QXCOLOR_BLACK);
    size_t bytes = (size_t)expected->BitsLength();
    std::vector<std::thread> threads;
    // One counter per thread, so the increments need no lock.
    std::vector<int32> mismatches(4, 0);
    for (int32 t = 0; t < 4; t++) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int32 i = 0; i < 25; i++) {
                // Different sizes in between make the threads fight over it.
                std::unique_ptr<BBitmap> other(QxBitmapView::RenderString(
                    std::string(10 + 30 * t, 'x').c_str(), nullptr, &m_font, QXCOLOR_WHITE));
                std::unique_ptr<BBitmap> same(
                    QxBitmapView::RenderString("Shared scratch", nullptr, &m_font, QXCOLOR_BLACK));
                // The order matters: null is ruled out before the size is read, and sizes must
                // agree before memcmp reads that many bytes from both.
                if (same == nullptr || (size_t)same->BitsLength() != bytes ||
                    memcmp(same->Bits(), expected->Bits(), bytes) != 0)
                    mismatches[t]++;
            }
        });
    }
    // All threads must have finished before the counters are read and the shared bitmap goes out
    // of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int32>(4, 0));
}

} // namespace
