/*
 * Supplies the warning beep, the fixed standard colours and the lightening or darkening of a
 * colour for the interface layer.
 */
#include "InterfaceDefs.h"

#include <algorithm>

#include "NativeServices.h"

status_t beep()
{
    BPrivate::native_beep();
    return B_OK;
}

rgb_color ui_color(color_which which)
{
    // B_NAVIGATION_BASE_COLOR has the same value as B_KEYBOARD_NAVIGATION_COLOR, so it lands there
    // and a case of its own would not compile. A value without a case gives black.
    switch (which) {
    case B_PANEL_BACKGROUND_COLOR:
    case B_MENU_BACKGROUND_COLOR:
    case B_CONTROL_BACKGROUND_COLOR:
        return make_color(232, 232, 232);
    case B_MENU_SELECTION_BACKGROUND_COLOR:
        return make_color(160, 180, 220);
    case B_KEYBOARD_NAVIGATION_COLOR:
    case B_CONTROL_HIGHLIGHT_COLOR:
        return make_color(51, 102, 204);
    case B_DESKTOP_COLOR:
        return make_color(51, 102, 152);
    case B_WINDOW_TAB_COLOR:
        return make_color(255, 203, 0);
    case B_DOCUMENT_BACKGROUND_COLOR:
        return make_color(255, 255, 255);
    case B_CONTROL_BORDER_COLOR:
        return make_color(140, 140, 140);
    case B_MENU_SELECTED_ITEM_TEXT_COLOR:
    case B_MENU_ITEM_TEXT_COLOR:
    case B_PANEL_TEXT_COLOR:
    case B_DOCUMENT_TEXT_COLOR:
    case B_CONTROL_TEXT_COLOR:
    default:
        return make_color(0, 0, 0);
    }
}

// Tints below 1 lighten towards white, above 1 darken towards black (2 is
// black).
rgb_color tint_color(rgb_color color, float tint)
{
    // Both branches leave the value alone at tint 1. For 232, tint 1.147 gives 232 * 0.853 =
    // 197.9, rounded to 198. The clamp keeps tints outside 0..2 from overflowing the byte.
    auto channel = [tint](uint8 value) -> uint8 {
        float result;
        if (tint <= 1.0f)
            result = 255 - (255 - value) * tint;
        else
            result = value * (2.0f - tint);
        return uint8(std::clamp(result + 0.5f, 0.0f, 255.0f));
    };
    return make_color(channel(color.red), channel(color.green), channel(color.blue), color.alpha);
}
