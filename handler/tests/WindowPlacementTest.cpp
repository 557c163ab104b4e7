// Windows the editor window opens go beside it where the screen has room and
// never over its tool panel, on small and large screens.

#include <gtest/gtest.h>

#include "window/WindowPlacement.h"

namespace {

struct PlacementCase
{
    const char* what;
    BRect screen;
    BRect owner;
    float width, height; // right - left, bottom - top
    float centreY;
    bool beside; // wholly left or right of the editor window
};

const BRect kSmall(0, 0, 1279, 799);
const BRect kLarge(0, 0, 1919, 1079);
// The Ellipsoid editor with its Close strip, and the background-colour window.
const float kToolWidth = 244, kToolHeight = 202;
const float kColourWidth = 270, kColourHeight = 170;

TEST(WindowPlacement, BesideTheEditorWindowOrClearOfItsToolPanel)
{
    const PlacementCase cases[] = {
        {"small window, room on the right", kSmall, BRect(20, 50, 846, 558), kToolWidth,
         kToolHeight, 300, true},
        {"small window at the right edge: to the left", kSmall, BRect(600, 50, 1270, 558),
         kToolWidth, kToolHeight, 300, true},
        {"window filling the screen", kSmall, BRect(0, 0, 1279, 799), kToolWidth, kToolHeight, 700,
         false},
        {"wide window, no room either side", kSmall, BRect(100, 30, 1200, 700), kColourWidth,
         kColourHeight, 100, false},
        {"press near the top", kSmall, BRect(20, 50, 846, 558), kToolWidth, kToolHeight, 10, true},
        {"press near the bottom", kSmall, BRect(20, 50, 846, 558), kToolWidth, kToolHeight, 790,
         true},
        {"large screen, room on the right", kLarge, BRect(20, 50, 1246, 958), kToolWidth,
         kToolHeight, 500, true},
        {"large screen, window at the right edge", kLarge, BRect(900, 50, 1910, 958), kColourWidth,
         kColourHeight, 300, true},
        {"large screen, full width", kLarge, BRect(0, 0, 1919, 1079), kColourWidth, kColourHeight,
         300, false},
    };
    for (const PlacementCase& c : cases) {
        BPoint at = tovo_place_beside_owner(c.owner, c.screen, c.width, c.height, c.centreY,
                                            TOVO_TOOL_PANEL_WIDTH);
        BRect placed(at.x, at.y, at.x + c.width, at.y + c.height);
        // On the screen.
        EXPECT_GE(placed.left, c.screen.left) << c.what;
        EXPECT_GE(placed.top, c.screen.top) << c.what;
        EXPECT_LE(placed.right, c.screen.right) << c.what;
        EXPECT_LE(placed.bottom, c.screen.bottom) << c.what;
        // Never over the tool panel.
        BRect panel(c.owner.right - TOVO_TOOL_PANEL_WIDTH, c.owner.top, c.owner.right,
                    c.owner.bottom);
        EXPECT_FALSE(placed.Intersects(panel)) << c.what;
        bool beside = placed.left > c.owner.right || placed.right < c.owner.left;
        EXPECT_EQ(beside, c.beside) << c.what;
        // Centred on the press where the screen allows.
        if (c.centreY - c.height / 2 >= c.screen.top &&
            c.centreY + c.height / 2 <= c.screen.bottom) {
            EXPECT_FLOAT_EQ(placed.top, c.centreY - c.height / 2) << c.what;
        }
    }
}

// Right is preferred over left.
TEST(WindowPlacement, RightOfTheWindowWhenBothSidesHaveRoom)
{
    BPoint at = tovo_place_beside_owner(BRect(500, 100, 900, 500), kLarge, kToolWidth, kToolHeight,
                                        300, TOVO_TOOL_PANEL_WIDTH);
    EXPECT_EQ(at, BPoint(909, 300 - kToolHeight / 2));
}

} // namespace
