// Composing drawers without a window: painting order, backing bitmaps redrawn
// only when marked and laid over what lies below through their transparent
// pixels, hidden and non-drawing drawers, and shadows.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <Bitmap.h>

#include "host/DrawerCompose.h"
#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"

namespace {

// Fills what it is asked to paint; with a backing bitmap, the right half of
// its frame stays transparent.
class FillingDrawer : public QxDirectDrawer
{
public:
    FillingDrawer(BRect frame, int32 flags, QxColor color)
        : QxDirectDrawer(frame, "filling", flags), m_color(color)
    {
    }

    void DirectDraw(BRect update, BBitmap* target) override
    {
        updates.push_back(update);
        // Frames are recorded during the call because Compose moves a backed drawer to the origin
        // while it paints, and afterwards the frame is back in place.
        frames.push_back(Frame());
        shadowFrames.push_back(ShadowFrame());
        BRect r = update;
        // For a frame of width 9 this ends at left + 4, so five of the ten columns are filled. The
        // right side of the update is ignored, which relies on a backed drawer being asked to
        // paint its whole frame.
        if (BackingBitmap() != nullptr)
            r.right = Frame().left + (Frame().Width() - 1) / 2;
        QxBitmapView::FillRectangle(target, r, m_color, B_OP_COPY);
    }

    std::vector<BRect> updates;
    std::vector<BRect> frames;
    std::vector<BRect> shadowFrames;

private:
    QxColor m_color;
};

uint32 pixel(BBitmap& bitmap, int32 x, int32 y)
{
    // The byte offset of the row is turned into 32-bit units before x is added. Coordinates are
    // not checked, so they must lie inside the bitmap. The result reads as alpha, red, green, blue
    // from the top byte down.
    return static_cast<const uint32*>(bitmap.Bits())[y * bitmap.BytesPerRow() / 4 + x];
}

const QxColor kRed = {255, 0, 0, 255};
const QxColor kBlue = {0, 0, 255, 255};
const QxColor kGrey = {100, 100, 100, 255};

} // namespace

TEST(DrawerCompose, PaintsInListOrderInsideTheUpdateOnly)
{
    BBitmap target(BRect(0, 0, 19, 9), B_RGB32);
    FillingDrawer bottom(BRect(0, 0, 9, 9), QX_WILL_DRAW, kRed);
    FillingDrawer top(BRect(5, 0, 14, 9), QX_WILL_DRAW, kBlue);
    FillingDrawer silent(BRect(0, 0, 19, 9), 0, kGrey);
    FillingDrawer hidden(BRect(0, 0, 19, 9), QX_WILL_DRAW, kGrey);
    hidden.Hide();
    // The silent drawer lacks QX_WILL_DRAW and the hidden one has it. Both come last and cover the
    // whole target, so either would paint grey over everything if it were called.
    std::vector<QxDirectDrawer*> drawers = {&bottom, &top, &silent, &hidden};

    QxDrawerCompose::Compose(drawers, BRect(2, 3, 7, 4), &target);
    ASSERT_EQ(bottom.updates.size(), 1u);
    EXPECT_EQ(bottom.updates[0], BRect(2, 3, 7, 4));
    ASSERT_EQ(top.updates.size(), 1u);
    // Each drawer gets the update cut down to its own frame, so the left side moves from 2 to 5
    // here.
    EXPECT_EQ(top.updates[0], BRect(5, 3, 7, 4));
    EXPECT_TRUE(silent.updates.empty());
    EXPECT_TRUE(hidden.updates.empty());
    EXPECT_EQ(pixel(target, 4, 3), 0xFFFF0000u);
    // Both drawers cover column 5, and the later one in the list wins.
    EXPECT_EQ(pixel(target, 5, 3), 0xFF0000FFu);
    // This pixel is in the top drawer's frame but right of the update. The next one is below the
    // update.
    EXPECT_EQ(pixel(target, 8, 3), 0u);
    EXPECT_EQ(pixel(target, 4, 5), 0u);

    // An update that misses a drawer does not call it.
    QxDrawerCompose::Compose(drawers, BRect(16, 0, 19, 9), &target);
    EXPECT_EQ(bottom.updates.size(), 1u);
    EXPECT_EQ(top.updates.size(), 1u);
}

TEST(DrawerCompose, BackingIsRedrawnWhenMarkedAndShowsWhatLiesBelowItsTransparentPixels)
{
    BBitmap target(BRect(0, 0, 19, 9), B_RGB32);
    FillingDrawer below(BRect(0, 0, 19, 9), QX_WILL_DRAW, kRed);
    FillingDrawer shaped(BRect(6, 2, 15, 7), QX_WILL_DRAW | QX_USE_BACKING_BITMAP, kBlue);
    shaped.SetShadow(3, 1, 0);
    std::vector<QxDirectDrawer*> drawers = {&below, &shaped};

    QxDrawerCompose::Compose(drawers, target.Bounds(), &target);
    // Painted once, whole, with the frame at the origin for the call.
    ASSERT_EQ(shaped.updates.size(), 1u);
    // The update is the frame's size, 9 by 5, without the spare area of the backing bitmap.
    EXPECT_EQ(shaped.updates[0], BRect(0, 0, 9, 5));
    EXPECT_EQ(shaped.frames[0], BRect(0, 0, 9, 5));
    // The shadow frame moves with the frame during the call: 9 + 3 = 12 and 5 + 3 = 8.
    EXPECT_EQ(shaped.shadowFrames[0], BRect(0, 0, 12, 8));
    EXPECT_EQ(shaped.Frame(), BRect(6, 2, 15, 7));
    EXPECT_EQ(shaped.ShadowFrame(), BRect(6, 2, 18, 10));
    // Painting clears the mark, which is what lets the second Compose below skip the drawer.
    EXPECT_FALSE(shaped.IsBackingDirty());
    // Left half blue, right half (cleared to transparent) shows the red.
    EXPECT_EQ(pixel(target, 6, 2), 0xFF0000FFu);
    // Backing columns 0 to 4 land on target columns 6 to 10, so 10 is the last blue column and 11
    // the first red one.
    EXPECT_EQ(pixel(target, 10, 7), 0xFF0000FFu);
    EXPECT_EQ(pixel(target, 11, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(target, 15, 7), 0xFFFF0000u);

    // Composing again reuses the backing.
    QxBitmapView::FillRectangle(&target, target.Bounds(), kGrey, B_OP_COPY);
    QxDrawerCompose::Compose(drawers, BRect(0, 0, 9, 9), &target);
    EXPECT_EQ(shaped.updates.size(), 1u);
    EXPECT_EQ(pixel(target, 7, 3), 0xFF0000FFu);
}

TEST(DrawerCompose, BackingKeepsItsContentsWhenAsked)
{
    BBitmap target(BRect(0, 0, 9, 9), B_RGB32);
    FillingDrawer kept(BRect(0, 0, 9, 9),
                       QX_WILL_DRAW | QX_USE_BACKING_BITMAP | QX_KEEP_BACKING_CONTENTS, kBlue);
    BBitmap* backing = kept.BackingBitmap();
    // The backing is filled before its first composition, while it is still marked. Without
    // QX_KEEP_BACKING_CONTENTS it would be cleared to transparent before the drawer paints, and
    // this grey would be lost.
    QxBitmapView::FillRectangle(backing, backing->Bounds(), kGrey, B_OP_COPY);
    std::vector<QxDirectDrawer*> drawers = {&kept};
    QxDrawerCompose::Compose(drawers, target.Bounds(), &target);
    EXPECT_EQ(pixel(target, 0, 0), 0xFF0000FFu);
    // The half the drawer left alone still has what the backing held.
    EXPECT_EQ(pixel(target, 9, 9), 0xFF646464u);
}

TEST(DrawerCompose, ShadowIsCastWhereTheUpdateMeetsIt)
{
    BBitmap composed(BRect(0, 0, 29, 29), B_RGB32);
    BBitmap expected(BRect(0, 0, 29, 29), B_RGB32);
    FillingDrawer floor(BRect(0, 0, 29, 29), QX_WILL_DRAW, kGrey);
    FillingDrawer raised(BRect(5, 5, 14, 14), QX_WILL_DRAW, kBlue);
    raised.SetShadow(4, 0.8f, 0);
    std::vector<QxDirectDrawer*> drawers = {&floor, &raised};
    QxDrawerCompose::Compose(drawers, composed.Bounds(), &composed);

    // The expected image repeats the steps by hand. The shadow is cast after the raised drawer has
    // been painted.
    QxBitmapView::FillRectangle(&expected, expected.Bounds(), kGrey, B_OP_COPY);
    QxBitmapView::FillRectangle(&expected, BRect(5, 5, 14, 14), kBlue, B_OP_COPY);
    // CastShadow takes direction before softness, while SetShadow takes softness before direction.
    QxBitmapView::CastShadow(&expected, expected.Bounds(), BRect(5, 5, 14, 14), 4, 0, 0.8f);
    EXPECT_EQ(std::memcmp(composed.Bits(), expected.Bits(), composed.BitsLength()), 0);
    // Equal images would also pass if neither had a shadow. This pixel is one column right of the
    // raised drawer, so its blue byte must be darker than the floor's 100.
    EXPECT_LT(pixel(composed, 15, 12) & 0xFF, 100u);
}
