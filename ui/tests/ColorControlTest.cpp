// The colour control without a window: layout by model, presses on swatches
// and rows (values, couplings with the modifier keys, hue kept at saturation
// 0), the accept text, the label, the value images, rows with no travel and
// the pixels of swatches and rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <TestInput.h>

#include "color/ColorConversions.h"
#include "color/QxDDColorControl.h"
#include "host/QxBitmapView.h"

namespace {

uint32 pixel(BBitmap& bitmap, int32 x, int32 y)
{
    return static_cast<const uint32*>(bitmap.Bits())[y * bitmap.BytesPerRow() / 4 + x];
}

bool same(QxColor a, QxColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

std::string text_of(QxColor c)
{
    return std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) +
           ", " + std::to_string(c.alpha);
}

// A control whose rows run from L = 18 with R - L = 279 (W = 256).
struct Fixture
{
    explicit Fixture(int32 space = QX_COLOR_SPACE_RGB, bool alpha = true, int32 allowed = 7,
                     QxColor color = {100, 50, 200, 255}, const char* label = "Colour:")
        : control(BRect(10, 10, 306, 200), "color", label, space, allowed, alpha, color, 2, 12),
          target(BRect(0, 0, 319, 219), B_RGB32)
    {
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        Draw();
    }
    ~Fixture() { BTestInput::SetPointer(BPoint(0, 0), 0, 0); }

    void Draw() { control.DirectDraw(target.Bounds(), &target); }
    // A press with no button held: the value is taken, no drag follows.
    void Press(BPoint where, int32 clicks = 1)
    {
        control.MouseDown(where, 0, clicks, 0);
        Draw();
    }
    BPoint OnRow(int32 channel, float offset)
    {
        BRect row = control.Row(channel);
        return BPoint(row.left + offset, (row.top + row.bottom) / 2);
    }

    QxDDColorControl control;
    BBitmap target;
};

TEST(ColorControlTest, LaysOutItsPartsAtTheFirstDraw)
{
    QxDDColorControl control(BRect(20, 60, 270, 140), "color", "Image Color:", 1, 3, false,
                             QxColor{230, 216, 152, 255}, 0, 12);
    EXPECT_TRUE(control.NeedsLayout());
    EXPECT_FALSE(control.Row(QX_RED_CHANNEL).IsValid());
    EXPECT_EQ(control.Flags(), 0x48);
    BBitmap target(BRect(0, 0, 299, 159), B_RGB32);
    control.DirectDraw(target.Bounds(), &target);
    EXPECT_FALSE(control.NeedsLayout());

    BRect swatch = control.ColorSwatch();
    EXPECT_GT(swatch.left, 20 + 8);
    EXPECT_EQ(swatch.top, 60);
    EXPECT_FLOAT_EQ(swatch.Width(), 3 * swatch.Height());
    BRect accept = control.AcceptSwatch();
    EXPECT_EQ(accept.top, swatch.bottom + 8 + 0);
    EXPECT_FLOAT_EQ(accept.Width(), 3 * accept.Height());
    BRect red = control.Row(QX_RED_CHANNEL);
    EXPECT_EQ(red.top, accept.bottom + 8);
    float height = std::min(12.0f, floorf((140 - red.top) / 3));
    EXPECT_EQ(control.SliderHeight(), height);
    EXPECT_EQ(red.left, 28);
    EXPECT_EQ(red.right, 261);
    EXPECT_EQ(red.bottom, red.top + height - 1);
    EXPECT_EQ(control.Row(QX_GREEN_CHANNEL).top, red.top + height);
    EXPECT_FALSE(control.Row(QX_ALPHA_CHANNEL).IsValid());
    EXPECT_FALSE(control.Row(QX_HUE_CHANNEL).IsValid());
    EXPECT_EQ(control.NamesButton(),
              BRect(accept.right + 20, accept.top + 4, accept.right + 32, accept.top + 10));
    EXPECT_EQ(control.SpaceButton(), BRect(250, accept.top + 4, 262, accept.top + 10));
    // Thumbs are where the rows were drawn: red 230 of W = 233 - 23 = 210.
    EXPECT_EQ(control.Thumb(QX_RED_CHANNEL).left, floorf(28 + 230 * 210.0f / 255));
}

struct PressCase
{
    float offset; // from the row's left
    uint8 red;
};

TEST(ColorControlTest, PressOnARowSetsItsValue)
{
    const PressCase cases[] = {{11, 0}, {139, 127}, {267, 255}, {278, 255}, {3, 0}};
    for (const PressCase& c : cases) {
        Fixture fixture;
        ASSERT_FLOAT_EQ(fixture.control.Row(QX_RED_CHANNEL).Width(), 279);
        // Away from the thumb (red 100 sits at 18 + 100).
        fixture.Press(fixture.OnRow(QX_RED_CHANNEL, c.offset));
        uint8 red = 0;
        fixture.control.RGBColor(&red, nullptr, nullptr, nullptr);
        EXPECT_EQ(red, c.red) << "offset " << c.offset;
    }
}

struct CouplingCase
{
    uint32 modifiers;
    QxColor result;
};

// From (100, 50, 200) red is pressed to 200: x = L + 11 + 201 gives
// trunc(201 x 255 / 256) = 200.
TEST(ColorControlTest, CouplingsReadTheModifierKeys)
{
    const CouplingCase cases[] = {
        {0, {200, 50, 200, 255}},
        {B_CONTROL_KEY, {200, 100, 255, 255}},
        {B_OPTION_KEY, {200, 182, 235, 255}},
        {B_SHIFT_KEY, {200, 200, 200, 255}},
    };
    for (const CouplingCase& c : cases) {
        Fixture fixture;
        BTestInput::SetPointer(BPoint(0, 0), 0, c.modifiers);
        fixture.Press(fixture.OnRow(QX_RED_CHANNEL, 212));
        QxColor working = fixture.control.TempColor();
        EXPECT_TRUE(same(working, c.result)) << c.modifiers << ": " << text_of(working);
        // The HSV triple follows the colour.
        uint8 h, s, v;
        RGBtoHSV(working.red, working.green, working.blue, &h, &s, &v);
        uint8 ch, cs, cv;
        fixture.control.HSVColor(&ch, &cs, &cv, nullptr);
        EXPECT_EQ(ch, h);
        EXPECT_EQ(cs, s);
        EXPECT_EQ(cv, v);
    }
}

TEST(ColorControlTest, SwatchesRevertAndAccept)
{
    Fixture fixture;
    fixture.Press(fixture.OnRow(QX_GREEN_CHANNEL, 267));
    EXPECT_EQ(fixture.control.TempColor().green, 255);
    EXPECT_EQ(fixture.control.Color().green, 50);

    BRect colorSwatch = fixture.control.ColorSwatch();
    fixture.Press(BPoint(colorSwatch.left + 2, colorSwatch.top + 2));
    EXPECT_TRUE(same(fixture.control.TempColor(), QxColor{100, 50, 200, 255}));

    fixture.Press(fixture.OnRow(QX_ALPHA_CHANNEL, 11));
    EXPECT_EQ(fixture.control.TempColor().alpha, 0);
    EXPECT_EQ(fixture.control.Color().alpha, 255);
    BRect accept = fixture.control.AcceptSwatch();
    fixture.Press(BPoint(accept.left + 2, accept.top + 2));
    EXPECT_TRUE(same(fixture.control.Color(), QxColor{100, 50, 200, 0}));
}

// A hue chosen at saturation 0 stays in the triple while the colour stays
// grey; a red change computes the hue from the colour again.
TEST(ColorControlTest, HueSurvivesAtSaturationZero)
{
    Fixture fixture(QX_COLOR_SPACE_RGB_HSV);
    fixture.control.SetRGBColor(128, 128, 128, 255);
    fixture.Draw();
    fixture.Press(fixture.OnRow(QX_HUE_CHANNEL, 139));
    uint8 h, s, v;
    fixture.control.HSVColor(&h, &s, &v, nullptr);
    EXPECT_EQ(h, 127);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 128);
    EXPECT_TRUE(same(fixture.control.TempColor(), QxColor{128, 128, 128, 255}));

    fixture.Press(fixture.OnRow(QX_RED_CHANNEL, 267));
    fixture.control.HSVColor(&h, &s, &v, nullptr);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(same(fixture.control.TempColor(), QxColor{255, 128, 128, 255}));
}

// In the HSV model the first row, where red is in the RGB model, is the hue.
TEST(ColorControlTest, ModelDecidesWhatARowDrives)
{
    Fixture rgb(QX_COLOR_SPACE_RGB);
    Fixture hsv(QX_COLOR_SPACE_HSV);
    BPoint firstRow = rgb.OnRow(QX_RED_CHANNEL, 139);
    EXPECT_EQ(hsv.control.Row(QX_HUE_CHANNEL), rgb.control.Row(QX_RED_CHANNEL));
    hsv.Press(firstRow);
    uint8 h;
    hsv.control.HSVColor(&h, nullptr, nullptr, nullptr);
    EXPECT_EQ(h, 127);
    // HSV (127, 191, 200) is (p, V, t) with p = V (1 - S) and t nearly V.
    EXPECT_TRUE(same(hsv.control.TempColor(), QxColor{50, 200, 198, 255}))
        << text_of(hsv.control.TempColor());
}

TEST(ColorControlTest, AcceptTextFollowsTheWorkingColour)
{
    const struct
    {
        QxColor working;
        bool light;
    } cases[] = {{{0, 0, 0, 255}, true}, {{0, 0, 0, 100}, false}, {{255, 255, 255, 255}, false}};
    for (const auto& c : cases) {
        Fixture fixture;
        fixture.control.SetTempColor(c.working);
        EXPECT_EQ(fixture.control.ShowsLightAccept(), c.light) << text_of(c.working);
        fixture.Draw();
        // The text's pixels are near white or near black inside the swatch.
        BRect accept = fixture.control.AcceptSwatch();
        int32 found = 0;
        for (int32 y = (int32)accept.top + 1; y < accept.bottom; y++)
            for (int32 x = (int32)accept.left + 1; x < accept.right; x++) {
                uint32 p = pixel(fixture.target, x, y);
                uint32 low = std::min({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF});
                uint32 high = std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF});
                found += c.light ? low >= 200 : high <= 60;
            }
        EXPECT_GT(found, 3) << text_of(c.working);
    }
}

TEST(ColorControlTest, LabelStaysTheConstructionLabel)
{
    Fixture fixture;
    BRect before = fixture.control.ColorSwatch();
    fixture.control.SetLabel("A much longer label:");
    EXPECT_STREQ(fixture.control.Label(), "Colour:");
    EXPECT_GT(fixture.control.ColorSwatch().left, before.left);
    // A control made without a label ignores SetLabel.
    Fixture bare(QX_COLOR_SPACE_RGB, true, 7, QxColor{1, 2, 3, 255}, nullptr);
    EXPECT_EQ(bare.control.Label(), nullptr);
    EXPECT_EQ(bare.control.ColorSwatch(), BRect(10, 10, 42, 26));
    bare.control.SetLabel("ignored");
    EXPECT_EQ(bare.control.ColorSwatch(), BRect(10, 10, 42, 26));
}

// Value images are made again only for the channels that changed, the HSV
// ones at every draw.
TEST(ColorControlTest, ValueImagesFollowTheirValues)
{
    Fixture fixture(QX_COLOR_SPACE_RGB_HSV);
    const BBitmap* red = fixture.control.ValueImage(QX_RED_CHANNEL);
    const BBitmap* alpha = fixture.control.ValueImage(QX_ALPHA_CHANNEL);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(fixture.control.ValueImage(QX_HUE_CHANNEL), nullptr);
    fixture.control.SetRGBColor(100, 51, 200, 255);
    fixture.Draw();
    EXPECT_EQ(fixture.control.ValueImage(QX_RED_CHANNEL), red);
    EXPECT_EQ(fixture.control.ValueImage(QX_ALPHA_CHANNEL), alpha);
    EXPECT_NE(fixture.control.ValueImage(QX_GREEN_CHANNEL), nullptr);
}

// A row 23 pixels wide leaves the thumb no room: presses change nothing.
TEST(ColorControlTest, RowWithoutTravelIgnoresPresses)
{
    QxDDColorControl control(BRect(0, 0, 40, 100), "narrow", nullptr, 1, 0, false,
                             QxColor{10, 20, 30, 255}, 0, 12);
    BBitmap target(BRect(0, 0, 59, 109), B_RGB32);
    control.DirectDraw(target.Bounds(), &target);
    BRect row = control.Row(QX_RED_CHANNEL);
    ASSERT_FLOAT_EQ(row.Width(), 23);
    control.MouseDown(BPoint(row.left + 12, row.top + 2), 0, 1, 0);
    control.MouseDown(BPoint(row.left + 20, row.top + 2), 0, 1, 0);
    EXPECT_TRUE(same(control.TempColor(), QxColor{10, 20, 30, 255}));
    EXPECT_EQ(control.Thumb(QX_RED_CHANNEL).left, row.left);
}

// With no allowed models there is no model triangle and its place takes no
// press.
TEST(ColorControlTest, NoModelMenuWithoutAllowedModels)
{
    Fixture none(QX_COLOR_SPACE_RGB, true, 0);
    Fixture some(QX_COLOR_SPACE_RGB, true, 3);
    BRect space = some.control.SpaceButton();
    EXPECT_EQ(none.control.SpaceButton(), space);
    BPoint apex(floorf(space.left + 6), space.top);
    EXPECT_EQ(pixel(some.target, (int32)apex.x, (int32)apex.y), 0xFF000000u);
    EXPECT_NE(pixel(none.target, (int32)apex.x, (int32)apex.y), 0xFF000000u);
    none.Press(BPoint(space.left + 6, space.top + 1));
    EXPECT_EQ(none.control.ColorSpace(), QX_COLOR_SPACE_RGB);
    EXPECT_FALSE(none.control.NeedsLayout());
}

TEST(ColorControlTest, RowsAndSwatchPixels)
{
    Fixture fixture(QX_COLOR_SPACE_RGB, true, 7, QxColor{100, 50, 200, 255});
    BRect row = fixture.control.Row(QX_RED_CHANNEL);
    int32 left = (int32)row.left;
    int32 middle = (int32)row.top + 3;
    // Column k shows red trunc(k x 256 / 279) with the other channels as
    // they are; the groove's left column is 50 darker in every channel,
    // alpha included (the host shows its bitmap without alpha).
    EXPECT_EQ(pixel(fixture.target, left + 200, middle), 0xFF000000u | (183u << 16) | 0x32C8);
    EXPECT_EQ(pixel(fixture.target, left, middle), 0x00000096u);
    // The thumb of red 100: x0 = floor(18 + 100 x 256 / 255) = 118; its
    // top-left is the row's light colour, its face the face colour.
    EXPECT_EQ(fixture.control.Thumb(QX_RED_CHANNEL).left, 118);
    EXPECT_EQ(pixel(fixture.target, 118, (int32)row.top), 0xFFFAB4C8u);
    EXPECT_EQ(pixel(fixture.target, 140, (int32)row.bottom), 0xFFC80000u);
    EXPECT_EQ(pixel(fixture.target, 120, (int32)row.bottom - 1), 0xFFFAA0A0u);

    // The colour swatch shows the opaque colour inside its bevel.
    BRect swatch = fixture.control.ColorSwatch();
    EXPECT_EQ(pixel(fixture.target, (int32)swatch.left + 3, (int32)swatch.top + 3), 0xFF6432C8u);
}

} // namespace
