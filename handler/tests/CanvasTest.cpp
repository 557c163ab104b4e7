// The canvas without a window: its placeholder, bitmap ownership, scroll
// position and image coordinates, drawing of the visible part, and the
// sliders it sets.

#include <malloc.h>

#include <memory>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <host/QxBitmapView.h>

#include "CanvasTestSupport.h"
#include "HandlerTestSupport.h"
#include "buttons/DDThinSlider.h"
#include "canvas/DDTovoBitmapView.h"

namespace {

// Tells when it is deleted.
class TrackedBitmap : public BBitmap
{
public:
    // The flag is only borrowed and is written in the destructor, so it must outlive the bitmap.
    TrackedBitmap(BRect bounds, bool* deleted) : BBitmap(bounds, B_RGB32), m_deleted(deleted) {}
    ~TrackedBitmap() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Every pixel tells where it lies: 0xFF, row, column.
BBitmap* coordinate_bitmap(int32 width, int32 height)
{
    // A BRect includes its right and bottom edges, so a width of 300 needs a right edge of 299.
    // The caller owns the result unless a canvas with ownership takes it.
    BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    // Rows are stepped by BytesPerRow() / 4 rather than by width, because a row may be padded. The
    // column has the low 8 bits to itself, so a colour names one pixel only while width and height
    // are at most 256.
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++)
            ((uint32*)bitmap->Bits())[y * (bitmap->BytesPerRow() / 4) + x] =
                0xFF000000u | (uint32)y << 8 | (uint32)x;
    return bitmap;
}

} // namespace

TEST(Canvas, WithoutABitmapShowsThePlaceholder)
{
    DDTovoBitmapView canvas(BRect(0, 0, 99, 99), "bitmapview", nullptr, nullptr);
    BBitmap* placeholder = canvas.Bitmap();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Bounds(), BRect(0, 0, 199, 299));
    EXPECT_EQ(placeholder->ColorSpace(), B_RGB32);
    EXPECT_EQ(canvas.Bounds(), BRect(0, 0, 199, 299));
    EXPECT_EQ(canvas.Flags(), 75);
    EXPECT_TRUE(canvas.GetOwnership());
    EXPECT_TRUE(canvas.GetAdjustBars());
    struct Case
    {
        int32 row, column;
        uint32 expected;
    } cases[] = {
        {0, 0, 0x00FFFFFFu},     // 0 ^ 0xFF
        {3, 5, 0x00FDFDFDu},     // 8 / 4 = 2
        {299, 0, 0x00B5B5B5u},   // 74 ^ 0xFF
        {299, 199, 0x00838383u}, // 124 ^ 0xFF
        {100, 100, 0x00CDCDCDu}, // 50 ^ 0xFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel_at(placeholder, c.column, c.row), c.expected) << c.row << " " << c.column;
}

TEST(Canvas, SetBitmapDeletesTheOldOneOnlyWhenItOwnsIt)
{
    bool firstDeleted = false, secondDeleted = false, thirdDeleted = false;
    auto canvas = std::make_unique<DDTovoBitmapView>(
        BRect(0, 0, 99, 99), "bitmapview", new TrackedBitmap(BRect(0, 0, 9, 9), &firstDeleted),
        nullptr);
    // A scroll position away from the origin is needed here, or the reset by SetBitmap() would not
    // show.
    canvas->ScrollTo(BPoint(3, 4));
    // This bitmap does not start at (0, 0), so the check below also shows that only its size
    // counts: 59 - 10 = 49 and 49 - 20 = 29.
    BBitmap* second = new TrackedBitmap(BRect(10, 20, 59, 49), &secondDeleted);
    canvas->SetBitmap(second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(canvas->Bitmap(), second);
    // The visible rectangle starts again at the origin.
    EXPECT_EQ(canvas->Bounds(), BRect(0, 0, 49, 29));

    // Ownership is a property of the canvas and not of one bitmap. With it off, the replaced
    // second bitmap stays alive and has to be deleted by hand, which is done only once the canvas
    // holds the third.
    canvas->SetOwnership(false);
    canvas->SetBitmap(new TrackedBitmap(BRect(0, 0, 4, 4), &thirdDeleted));
    EXPECT_FALSE(secondDeleted);
    delete second;
    // The third bitmap was set while ownership was off, yet the canvas deletes it, because the
    // flag counts at the moment of deletion.
    canvas->SetOwnership(true);
    canvas.reset();
    EXPECT_TRUE(thirdDeleted);
}

// The editor window turns ownership off and then gives the canvas the
// document's images; the placeholder it made itself must still go with it.
// Counted in the C library's bytes in use (a sanitizer build has its own
// allocator and reports the leak itself).
TEST(Canvas, ItsPlaceholderGoesWithItWithoutOwnership)
{
    auto bytes_in_use = [] {
        struct mallinfo2 info = mallinfo2();
        return (int64)(info.uordblks + info.hblkhd);
    };
    BBitmap shown(BRect(0, 0, 9, 9), B_RGB32);
    const int64 before = bytes_in_use();
    for (int i = 0; i < 4; i++) {
        auto canvas = std::make_unique<DDTovoBitmapView>(BRect(0, 0, 99, 99), "bitmapview",
                                                         nullptr, nullptr);
        canvas->SetOwnership(false);
        canvas->SetBitmap(&shown);
        EXPECT_EQ(canvas->Bitmap(), &shown);
    }
    // Four placeholders of 200 x 300 pixels would hold 960 000 bytes.
    EXPECT_LT(bytes_in_use() - before, 100000);
}

// Image point = host point - frame left-top + visible left-top.
TEST(Canvas, HostPointsBecomeImagePointsAtTheScrollPosition)
{
    DDTovoBitmapView canvas(BRect(10, 20, 109, 69), "bitmapview", coordinate_bitmap(300, 200),
                            nullptr);
    struct Case
    {
        BPoint scroll, host, image;
    } cases[] = {
        {BPoint(0, 0), BPoint(10, 20), BPoint(0, 0)},
        {BPoint(100, 50), BPoint(10, 20), BPoint(100, 50)},
        {BPoint(100, 50), BPoint(15.5f, 27), BPoint(105.5f, 57)},
        {BPoint(7, 3), BPoint(109, 69), BPoint(106, 52)},
    };
    // The third case runs as 15.5 - 10 + 100 = 105.5 and 27 - 20 + 50 = 57, so fractions survive.
    // ScrollTo() is absolute, which keeps the cases independent of each other.
    for (const Case& c : cases) {
        canvas.ScrollTo(c.scroll);
        // Scrolling moves the whole 300 x 200 rectangle without clipping it to the bitmap or to
        // the frame.
        EXPECT_EQ(canvas.Bounds(),
                  BRect(c.scroll.x, c.scroll.y, c.scroll.x + 299, c.scroll.y + 199));
        EXPECT_EQ(canvas.ImagePoint(c.host), c.image);
        EXPECT_EQ(canvas.CanvasBounds(), canvas.Bounds());
        EXPECT_EQ(canvas.CanvasFrame(), BRect(10, 20, 109, 69));
    }
}

// The visible part lands in the frame, from the scroll position, inside the
// update rectangle only.
TEST(Canvas, DrawsTheVisiblePartIntoItsFrame)
{
    DDTovoBitmapView canvas(BRect(10, 10, 29, 19), "bitmapview", coordinate_bitmap(50, 40),
                            nullptr);
    canvas.ScrollTo(BPoint(5, 7));
    BBitmap target(BRect(0, 0, 39, 29), B_RGB32);
    uint32* bits = (uint32*)target.Bits();
    // The picture's colours have a zero red byte, so this fill with red 0x11 marks the pixels that
    // drawing left alone.
    std::fill(bits, bits + target.BitsLength() / 4, 0xFF112233u);
    // The update ends at column 24, inside the frame that ends at 29, so both limits can be told
    // apart. Target (24, 19) shows image column 24 - 10 + 5 = 19 (0x13) and row 19 - 10 + 7 = 16
    // (0x10).
    canvas.DirectDraw(BRect(0, 0, 24, 29), &target);
    EXPECT_EQ(pixel_at(&target, 10, 10), 0xFF000705u);
    EXPECT_EQ(pixel_at(&target, 24, 19), 0xFF001013u);
    EXPECT_EQ(pixel_at(&target, 25, 12), 0xFF112233u); // outside the update
    EXPECT_EQ(pixel_at(&target, 9, 10), 0xFF112233u);  // outside the frame
    // One row below the frame, whose last row is 19, though still inside the update.
    EXPECT_EQ(pixel_at(&target, 12, 20), 0xFF112233u);
}

TEST(Canvas, SlidersGetTheVisiblePartAndTheBitmapAgainstTheFrame)
{
    DDTovoBitmapView canvas(BRect(0, 0, 99, 49), "bitmapview", coordinate_bitmap(300, 200),
                            nullptr);
    DDThinSlider horizontal(BRect(0, 52, 99, 53), "hslider", true);
    DDThinSlider vertical(BRect(102, 0, 103, 49), "vslider", false);
    // Scrolling comes before the sliders are attached, so SetThinSliders() itself has to hand them
    // the current position.
    canvas.ScrollTo(BPoint(40, 30));
    canvas.SetThinSliders(&horizontal, &vertical);
    EXPECT_EQ(canvas.HorizontalSlider(), &horizontal);
    EXPECT_EQ(canvas.VerticalSlider(), &vertical);
    // Total and visible part are BRect extents, one less than the pixel counts: 300 pixels give
    // 299, and the 100 pixel frame gives 99.
    EXPECT_EQ(horizontal.Total(), 299);
    EXPECT_EQ(horizontal.Visible(), 99);
    EXPECT_EQ(horizontal.Value(), 40);
    EXPECT_EQ(vertical.Total(), 199);
    EXPECT_EQ(vertical.Visible(), 49);
    EXPECT_EQ(vertical.Value(), 30);

    // A new bitmap adjusts the proportions (adjust bars is on).
    canvas.SetBitmap(coordinate_bitmap(150, 60));
    EXPECT_EQ(horizontal.Total(), 149);
    EXPECT_EQ(vertical.Total(), 59);

    // With adjust bars off, the 20 x 20 bitmap leaves the old total of 149 in place. Turning it on
    // again updates both sliders at once, without another SetBitmap().
    canvas.SetAdjustBars(false);
    canvas.SetMargins(BRect(1, 2, 3, 4));
    EXPECT_EQ(canvas.GetMargins(), BRect(1, 2, 3, 4));
    canvas.SetBitmap(coordinate_bitmap(20, 20));
    EXPECT_EQ(horizontal.Total(), 149);
    canvas.SetAdjustBars(true);
    EXPECT_EQ(horizontal.Total(), 19);
    EXPECT_EQ(vertical.Total(), 19);
    // The sliders were declared after the canvas and so are destroyed before it. Detaching them
    // keeps the canvas from holding dangling pointers.
    canvas.SetThinSliders(nullptr, nullptr);
}

// A canvas in no host view cannot draw a matter's renders.
TEST(Canvas, DrawsNoMatterWithoutAHost)
{
    run_in_application([] {
        DDTovoBitmapView canvas(BRect(0, 0, 9, 9), "bitmapview", nullptr, nullptr);
        // Without a host the lock is refused, and a refused lock is not paired with
        // UnlockDrawing().
        EXPECT_FALSE(canvas.LockDrawing());
        QxBitmapView host(BRect(0, 0, 99, 99), "host", 0, 0);
        DDTovoBitmapView* hosted = new DDTovoBitmapView(BRect(0, 0, 9, 9), "b", nullptr, nullptr);
        host.AddDirectDrawer(hosted);
        // Not in a window: nothing to wait for.
        EXPECT_TRUE(hosted->LockDrawing());
        // DrawMatter() is called between LockDrawing() and UnlockDrawing(). The canvas has neither
        // document nor window here, so the check is simply that the call returns.
        hosted->DrawMatter(BRect(0, 0, 5, 5));
        hosted->UnlockDrawing();
    });
}

// At a view scale the canvas draws from the bitmap through the transform:
// zoomed in each screen pixel takes the image pixel nearest to its image
// point, zoomed out the mean of the block around it. The bitmap is not
// changed.
TEST(Canvas, DrawsThroughItsViewScale)
{
    DDTovoBitmapView canvas(BRect(10, 10, 29, 19), "bitmapview", coordinate_bitmap(50, 40),
                            nullptr);
    const std::vector<uint32> pixels((uint32*)canvas.Bitmap()->Bits(),
                                     (uint32*)canvas.Bitmap()->Bits() + 50 * 40);
    BBitmap target(BRect(0, 0, 39, 29), B_RGB32);
    canvas.SetViewScale(4, BPoint(10, 10));
    canvas.ScrollTo(BPoint(5, 7));
    EXPECT_EQ(canvas.ImagePoint(BPoint(18, 14)), BPoint(7, 8));
    EXPECT_EQ(canvas.ImageToView(BPoint(7, 8)), BPoint(18, 14));
    canvas.DirectDraw(BRect(0, 0, 39, 29), &target);
    // Offsets 0 and 1 show column 5, 2 to 5 column 6 (image points 5.5 to
    // 6.25 are nearest to 6), 6 on column 7.
    EXPECT_EQ(pixel_at(&target, 10, 10), 0xFF000705u);
    EXPECT_EQ(pixel_at(&target, 11, 10), 0xFF000705u);
    EXPECT_EQ(pixel_at(&target, 12, 10), 0xFF000706u);
    EXPECT_EQ(pixel_at(&target, 15, 10), 0xFF000706u);
    EXPECT_EQ(pixel_at(&target, 16, 13), 0xFF000807u);

    canvas.SetViewScale(0.25f, BPoint(10, 10));
    canvas.ScrollTo(BPoint(0, 0));
    canvas.DirectDraw(BRect(0, 0, 39, 29), &target);
    // Screen offset 1 stands for image point 4: the mean of 3..6 is 4.
    EXPECT_EQ(pixel_at(&target, 11, 11), 0xFF000404u);
    EXPECT_EQ(pixel_at(&target, 12, 13), 0xFF000C08u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), (uint32*)canvas.Bitmap()->Bits()));
}
