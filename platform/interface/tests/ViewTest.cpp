// Views without a window: resizing modes, coordinates, drawing into a
// bitmap that accepts views, archives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <Bitmap.h>
#include <Button.h>
#include <Message.h>
#include <TextView.h>
#include <View.h>

namespace {

struct ResizeCase
{
    const char* name;
    uint32 mode;
    // The child's frame after the parent has grown, in the parent's coordinates. Following the
    // right side adds 50 to both edges, 10 to 60 and 29 to 79. Following left and right moves only
    // the right edge. Centring adds half the growth, 25 across and 10 down, which gives (35, 20).
    BRect expected;
};

// A parent of 100 x 100 grows by 50 across and 20 down; its child sits at
// (10, 10)-(29, 29).
const ResizeCase kResizeCases[] = {
    {"none", B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
    {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
    {"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(60, 10, 79, 29)},
    {"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 30, 29, 49)},
    {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 79, 29)},
    {"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 49)},
    {"all", B_FOLLOW_ALL, BRect(10, 10, 79, 49)},
    {"centre", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(35, 20, 54, 39)},
    {"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(60, 30, 79, 49)},
};

} // namespace

TEST(View, ResizingModesFollowTheParent)
{
    for (const ResizeCase& test : kResizeCases) {
        // A new parent for each case, since the last one has been resized. Edges are inclusive, so
        // 0 to 99 is 100 pixels. The child is on the heap because the parent deletes its children.
        BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
        BView* child = new BView(BRect(10, 10, 29, 29), "child", test.mode, 0);
        parent.AddChild(child);
        parent.ResizeBy(50, 20);
        EXPECT_EQ(child->Frame(), test.expected) << test.name;
    }
}

TEST(View, ResizingModeValuesKeepTheRightEdgeInTheLowBits)
{
    // Archived layouts and callers test the low four bits for "follows the
    // parent's right side".
    EXPECT_EQ(B_FOLLOW_ALL & 0xf, 4u);
    // The low four bits describe the right edge alone. It moves with the parent's right side
    // whether the view keeps its width (right) or stretches (left and right), so both give 4.
    EXPECT_EQ(B_FOLLOW_RIGHT & 0xf, 4u);
    EXPECT_EQ(B_FOLLOW_LEFT_RIGHT & 0xf, 4u);
    // The counter-example: a view that follows only the left side keeps its right edge at a fixed
    // distance from there, so the test for 4 must fail.
    EXPECT_NE(B_FOLLOW_LEFT & 0xf, 4u);
}

TEST(View, ConversionsThroughNestedAndScrolledViews)
{
    BView outer(BRect(10, 20, 209, 219), "outer", B_FOLLOW_NONE, 0);
    BView* inner = new BView(BRect(5, 6, 105, 106), "inner", B_FOLLOW_NONE, 0);
    outer.AddChild(inner);
    // The frame's corner is added on the way up: (1, 2) + (5, 6) = (6, 8). To reach the screen the
    // outer view's corner is added as well: (6, 8) + (10, 20) = (16, 28).
    EXPECT_EQ(inner->ConvertToParent(BPoint(1, 2)), BPoint(6, 8));
    EXPECT_EQ(inner->ConvertFromParent(BPoint(6, 8)), BPoint(1, 2));
    // Without a window the screen is the top view's parent.
    EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 2)), BPoint(16, 28));
    EXPECT_EQ(inner->ConvertFromScreen(BPoint(16, 28)), BPoint(1, 2));

    // Scrolling changes which part of its own coordinates the view shows, not where it sits in its
    // parent, so the bounds move and the frame does not.
    inner->ScrollTo(BPoint(30, 40));
    EXPECT_EQ(inner->Bounds(), BRect(30, 40, 130, 140));
    EXPECT_EQ(inner->Frame(), BRect(5, 6, 105, 106));
    // Once scrolled, the bounds' corner is subtracted before the frame's is added: (30, 40) - (30,
    // 40) + (5, 6) = (5, 6).
    EXPECT_EQ(inner->ConvertToParent(BPoint(30, 40)), BPoint(5, 6));
    // The same rule through both views: 31 - 30 + 5 + 10 = 16 across and 42 - 40 + 6 + 20 = 28
    // down.
    EXPECT_EQ(inner->ConvertToScreen(BPoint(31, 42)), BPoint(16, 28));
    EXPECT_EQ(outer.FindView("inner"), inner);
    EXPECT_EQ(outer.FindView("missing"), nullptr);
}

TEST(View, DrawingIntoABitmapKeepsTextCoverageInAlpha)
{
    // The last argument lets the bitmap take child views. Without it there would be nothing to
    // draw through.
    BBitmap bitmap(BRect(0, 0, 99, 29), B_RGBA32, true);
    ASSERT_TRUE(bitmap.IsValid());
    BView* view = new BView(bitmap.Bounds(), "text", B_FOLLOW_NONE, 0);
    bitmap.AddChild(view);
    EXPECT_EQ(bitmap.CountChildren(), 1);
    EXPECT_EQ(bitmap.ChildAt(0), view);
    EXPECT_EQ(view->Bitmap(), &bitmap);
    // Drawing through a bitmap's view needs the bitmap locked, as a window's views need the
    // window's lock.
    ASSERT_TRUE(bitmap.Lock());
    // The way text bitmaps are made: black at alpha 1, then the text.
    view->SetHighColor(0, 0, 0, 1);
    // Copy mode stores the colour with its alpha as given. Blending a colour of alpha 1 would
    // leave hardly a trace, and the background could not be recognised by its alpha afterwards.
    view->SetDrawingMode(B_OP_COPY);
    view->FillRect(bitmap.Bounds());
    view->SetHighColor(0, 0, 0, 255);
    BFont font(*be_plain_font);
    font.SetSize(18);
    view->SetFont(&font);
    // The point is the left end of the baseline, not the top of the text, so row 22 leaves room
    // above for the letters and below for descenders within the 30 rows.
    view->DrawString("Tovo", BPoint(4, 22));
    // Drawing may still be queued. Sync() waits until it has reached the bitmap, so the bits are
    // read only after this.
    view->Sync();
    bitmap.Unlock();

    int untouched = 0, covered = 0, partial = 0;
    const uint8* row = static_cast<const uint8*>(bitmap.Bits());
    // Rows are stepped by BytesPerRow(), which may be more than 100 pixels of 4 bytes if rows are
    // padded.
    for (int32 y = 0; y < 30; y++, row += bitmap.BytesPerRow()) {
        for (int32 x = 0; x < 100; x++) {
            // A B_RGBA32 pixel lies in memory as blue, green, red, alpha, so alpha is the fourth
            // byte.
            uint8 alpha = row[x * 4 + 3];
            if (alpha == 1)
                untouched++;
            else if (alpha == 255)
                covered++;
            else if (alpha > 1)
                partial++;
        }
    }
    // The bitmap has 100 x 30 = 3000 pixels. The limits are deliberately loose, because the exact
    // counts depend on the font and on how it is rendered.
    EXPECT_GT(untouched, 1000);
    EXPECT_GT(covered, 20);
    // Antialiased edges: coverage between the two.
    EXPECT_GT(partial, 20);
    // Nothing was drawn outside the text's rows.
    const uint32* top = static_cast<const uint32*>(bitmap.Bits());
    // The top byte of the 32-bit pixel is its alpha. The corner must still hold the 1 from the
    // background fill.
    EXPECT_EQ(top[0] >> 24, 1u);
}

TEST(View, FillRectCoversInclusiveEdgesInABitmap)
{
    BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32, true);
    BView* view = new BView(bitmap.Bounds(), "fill", B_FOLLOW_NONE, 0);
    bitmap.AddChild(view);
    ASSERT_TRUE(bitmap.Lock());
    view->SetHighColor(255, 255, 255);
    view->FillRect(bitmap.Bounds());
    view->SetHighColor(0, 0, 255);
    // Both edges belong to the rectangle, so it covers columns 2 to 4 and rows 3 to 5, nine pixels
    // in all. Treating the right and bottom edges as exclusive would paint only four.
    view->FillRect(BRect(2, 3, 4, 5));
    bitmap.Unlock();
    const uint32* bits = static_cast<const uint32*>(bitmap.Bits());
    // The stride in pixels, not bytes, because the bits are indexed as 32-bit values.
    int32 stride = bitmap.BytesPerRow() / 4;
    for (int32 y = 0; y < 10; y++) {
        for (int32 x = 0; x < 10; x++) {
            bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 5;
            // The mask drops the top byte, which carries no colour in B_RGB32, so that only red,
            // green and blue are compared.
            EXPECT_EQ(bits[y * stride + x] & 0xffffff, inside ? 0x0000ffu : 0xffffffu)
                << x << "," << y;
        }
    }
}

namespace {

struct Probe
{
    // Inclusive on all four sides, so BRect(4, 4, 4, 4) probes a single pixel.
    BRect area;
    bool painted; // some pixel not white; else every pixel white
};
// For pixels whose colour is certain, such as the inside of a fill or a straight edge. Curved
// outlines are checked through probes instead, as their exact pixels depend on the rendering.
struct Exact
{
    BPoint where;
    uint32 rgb;
};
struct Case
{
    const char* what;
    // Called on a view that is all white and has red as its high colour. The view is used for this
    // case alone, so changes to its colours or origin need not be undone.
    std::function<void(BView*)> draw;
    std::vector<Probe> probes;
    std::vector<Exact> exact;
};
const uint32 red = 0xff0000, white = 0xffffff, blue = 0x0000ff;
// Covers pixels 4 to 27, which leaves a margin of four pixels on each side of the 32 x 32 bitmap
// where stray paint would show.
const BRect box(4, 4, 27, 27);
// Five by five pixels in the middle of the box, well away from an outline along its edge, so paint
// found here means that an outline was filled.
const BRect centre(13, 13, 17, 17);

std::vector<Case> primitive_cases()
{
    return {
        {"line",
         [](BView* v) { v->StrokeLine(BPoint(2, 2), BPoint(29, 2)); },
         {{BRect(0, 3, 31, 31), false}},
         {{BPoint(2, 2), red}, {BPoint(29, 2), red}}},
        {"stroked rectangle",
         [](BView* v) { v->StrokeRect(box); },
         {{centre, false}, {BRect(0, 0, 31, 3), false}},
         {{BPoint(4, 4), red}, {BPoint(27, 27), red}, {BPoint(15, 27), red}}},
        {"filled rectangle",
         [](BView* v) { v->FillRect(box); },
         {{BRect(0, 0, 31, 3), false}, {BRect(28, 0, 31, 31), false}},
         {{BPoint(4, 4), red}, {BPoint(15, 15), red}, {BPoint(27, 27), red}}},
        {"low colour",
         [](BView* v) {
             // The low colour is set to blue while the high colour stays red, so a pattern that is
             // ignored shows up as the wrong colour.
             v->SetLowColor(0, 0, 255);
             v->FillRect(box, B_SOLID_LOW);
         },
         {},
         {{BPoint(15, 15), blue}, {BPoint(3, 3), white}}},
        {"inverted",
         [](BView* v) { v->InvertRect(box); },
         {},
         {{BPoint(15, 15), 0x000000}, {BPoint(3, 3), white}}},
        {"filled ellipse",
         [](BView* v) { v->FillEllipse(box); },
         {{BRect(4, 4, 5, 5), false}, {BRect(26, 26, 27, 27), false}},
         {{BPoint(15, 15), red}, {BPoint(15, 6), red}}},
        {"stroked ellipse",
         [](BView* v) { v->StrokeEllipse(box); },
         {{centre, false}, {BRect(4, 4, 5, 5), false}, {BRect(14, 3, 17, 6), true}},
         {}},
        {"filled round rectangle",
         [](BView* v) { v->FillRoundRect(box, 6, 6); },
         {{BRect(4, 4, 4, 4), false}},
         {{BPoint(15, 15), red}, {BPoint(15, 4), red}}},
        {"stroked round rectangle",
         [](BView* v) { v->StrokeRoundRect(box, 6, 6); },
         {{centre, false}, {BRect(4, 4, 4, 4), false}, {BRect(14, 3, 17, 5), true}},
         {}},
        // Angles count counter-clockwise from three o'clock: the upper right.
        {"pie",
         [](BView* v) { v->FillArc(box, 0, 90); },
         {{BRect(4, 17, 14, 27), false}, {BRect(18, 18, 27, 27), false}},
         {{BPoint(21, 10), red}}},
        {"arc",
         [](BView* v) { v->StrokeArc(box, 0, 90); },
         {{BRect(18, 6, 25, 13), true}, {BRect(0, 18, 31, 31), false}, {centre, false}},
         {}},
        {"filled polygon",
         [](BView* v) {
             // The slanted side runs where x + y = 31. The pixel (8, 8) adds up to 16 and lies
             // inside, while the probed area from (20, 20) starts at 40 and lies outside.
             BPoint corners[] = {BPoint(4, 4), BPoint(27, 4), BPoint(4, 27)};
             v->FillPolygon(corners, 3);
         },
         {{BRect(20, 20, 27, 27), false}},
         {{BPoint(8, 8), red}}},
        {"open polygon",
         [](BView* v) {
             // Closing this path would draw the diagonal from (27, 27) back to (4, 4). Both probes
             // lie across that diagonal, at (9, 9) and around (15, 15), so they stay white only if
             // the path is left open.
             BPoint corners[] = {BPoint(4, 4), BPoint(27, 4), BPoint(27, 27)};
             v->StrokePolygon(corners, 3, false);
         },
         {{BRect(7, 9, 9, 11), false}, {BRect(14, 14, 16, 16), false}},
         {{BPoint(15, 4), red}, {BPoint(27, 15), red}}},
        // Closed, the outline returns to the first corner, and the inside
        // stays as it was (a stroked triangle was filled).
        {"closed polygon",
         [](BView* v) {
             // The closing side is the left one, from (4, 27) up to (4, 4), checked at (4, 15).
             // The area from (14, 14) to (17, 17) is crossed by the slanted side, for instance at
             // (15, 16).
             BPoint corners[] = {BPoint(4, 4), BPoint(27, 4), BPoint(4, 27)};
             v->StrokePolygon(corners, 3, true);
         },
         {{BRect(8, 8, 12, 12), false},
          {BRect(20, 20, 27, 27), false},
          {BRect(14, 14, 17, 17), true}},
         {{BPoint(15, 4), red}, {BPoint(4, 15), red}}},
        {"stroked triangle",
         [](BView* v) { v->StrokeTriangle(BPoint(4, 4), BPoint(27, 4), BPoint(4, 27)); },
         {{BRect(8, 8, 12, 12), false}},
         {{BPoint(15, 4), red}, {BPoint(4, 15), red}}},
        {"line array",
         [](BView* v) {
             // The count is the number of lines announced for the array. The lines bring their own
             // colours, so neither may come out in the view's red.
             v->BeginLineArray(2);
             v->AddLine(BPoint(2, 2), BPoint(29, 2), make_color(0, 0, 255));
             v->AddLine(BPoint(2, 29), BPoint(29, 29), make_color(0, 255, 0));
             v->EndLineArray();
         },
         {{BRect(0, 3, 31, 28), false}},
         {{BPoint(15, 2), blue}, {BPoint(15, 29), 0x00ff00}}},
        {"string",
         [](BView* v) { v->DrawString("Tovo", BPoint(2, 20)); },
         {{BRect(2, 10, 31, 20), true}, {BRect(0, 23, 31, 31), false}, {BRect(0, 0, 31, 5), false}},
         {}},
        {"bitmap",
         [](BView* v) {
             BBitmap blueSquare(BRect(0, 0, 3, 3), B_RGB32);
             uint32* pixels = static_cast<uint32*>(blueSquare.Bits());
             // BitsLength() is in bytes, so a quarter of it is the number of 32-bit pixels, row
             // padding included.
             for (int32 i = 0; i < blueSquare.BitsLength() / 4; i++)
                 pixels[i] = 0xff0000ff;
             // Four pixels from 10 reach to 13, so the pixels at 9 and 14 must stay white. A lost
             // offset or a scaled bitmap would show there.
             v->DrawBitmap(&blueSquare, BPoint(10, 10));
         },
         {},
         {{BPoint(10, 10), blue},
          {BPoint(13, 13), blue},
          {BPoint(9, 9), white},
          {BPoint(14, 14), white}}},
        {"drawing origin",
         [](BView* v) {
             // Moves the zero point of later drawing, so the rectangle from 0 to 3 lands on pixels
             // 10 to 13.
             v->SetOrigin(10, 10);
             v->FillRect(BRect(0, 0, 3, 3));
         },
         {},
         {{BPoint(10, 10), red},
          {BPoint(13, 13), red},
          {BPoint(9, 9), white},
          {BPoint(14, 14), white}}},
    };
}

} // namespace

// Each primitive paints its shape, in its colour, and nothing else: a
// primitive that reaches the painter wrongly (an outline filled, a fill
// outlined, the wrong colour, an offset lost) shows as a probe that is not
// what it should be. Red on white in a 32 x 32 bitmap.
TEST(View, EachPrimitivePaintsItsShapeAndNothingElse)
{
    const std::vector<Case> cases = primitive_cases();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new bitmap and view for each case, so that a low colour or an origin set by one cannot
        // affect the next.
        BBitmap bitmap(BRect(0, 0, 31, 31), B_RGB32, true);
        BView* view = new BView(bitmap.Bounds(), "shapes", B_FOLLOW_NONE, 0);
        bitmap.AddChild(view);
        ASSERT_TRUE(bitmap.Lock());
        view->SetHighColor(255, 255, 255);
        view->FillRect(bitmap.Bounds());
        // Set after the white background is filled, and before the case draws, so red is what a
        // primitive uses unless the case chooses otherwise.
        view->SetHighColor(255, 0, 0);
        test.draw(view);
        view->Sync();
        bitmap.Unlock();
        const uint32* bits = static_cast<const uint32*>(bitmap.Bits());
        int32 stride = bitmap.BytesPerRow() / 4;
        // Refers to the bits and stride by reference, so it is usable only while this case's
        // bitmap exists.
        auto rgb = [&](int32 x, int32 y) { return bits[y * stride + x] & 0xffffff; };
        for (const Probe& probe : test.probes) {
            // Counts the pixels that are not pure white, so even a faint antialiased one fails a
            // probe that should be empty.
            int32 painted = 0;
            for (int32 y = int32(probe.area.top); y <= int32(probe.area.bottom); y++)
                for (int32 x = int32(probe.area.left); x <= int32(probe.area.right); x++)
                    painted += rgb(x, y) != white;
            if (probe.painted)
                EXPECT_GT(painted, 0)
                    << "nothing painted in " << probe.area.left << "," << probe.area.top << "-"
                    << probe.area.right << "," << probe.area.bottom;
            else
                EXPECT_EQ(painted, 0) << "painted in " << probe.area.left << "," << probe.area.top
                                      << "-" << probe.area.right << "," << probe.area.bottom;
        }
        for (const Exact& exact : test.exact)
            EXPECT_EQ(rgb(int32(exact.where.x), int32(exact.where.y)), exact.rgb)
                << exact.where.x << "," << exact.where.y;
    }
}

TEST(View, ArchiveKeepsFramesModesColoursAndChildren)
{
    BView view(BRect(1, 2, 101, 52), "top", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS);
    view.SetViewColor(220, 220, 220);
    view.AddChild(new BButton(BRect(5, 5, 60, 25), "ok", "OK", new BMessage('okay')));
    BMessage archive;
    // The second argument asks for the children to be archived too. Without it the copy would come
    // back with no button.
    ASSERT_EQ(view.Archive(&archive, true), B_OK);

    BArchivable* object = instantiate_object(&archive);
    // Gives null both when nothing could be instantiated and when the object is not a view, so the
    // one check below covers both.
    BView* copy = dynamic_cast<BView*>(object);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->Name(), "top");
    EXPECT_EQ(copy->Frame(), view.Frame());
    EXPECT_EQ(copy->ResizingMode(), uint32(B_FOLLOW_ALL));
    EXPECT_EQ(copy->Flags(), uint32(B_WILL_DRAW | B_FRAME_EVENTS));
    EXPECT_EQ(copy->ViewColor(), make_color(220, 220, 220));
    ASSERT_EQ(copy->CountChildren(), 1);
    BButton* button = dynamic_cast<BButton*>(copy->ChildAt(0));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->Label(), "OK");
    ASSERT_NE(button->Message(), nullptr);
    EXPECT_EQ(button->Message()->what, uint32('okay'));
    // Takes the button with it, since a view deletes its children.
    delete copy;
}

TEST(TextView, StyledRunsDrawIntoABitmapWithTheirColours)
{
    BBitmap bitmap(BRect(0, 0, 199, 39), B_RGBA32, true);
    BTextView* view =
        new BTextView(bitmap.Bounds(), "runs", bitmap.Bounds(), B_FOLLOW_NONE, B_WILL_DRAW);
    bitmap.AddChild(view);
    view->SetStylable(true);
    // Keeps the text on one line whatever the font's width, which the line count and the split at
    // a single x position below rely on.
    view->SetWordWrap(false);
    view->MakeEditable(false);
    BFont font(*be_bold_font);
    font.SetSize(20);
    text_run_array* runs = BTextView::AllocRunArray(2);
    // The first run covers "MMMM" and the space, offsets 0 to 4. The second starts at 5, the first
    // "M" of the second word.
    runs->runs[0] = {0, font, make_color(255, 0, 0)};
    runs->runs[1] = {5, font, make_color(0, 0, 255)};
    view->SetText("MMMM MMMM", runs);
    BTextView::FreeRunArray(runs);
    EXPECT_EQ(view->CountLines(), 1);

    // Flattened runs come back as they were.
    text_run_array* kept = view->RunArray(0, view->TextLength());
    int32 size = 0;
    // The flattened form is plain memory, released with free(), while the two run arrays go back
    // through FreeRunArray().
    void* flat = BTextView::FlattenRunArray(kept, &size);
    text_run_array* back = BTextView::UnflattenRunArray(flat);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, kept->count);
    EXPECT_EQ(back->runs[1].offset, 5);
    EXPECT_EQ(back->runs[1].color, make_color(0, 0, 255));
    EXPECT_EQ(back->runs[1].font.Size(), 20.0f);
    free(flat);
    BTextView::FreeRunArray(back);
    BTextView::FreeRunArray(kept);

    ASSERT_TRUE(bitmap.Lock());
    view->SetHighColor(255, 255, 255);
    view->FillRect(bitmap.Bounds());
    // No window is there to ask the view to redraw, so Draw() is called directly, over a
    // background just filled with white.
    view->Draw(bitmap.Bounds());
    view->Sync();
    bitmap.Unlock();
    // The x position where the blue run starts. The text is on one line, so this one value
    // separates the two colours.
    float split = view->PointAt(5).x;
    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    const uint8* row = static_cast<const uint8*>(bitmap.Bits());
    for (int32 y = 0; y < 40; y++, row += bitmap.BytesPerRow()) {
        const uint32* pixels = reinterpret_cast<const uint32*>(row);
        for (int32 x = 0; x < 200; x++) {
            uint32 pixel = pixels[x] & 0xffffff;
            // These locals hide the colour constants of the same names. Only pure pixels count, so
            // blended ones at the edges of letters belong to neither colour and cannot upset the
            // checks for zero.
            bool red = pixel == 0xff0000, blue = pixel == 0x0000ff;
            (x < split ? redLeft : redRight) += red;
            (x < split ? blueLeft : blueRight) += blue;
        }
    }
    EXPECT_GT(redLeft, 20);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_GT(blueRight, 20);
    EXPECT_EQ(redRight, 0);
}

TEST(TextView, EditingKeepsTheTextAndTheSelection)
{
    BTextView view(BRect(0, 0, 99, 19), "edit", BRect(0, 0, 99, 19), B_FOLLOW_NONE, B_WILL_DRAW);
    view.SetText("hello world");
    view.Select(6, 11);
    // Insert puts the text at the start of the selection and keeps it.
    view.Insert("there");
    EXPECT_STREQ(view.Text(), "hello thereworld");
    // Selects "hello", so that Delete() removes just those five bytes and leaves the space at the
    // front.
    view.Select(0, 5);
    view.Delete();
    EXPECT_STREQ(view.Text(), " thereworld");
    int32 start, end;
    view.GetSelection(&start, &end);
    // Deleting collapses the selection to a caret where it began, and the insertion below happens
    // there.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // The text is 11 bytes long at this point, so the limit leaves room for one more: of "abc"
    // only the "a" goes in.
    view.SetMaxBytes(12);
    view.Insert("abc");
    EXPECT_STREQ(view.Text(), "a thereworld");
    // Five bytes of text and the terminating zero that GetText() adds.
    char part[6];
    view.GetText(2, 5, part);
    EXPECT_STREQ(part, "there");
}
