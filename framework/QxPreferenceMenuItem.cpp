/*
 * Draws a menu item with two independent marks: the fill follows m_item_selected, which SelectItem
 * sets, and the outline follows the menu's own passing selection.
 */
#include "QxPreferenceMenuItem.h"

QxPreferenceMenuItem::QxPreferenceMenuItem(const char* label, BMessage* message, char shortcut,
                                           uint32 modifiers, menu_layout layout)
    : BMenuItem(label, message, shortcut, modifiers), m_layout(layout)
{
}

void QxPreferenceMenuItem::SelectItem(bool selected)
{
    m_item_selected = selected;
    if (BMenu* menu = Menu())
        menu->Invalidate(Frame());
}

void QxPreferenceMenuItem::Draw()
{
    BMenu* menu = Menu();
    if (!menu)
        return;
    BRect frame = Frame();
    rgb_color background = m_item_selected ? rgb_color{160, 160, 160, 255} : menu->ViewColor();
    menu->SetHighColor(background);
    menu->FillRect(frame);
    BRect outline = frame;
    if (m_layout == B_ITEMS_IN_COLUMN) {
        outline.InsetBy(1, 1);
    } else {
        outline.InsetBy(0, 1);
        outline.bottom -= 1;
    }
    // Without a selection the outline takes the fill's colour and so disappears.
    menu->SetHighColor(IsSelected() ? rgb_color{100, 100, 100, 255} : background);
    menu->StrokeRect(outline);
    // The low colour belongs to the menu and its other items too, so it is put back after the
    // label is drawn.
    rgb_color low = menu->LowColor();
    menu->SetHighColor(0, 0, 0);
    menu->SetLowColor(background);
    DrawContent();
    menu->SetLowColor(low);
}
