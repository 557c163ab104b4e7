#pragma once

// A menu item with a swatch of its colour before its label; the colour
// control fills its menu of named colours with them.
//
// Threads: drawn by the menu's layer (with the menu locked), like any item.

#include <MenuItem.h>

#include "color/QxColor.h"

class ColorMenuItem : public BMenuItem
{
public:
    // The colour is (red, green, blue) opaque; label and message as for
    // BMenuItem (the item owns message).
    ColorMenuItem(uint8 red, uint8 green, uint8 blue, const char* label, BMessage* message,
                  char shortcut = 0, uint32 modifiers = 0);

    QxColor Color() const { return m_color; }

protected:
    // The label's size, wider by the swatch (twice the height) and the gap
    // of 8 pixels after it.
    void GetContentSize(float* width, float* height) override;
    // The swatch, 2h x (h - 2) at the content's left-top (h the content
    // height), then the label in black 8 pixels after it; a selected item's
    // background is the menu's colour 60 levels darker.
    void DrawContent() override;

private:
    QxColor m_color;
};
