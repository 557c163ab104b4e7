#pragma once

#include <memory>

#include <Point.h>
#include <SupportDefs.h>

class BMenu;
class BMenuItem;
class BView;

namespace BPrivate {

// The native half of the menus: menus shown by Qt from a plain copy of a
// menu tree (MenuSnapshot.h, Qt side), so that Qt never reads the kit's
// objects.
struct MenuSnapshot;

// A copy of menu's tree, made on the thread that owns the menu, to hand to
// the Qt thread.
std::shared_ptr<const MenuSnapshot> share_menu_snapshot(BMenu* menu);

// Shows the menu with its corner at the whole pixel of screen point where
// and waits for the choice; on the Qt thread only. Gives the chosen item,
// null when none.
BMenuItem* run_menu_on_qt_thread(const MenuSnapshot& menu, BPoint where);

// How many menus run_menu_on_qt_thread shows now; any thread.
int32 menus_open();

// Opens menu at screenWhere for owner (a view of a window) without waiting;
// the choice comes back to owner's MessageReceived as
// B_MENU_CHOSEN_COMMAND with "item" (pointer, null when none).
enum : uint32
{
    B_MENU_CHOSEN_COMMAND = '_MCH',
};
void open_menu_for_view(BView* owner, BMenu* menu, BPoint screenWhere);
// Whether item is in menu or one of its submenus (the item may have gone
// while the native menu was open).
bool menu_contains(BMenu* menu, BMenuItem* item);

} // namespace BPrivate
