/*
 * Places an icon before a menu item's label and makes room for it in the item's size. Measuring
 * and drawing use the same icon width and gap, so a change to one must be made in the other.
 * Without an icon its size counts as 0 and the gap remains.
 */
#include "buttons/IconMenuItem.h"

#include <algorithm>
#include <cstring>

#include <Bitmap.h>
#include <Menu.h>

namespace {

// Between the icon and the label.
const float kGap = 8;

float icon_width(const BBitmap* icon)
{
    // Bounds are inclusive: an icon 16 pixels wide has a bounds width of 15.
    return icon != nullptr ? icon->Bounds().Width() + 1 : 0;
}

float icon_height(const BBitmap* icon)
{
    return icon != nullptr ? icon->Bounds().Height() + 1 : 0;
}

uint8 darker(uint8 channel)
{
    // The subtraction is done in int, so a channel of 40 gives -20 and is held at 0 instead of
    // wrapping round.
    return (uint8)std::max(0, channel - 60);
}

} // namespace

IconMenuItem::IconMenuItem(const char* label, BMessage* message, const BBitmap* icon, char shortcut,
                           uint32 modifiers)
    : BMenuItem(label, message, shortcut, modifiers)
{
    if (icon == nullptr || !icon->IsValid())
        return;
    m_icon = new BBitmap(icon->Bounds(), icon->ColorSpace());
    // Equal lengths are what lets the copy below move the bits in one block; otherwise the item
    // goes without an icon.
    if (!m_icon->IsValid() || m_icon->BitsLength() != icon->BitsLength()) {
        delete m_icon;
        m_icon = nullptr;
        return;
    }
    std::memcpy(m_icon->Bits(), icon->Bits(), icon->BitsLength());
}

IconMenuItem::~IconMenuItem()
{
    delete m_icon;
}

void IconMenuItem::GetContentSize(float* width, float* height)
{
    float labelWidth = 0;
    float labelHeight = 0;
    BMenuItem::GetContentSize(&labelWidth, &labelHeight);
    // The gap between icon and label counts too, or the label's end is cut.
    if (width != nullptr)
        *width = labelWidth + icon_width(m_icon) + kGap;
    if (height != nullptr)
        *height = std::max(labelHeight, icon_height(m_icon) + 2);
}

void IconMenuItem::DrawContent()
{
    BMenu* menu = Menu();
    if (menu == nullptr)
        return;
    BPoint where = ContentLocation();
    if (m_icon != nullptr) {
        // The menu's own mode is put back after the icon, so alpha blending doesn't carry over to
        // later drawing.
        drawing_mode mode = menu->DrawingMode();
        menu->SetDrawingMode(B_OP_ALPHA);
        menu->DrawBitmap(m_icon, where);
        menu->SetDrawingMode(mode);
    }
    if (IsSelected()) {
        rgb_color low = menu->LowColor();
        menu->SetLowColor(darker(low.red), darker(low.green), darker(low.blue), low.alpha);
    }
    font_height metrics;
    menu->GetFontHeight(&metrics);
    float height = 0;
    GetContentSize(nullptr, &height);
    // The text's line centred on the content's height.
    float lineHeight = metrics.ascent + metrics.descent;
    // For a content height of 18, ascent 9 and descent 3, the baseline lies 3 + 9 = 12 below the
    // content's top.
    float baseline = where.y + (height - lineHeight) / 2 + metrics.ascent;
    menu->DrawString(Label() != nullptr ? Label() : "",
                     BPoint(where.x + icon_width(m_icon) + kGap, baseline));
}
