#pragma once

#include <ListView.h>

// A list of items in a tree: an item's subitems follow it in the full list
// with a deeper outline level. Collapsed items hide their subitems; the
// list view's own calls (ItemAt, CountItems, selection) see only the rows
// shown, the FullList calls see every item. A click on an item's latch
// expands or collapses it.
class BOutlineListView : public BListView
{
public:
    BOutlineListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
                     uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                     uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    virtual ~BOutlineListView();

    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void KeyDown(const char* bytes, int32 numBytes);

    virtual bool AddUnder(BListItem* item, BListItem* superitem);
    virtual bool AddItem(BListItem* item);
    virtual bool AddItem(BListItem* item, int32 fullListIndex);
    virtual bool RemoveItem(BListItem* item);
    // Removes the item at the full list index with its subitems.
    virtual BListItem* RemoveItem(int32 fullListIndex);
    virtual void MakeEmpty();

    BListItem* FullListItemAt(int32 fullListIndex) const;
    int32 FullListIndexOf(BListItem* item) const;
    int32 FullListCountItems() const { return int32(m_full.size()); }
    BListItem* FullListFirstItem() const;
    BListItem* FullListLastItem() const;
    bool FullListHasItem(BListItem* item) const { return FullListIndexOf(item) >= 0; }
    bool FullListIsEmpty() const { return m_full.empty(); }
    void FullListMakeEmpty() { MakeEmpty(); }
    void FullListDoForEach(bool (*func)(BListItem* item));

    BListItem* Superitem(const BListItem* item);
    void Expand(BListItem* item);
    void Collapse(BListItem* item);
    bool IsExpanded(int32 fullListIndex);
    int32 CountItemsUnder(BListItem* item, bool oneLevelOnly) const;
    BListItem* ItemUnderAt(BListItem* item, bool oneLevelOnly, int32 index) const;
    void FullListSortItems(int (*compare)(const BListItem* a, const BListItem* b));
    void SortItemsUnder(BListItem* item, bool oneLevelOnly,
                        int (*compare)(const BListItem* a, const BListItem* b));

protected:
    virtual void DrawLatch(BRect latchRect, int32 level, bool collapsed, bool highlighted);
    BRect LatchRect(BRect itemRect, int32 level) const;

private:
    // The end (exclusive) of the subtree starting at full index.
    int32 subtree_end(int32 fullIndex) const;
    void rebuild();

    std::vector<BListItem*> m_full;
};
