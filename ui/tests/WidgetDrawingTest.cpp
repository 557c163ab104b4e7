// The simpler widgets without a window: backgrounds and their presets, text
// labels (placement, fades, shadows), tiled pictures, borders and bars from a
// master picture, splitter bars, triangles, the software pointer and the
// value slider's geometry.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <MenuItem.h>
#include <PopUpMenu.h>

#include "clay/QxDDBorder.h"
#include "clay/QxDDClay.h"
#include "clay/QxDDHorizontalBar.h"
#include "host/QxBitmapView.h"
#include "host/QxDDMouser.h"
#include "widgets/QxDDBackground.h"
#include "widgets/QxDDPopUpMenu.h"
#include "widgets/QxDDSplitterBar.h"
#include "widgets/QxDDString.h"
#include "widgets/QxDDTiledBitmap.h"
#include "widgets/QxDDTriangle.h"
#include "widgets/QxDDValueSlider.h"

namespace {

// Rows may be padded, so the step from row to row comes from BytesPerRow, at four bytes a pixel. x
// and y aren't checked and must lie inside the bitmap.
uint32 pixel(BBitmap& bitmap, int32 x, int32 y)
{
    return static_cast<const uint32*>(bitmap.Bits())[y * bitmap.BytesPerRow() / 4 + x];
}

const QxColor kBlack = {0, 0, 0, 255};
// The expected pictures below don't contain this colour, so a pixel that still has it was not
// drawn on.
const uint32 kUntouched = 0xFF010203;

// The caller deletes the bitmap.
BBitmap* untouched_target(BRect bounds)
{
    BBitmap* target = new BBitmap(bounds, B_RGB32);
    QxBitmapView::FillRectangle(target, bounds, qx_pixel_to_color(kUntouched), B_OP_COPY);
    return target;
}

// Gives the name of what an edge is tied to, or an empty string for an edge without a reference.
// The name handed out by GetEdgeRelative belongs to the caller and is released with free.
std::string reference_of(QxDirectDrawer& drawer, int32 edge)
{
    char* reference = nullptr;
    drawer.GetEdgeRelative(edge, &reference, nullptr, nullptr, nullptr);
    std::string result = reference != nullptr ? reference : "";
    free(reference);
    return result;
}

TEST(BackgroundTest, ColourAndFollowingFromTheConfiguration)
{
    BMessage empty;
    // An empty configuration leaves the defaults: white, and following the window with the right
    // and bottom edges while the left stays put.
    QxDDBackground plain(BRect(0, 0, 9, 9), "plain", &empty);
    EXPECT_EQ(qx_color_to_pixel(plain.BackgroundColor()), 0xFFFFFFFFu);
    EXPECT_TRUE(plain.FollowsAll());
    EXPECT_EQ(reference_of(plain, QX_RIGHT_EDGE), "window");
    EXPECT_EQ(reference_of(plain, QX_BOTTOM_EDGE), "window");
    EXPECT_EQ(reference_of(plain, QX_LEFT_EDGE), "");
    float minWidth, minHeight, maxWidth, maxHeight;
    plain.GetSizeLimits(&minWidth, &minHeight, &maxWidth, &maxHeight);
    EXPECT_EQ(minWidth, 8);
    EXPECT_EQ(minHeight, 8);
    EXPECT_EQ(maxWidth, 2000);
    EXPECT_EQ(maxHeight, 2000);

    QxDDBackground grey(BRect(0, 0, 9, 9), "grey", &QXDDBACKGROUND_GREY_FOLLOW_NONE);
    EXPECT_EQ(qx_color_to_pixel(grey.BackgroundColor()), 0xFFDCDCDCu);
    EXPECT_FALSE(grey.FollowsAll());
    EXPECT_EQ(reference_of(grey, QX_RIGHT_EDGE), "");

    QxDDBackground made(BRect(2, 2, 5, 5), "made", QxColor{10, 20, 30, 255}, false);
    // The colour is kept as one 32-bit number, alpha first: 10, 20, 30 become 0A, 14, 1E. The
    // configuration reads it as signed, hence the cast.
    EXPECT_EQ((uint32)made.Configuration()->GetInt32("color", 0), 0xFF0A141Eu);
    BBitmap* target = untouched_target(BRect(0, 0, 9, 9));
    // The update covers columns 0 to 3 and the frame columns 2 to 5, so only columns 2 and 3 may
    // be painted.
    made.DirectDraw(BRect(0, 0, 3, 9), target);
    EXPECT_EQ(pixel(*target, 2, 2), 0xFF0A141Eu);
    EXPECT_EQ(pixel(*target, 3, 5), 0xFF0A141Eu);
    EXPECT_EQ(pixel(*target, 4, 2), kUntouched); // outside the update
    EXPECT_EQ(pixel(*target, 1, 2), kUntouched); // outside the frame
    made.SetBackgroundColor(QxColor{1, 1, 1, 255});
    // The setter has to reach the configuration too, not just the colour used for drawing.
    EXPECT_EQ((uint32)made.Configuration()->GetInt32("color", 0), 0xFF010101u);
    delete target;
}

TEST(StringTest, FrameIsTheTextPlacedByItsAlignment)
{
    QxDDString left(BPoint(100, 20), "left", "Current:", nullptr, nullptr, kBlack, B_ALIGN_LEFT);
    BRect box = left.Picture()->Bounds();
    EXPECT_GT(box.Width(), 10);
    // The given point is the top left corner for left alignment; below, the same x is the right
    // edge or the middle. The size comes from the rendered picture in each case.
    EXPECT_EQ(left.Frame(), BRect(100, 20, 100 + box.Width(), 20 + box.Height()));

    QxDDString right(BPoint(100, 20), "right", "Current:", nullptr, nullptr, kBlack, B_ALIGN_RIGHT);
    EXPECT_EQ(right.Frame().right, 100);
    EXPECT_EQ(right.Frame().Width(), box.Width());

    QxDDString centre(BPoint(100, 20), "centre", "Current:", nullptr, nullptr, kBlack,
                      B_ALIGN_CENTER);
    // Half a pixel of room, since a box of whole pixels can't always be centred exactly.
    EXPECT_NEAR((centre.Frame().left + centre.Frame().right) / 2, 100, 0.5);

    // A longer text grows about the same position.
    right.SetText("Current colour:");
    EXPECT_EQ(right.Frame().right, 100);
    EXPECT_GT(right.Frame().Width(), box.Width());
    EXPECT_STREQ(right.Text(), "Current colour:");
}

TEST(StringTest, DrawsTheGlyphsInsideTheUpdate)
{
    QxDDString text(BPoint(2, 1), "text", "WWW", nullptr, nullptr, kBlack);
    BRect frame = text.Frame();
    // Four pixels more than the frame at the right and bottom, to catch glyphs that spill over.
    BBitmap* target = untouched_target(BRect(0, 0, frame.right + 4, frame.bottom + 4));
    text.DirectDraw(target->Bounds(), target);
    int32 changed = 0;
    for (int32 y = 0; y <= frame.bottom + 4; y++)
        for (int32 x = 0; x <= frame.right + 4; x++) {
            bool inside = frame.Contains(BPoint(x, y));
            if (!inside) {
                ASSERT_EQ(pixel(*target, x, y), kUntouched) << x << ", " << y;
            }
            changed += pixel(*target, x, y) != kUntouched;
        }
    // A low bound on purpose: the exact number of glyph pixels depends on the font.
    EXPECT_GT(changed, 20);
    delete target;
}

TEST(StringTest, FadesStepEightLevelsATick)
{
    QxDDString text(BPoint(0, 0), "fade", "Help", nullptr, nullptr, kBlack);
    EXPECT_EQ(text.FadeLevel(), 255);
    // Fading in gives 8 x (step + 1), capped at 255: step 30 gives 248, step 31 would give 256 and
    // becomes 255. Fading out subtracts the same amount from 255 and stops at 0. The last row has
    // an unknown id and must leave the level of the row before it, so the order of the rows
    // matters.
    const struct
    {
        int32 id;
        uint64 step;
        uint8 level;
    } ticks[] = {
        {QX_FADE_IN, 0, 8},    {QX_FADE_IN, 1, 16},  {QX_FADE_IN, 30, 248}, {QX_FADE_IN, 31, 255},
        {QX_FADE_OUT, 0, 247}, {QX_FADE_OUT, 30, 7}, {QX_FADE_OUT, 31, 0},  {'othr', 3, 0},
    };
    for (const auto& tick : ticks) {
        // The value passed is 0 throughout: the level follows from the step number alone.
        text.TickRoutine(tick.id, tick.step, 0);
        EXPECT_EQ(text.FadeLevel(), tick.level) << tick.step;
    }
    // Faded out, nothing is drawn; half faded, the glyphs are half covering.
    BBitmap* target = untouched_target(BRect(0, 0, 60, 30));
    // The ticks above ended at level 0.
    text.DirectDraw(target->Bounds(), target);
    for (int32 y = 0; y <= 30; y++)
        for (int32 x = 0; x <= 60; x++)
            ASSERT_EQ(pixel(*target, x, y), kUntouched);
    delete target;

    text.SetFadeLevel(255);
    uint32 fullAlpha = 0;
    BBitmap* picture = text.Picture();
    for (int32 y = 0; y <= picture->Bounds().bottom; y++)
        for (int32 x = 0; x <= picture->Bounds().right; x++)
            fullAlpha = std::max(fullAlpha, pixel(*picture, x, y) >> 24);
    text.SetFadeLevel(128);
    uint32 halfAlpha = 0;
    // The fade level is part of the picture's own alpha, so the picture is asked for again after
    // the change.
    picture = text.Picture();
    for (int32 y = 0; y <= picture->Bounds().bottom; y++)
        for (int32 x = 0; x <= picture->Bounds().right; x++)
            halfAlpha = std::max(halfAlpha, pixel(*picture, x, y) >> 24);
    // Whole-number scaling: a full alpha of 255 becomes 255 x 128 / 255 = 128.
    EXPECT_EQ(halfAlpha, fullAlpha * 128 / 255);
}

// An outer shadow of size 0 and offset (1, 1) covers, at the opacity, each
// bare pixel whose upper-left neighbour is a full glyph pixel.
TEST(StringTest, OuterShadowFallsBehindTheGlyphs)
{
    BFont big(be_bold_font);
    // Large and bold, so that there are enough fully covered pixels with a bare one to their lower
    // right.
    big.SetSize(32);
    // Two labels that differ only in the shadow, so their pictures can be compared at the same
    // coordinates.
    QxDDString plain(BPoint(0, 0), "plain", "Tovo", nullptr, &big, QxColor{255, 255, 255, 255});
    QxDDString shaded(BPoint(0, 0), "shaded", "Tovo", nullptr, &big, QxColor{255, 255, 255, 255});
    shaded.SetShadow(0, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);
    BBitmap* text = plain.Picture();
    BBitmap* shown = shaded.Picture();
    int32 checked = 0;
    // Row and column 0 are left out because they have no upper-left neighbour.
    for (int32 y = 1; y <= text->Bounds().bottom; y++) {
        for (int32 x = 1; x <= text->Bounds().right; x++) {
            uint32 here = pixel(*text, x, y);
            uint32 upperLeft = pixel(*text, x - 1, y - 1);
            if ((here >> 24) == 0 && (upperLeft >> 24) == 255) {
                // Half of 255 is 127.5, cut to 127, which is the alpha 0x7F.
                EXPECT_EQ(pixel(*shown, x, y), 0x7F000000u) << x << ", " << y;
                checked++;
            }
            if ((here >> 24) == 255) {
                ASSERT_EQ(pixel(*shown, x, y), here) << "glyphs stay on top";
            }
        }
    }
    // Without this the test would pass even if no pixel had met the condition above.
    EXPECT_GT(checked, 3);

    // An inner shadow darkens glyph pixels and keeps the glyphs' coverage.
    shaded.OverlayInnerShadow(0, BPoint(1, 1), 1.0f, kBlack);
    shown = shaded.Picture();
    int32 darkened = 0;
    for (int32 y = 0; y <= text->Bounds().bottom; y++)
        for (int32 x = 0; x <= text->Bounds().right; x++) {
            // The alpha must equal that of the plain text at every pixel, so the outer shadow set
            // before must be gone: its 0x7F pixels lie where the plain text has 0.
            ASSERT_EQ(pixel(*shown, x, y) >> 24, pixel(*text, x, y) >> 24);
            // Counts white, fully covered pixels that the shadow turned entirely black, as opacity
            // 1 does.
            darkened += (pixel(*text, x, y) >> 24) == 255 && pixel(*shown, x, y) == 0xFF000000;
        }
    EXPECT_GT(darkened, 3);
}

TEST(TiledBitmapTest, RepeatsThePictureFromTheFrame)
{
    BBitmap* tile = new BBitmap(BRect(0, 0, 1, 2), B_RGB32);
    uint32* bits = static_cast<uint32*>(tile->Bits());
    int32 stride = tile->BytesPerRow() / 4;
    // The six pixels are numbered 1 to 6 row by row, so a drawn colour tells which tile pixel it
    // came from.
    for (int32 y = 0; y < 3; y++)
        for (int32 x = 0; x < 2; x++)
            bits[y * stride + x] = 0xFF000000 | (uint32)(y * 2 + x + 1);
    // The last argument hands the tile over to the drawer, so the test doesn't delete it.
    QxDDTiledBitmap tiled(BRect(3, 2, 12, 11), "tiled", tile, true);
    EXPECT_EQ(reference_of(tiled, QX_RIGHT_EDGE), "window");
    BBitmap* target = untouched_target(BRect(0, 0, 15, 15));
    tiled.DirectDraw(BRect(0, 5, 15, 15), target);
    for (int32 y = 0; y < 16; y++) {
        for (int32 x = 0; x < 16; x++) {
            uint32 expected = kUntouched;
            if (x >= 3 && x <= 12 && y >= 5 && y <= 11)
                expected = 0xFF000000 | (uint32)(((y - 2) % 3) * 2 + (x - 3) % 2 + 1);
            ASSERT_EQ(pixel(*target, x, y), expected) << x << ", " << y;
        }
    }
    delete target;
    // Replacing an owned picture deletes it; a null one draws nothing.
    tiled.SetTileBitmap(nullptr, false);
    BBitmap* again = untouched_target(BRect(0, 0, 15, 15));
    tiled.DirectDraw(again->Bounds(), again);
    EXPECT_EQ(pixel(*again, 5, 5), kUntouched);
    delete again;
}

// A 3 x 3 master of nine colours: corner pixels at the corners, the middle
// column along the top and bottom, the middle row down the sides, the
// centre left alone.
TEST(BorderTest, NineSlicesFromAGivenMaster)
{
    // Numbered 1 to 9 row by row; the digits in the expected rows below are these numbers and a
    // dot is a pixel left alone.
    uint32 master[9];
    for (uint32 i = 0; i < 9; i++)
        master[i] = 0xFF000000 | (i + 1);
    QxDDBorder border(BRect(0, 0, 6, 4), "border", 0, nullptr, 3, 3, 0, kBlack, master);
    EXPECT_EQ(reference_of(border, QX_RIGHT_EDGE), "window");
    float minWidth, minHeight;
    border.GetSizeLimits(&minWidth, &minHeight, nullptr, nullptr);
    // A BRect's width is one less than its pixel count, so 2 means three columns: just enough for
    // both corners and the middle.
    EXPECT_EQ(minWidth, 2);
    EXPECT_EQ(minHeight, 2);
    BBitmap* target = untouched_target(BRect(0, 0, 6, 4));
    border.DirectDraw(target->Bounds(), target);
    const char* rows[] = {"1222223", "4.....6", "4.....6", "4.....6", "7888889"};
    for (int32 y = 0; y < 5; y++)
        for (int32 x = 0; x < 7; x++) {
            char c = rows[y][x];
            uint32 expected = c == '.' ? kUntouched : 0xFF000000 | (uint32)(c - '0');
            ASSERT_EQ(pixel(*target, x, y), expected) << x << ", " << y;
        }
    delete target;
}

TEST(BorderTest, HorizontalBarEndsAndMiddle)
{
    uint32 master[6];
    for (uint32 i = 0; i < 6; i++)
        master[i] = 0xFF000000 | (i + 1);
    QxDDHorizontalBar bar(BRect(0, 0, 6, 9), "bar", 0, nullptr, 3, 2, 0, kBlack, master);
    // The height comes from the master's two rows, not from the rectangle: the bottom moves from 9
    // to 1.
    EXPECT_EQ(bar.Frame(), BRect(0, 0, 6, 1));
    EXPECT_EQ(reference_of(bar, QX_RIGHT_EDGE), "window");
    // Unlike the border, a bar stretches sideways only, so its bottom edge has no reference.
    EXPECT_EQ(reference_of(bar, QX_BOTTOM_EDGE), "");
    BBitmap* target = untouched_target(BRect(0, 0, 6, 2));
    bar.DirectDraw(target->Bounds(), target);
    const char* rows[] = {"1222223", "4555556"};
    for (int32 y = 0; y < 2; y++)
        for (int32 x = 0; x < 7; x++)
            ASSERT_EQ(pixel(*target, x, y), 0xFF000000 | (uint32)(rows[y][x] - '0'))
                << x << ", " << y;
    // The first row below the bar.
    EXPECT_EQ(pixel(*target, 3, 2), kUntouched);
    delete target;
}

// A modelled master is a lit dome: opaque in the middle, transparent in its
// corners, symmetric, and brightest toward the light.
TEST(BorderTest, ModelledMasterIsALitDome)
{
    BMessage configuration;
    configuration.AddFloat("Radius", 6);
    // The three light components have the size 1 / sqrt(3) = 0.57735, which makes the direction a
    // vector of length 1.
    configuration.AddFloat("light_x", 0.57735f);
    configuration.AddFloat("light_y", 0.57735f);
    configuration.AddFloat("light_z", -0.57735f);
    configuration.AddFloat("I_p_r", 0.8f);
    configuration.AddFloat("I_p_g", 0.8f);
    configuration.AddFloat("I_p_b", 0.8f);
    configuration.AddFloat("I_a_r", 0.4f);
    configuration.AddFloat("I_a_g", 0.4f);
    configuration.AddFloat("I_a_b", 0.4f);
    configuration.AddFloat("k_a", 1);
    configuration.AddFloat("k_d", 1);
    configuration.AddFloat("k_s", 0);
    configuration.AddInt32("exponent", 1);
    // With no master given, the border models one of 13 x 13 pixels from the configuration.
    QxDDBorder border(BRect(0, 0, 40, 30), "clayborder", 0, &configuration, 13, 13, -1,
                      QxColor{200, 180, 160, 255}, nullptr);
    ASSERT_NE(border.Client(), nullptr);
    EXPECT_STREQ(border.Client()->Name(), "client");
    EXPECT_EQ(border.LayerState(), (uint32)QX_CLAY_SURFACE_LAYER);
    const uint32* master = border.Master();
    // Reads through the pointer taken above, so it is meant for the master as it was before the
    // colour changes.
    auto at = [&](int32 x, int32 y) { return master[y * 13 + x]; };
    EXPECT_EQ(at(6, 6) >> 24, 255u);
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    EXPECT_EQ(at(12, 12) >> 24, 0u);
    // Symmetry is checked on the coverage only; the brightness differs from side to side because
    // of the light.
    EXPECT_EQ(at(0, 6) >> 24, at(12, 6) >> 24);
    EXPECT_EQ(at(6, 0) >> 24, at(6, 12) >> 24);
    // The light travels towards +x +y: the slope facing it is up and left.
    EXPECT_GT(at(3, 3) & 0xFF, at(9, 9) & 0xFF);

    // A new colour makes the master again.
    uint32 before = at(6, 6);
    border.SetColor(QxColor{20, 40, 60, 255});
    EXPECT_NE(border.Master()[6 * 13 + 6], before);
    EXPECT_EQ(border.Configuration()->GetInt32("red", -1), 20);
}

TEST(SplitterBarTest, DirectionColoursAndDrag)
{
    QxDDSplitterBar vertical(BRect(10, 0, 30, 50), "split");
    // Without a configuration the bar is vertical. It keeps the left edge and is four pixels wide,
    // one for each line colour, whatever width was asked for.
    EXPECT_EQ(vertical.Direction(), QX_SPLIT_VERTICAL);
    EXPECT_EQ(vertical.Frame(), BRect(10, 0, 13, 50));
    const uint8 greys[] = {150, 250, 220, 20};
    for (int32 line = 0; line < 4; line++) {
        QxColor color = vertical.LineColor(line);
        EXPECT_EQ(color.red, greys[line]);
        EXPECT_EQ(color.alpha, 255);
    }
    // The bar moves along one axis only: x is the pointer less the grip offset, 40 - 1 = 39, while
    // y stays at the frame's 0. The horizontal bar below does the reverse, 70 - 2 = 68.
    EXPECT_EQ(vertical.DragPosition(BPoint(40, 70), BPoint(1, 5)), BPoint(39, 0));

    BMessage configuration;
    configuration.AddInt32("direction", QX_SPLIT_HORIZONTAL);
    // Replaces the first line's colour only; the others keep their default greys, so 250 shows up
    // as FA and 20 as 14.
    configuration.AddInt32("color1", (int32)0xFF102030);
    QxDDSplitterBar horizontal(BRect(0, 10, 50, 30), "split", &configuration);
    EXPECT_EQ(horizontal.Frame(), BRect(0, 10, 50, 13));
    EXPECT_EQ(horizontal.DragPosition(BPoint(40, 70), BPoint(1, 2)), BPoint(0, 68));
    BBitmap* target = untouched_target(BRect(0, 0, 50, 20));
    horizontal.DirectDraw(target->Bounds(), target);
    EXPECT_EQ(pixel(*target, 5, 10), 0xFF102030u);
    EXPECT_EQ(pixel(*target, 5, 11), 0xFFFAFAFAu);
    EXPECT_EQ(pixel(*target, 5, 13), 0xFF141414u);
    EXPECT_EQ(pixel(*target, 5, 14), kUntouched);
    delete target;
}

TEST(TriangleTest, RowsNarrowDownward)
{
    BBitmap* target = untouched_target(BRect(0, 0, 12, 8));
    // Size 4 gives four rows, each two pixels shorter than the one above: 7, 5, 3 and 1. They are
    // centred on column 6, and of the three spare rows two lie above and one below.
    qx_fill_down_triangle(target, target->Bounds(), BRect(0, 0, 12, 6), 4, kBlack);
    const char* rows[] = {".............", ".............", "...#######...", "....#####....",
                          ".....###.....", "......#......", ".............", "............."};
    for (int32 y = 0; y < 8; y++)
        for (int32 x = 0; x < 13; x++)
            ASSERT_EQ(pixel(*target, x, y), rows[y][x] == '#' ? 0xFF000000u : kUntouched)
                << x << ", " << y;
    delete target;

    QxDDTriangle triangle(BRect(0, 0, 24, 10), "menu", new BMessage('Conf'), nullptr,
                          QxColor{128, 128, 128, 255}, 4);
    EXPECT_EQ(triangle.Command(), (uint32)'Conf');
    EXPECT_EQ(triangle.Menu(), nullptr);
    EXPECT_EQ(triangle.Size(), 4);
}

TEST(MouserTest, HandPictureFollowsThePointer)
{
    QxDDMouser mouser(BRect(5, 5, 100, 100), "mouser");
    // Only the corner of the rectangle counts; the drawer sets its own size of 20 x 20 pixels.
    EXPECT_EQ(mouser.Frame(), BRect(5, 5, 24, 24));
    EXPECT_EQ(mouser.Flags(), QX_WILL_DRAW | QX_WANTS_GLOBAL_MOUSE_MOVED);
    // Opaque where the cursor's mask is, transparent beyond its 16 x 16.
    BBitmap* picture = mouser.Picture();
    int32 opaque = 0;
    for (int32 y = 0; y < 20; y++)
        for (int32 x = 0; x < 20; x++) {
            bool masked =
                x < 16 && y < 16 && (B_HAND_CURSOR[36 + y * 2 + x / 8] & (0x80 >> (x % 8))) != 0;
            ASSERT_EQ((pixel(*picture, x, y) >> 24) != 0, masked) << x << ", " << y;
            opaque += masked;
        }
    EXPECT_GT(opaque, 20);
    mouser.GlobalMouseMoved(BPoint(40, 50));
    // The picture sits two pixels right of and below the pointer and keeps its size: 40 and 50
    // become 42 and 52.
    EXPECT_EQ(mouser.Frame(), BRect(42, 52, 61, 71));
}

TEST(ValueSliderTest, GeometryLimitsAndTypedValues)
{
    QxDDValueSlider slider(BRect(0, 0, 199, 15), "slider", new BMessage('valu'), QXCOLOR_LIGHTGREY,
                           QxColor{150, 150, 150, 255}, QxColor{240, 200, 120, 255}, kBlack,
                           kBlack);
    BRect track = slider.TrackFrame();
    BRect value = slider.ValueFrame();
    EXPECT_EQ(value.right, 199);
    // The typed value has its own field at the right end, and the track must stop short of it.
    EXPECT_LT(track.right, value.left);
    EXPECT_EQ(track.left, 0);

    EXPECT_FLOAT_EQ(slider.ValueAt(track.left), 0);
    // Positions beyond either end of the track give the nearest limit, so a drag can leave the
    // track; the default limits are 0 and 100.
    EXPECT_FLOAT_EQ(slider.ValueAt(-40), 0);
    EXPECT_FLOAT_EQ(slider.ValueAt(track.right), 100);
    EXPECT_FLOAT_EQ(slider.ValueAt(500), 100);
    slider.SetFloatValue(50);
    float middle = (slider.ThumbFrame().left + slider.ThumbFrame().right) / 2;
    // Going from value to thumb and back may lose up to one unit, because the thumb's place is
    // tied to pixels.
    EXPECT_NEAR(slider.ValueAt(middle), 50, 1);
    slider.SetFloatValue(250);
    EXPECT_FLOAT_EQ(slider.FloatValue(), 100);
    // The value was cut to 100, and at the maximum the thumb ends flush with the track.
    EXPECT_EQ(slider.ThumbFrame().right, track.right);
    slider.SetLimits(-1, 1);
    // Narrowing the limits also pulls in the current value, here from 100 to 1.
    EXPECT_FLOAT_EQ(slider.FloatValue(), 1);
    slider.SetLimits(5, 2); // not a range: ignored
    EXPECT_FLOAT_EQ(slider.Minimum(), -1);

    float typed = 0;
    // Leading blanks are accepted. Text without a number, an empty text and an infinite value are
    // refused; after a refusal the test doesn't look at typed.
    EXPECT_TRUE(QxDDValueSlider::ParseValue("12.5", &typed));
    EXPECT_FLOAT_EQ(typed, 12.5f);
    EXPECT_TRUE(QxDDValueSlider::ParseValue(" -3", &typed));
    EXPECT_FLOAT_EQ(typed, -3);
    EXPECT_FALSE(QxDDValueSlider::ParseValue("abc", &typed));
    EXPECT_FALSE(QxDDValueSlider::ParseValue("", &typed));
    EXPECT_FALSE(QxDDValueSlider::ParseValue("inf", &typed));
}

TEST(PopUpMenuTest, FieldShowsTheMarkedItem)
{
    BPopUpMenu* menu = new BPopUpMenu("models", true, true);
    menu->AddItem(new BMenuItem("RGB", nullptr));
    BMenuItem* hsv = new BMenuItem("HSV", nullptr);
    menu->AddItem(hsv);
    // Marked before the field is made, so that the field can pick up its first text from the menu.
    hsv->SetMarked(true);
    QxDDPopUpMenu field(BRect(10, 10, 160, 29), "field", "Model:", 60, menu, QXCOLOR_LIGHTGREY);
    EXPECT_STREQ(field.PopupText(), "HSV");
    // The divider counts from the frame's left edge: 10 + 60 = 70.
    EXPECT_EQ(field.FieldFrame(), BRect(70, 10, 160, 29));
    EXPECT_EQ(field.Menu(), menu);
    field.SetPopupText("RGB");
    EXPECT_STREQ(field.PopupText(), "RGB");
    field.SetDivider(200);
    // A divider of 200 would put the field at 210, beyond the frame, so it stops at the right
    // edge, 160.
    EXPECT_EQ(field.FieldFrame().left, 160);

    // Given no menu, the field makes one itself. It is in radio mode and has no marked item, so
    // the text is empty.
    QxDDPopUpMenu fresh(BRect(0, 0, 100, 19), "fresh", "Label", 40, nullptr, QXCOLOR_LIGHTGREY);
    ASSERT_NE(fresh.Menu(), nullptr);
    EXPECT_STREQ(fresh.Menu()->Name(), "menu");
    EXPECT_TRUE(fresh.Menu()->IsRadioMode());
    EXPECT_STREQ(fresh.PopupText(), "");
}

} // namespace
