#pragma once

#include <MenuItem.h>

class BBitmap;

// A menu item with an icon before its label (the brush editor's mode menu).
// The item keeps its own copy of the icon (a 32-bit bitmap, drawn with its
// alpha); a null icon leaves out the icon's room.
class IconMenuItem : public BMenuItem
{
public:
    IconMenuItem(const char* label, BMessage* message, const BBitmap* icon, char shortcut = 0,
                 uint32 modifiers = 0);
    ~IconMenuItem() override;

    const BBitmap* Icon() const { return m_icon; }

protected:
    // The label's width plus the icon's and the 8 pixels between them; at
    // least the icon's height + 2 high.
    void GetContentSize(float* width, float* height) override;
    // The icon at the content location, then the label icon width + 8 to the
    // right of it, on the baseline; a selected item darkens the low colour by
    // 60 in each channel first.
    void DrawContent() override;

private:
    BBitmap* m_icon = nullptr;
};
