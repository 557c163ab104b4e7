/*
 * Shows a tree as an indented list whose branches can be opened and closed. The whole tree lives
 * in m_full as a flat sequence in which an item's subitems follow it directly with higher outline
 * levels; there are no parent pointers. The base class's m_items holds only the rows now visible,
 * and rebuild() derives it from m_full after items are added, removed, sorted, expanded or
 * collapsed. Two kinds of index therefore exist: the FullList methods, AddItem() and RemoveItem()
 * count in m_full, while drawing, mouse and keyboard code count visible rows.
 */
#include "OutlineListView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include <Message.h>
#include <Window.h>

namespace {
// Horizontal step per outline level, used for both the latch and the content.
const float kLevelIndent = 12;
}

BOutlineListView::BOutlineListView(BRect frame, const char* name, list_view_type type,
                                   uint32 resizingMode, uint32 flags)
    : BListView(frame, name, type, resizingMode, flags)
{
}

BOutlineListView::~BOutlineListView() = default;

// Returns the index just past an item's subitems. For levels 0 1 2 1 0, index 0 gives 4, index 1
// gives 3, and the childless index 2 gives 3. The index must be a valid one in the full list.
int32 BOutlineListView::subtree_end(int32 fullIndex) const
{
    uint32 level = m_full[size_t(fullIndex)]->OutlineLevel();
    int32 end = fullIndex + 1;
    while (end < FullListCountItems() && m_full[size_t(end)]->OutlineLevel() > level)
        end++;
    return end;
}

void BOutlineListView::rebuild()
{
    std::vector<BListItem*> shown;
    // The level of the collapsed item being skipped under; the maximum means that nothing is
    // hidden, as no level can exceed it.
    uint32 hiddenBelow = UINT32_MAX;
    for (size_t i = 0; i < m_full.size(); i++) {
        BListItem* item = m_full[i];
        // Set before the visibility test, so that hidden items have the right flag too.
        item->SetHasSubitems(i + 1 < m_full.size() &&
                             m_full[i + 1]->OutlineLevel() > item->OutlineLevel());
        // With A (level 0, collapsed), B (1), C (2), D (0), A sets the limit to 0, B and C lie
        // above it and are hidden, and D clears it. A hidden item can't remain selected, as the
        // user would not see it.
        if (item->OutlineLevel() > hiddenBelow) {
            item->Deselect();
            continue;
        }
        hiddenBelow = UINT32_MAX;
        shown.push_back(item);
        if (item->HasSubitems() && !item->IsExpanded())
            hiddenBelow = item->OutlineLevel();
    }
    // The new rows must be in place before the base class is told about them.
    m_items = shown;
    items_changed();
}

// An 8 by 8 square centred on the row. At level 2 in a row starting at 0 it spans 26 to 34.
BRect BOutlineListView::LatchRect(BRect itemRect, int32 level) const
{
    float left = itemRect.left + level * kLevelIndent + 2;
    float middle = itemRect.top + itemRect.Height() / 2;
    return BRect(left, middle - 4, left + 8, middle + 4);
}

void BOutlineListView::DrawLatch(BRect latchRect, int32, bool collapsed, bool)
{
    SetHighColor(80, 80, 80);
    // Points right when collapsed and down when expanded.
    if (collapsed)
        FillTriangle(latchRect.LeftTop(), latchRect.LeftBottom(),
                     BPoint(latchRect.right, latchRect.top + latchRect.Height() / 2));
    else
        FillTriangle(latchRect.LeftTop(), latchRect.RightTop(),
                     BPoint(latchRect.left + latchRect.Width() / 2, latchRect.bottom));
}

void BOutlineListView::Draw(BRect updateRect)
{
    for (int32 i = 0; i < CountItems(); i++) {
        BRect frame = ItemFrame(i);
        if (!frame.Intersects(updateRect))
            continue;
        BListItem* item = ItemAt(i);
        int32 level = int32(item->OutlineLevel());
        if (item->IsSelected()) {
            SetHighColor(160, 190, 240);
            FillRect(frame);
        }
        if (item->HasSubitems())
            DrawLatch(LatchRect(frame, level), level, !item->IsExpanded(), item->IsSelected());
        BRect content = frame;
        // One step further than the level alone, to leave room for the latch: at level 2 the
        // content starts at 36, just right of the latch's edge at 34.
        content.left += level * kLevelIndent + 12;
        // The selection background has already been filled above.
        item->DrawItem(this, content, false);
    }
}

void BOutlineListView::MouseDown(BPoint where)
{
    int32 index = IndexOf(where);
    BListItem* item = ItemAt(index);
    if (item != nullptr && item->HasSubitems() &&
        LatchRect(ItemFrame(index), int32(item->OutlineLevel()))
            .InsetByCopy(-2, -2)
            .Contains(where)) {
        if (item->IsExpanded())
            Collapse(item);
        else
            Expand(item);
        // Returning here keeps a click on the latch from reaching the base class as a click on the
        // row.
        return;
    }
    BListView::MouseDown(where);
}

void BOutlineListView::KeyDown(const char* bytes, int32 numBytes)
{
    BListItem* item = ItemAt(CurrentSelection());
    // Arrow keys are taken only on items with subitems, and then even if the branch is already in
    // the wanted state; otherwise the base class gets them.
    if (numBytes == 1 && item != nullptr && item->HasSubitems()) {
        if (bytes[0] == B_RIGHT_ARROW) {
            Expand(item);
            return;
        }
        if (bytes[0] == B_LEFT_ARROW) {
            Collapse(item);
            return;
        }
    }
    BListView::KeyDown(bytes, numBytes);
}

// Makes the item the last child of the superitem, overwriting whatever level it had. Fails if the
// superitem is not in the list.
bool BOutlineListView::AddUnder(BListItem* item, BListItem* superitem)
{
    int32 super = FullListIndexOf(superitem);
    if (item == nullptr || super < 0)
        return false;
    item->SetOutlineLevel(superitem->OutlineLevel() + 1);
    // Inserting past the whole subtree keeps the existing subitems together. For levels 0 1 2 0,
    // an item added under the first goes to index 3.
    m_full.insert(m_full.begin() + subtree_end(super), item);
    rebuild();
    return true;
}

bool BOutlineListView::AddItem(BListItem* item)
{
    return AddItem(item, FullListCountItems());
}

// The item keeps the level it brings, and that level together with its position decides its
// parent. An index equal to the count appends.
bool BOutlineListView::AddItem(BListItem* item, int32 fullListIndex)
{
    if (item == nullptr || fullListIndex < 0 || fullListIndex > FullListCountItems())
        return false;
    m_full.insert(m_full.begin() + fullListIndex, item);
    rebuild();
    return true;
}

bool BOutlineListView::RemoveItem(BListItem* item)
{
    int32 index = FullListIndexOf(item);
    if (index < 0)
        return false;
    RemoveItem(index);
    return true;
}

// Takes out the item with its whole subtree but returns only the item itself. Nothing is deleted
// here.
BListItem* BOutlineListView::RemoveItem(int32 fullListIndex)
{
    BListItem* item = FullListItemAt(fullListIndex);
    if (item == nullptr)
        return nullptr;
    int32 end = subtree_end(fullListIndex);
    // Has to happen before the erase, since rebuild() no longer reaches these items afterwards.
    for (int32 i = fullListIndex; i < end; i++)
        m_full[size_t(i)]->Deselect();
    m_full.erase(m_full.begin() + fullListIndex, m_full.begin() + end);
    rebuild();
    return item;
}

// Empties the list without deleting the items.
void BOutlineListView::MakeEmpty()
{
    for (BListItem* item : m_full)
        item->Deselect();
    m_full.clear();
    rebuild();
}

BListItem* BOutlineListView::FullListItemAt(int32 fullListIndex) const
{
    if (fullListIndex < 0 || fullListIndex >= FullListCountItems())
        return nullptr;
    return m_full[size_t(fullListIndex)];
}

int32 BOutlineListView::FullListIndexOf(BListItem* item) const
{
    auto position = std::find(m_full.begin(), m_full.end(), item);
    return position == m_full.end() ? -1 : int32(position - m_full.begin());
}

BListItem* BOutlineListView::FullListFirstItem() const
{
    return m_full.empty() ? nullptr : m_full.front();
}

BListItem* BOutlineListView::FullListLastItem() const
{
    return m_full.empty() ? nullptr : m_full.back();
}

// Stops as soon as the function returns true.
void BOutlineListView::FullListDoForEach(bool (*func)(BListItem* item))
{
    // Walks a copy, so the function may add or remove items; it must not delete ones still to be
    // visited.
    std::vector<BListItem*> items = m_full;
    for (BListItem* item : items) {
        if (func(item))
            break;
    }
}

BListItem* BOutlineListView::Superitem(const BListItem* item)
{
    int32 index = FullListIndexOf(const_cast<BListItem*>(item));
    if (index < 0)
        return nullptr;
    // The parent is the nearest earlier item with a lower level. For levels 0 1 2 2, the search
    // from the last item passes its sibling and stops at index 1.
    for (int32 i = index - 1; i >= 0; i--) {
        if (m_full[size_t(i)]->OutlineLevel() < item->OutlineLevel())
            return m_full[size_t(i)];
    }
    return nullptr;
}

// A branch inside a collapsed parent can be expanded too; it shows once the parent is opened.
void BOutlineListView::Expand(BListItem* item)
{
    if (item == nullptr || item->IsExpanded())
        return;
    item->SetExpanded(true);
    rebuild();
}

void BOutlineListView::Collapse(BListItem* item)
{
    if (item == nullptr || !item->IsExpanded())
        return;
    item->SetExpanded(false);
    rebuild();
}

// Takes a full list index; one out of range gives false.
bool BOutlineListView::IsExpanded(int32 fullListIndex)
{
    BListItem* item = FullListItemAt(fullListIndex);
    return item != nullptr && item->IsExpanded();
}

int32 BOutlineListView::CountItemsUnder(BListItem* item, bool oneLevelOnly) const
{
    // A null item stands for the whole list: starting from -1 makes the loop begin at 0, and level
    // 0 selects the top items.
    int32 index = item ? FullListIndexOf(item) : -1;
    uint32 level = item ? item->OutlineLevel() + 1 : 0;
    int32 end = item ? subtree_end(index) : FullListCountItems();
    int32 count = 0;
    for (int32 i = index + 1; i < end; i++) {
        // For A (0), B (1), C (2), D (1), the count under A is 2 with oneLevelOnly and 3 without.
        if (!oneLevelOnly || m_full[size_t(i)]->OutlineLevel() == level)
            count++;
    }
    return count;
}

BListItem* BOutlineListView::ItemUnderAt(BListItem* item, bool oneLevelOnly, int32 index) const
{
    int32 start = item ? FullListIndexOf(item) : -1;
    uint32 level = item ? item->OutlineLevel() + 1 : 0;
    int32 end = item ? subtree_end(start) : FullListCountItems();
    for (int32 i = start + 1; i < end; i++) {
        if (!oneLevelOnly || m_full[size_t(i)]->OutlineLevel() == level) {
            // Counts down over the matching items only. A negative index never reaches zero this
            // way and yields null.
            if (index-- == 0)
                return m_full[size_t(i)];
        }
    }
    return nullptr;
}

// Sorts siblings; each keeps its subitems right after it.
void BOutlineListView::SortItemsUnder(BListItem* item, bool oneLevelOnly,
                                      int (*compare)(const BListItem* a, const BListItem* b))
{
    int32 start = item ? FullListIndexOf(item) + 1 : 0;
    int32 end = item ? subtree_end(start - 1) : FullListCountItems();
    std::function<void(int32, int32, bool)> sort_range = [&](int32 from, int32 to, bool deep) {
        // Each block is a sibling followed by its subtree, copied out because m_full is
        // overwritten below. B, b, A, a with levels 0 1 0 1 forms two blocks and becomes A, a, B,
        // b.
        std::vector<std::vector<BListItem*>> blocks;
        for (int32 i = from; i < to;) {
            int32 stop = subtree_end(i);
            blocks.emplace_back(m_full.begin() + i, m_full.begin() + stop);
            i = stop;
        }
        // Siblings that compare equal keep their order; a negative result from compare puts the
        // first one ahead.
        std::stable_sort(
            blocks.begin(), blocks.end(),
            [compare](const std::vector<BListItem*>& a, const std::vector<BListItem*>& b) {
                return compare(a.front(), b.front()) < 0;
            });
        int32 at = from;
        for (const std::vector<BListItem*>& block : blocks)
            for (BListItem* each : block)
                m_full[size_t(at++)] = each;
        if (!deep)
            return;
        // Runs after the blocks have moved, so the subtree bounds are worked out anew. The range
        // itself still holds the same items.
        for (int32 i = from; i < to;) {
            int32 stop = subtree_end(i);
            // Items without subitems have nothing to sort.
            if (stop > i + 1)
                sort_range(i + 1, stop, true);
            i = stop;
        }
    };
    if (start < end)
        sort_range(start, end, !oneLevelOnly);
    rebuild();
}

// A null item and a deep sort cover the top level and every level below it.
void BOutlineListView::FullListSortItems(int (*compare)(const BListItem* a, const BListItem* b))
{
    SortItemsUnder(nullptr, false, compare);
}
