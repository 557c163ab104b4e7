#pragma once

#include <vector>

#include <Messenger.h>
#include <View.h>

class BMenuItem;
class BHandler;
class BLooper;

enum menu_layout
{
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN,
    B_ITEMS_IN_MATRIX,
};

// A list of items shown as a native menu when opened (from a menu bar, a
// menu field or BPopUpMenu::Go). The menu owns its items. In radio mode
// choosing an item marks it and unmarks the others; with label from marked,
// the item holding the menu shows the marked item's label.
//
// Threads: a menu is used by one thread at a time, the one of the window it
// belongs to, or the caller of Go(); the native menu works on a copy.
// Archives: "_layout", "_rmode", "_lfm", "_disable", "_items".
class BMenu : public BView
{
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    BMenu(const char* name, float width, float height);
    explicit BMenu(BMessage* archive);
    virtual ~BMenu();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);

    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenuItem* item, BRect frame);
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    bool AddList(BList* list, int32 index);
    bool AddSeparatorItem();
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
    bool RemoveItem(BMenu* submenu);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const;
    int32 IndexOf(BMenuItem* item) const;
    int32 IndexOf(BMenu* submenu) const;
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindMarked();
    int32 FindMarkedIndex();

    virtual status_t SetTargetForItems(BHandler* target);
    virtual status_t SetTargetForItems(BMessenger messenger);
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    virtual void SetRadioMode(bool on);
    bool IsRadioMode() const { return m_radio; }
    virtual void SetLabelFromMarked(bool on);
    bool IsLabelFromMarked() const { return m_label_from_marked; }
    void SetTriggersEnabled(bool enabled) { m_triggers = enabled; }
    bool AreTriggersEnabled() const { return m_triggers; }
    void SetMaxContentWidth(float width) { m_max_content_width = width; }
    float MaxContentWidth() const { return m_max_content_width; }
    menu_layout Layout() const { return m_layout; }

    BMenu* Supermenu() const;
    BMenuItem* Superitem() const { return m_superitem; }

    virtual void GetPreferredSize(float* width, float* height);

    // Private to the layer: an item was chosen in the native menu.
    void ItemChosen(BMenuItem* item);

private:
    friend class BMenuItem;

    std::vector<BMenuItem*> m_items;
    BMenuItem* m_superitem = nullptr;
    menu_layout m_layout;
    bool m_radio = false;
    bool m_label_from_marked = false;
    bool m_enabled = true;
    bool m_triggers = true;
    float m_max_content_width = 0;
};
