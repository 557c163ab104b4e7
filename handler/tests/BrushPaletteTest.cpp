// The brush editor without a window: regions, the picture it paints and when
// it repaints, modes, smoothing and single presses on the graph.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <InterfaceDefs.h>
#include <QxPreferenceOwner.h>
#include <TestInput.h>

#include "BrushTestSupport.h"
#include "FastSqrt.h"
#include "brush/DDBrushPalette.h"

namespace {

// A palette of the editor window's size (134 x 78): graph (13, 25)-(76, 85),
// 63 pixels wide and 60 high.
struct Fixture
{
    Fixture()
        : owner(&ref), function(201),
          palette(BRect(10, 10, 144, 88), "brushpalette", &function, &owner, icons.Icons()),
          target(BRect(0, 0, 159, 99), B_RGB32)
    {
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }
    ~Fixture() { BTestInput::SetPointer(BPoint(0, 0), 0, 0); }

    void Draw() { palette.DirectDraw(target.Bounds(), &target); }
    // In the picture's own coordinates.
    uint32 Pixel(int32 x, int32 y) { return pixel_at(palette.Picture(), x, y); }
    // A press without a button held afterwards: no drag follows.
    void Press(BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON)
    {
        palette.MouseDown(where, (int32)buttons, 1, 0);
    }

    TestIcons icons;
    entry_ref ref;
    QxPreferenceOwner owner;
    DecayFunction function;
    DDBrushPalette palette;
    BBitmap target;
};

uint32 grey(uint32 level)
{
    return 0xFF000000u | level << 16 | level << 8 | level;
}

} // namespace

TEST(BrushPaletteTest, RegionsFollowTheFrame)
{
    Fixture f;
    DDBrushPalette::Regions r = f.palette.GetRegions();
    EXPECT_EQ(r.nameBar, BRect(10, 10, 142, 22));
    EXPECT_EQ(r.modeIcon, BRect(79, 23, 110, 54));
    EXPECT_EQ(r.smoothIcon, BRect(79, 55, 110, 86));
    EXPECT_EQ(r.loadIcon, BRect(111, 23, 142, 54));
    EXPECT_EQ(r.saveIcon, BRect(111, 55, 142, 86));
    EXPECT_EQ(r.graph, BRect(13, 25, 76, 85));
    EXPECT_EQ(f.palette.Flags(), 104);
    EXPECT_EQ(f.palette.Picture()->Bounds(), BRect(0, 0, 134, 78));
    EXPECT_TRUE(f.palette.IsChanged());

    f.palette.MoveTo(BPoint(30, 40), false);
    r = f.palette.GetRegions();
    EXPECT_EQ(r.graph, BRect(33, 55, 96, 115));
    EXPECT_EQ(r.saveIcon, BRect(131, 85, 162, 116));
}

TEST(BrushPaletteTest, HelpTextIsTheEditorWindows)
{
    EXPECT_STREQ(DDBrushPalette::HelpText(),
                 "Brush Editor\n\nSelect one of the following modes:\n"
                 "\xE2\x80\xA2 Freehand (draw your own brush)\n\xE2\x80\xA2 Linear slope\n"
                 "\xE2\x80\xA2 Sine slope\n\xE2\x80\xA2 Exponential slope\n\n"
                 "Use the arrow icons to store and\nrecall your brush settings.\n");
}

TEST(BrushPaletteTest, PictureOfTheNewProfile)
{
    Fixture f;
    f.Draw();
    EXPECT_FALSE(f.palette.IsChanged());
    // White with darker left and top edges, lighter right and bottom ones.
    EXPECT_EQ(f.Pixel(70, 78), 0xFFE6E6E6u);
    EXPECT_EQ(f.Pixel(70, 77), 0xFFFFFFFFu);
    EXPECT_EQ(f.Pixel(134, 40), 0xFFE6E6E6u);
    EXPECT_EQ(f.Pixel(0, 40), 0xFFA0A0A0u);
    EXPECT_EQ(f.Pixel(1, 40), 0xFFFFFFFFu);
    // The name bar, with white text in it.
    EXPECT_EQ(f.Pixel(2, 2), 0xFF787878u);
    EXPECT_EQ(f.Pixel(132, 12), 0xFF787878u);
    int32 textPixels = 0;
    for (int32 y = 0; y <= 12; y++)
        for (int32 x = 0; x <= 132; x++)
            textPixels += f.Pixel(x, y) != 0xFF787878u;
    EXPECT_GT(textPixels, 30);

    // The radial preview: 255 - 128 f[k] at distance k from the graph's
    // bottom-left corner (3, 75); the row under the graph is painted too.
    const float* s = f.function.Samples();
    EXPECT_EQ(f.Pixel(3, 75), grey(127));
    EXPECT_EQ(f.Pixel(13, 75), grey((uint32)(255 - 128 * s[10])));
    EXPECT_EQ(f.Pixel(13, 76), grey((uint32)(255 - 128 * s[(int32)fastsqrtf(101)])));
    for (int32 x = 3; x <= 66; x += 7) {
        int32 k = (int32)fastsqrtf((float)((x - 3) * (x - 3) + 900));
        EXPECT_EQ(f.Pixel(x, 45), grey((uint32)(255 - 128 * s[k]))) << x;
    }
    // The curve: sample 0 (value 1) at the graph's top, samples 50 on at
    // its bottom; the graph stops at its right edge.
    EXPECT_EQ(f.Pixel(3, 15), 0xFF000000u);
    EXPECT_EQ(f.Pixel(60, 75), 0xFF000000u);
    EXPECT_NE(f.Pixel(67, 75), 0xFF000000u);
    // The mode icon (freehand), the hammer and the arrows at their places.
    BrushIcons icons = f.icons.Icons();
    EXPECT_EQ(f.Pixel(69 + 16, 13 + 16), pixel_at(icons.freehand32, 16, 16));
    EXPECT_EQ(f.Pixel(69 + 16, 45 + 8), pixel_at(icons.smooth32, 16, 8));
    EXPECT_EQ(f.Pixel(101 + 16, 13 + 16), pixel_at(icons.load32, 16, 16));
    EXPECT_EQ(f.Pixel(101 + 16, 45 + 16), pixel_at(icons.save32, 16, 16));
    // Where an icon is transparent the white shows.
    EXPECT_EQ(f.Pixel(69, 13), 0xFFFFFFFFu);

    // The picture lands at the frame's left-top.
    for (int32 y = 0; y <= 78; y += 13)
        for (int32 x = 0; x <= 134; x += 11)
            ASSERT_EQ(pixel_at(&f.target, 10 + x, 10 + y), f.Pixel(x, y)) << x << ", " << y;
}

TEST(BrushPaletteTest, SlopeModesShowTheirHandles)
{
    Fixture f;
    f.function.SetToLinear();
    f.palette.SetDecayFunction(&f.function);
    f.Draw();
    // Top (16, 1) at (19, 15), bottom (48, 0) at (51, 75): 7 x 7 red outlines.
    const uint32 red = 0xFFFA0000u;
    EXPECT_EQ(f.Pixel(16, 12), red);
    EXPECT_EQ(f.Pixel(22, 18), red);
    EXPECT_EQ(f.Pixel(48, 78 - 6), red);
    EXPECT_EQ(f.Pixel(54, 78), red);
    EXPECT_NE(f.Pixel(51, 75), red);
    // Three segments: flat to the top handle, the slope, flat to the right.
    EXPECT_EQ(f.Pixel(10, 15), 0xFF000000u);
    EXPECT_EQ(f.Pixel(35, 45), 0xFF000000u);
    EXPECT_EQ(f.Pixel(66, 75), 0xFF000000u);
    EXPECT_EQ(f.Pixel(69 + 16, 13 + 16), pixel_at(f.icons.Icons().linear32, 16, 16));
}

TEST(BrushPaletteTest, RepaintsOnlyWhenChanged)
{
    Fixture f;
    f.Draw();
    // A mark in the cached picture survives a draw that has nothing to do.
    uint32* first = (uint32*)f.palette.Picture()->Bits();
    first[5 * f.palette.Picture()->BytesPerRow() / 4 + 140 - 10] = 0xFF123456u;
    f.Draw();
    EXPECT_EQ(f.Pixel(130, 5), 0xFF123456u);
    EXPECT_EQ(pixel_at(&f.target, 140, 15), 0xFF123456u);
    // A new function repaints.
    f.palette.SetDecayFunction(&f.function);
    EXPECT_TRUE(f.palette.IsChanged());
    f.Draw();
    EXPECT_EQ(f.Pixel(130, 5), 0xFF787878u);
}

// One smoothing pass: the tail from the graph's width - 1 = 62 on is
// cleared, then one in-place pass of the three-sample mean; a slope profile
// becomes freehand.
TEST(BrushPaletteTest, SmoothIconSmoothsOnceForAClick)
{
    Fixture f;
    f.function.SetToLinear();
    std::vector<float> expected(f.function.Samples(), f.function.Samples() + 201);
    for (int32 i = 62; i < 201; i++)
        expected[i] = 0;
    for (int32 i = 1; i <= 201 - 3; i++)
        expected[i] = (expected[i - 1] + expected[i] + expected[i + 1]) / 3;
    f.Draw();
    f.Press(BPoint(90, 70));
    EXPECT_EQ(f.function.Kind(), DECAY_FUNCTION_FREEHAND);
    for (int32 i = 0; i < 201; i++)
        ASSERT_FLOAT_EQ(f.function.Samples()[i], expected[i]) << i;
    // The effective length follows (FunctionChanged after the release).
    int32 last = 0;
    for (int32 i = 0; i < 201; i++)
        if (expected[i] > 0.001f)
            last = i;
    EXPECT_EQ(f.function.EffectiveLength(), last);
    EXPECT_TRUE(f.palette.IsChanged());
    EXPECT_EQ(f.palette.GestureCount(), 1);
}

struct ClickCase
{
    BPoint where;
    int32 sample;
    float value;
};

// A click in freehand mode sets the sample under it (clamped into the
// graph), and the tail from sample 62 on is 0 afterwards.
TEST(BrushPaletteTest, FreehandClickSetsTheSampleUnderIt)
{
    const ClickCase cases[] = {
        {BPoint(33, 55), 20, 0.5f},      // inside: (85 - 55) / 60
        {BPoint(13, 25), 0, 1.0f},       // the graph's top-left corner
        {BPoint(11, 100), 0, 0.0f},      // below-left: clamped to (13, 85)
        {BPoint(11, 30), 0, 55 / 60.0f}, // left of the graph
        {BPoint(20, 88), 7, 0.0f},       // below it
    };
    for (const ClickCase& c : cases) {
        Fixture f;
        f.Press(c.where);
        EXPECT_FLOAT_EQ(f.function.Samples()[c.sample], c.value) << c.where.x << ", " << c.where.y;
        for (int32 i = 62; i < 201; i++)
            ASSERT_EQ(f.function.Samples()[i], 0.0f) << i;
        EXPECT_TRUE(f.palette.IsChanged());
    }
}

// The graph's top-right corner names the brush's radius in pixels, in a
// blue-black that the grey preview has nowhere; another radius reads
// otherwise.
TEST(BrushPaletteTest, RadiusInPixelsIsShownOverTheGraph)
{
    auto corner = [](Fixture& f) {
        std::vector<uint32> pixels;
        int32 text = 0;
        for (int32 y = 15; y <= 27; y++)
            for (int32 x = 36; x <= 66; x++) {
                uint32 p = f.Pixel(x, y);
                pixels.push_back(p);
                // Blue above red: only the text.
                text += (p & 0xFF) > ((p >> 16) & 0xFF) + 12;
            }
        return std::make_pair(text, pixels);
    };
    Fixture small;
    small.function.SetBottom(BPoint(30, 0));
    small.function.SetToSine();
    small.Draw();
    Fixture large;
    large.function.SetBottom(BPoint(200, 0));
    large.function.SetToSine();
    large.Draw();
    auto [smallText, smallPixels] = corner(small);
    auto [largeText, largePixels] = corner(large);
    EXPECT_GT(smallText, 15);
    EXPECT_GT(largeText, 15);
    EXPECT_NE(smallPixels, largePixels);
    EXPECT_EQ(small.function.EffectiveLength() < 40, true);
    EXPECT_GT(large.function.EffectiveLength(), 150);
}
