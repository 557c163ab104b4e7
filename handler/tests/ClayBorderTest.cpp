// The clay border: its rim rising in a quarter circle, rounded outer corners,
// the transparent inside, and its two looks.

#include <cmath>

#include <gtest/gtest.h>

#include <Bitmap.h>

#include "CanvasTestSupport.h"
#include "ToolButtonTestSupport.h"
#include "light/QxDDClayBorder.h"

namespace {

// The border of the editor window's tool panel: 158 x 103, rim 12.
const BRect kPanel(0, 0, 157, 102);

float clay_at(QxDDClayBorder& border, float x, float y)
{
    int32 column = (int32)(x + 0.5f), row = (int32)(y + 0.5f);
    return border.GetClay()[row * border.ClayIntegerWidth() + column];
}

} // namespace

TEST(ClayBorder, RimRisesInAQuarterCircle)
{
    BMessage style = tool_button_style(200, 180, 160);
    QxDDClayBorder border(kPanel, "clayborder", 12, 0, &style);
    struct Case
    {
        float x, y, expected;
    } cases[] = {
        {-0.5f, 50.5f, 0},                               // outside the frame
        {5.5f, 50.5f, std::sqrt(144 - 6.5f * 6.5f)},     // t = 5.5 from the left edge
        {11.5f, 50.5f, std::sqrt(144 - 0.25f)},          // just inside the rim
        {12.5f, 50.5f, 0},                               // the inside
        {78.5f, 2.5f, std::sqrt(144 - 9.5f * 9.5f)},     // t = 2.5 from the top
        {78.5f, 99.5f, std::sqrt(144 - 9.5f * 9.5f)},    // 102 - 99.5 from the bottom
        {155.5f, 50.5f, std::sqrt(144 - 10.5f * 10.5f)}, // 1.5 from the right
        // Corners: t = 12 - the distance from (12, 12).
        {5.5f, 5.5f, std::sqrt(144 - 2 * 6.5f * 6.5f)},
        {0.5f, 0.5f, 0},
        {151.5f, 96.5f, std::sqrt(144 - 2 * 6.5f * 6.5f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clay_at(border, c.x, c.y), c.expected, 0.02) << c.x << "," << c.y;
    EXPECT_EQ(border.Flags(), 0x60 | 0x80);
    EXPECT_EQ(border.BorderWidth(), 12);
}

TEST(ClayBorder, InsideAndOuterCornersAreTransparent)
{
    BMessage style = tool_button_style(200, 180, 160);
    QxDDClayBorder border(kPanel.OffsetToCopy(300, 20), "clayborder", 12, 0, &style);
    BBitmap* backing = border.BackingBitmap();
    ASSERT_NE(backing, nullptr);
    struct Case
    {
        int32 x, y;
        bool opaque;
    } cases[] = {
        {50, 5, true},     {5, 50, true},   {152, 50, true}, {78, 97, true},
        {11, 50, true},    {50, 50, false}, {12, 50, false}, {0, 0, false},
        {157, 102, false}, {6, 6, true},    {151, 96, true},
    };
    for (const Case& c : cases) {
        uint8 alpha = pixel_at(backing, c.x, c.y) >> 24;
        if (c.opaque)
            EXPECT_EQ(alpha, 255) << c.x << "," << c.y;
        else
            EXPECT_EQ(alpha, 0) << c.x << "," << c.y;
    }
    EXPECT_TRUE(border.IsPointOver(BPoint(305, 70)));
    EXPECT_FALSE(border.IsPointOver(BPoint(350, 70)));
}

TEST(ClayBorder, EnableAndDisableSwitchTheLook)
{
    BMessage style = tool_button_style(200, 180, 160);
    style.ReplaceInt32("disabled_blue", 60);
    QxDDClayBorder border(kPanel, "clayborder", 12, 0, &style);
    EXPECT_EQ(border.KnobState(), 0);
    EXPECT_EQ(border.Color().blue, 60);
    border.Enable(false);
    EXPECT_EQ(border.KnobState(), 1);
    EXPECT_EQ(border.Color().blue, 160);
    material_t material;
    border.Illumination(nullptr, &material);
    EXPECT_EQ(material.k_s, 0.5f);
    border.Disable(false);
    EXPECT_EQ(border.KnobState(), 0);
    border.Illumination(nullptr, &material);
    EXPECT_EQ(material.k_s, 0);
}

// A style without prefixed keys lights both looks as its plain keys say.
TEST(ClayBorder, PlainStyleServesBothLooks)
{
    BMessage style;
    style.AddInt32("red", 200);
    style.AddInt32("green", 180);
    style.AddInt32("blue", 160);
    style.AddFloat("I_p_r", 0.8f);
    QxDDClayBorder border(kPanel, "clayborder", 12, 0, &style);
    EXPECT_EQ(border.Color().red, 200);
    border.Enable(false);
    EXPECT_EQ(border.Color().red, 200);
    illumination_t light;
    border.Illumination(&light, nullptr);
    EXPECT_FLOAT_EQ(light.I_p_r, 0.8f);
}
