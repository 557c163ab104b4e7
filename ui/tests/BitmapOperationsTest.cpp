/*
 * Paints into small bitmaps through QxBitmapView's static functions and reads single pixels back
 * to check the result. The first test covers clipping and rows that hold more bytes than their
 * pixels need, the second copying one bitmap over another by alpha, and the last bitmaps that must
 * be left alone. No window is involved, so each test owns its bitmaps on the stack and runs in the
 * test's own thread.
 */
#include <gtest/gtest.h>

#include <Bitmap.h>

#include "host/QxBitmapView.h"

namespace {

uint32 pixel_at(const BBitmap& bitmap, int32 x, int32 y)
{
    // The row offset is added in bytes before the cast to pixels, so padded rows work. Nothing
    // checks x, which lets a test read the padding too.
    return ((const uint32*)((const uint8*)bitmap.Bits() + y * bitmap.BytesPerRow()))[x];
}

TEST(BitmapOperationsTest, DrawsThroughTheBitmapsOwnStride)
{
    // Rows of 6 pixels' worth of bytes for a 4-pixel-wide bitmap.
    BBitmap bitmap(BRect(0, 0, 3, 2), 0, B_RGBA32, 24);
    ASSERT_TRUE(bitmap.IsValid());
    ASSERT_EQ(bitmap.BytesPerRow(), 24);
    // Reaches past both sides, so only x 0..3 of rows 1 and 2 may change.
    QxBitmapView::FillRectangle(&bitmap, BRect(-10, 1, 10, 2), QXCOLOR_WHITE, B_OP_COPY);
    for (int32 x = 0; x < 4; x++) {
        EXPECT_EQ(pixel_at(bitmap, x, 0), 0u);
        EXPECT_EQ(pixel_at(bitmap, x, 1), 0xFFFFFFFFu);
        EXPECT_EQ(pixel_at(bitmap, x, 2), 0xFFFFFFFFu);
    }
    EXPECT_EQ(pixel_at(bitmap, 4, 1), 0u) << "the row padding stays untouched";
    EXPECT_EQ(QxBitmapView::PixelColor(&bitmap, BPoint(3, 2)), QXCOLOR_WHITE);
    EXPECT_EQ(QxBitmapView::PixelColor(&bitmap, BPoint(-1, 0)), QXCOLOR_TRANSPARENT);

    uint32* pointer = nullptr;
    int32 step = 0;
    QxBitmapView::GetPixelPointerAndStep(&bitmap, BRect(1, 1, 2, 2), &pointer, &step);
    // A row is 24 / 4 = 6 pixels, so (1, 1) is pixel 6 + 1 = 7.
    EXPECT_EQ(pointer, (uint32*)bitmap.Bits() + 6 + 1);
    // The step skips from the end of one row of the rectangle to its start in the next: 6 - 2 = 4
    // pixels.
    EXPECT_EQ(step, 4);
}

TEST(BitmapOperationsTest, OverlaysOneBitmapOnAnother)
{
    BBitmap target(BRect(0, 0, 4, 4), B_RGB32);
    BBitmap overlay(BRect(0, 0, 1, 1), B_RGBA32);
    QxBitmapView::FillRectangle(&target, target.Bounds(), QXCOLOR_BLACK, B_OP_COPY);
    QxBitmapView::FillRectangle(&overlay, overlay.Bounds(), QxColor{255, 0, 0, 255}, B_OP_COPY);
    QxBitmapView::FillRectangleOnAlphaChannel(&overlay, BRect(1, 1, 1, 1), 0);
    QxBitmapView::OverlayBitmap(&target, target.Bounds(), &overlay, BPoint(2, 3), BPoint(0, 0),
                                B_OP_COPY);
    EXPECT_EQ(pixel_at(target, 2, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel_at(target, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel_at(target, 2, 4), 0xFFFF0000u);
    EXPECT_EQ(pixel_at(target, 3, 4), 0xFF000000u) << "the overlay's transparent corner";
    EXPECT_EQ(pixel_at(target, 4, 4), 0xFF000000u);
}

TEST(BitmapOperationsTest, IgnoresBitmapsItCannotDrawInto)
{
    BBitmap palette(BRect(0, 0, 7, 7), B_CMAP8);
    ASSERT_TRUE(palette.IsValid());
    QxBitmapView::FillRectangle(&palette, palette.Bounds(), QXCOLOR_WHITE, B_OP_COPY);
    for (int32 i = 0; i < palette.BitsLength(); i++)
        ASSERT_EQ(((const uint8*)palette.Bits())[i], 0) << i;
    QxBitmapView::FillRectangle(nullptr, BRect(0, 0, 1, 1), QXCOLOR_WHITE, B_OP_COPY);
    EXPECT_EQ(QxBitmapView::PixelColor(nullptr, BPoint(0, 0)), QXCOLOR_TRANSPARENT);
    BBitmap invalid(BRect(0, 0, -1, -1), B_RGB32);
    QxBitmapView::BlurBitmap(&invalid, BRect(0, 0, 5, 5));
    // Both start with values that differ from the expected ones, so the call has to reset them.
    uint32* pointer = (uint32*)&invalid;
    int32 step = 9;
    QxBitmapView::GetPixelPointerAndStep(&invalid, BRect(0, 0, 0, 0), &pointer, &step);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(step, 0);
}

} // namespace
