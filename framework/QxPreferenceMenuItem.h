#pragma once

#include <Menu.h>
#include <MenuItem.h>

// An item of the preferences window's page bar: drawn dark grey while it is
// the page shown, outlined while the pointer is over it.
class QxPreferenceMenuItem : public BMenuItem
{
public:
    QxPreferenceMenuItem(const char* label, BMessage* message, char shortcut = 0,
                         uint32 modifiers = 0, menu_layout layout = B_ITEMS_IN_ROW);

    // Marks the item as the one shown, and redraws it.
    void SelectItem(bool selected);
    bool IsItemSelected() const { return m_item_selected; }

protected:
    void Draw() override;

private:
    bool m_item_selected = false;
    menu_layout m_layout;
};
