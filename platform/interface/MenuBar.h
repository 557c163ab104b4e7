#pragma once

#include <Menu.h>

enum menu_bar_border
{
    B_BORDER_FRAME,
    B_BORDER_CONTENTS,
    B_BORDER_EACH_ITEM,
};

// The bar of menus at the top of a window. A click on an item opens its
// menu natively; the window's MenusBeginning() and MenusEnded() are called
// around it, and the chosen item is invoked on the window's thread. The
// first bar added to a window becomes its key menu bar, whose shortcuts fire
// with Ctrl.
class BMenuBar : public BMenu
{
public:
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    explicit BMenuBar(BMessage* archive);
    virtual ~BMenuBar();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void DetachedFromWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MessageReceived(BMessage* message);
    void SetBorder(menu_bar_border border) { m_border = border; }
    menu_bar_border Border() const { return m_border; }

protected:
    // Lays the items out in a row; each item's frame is set.
    void LayoutItems();
    BMenuItem* ItemUnder(BPoint where);
    void OpenItem(BMenuItem* item);

private:
    menu_bar_border m_border = B_BORDER_FRAME;
    BMenuItem* m_open = nullptr;
};
