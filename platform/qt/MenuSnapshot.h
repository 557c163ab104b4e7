#pragma once

#include <QImage>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

#include "NativeMenu.h"

namespace BPrivate {

// A plain copy of a menu tree, made on the thread that owns the menu and
// shown by the Qt thread, so that Qt never reads the layer's objects.
struct MenuSnapshot
{
    struct Entry
    {
        std::string label;
        uint32 shortcut = 0;
        uint32 modifiers = 0;
        bool enabled = true;
        bool marked = false;
        bool separator = false;
        QImage image;          // custom item content, normal
        QImage selected_image; // the same, highlighted
        std::unique_ptr<MenuSnapshot> submenu;
        BMenuItem* item = nullptr;
    };
    bool radio = false;
    bool enabled = true;
    std::vector<Entry> entries;
};

std::unique_ptr<MenuSnapshot> snapshot_menu(BMenu* menu);

// Shows the menu at screen point where and waits for the choice; on the Qt
// thread only. Gives the chosen item, null when none.
BMenuItem* run_menu_on_qt_thread(const MenuSnapshot& menu, QPoint where);

} // namespace BPrivate
