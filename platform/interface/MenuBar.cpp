/*
 * Draws a window's row of menu items, opens the clicked one and acts on what was chosen. A click
 * and its result are separate steps: OpenItem() remembers the item in m_open and starts the native
 * menu, and a later B_MENU_CHOSEN_COMMAND message makes MessageReceived() clear m_open and invoke
 * the choice. Shortcuts skip the native menu and go through a hook that searches the submenus
 * directly. Item frames are computed anew before each draw and each hit test, so both work from
 * the current labels and bounds.
 */
#include "MenuBar.h"

#include <cctype>

#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "NativeMenu.h"
#include "ViewState.h"
#include "WindowState.h"

using namespace BPrivate;

B_REGISTER_ARCHIVABLE(BMenuBar);

namespace {

// Ctrl shortcuts of a window's key menu bar, searched through every submenu.
BMenuItem* find_shortcut(BMenu* menu, uint32 key, uint32 modifiers)
{
    for (int32 i = 0; BMenuItem* item = menu->ItemAt(i); i++) {
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = find_shortcut(item->Submenu(), key, modifiers))
                return found;
            // An item with a submenu is only a way down; a shortcut set on it is not considered.
            continue;
        }
        uint32 itemModifiers = 0;
        char shortcut = item->Shortcut(&itemModifiers);
        // Only the item's side is lowered, so the key must arrive in lower case: shortcut 'S'
        // matches key 's'.
        if (shortcut == 0 || uint32(tolower((unsigned char)shortcut)) != key)
            continue;
        // Ctrl is implied and the match is exact: an item with only B_SHIFT_KEY fires on
        // Ctrl+Shift, but not on Ctrl alone or Ctrl+Shift+Option.
        uint32 wanted = B_CONTROL_KEY | (itemModifiers & (B_SHIFT_KEY | B_OPTION_KEY));
        if (itemModifiers & B_CONTROL_KEY)
            wanted |= B_CONTROL_KEY;
        if (wanted == modifiers)
            return item;
    }
    return nullptr;
}

struct MenuBarHooks
{
    MenuBarHooks()
    {
        g_menu_shortcut_hook = [](BView* view, uint32 key, uint32 modifiers) -> bool {
            BMenuBar* bar = dynamic_cast<BMenuBar*>(view);
            if (bar == nullptr || !bar->IsEnabled())
                return false;
            BWindow* window = bar->Window();
            // Called before the search, so changes the window makes to its items here count for
            // this key press.
            if (window != nullptr)
                window->MenusBeginning();
            BMenuItem* item = find_shortcut(bar, key, modifiers);
            if (item != nullptr && item->IsEnabled()) {
                item->Menu()->ItemChosen(item);
                item->Invoke();
            }
            if (window != nullptr)
                window->MenusEnded();
            // A disabled match also returns true, although nothing was invoked.
            return item != nullptr;
        };
    }
};
// Its constructor installs the hook during static initialization; nothing else has to call it.
const MenuBarHooks s_hooks;

} // namespace

namespace BPrivate {
BMenuBar* key_menu_bar_of(BView* view)
{
    return dynamic_cast<BMenuBar*>(view);
}
BView* menu_bar_view(BMenuBar* bar)
{
    return bar;
}
} // namespace BPrivate

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(name, layout)
{
    (void)resizeToFit;
    MoveTo(frame.LeftTop());
    ResizeTo(frame.Width(), frame.Height());
    SetResizingMode(resizingMode);
}

BMenuBar::BMenuBar(BMessage* archive) : BMenu(archive) {}

BMenuBar::~BMenuBar() = default;

BArchivable* BMenuBar::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BMenuBar"))
        return nullptr;
    return new BMenuBar(archive);
}

status_t BMenuBar::Archive(BMessage* archive, bool deep) const
{
    status_t result = BMenu::Archive(archive, deep);
    // Instantiate() checks the class name, so the base class's name must give way to this one.
    if (result == B_OK)
        archive->ReplaceString("class", "BMenuBar");
    return result;
}

void BMenuBar::AttachedToWindow()
{
    BMenu::AttachedToWindow();
    if (Window()->KeyMenuBar() == nullptr)
        Window()->SetKeyMenuBar(this);
}

void BMenuBar::DetachedFromWindow()
{
    // Another bar may hold the key role; it keeps it when this one leaves.
    if (Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
    BMenu::DetachedFromWindow();
}

void BMenuBar::LayoutItems()
{
    BRect bounds = Bounds();
    float x = bounds.left + 2;
    for (int32 i = 0; BMenuItem* item = ItemAt(i); i++) {
        float width, height;
        item->ContentSize(&width, &height);
        if (Layout() == B_ITEMS_IN_ROW) {
            // Rectangle edges are inclusive, so an item takes width + 16 pixels. With bounds
            // starting at 0 and a width of 40, the first frame runs from 2 to 57 and the next
            // starts at 58.
            item->SetFrameForDrawing(BRect(x, bounds.top, x + width + 15, bounds.bottom));
            x += width + 16;
        } else {
            // Each item needs the frame just given to the one before it, so the order must be
            // ascending.
            float y = i == 0 ? bounds.top : ItemAt(i - 1)->Frame().bottom + 1;
            item->SetFrameForDrawing(BRect(bounds.left, y, bounds.right, y + height + 3));
        }
    }
}

void BMenuBar::Draw(BRect updateRect)
{
    LayoutItems();
    BRect bounds = Bounds();
    SetLowColor(ViewColor());
    FillRect(updateRect, B_SOLID_LOW);
    for (int32 i = 0; BMenuItem* item = ItemAt(i); i++) {
        item->SetSelectedForDrawing(item == m_open);
        if (item->Frame().Intersects(updateRect))
            item->DrawForMenu();
    }
    if (m_border == B_BORDER_FRAME) {
        SetHighColor(tint_color(ViewColor(), B_DARKEN_2_TINT));
        StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
    }
}

BMenuItem* BMenuBar::ItemUnder(BPoint where)
{
    LayoutItems();
    for (int32 i = 0; BMenuItem* item = ItemAt(i); i++) {
        if (item->Frame().Contains(where))
            return item;
    }
    // OpenItem() accepts this null, so a click beside the items does nothing.
    return nullptr;
}

void BMenuBar::OpenItem(BMenuItem* item)
{
    if (item == nullptr || !item->IsEnabled())
        return;
    // An item without a submenu acts like a button: it is invoked at once and m_open stays null.
    if (item->Submenu() == nullptr) {
        ItemChosen(item);
        item->Invoke();
        return;
    }
    if (Window() != nullptr)
        Window()->MenusBeginning();
    // Until the answer arrives, this makes Draw() show the item as selected and MouseDown() ignore
    // further clicks.
    m_open = item;
    Invalidate(item->Frame());
    open_menu_for_view(this, item->Submenu(), ConvertToScreen(item->Frame().LeftBottom()));
}

void BMenuBar::MouseDown(BPoint where)
{
    if (!IsEnabled() || m_open != nullptr)
        return;
    OpenItem(ItemUnder(where));
}

void BMenuBar::MessageReceived(BMessage* message)
{
    if (message->what != B_MENU_CHOSEN_COMMAND) {
        BMenu::MessageReceived(message);
        return;
    }
    void* pointer = nullptr;
    message->FindPointer("item", &pointer);
    BMenuItem* chosen = static_cast<BMenuItem*>(pointer);
    // Runs without a choice as well, since a bar with m_open still set would take no more clicks.
    if (m_open != nullptr) {
        Invalidate(m_open->Frame());
        m_open = nullptr;
    }
    // The pointer comes from a message and the menus may have changed meanwhile, so it is looked
    // up in the bar before it is used.
    if (chosen != nullptr && menu_contains(this, chosen)) {
        chosen->Menu()->ItemChosen(chosen);
        chosen->Invoke();
    }
    if (Window() != nullptr)
        Window()->MenusEnded();
}
