/*
 * Holds an ordered list of items and keeps the links between menus, items and submenus consistent.
 * The overloads that add items lead to the one taking an item and an index, which sets the item's
 * link to its menu; removal clears that link. Searches descend into submenus, while the enabled
 * state is looked up through the parent menus. A menu can be written to an archive and rebuilt
 * from it together with its items.
 */
#include "Menu.h"

#include <algorithm>
#include <cstring>

#include <List.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "ViewState.h"

B_REGISTER_ARCHIVABLE(BMenu);

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), m_layout(layout)
{
    SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

// A menu given a fixed size is laid out as a matrix.
BMenu::BMenu(const char* name, float width, float height)
    : BView(BRect(0, 0, width, height), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      m_layout(B_ITEMS_IN_MATRIX)
{
    SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

// The settings are read before the items because AddItem looks at m_radio when a marked item
// arrives. The loop ends at the first index with no "_items" entry.
BMenu::BMenu(BMessage* archive) : BView(archive), m_layout(B_ITEMS_IN_COLUMN)
{
    if (archive == nullptr)
        return;
    m_layout = menu_layout(archive->GetInt32("_layout", B_ITEMS_IN_COLUMN));
    m_radio = archive->GetBool("_rmode", false);
    m_label_from_marked = archive->GetBool("_lfm", false);
    m_enabled = !archive->GetBool("_disable", false);
    BMessage item;
    for (int32 i = 0; archive->FindMessage("_items", i, &item) == B_OK; i++) {
        BArchivable* object = instantiate_object(&item);
        // The cast gives null both for a failed instantiation and for an object of another class.
        // Such an object is deleted, which does nothing for null.
        BMenuItem* menuItem = dynamic_cast<BMenuItem*>(object);
        if (menuItem != nullptr)
            AddItem(menuItem);
        else
            delete object;
    }
}

// The list is emptied and each item unlinked before it is deleted, so no item's destructor can
// reach back into this menu. The item holding this menu, if any, then loses its pointer, which
// would otherwise dangle.
BMenu::~BMenu()
{
    std::vector<BMenuItem*> items = m_items;
    m_items.clear();
    for (BMenuItem* item : items) {
        item->m_menu = nullptr;
        delete item;
    }
    if (m_superitem != nullptr && m_superitem->m_submenu == this)
        m_superitem->m_submenu = nullptr;
}

BArchivable* BMenu::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BMenu"))
        return nullptr;
    return new BMenu(archive);
}

// Flags are written only where they differ from the constructor's defaults. Items are included
// only for a deep archive; one that fails to archive is left out and the result is still B_OK.
status_t BMenu::Archive(BMessage* archive, bool deep) const
{
    status_t result = BView::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // The base class has already stored its own class name, so it is replaced rather than added;
    // Instantiate checks this name.
    archive->ReplaceString("class", "BMenu");
    archive->AddInt32("_layout", m_layout);
    if (m_radio)
        archive->AddBool("_rmode", true);
    if (m_label_from_marked)
        archive->AddBool("_lfm", true);
    if (!m_enabled)
        archive->AddBool("_disable", true);
    if (deep) {
        for (BMenuItem* item : m_items) {
            BMessage itemArchive;
            if (item->Archive(&itemArchive, true) == B_OK)
                archive->AddMessage("_items", &itemArchive);
        }
    }
    return B_OK;
}

void BMenu::AttachedToWindow()
{
    BView::AttachedToWindow();
}

// Rows use the frames already stored in the items; other layouts are stacked here. A content
// height of 14 gives a frame from 0 to 17, and the next item starts at 18, matching the 4 extra
// per item in GetPreferredSize.
void BMenu::Draw(BRect updateRect)
{
    float y = 0;
    for (BMenuItem* item : m_items) {
        float width, height;
        item->GetContentSize(&width, &height);
        BRect frame = m_layout == B_ITEMS_IN_ROW ? item->Frame()
                                                 : BRect(0, y, Bounds().right, y + height + 3);
        item->SetFrameForDrawing(frame);
        y = frame.bottom + 1;
        if (frame.Intersects(updateRect))
            item->Draw();
    }
}

bool BMenu::AddItem(BMenuItem* item)
{
    return AddItem(item, CountItems());
}

// An item that already belongs to a menu is refused, so it has a single owner. On success the menu
// owns the item; on false it stays with the caller.
bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    if (item == nullptr || item->m_menu != nullptr || index < 0 || index > CountItems())
        return false;
    m_items.insert(m_items.begin() + index, item);
    item->m_menu = this;
    // Marking again, now that the item is linked to this menu, applies radio mode to an item that
    // arrives already marked.
    if (item->m_marked && m_radio)
        item->SetMarked(true);
    Invalidate();
    return true;
}

bool BMenu::AddItem(BMenuItem* item, BRect frame)
{
    if (!AddItem(item))
        return false;
    item->SetFrameForDrawing(frame);
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    return AddItem(submenu, CountItems());
}

// Wraps the submenu in a new item. If that item is refused, it is cut off from the submenu before
// being deleted, so the submenu stays with the caller.
bool BMenu::AddItem(BMenu* submenu, int32 index)
{
    if (submenu == nullptr)
        return false;
    BMenuItem* item = new BMenuItem(submenu);
    if (!AddItem(item, index)) {
        item->m_submenu = nullptr;
        delete item;
        return false;
    }
    return true;
}

// Stops at the first item refused, leaving the earlier ones in the menu.
bool BMenu::AddList(BList* list, int32 index)
{
    if (list == nullptr)
        return false;
    for (int32 i = 0; i < list->CountItems(); i++) {
        if (!AddItem(static_cast<BMenuItem*>(list->ItemAt(i)), index + i))
            return false;
    }
    return true;
}

bool BMenu::AddSeparatorItem()
{
    return AddItem(new BSeparatorItem);
}

// Ownership goes back to the caller, who must delete the item or add it elsewhere.
bool BMenu::RemoveItem(BMenuItem* item)
{
    auto position = std::find(m_items.begin(), m_items.end(), item);
    if (position == m_items.end())
        return false;
    m_items.erase(position);
    item->m_menu = nullptr;
    Invalidate();
    return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    BMenuItem* item = ItemAt(index);
    if (item != nullptr)
        RemoveItem(item);
    return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    // Each removal shifts the rest down, so the same index is used every time. Without deleteItems
    // the removed items are not returned, so the caller needs its own pointers to them.
    for (int32 i = 0; i < count; i++) {
        BMenuItem* item = RemoveItem(index);
        if (deleteItems)
            delete item;
    }
    return true;
}

// Deletes the wrapping item but not the submenu. Both links are cut first, so neither object is
// left pointing at the other.
bool BMenu::RemoveItem(BMenu* submenu)
{
    int32 index = IndexOf(submenu);
    if (index < 0)
        return false;
    BMenuItem* item = RemoveItem(index);
    item->m_submenu = nullptr;
    submenu->m_superitem = nullptr;
    delete item;
    return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return m_items[size_t(index)];
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
    BMenuItem* item = ItemAt(index);
    return item ? item->Submenu() : nullptr;
}

int32 BMenu::CountItems() const
{
    return int32(m_items.size());
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
    auto position = std::find(m_items.begin(), m_items.end(), item);
    return position == m_items.end() ? -1 : int32(position - m_items.begin());
}

// Looks only at direct submenus, not at deeper ones.
int32 BMenu::IndexOf(BMenu* submenu) const
{
    for (size_t i = 0; i < m_items.size(); i++) {
        if (m_items[i]->Submenu() == submenu)
            return int32(i);
    }
    return -1;
}

// Searches depth first: an item's own message is compared before its submenu is entered, and the
// first match in that order wins.
BMenuItem* BMenu::FindItem(uint32 command) const
{
    for (BMenuItem* item : m_items) {
        if (item->Message() != nullptr && item->Message()->what == command)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(command))
                return found;
        }
    }
    return nullptr;
}

// The label must match exactly, including case. Items without a label are skipped, though their
// submenus are still searched.
BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (BMenuItem* item : m_items) {
        if (item->Label() != nullptr && strcmp(item->Label(), label) == 0)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked()
{
    for (BMenuItem* item : m_items) {
        if (item->IsMarked())
            return item;
    }
    return nullptr;
}

int32 BMenu::FindMarkedIndex()
{
    // With nothing marked this looks for null, which AddItem never lets into the list, so the
    // result is -1.
    return IndexOf(FindMarked());
}

// Failure of one item does not stop the others; the last error is returned. Submenus are not
// visited here.
status_t BMenu::SetTargetForItems(BHandler* target)
{
    status_t result = B_OK;
    for (BMenuItem* item : m_items) {
        status_t itemResult = item->SetTarget(target);
        if (itemResult != B_OK)
            result = itemResult;
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
    for (BMenuItem* item : m_items)
        item->SetTarget(messenger);
    return B_OK;
}

void BMenu::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Invalidate();
}

// A menu counts as enabled only if every menu above it is enabled too.
bool BMenu::IsEnabled() const
{
    if (!m_enabled)
        return false;
    BMenu* super = Supermenu();
    return super == nullptr || super->IsEnabled();
}

// A label taken from the marked item needs radio mode, so turning radio mode off clears that
// option, and SetLabelFromMarked(true) turns radio mode on.
void BMenu::SetRadioMode(bool on)
{
    m_radio = on;
    if (!on)
        m_label_from_marked = false;
}

void BMenu::SetLabelFromMarked(bool on)
{
    m_label_from_marked = on;
    if (on)
        m_radio = true;
}

BMenu* BMenu::Supermenu() const
{
    return m_superitem ? m_superitem->Menu() : nullptr;
}

// Items 30 and 50 wide in a row need 46 + 66 = 112; in the other layouts they need the widest plus
// 40, so 90. Either output pointer may be null.
void BMenu::GetPreferredSize(float* width, float* height)
{
    float totalWidth = 0, totalHeight = 0;
    for (BMenuItem* item : m_items) {
        float itemWidth, itemHeight;
        item->GetContentSize(&itemWidth, &itemHeight);
        if (m_layout == B_ITEMS_IN_ROW) {
            totalWidth += itemWidth + 16;
            totalHeight = std::max(totalHeight, itemHeight + 2);
        } else {
            totalWidth = std::max(totalWidth, itemWidth + 40);
            totalHeight += itemHeight + 4;
        }
    }
    if (width)
        *width = totalWidth;
    if (height)
        *height = totalHeight;
}

// Consults the radio mode of the item's own menu, not of this one, so a menu bar can call it for
// an item deep in a submenu. It only marks; the caller invokes the item.
void BMenu::ItemChosen(BMenuItem* item)
{
    if (item == nullptr || item->Menu() == nullptr)
        return;
    if (item->Menu()->IsRadioMode())
        item->SetMarked(true);
}
