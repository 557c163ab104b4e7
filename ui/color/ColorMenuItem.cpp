/*
 * Draws a menu item with a filled swatch before its label: GetContentSize widens the plain item's
 * width, and DrawContent takes its height from the same method, so the reserved space and the
 * drawing stay in step.
 */
#include "color/ColorMenuItem.h"

#include <algorithm>

#include <Menu.h>

ColorMenuItem::ColorMenuItem(uint8 red, uint8 green, uint8 blue, const char* label,
                             BMessage* message, char shortcut, uint32 modifiers)
    : BMenuItem(label, message, shortcut, modifiers), m_color{red, green, blue, 255}
{
}

void ColorMenuItem::GetContentSize(float* width, float* height)
{
    // Locals take the base class's size, so either of the caller's pointers may be null.
    float w = 0;
    float h = 0;
    BMenuItem::GetContentSize(&w, &h);
    // The label starts 8 pixels after the swatch: those 8 are counted too,
    // or the label's end is cut off.
    if (width != nullptr)
        *width = w + 2 * h + 8;
    if (height != nullptr)
        *height = h;
}

void ColorMenuItem::DrawContent()
{
    BMenu* menu = Menu();
    if (menu == nullptr)
        return;
    rgb_color viewColor = menu->ViewColor();
    font_height fontHeight;
    menu->GetFontHeight(&fontHeight);
    float width = 0;
    float height = 0;
    GetContentSize(&width, &height);
    BPoint where = ContentLocation();

    menu->SetHighColor(m_color);
    menu->FillRect(BRect(where, where + BPoint(2 * height, height - 2)));

    rgb_color low = viewColor;
    if (IsSelected()) {
        // The subtraction is done in int: a component of 30 gives -30 and is held at 0 instead of
        // wrapping to 226.
        low.red = (uint8)std::max(0, low.red - 60);
        low.green = (uint8)std::max(0, low.green - 60);
        low.blue = (uint8)std::max(0, low.blue - 60);
    }
    menu->SetLowColor(low);
    menu->SetHighColor(0, 0, 0);
    menu->DrawString(Label(), where + BPoint(2 * height + 8,
                                             height - fontHeight.descent - fontHeight.leading - 2));
}
