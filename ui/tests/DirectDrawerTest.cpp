// Drawers on their own: geometry, shadow frames, hiding, backing bitmaps and
// hit testing through them, edge rules, and the shading drawer's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Bitmap.h>

#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"
#include "host/QxDirectShader.h"

// A negative size argument leaves that dimension alone, and MoveTo shifts the frame without
// resizing it. BRect edges are inclusive, so the starting frame has width 39 and height 19 but
// covers 40 by 20 pixels.
TEST(DirectDrawer, ResizeKeepsTheEdgesGivenNegative)
{
    QxDirectDrawer d(BRect(10, 10, 49, 29), "d", 0);
    d.ResizeTo(-1, 50, true);
    // The width stays 39, so the right edge stays at 49, while the bottom becomes 10 + 50 = 60.
    EXPECT_EQ(d.Frame(), BRect(10, 10, 49, 60));
    d.ResizeTo(20, -1, false);
    EXPECT_EQ(d.Frame(), BRect(10, 10, 30, 60));
    d.MoveTo(BPoint(0, 5), false);
    EXPECT_EQ(d.Frame(), BRect(0, 5, 20, 55));
}

TEST(DirectDrawer, ShadowFrameGrowsOnlyForTheRightAndDownDirection)
{
    QxDirectDrawer d(BRect(10, 10, 49, 29), "d", 0);
    EXPECT_EQ(d.ShadowFrame(), d.Frame());
    // The arguments are depth, softness and direction. Direction 0 casts right and down, so only
    // those two edges move: 49 + 6 = 55 and 29 + 6 = 35.
    d.SetShadow(6, 0.5f, 0);
    EXPECT_EQ(d.ShadowFrame(), BRect(10, 10, 55, 35));
    EXPECT_EQ(d.ShadowSoftness(), 0.5f);
    d.SetFrame(BRect(0, 0, 9, 9), false);
    // The shadow frame follows the new frame without another SetShadow call: 9 + 6 = 15 on both
    // axes.
    EXPECT_EQ(d.ShadowFrame(), BRect(0, 0, 15, 15));
    // The depth is still 6, but direction 1 adds nothing to the frame.
    d.SetShadow(6, 1, 1);
    EXPECT_EQ(d.ShadowFrame(), d.Frame());
}

TEST(DirectDrawer, HideAndShowNestLikeACounter)
{
    QxDirectDrawer d(BRect(0, 0, 9, 9), "d", 0);
    EXPECT_FALSE(d.IsHidden());
    d.Hide();
    d.Hide();
    // One Show undoes just one of the two Hide calls, so a caller must pair them or the drawer
    // stays hidden.
    d.Show();
    EXPECT_TRUE(d.IsHidden());
    d.Show();
    EXPECT_FALSE(d.IsHidden());
}

TEST(DirectDrawer, NamesHelpAndEdgeRulesAreCopies)
{
    char name[] = "first";
    QxDirectDrawer d(BRect(0, 0, 9, 9), name, 0);
    // Overwriting the caller's array must not reach the drawer's name. The new text has the same
    // length, so it fits the array.
    std::strcpy(name, "other");
    EXPECT_STREQ(d.Name(), "first");
    EXPECT_EQ(d.HelpText(), nullptr);
    d.SetHelpText("Turns the light");
    EXPECT_STREQ(d.HelpText(), "Turns the light");
    // Setting a text also raises the flag, although the drawer was built with flags 0.
    EXPECT_TRUE(d.Flags() & QX_HAS_HELP_TEXT);

    char* reference = nullptr;
    // Values no unset rule reports, so the checks below prove that GetEdgeRelative writes its
    // outputs even for an edge without a rule.
    float fraction = -1, offset = -1;
    int32 inLines = -1;
    d.GetEdgeRelative(QX_TOP_EDGE, &reference, &fraction, &offset, &inLines);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(fraction, 0);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(inLines, 0);
    d.SetEdgeRelative(QX_TOP_EDGE, "window", 0.5f, 3, 1);
    // An output that is not wanted may be passed as null.
    d.GetEdgeRelative(QX_TOP_EDGE, &reference, &fraction, nullptr, &inLines);
    EXPECT_STREQ(reference, "window");
    EXPECT_EQ(fraction, 0.5f);
    EXPECT_EQ(inLines, 1);
    // The returned reference is a heap copy that belongs to the caller, so each non-null one has
    // to be freed.
    free(reference);
    // A null reference removes the rule. The next call overwrites the pointer freed above with
    // null, so it is not freed again.
    d.SetEdgeRelative(QX_TOP_EDGE, nullptr, 0, 0, 0);
    d.GetEdgeRelative(QX_TOP_EDGE, &reference, nullptr, nullptr, nullptr);
    EXPECT_EQ(reference, nullptr);

    float limits[4];
    d.GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    // Limits start at -1, which means no limit.
    EXPECT_EQ(limits[0], -1);
    EXPECT_EQ(limits[3], -1);
    d.SetSizeLimits(1, 2, 3, 4);
    d.GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    EXPECT_EQ(limits[0], 1);
    EXPECT_EQ(limits[1], 2);
    EXPECT_EQ(limits[2], 3);
    EXPECT_EQ(limits[3], 4);
}

TEST(DirectDrawer, BackingBitmapFollowsTheFlagAndTheFrame)
{
    QxDirectDrawer d(BRect(10, 10, 49, 29), "d", QX_USE_BACKING_BITMAP);
    ASSERT_NE(d.BackingBitmap(), nullptr);
    // The bitmap starts at the origin whatever the frame's position, and each dimension gets 32
    // spare: 39 + 32 = 71 and 19 + 32 = 51.
    EXPECT_EQ(d.BackingBitmap()->Bounds(), BRect(0, 0, 71, 51));
    EXPECT_EQ(d.BackingBitmap()->ColorSpace(), B_RGB32);
    EXPECT_TRUE(d.IsBackingDirty());

    // Within the slack the bitmap stays.
    BBitmap* first = d.BackingBitmap();
    d.ResizeTo(71, 51, false);
    EXPECT_EQ(d.BackingBitmap(), first);
    // One pixel more than it holds: a new one, frame size plus 32.
    d.ResizeTo(72, -1, false);
    // Only the width outgrew the bitmap, yet both dimensions are computed afresh: 72 + 32 = 104
    // and 51 + 32 = 83.
    EXPECT_EQ(d.BackingBitmap()->Bounds(), BRect(0, 0, 104, 83));
    // A layout that makes the frame larger grows it too.
    d.SetFrame(BRect(0, 0, 199, 19), false);
    // A replacement is sized from the new frame alone, so the height drops from 83 to 19 + 32 = 51
    // while the width grows.
    EXPECT_EQ(d.BackingBitmap()->Bounds(), BRect(0, 0, 231, 51));

    // Clearing the flag drops the bitmap, and setting it again creates one from the current frame.
    d.SetFlags(0);
    EXPECT_EQ(d.BackingBitmap(), nullptr);
    d.SetFlags(QX_USE_BACKING_BITMAP);
    EXPECT_EQ(d.BackingBitmap()->Bounds(), BRect(0, 0, 231, 51));
}

TEST(DirectDrawer, ShapedDrawerLetsPointsOverTransparentPixelsThrough)
{
    QxDirectDrawer plain(BRect(10, 10, 19, 19), "plain", 0);
    EXPECT_TRUE(plain.IsPointOver(BPoint(10, 10)));
    // The right and bottom edges belong to the drawer, so 19 hits and 20 misses.
    EXPECT_TRUE(plain.IsPointOver(BPoint(19, 19)));
    EXPECT_FALSE(plain.IsPointOver(BPoint(20, 15)));

    QxDirectDrawer shaped(BRect(10, 10, 19, 19), "shaped", QX_USE_BACKING_BITMAP);
    BBitmap* backing = shaped.BackingBitmap();
    // The whole bitmap gets a known alpha of 0 first, so the single pixel set next is the only one
    // that can be hit.
    QxBitmapView::FillRectangle(backing, backing->Bounds(), QXCOLOR_TRANSPARENT, B_OP_COPY);
    // Bitmap pixel (2, 3) lies under point (12, 13) once the frame's origin (10, 10) is taken off.
    // Alpha 1 is the smallest value that is not transparent, and it already counts as a hit.
    QxBitmapView::FillRectangleOnAlphaChannel(backing, BRect(2, 3, 2, 3), 1);
    EXPECT_TRUE(shaped.IsPointOver(BPoint(12, 13)));
    EXPECT_FALSE(shaped.IsPointOver(BPoint(13, 13)));
    EXPECT_FALSE(shaped.IsPointOver(BPoint(10, 10)));
    // Opaque slack beyond the frame is not part of the drawer.
    QxBitmapView::FillRectangleOnAlphaChannel(backing, backing->Bounds(), 255);
    // The point maps to pixel (15, 2), which is opaque and inside the 42-pixel-wide bitmap but
    // right of the frame's edge at 19.
    EXPECT_FALSE(shaped.IsPointOver(BPoint(25, 12)));
}

namespace {

// Shade values laid out by hand: 512, 128, 256 and 0 in the first row.
class FixedShader : public QxDirectShader
{
public:
    FixedShader(BRect frame) : QxDirectShader(frame, "shader", {200, 100, 40, 255}, nullptr, 0)
    {
        // A virtual call made while the base is being constructed does not reach this override, so
        // the field is filled here, after the base constructor has finished.
        ComputeShadeingCoefficients();
    }
    void ComputeShadeingCoefficients() override
    {
        // The index runs on across rows, so every row starts with 512 only if the width is a
        // multiple of 4. A field two wide and one high holds just 512 and 128.
        uint16 values[] = {512, 128, 256, 0};
        for (int32 i = 0; i < ShadeWidth() * ShadeHeight(); i++)
            ShadeBuffer()[i] = values[i % 4];
    }
};

} // namespace

TEST(DirectShader, ScalesTheColourBySixteenthsAndSaturates)
{
    // The frame starts at x = 1, so the first shade value belongs to target column 1 and column 0
    // must stay untouched.
    FixedShader shader(BRect(1, 0, 4, 1));
    ASSERT_EQ(shader.ShadeWidth(), 4);
    ASSERT_EQ(shader.ShadeHeight(), 2);
    BBitmap target(BRect(0, 0, 7, 3), B_RGB32);
    QxBitmapView::FillRectangle(&target, target.Bounds(), {1, 2, 3, 4}, B_OP_COPY);
    // Only the update rectangle is painted.
    shader.DirectDraw(BRect(0, 0, 7, 0), &target);
    const uint32* row = static_cast<const uint32*>(target.Bits());
    EXPECT_EQ(row[0], 0x04010203u);
    // 512: 200 saturates, 100 and 40 double.
    EXPECT_EQ(row[1], 0xFFFFC850u);
    // 128: 200 gives 100, 100 gives 50, 40 gives 20.
    EXPECT_EQ(row[2], 0xFF643214u);
    // A shade of 256 is neutral and returns the colour itself.
    EXPECT_EQ(row[3], 0xFFC86428u);
    // A shade of 0 gives black, but alpha stays at 255 because it is not scaled.
    EXPECT_EQ(row[4], 0xFF000000u);
    EXPECT_EQ(row[5], 0x04010203u);
    // The row stride comes from the bitmap, since rows may be padded beyond their visible width.
    const uint32* second = row + target.BytesPerRow() / 4;
    // This pixel is inside the shader's frame but below the update rectangle, which ends at row 0.
    EXPECT_EQ(second[1], 0x04010203u);
}

// Like the other pixel routines, a shader draws only into 32-bit bitmaps; a
// bitmap of one byte per pixel is left as it was (32-bit writes at a quarter
// of its row stride would run over its rows).
TEST(DirectShader, LeavesABitmapOfAnotherColourSpaceAlone)
{
    FixedShader shader(BRect(1, 0, 4, 1));
    BBitmap target(BRect(0, 0, 7, 3), B_CMAP8);
    uint8* bytes = static_cast<uint8*>(target.Bits());
    std::fill(bytes, bytes + target.BitsLength(), 0x5A);
    shader.DirectDraw(target.Bounds(), &target);
    // BitsLength also covers row padding, so a stray write anywhere in the buffer lowers the
    // count.
    EXPECT_EQ(std::count(bytes, bytes + target.BitsLength(), 0x5A), target.BitsLength());
}

TEST(DirectShader, KeepsTheFieldOfItsFirstFrame)
{
    FixedShader shader(BRect(0, 0, 1, 0));
    // The frame grows from two pixels to six, but the shade field keeps the two values computed at
    // construction.
    shader.SetFrame(BRect(0, 0, 5, 0), false);
    BBitmap target(BRect(0, 0, 7, 0), B_RGB32);
    shader.DirectDraw(target.Bounds(), &target);
    const uint32* row = static_cast<const uint32*>(target.Bits());
    EXPECT_EQ(row[0], 0xFFFFC850u);
    EXPECT_EQ(row[1], 0xFF643214u);
    // Column 2 is inside the new frame but beyond the field, so it keeps the bitmap's initial
    // zero.
    EXPECT_EQ(row[2], 0u);
}
