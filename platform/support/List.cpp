/*
 * Implements an ordered pointer list on a std::vector. The indexed methods here check their index
 * against CountItems() before touching the vector and report a bad one as false or a null pointer,
 * leaving the list as it was. Insertion also accepts the index one past the last item, while
 * removal, replacement, swaps and moves need an existing item. Pointers are dropped without
 * freeing what they point to.
 */
#include "List.h"

#include <algorithm>

BList::BList(int32 blockSize)
{
    // A hint for the first allocation, not a limit; the check also keeps a negative size from
    // turning into a huge size_t.
    if (blockSize > 0)
        m_items.reserve(size_t(blockSize));
}

bool BList::AddItem(void* item)
{
    m_items.push_back(item);
    return true;
}

bool BList::AddItem(void* item, int32 index)
{
    if (index < 0 || index > CountItems())
        return false;
    m_items.insert(m_items.begin() + index, item);
    return true;
}

bool BList::AddList(const BList* list)
{
    return list && AddList(list, CountItems());
}

bool BList::AddList(const BList* list, int32 index)
{
    if (!list || index < 0 || index > CountItems())
        return false;
    // A copy, so that a list may be added to itself.
    std::vector<void*> items = list->m_items;
    m_items.insert(m_items.begin() + index, items.begin(), items.end());
    return true;
}

bool BList::RemoveItem(void* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

void* BList::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    void* item = m_items[index];
    m_items.erase(m_items.begin() + index);
    return item;
}

bool BList::RemoveItems(int32 index, int32 count)
{
    if (index < 0 || index >= CountItems() || count < 0)
        return false;
    // A count past the end removes the rest.
    int32 end = index + min_c(count, CountItems() - index);
    // With 3 items, index 1 and count 10, end is 1 + min(10, 2) = 3, so items 1 and 2 go. A count
    // of 0 erases nothing and still returns true.
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
    return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
    if (index < 0 || index >= CountItems())
        return false;
    m_items[index] = item;
    return true;
}

bool BList::SwapItems(int32 indexA, int32 indexB)
{
    if (indexA < 0 || indexA >= CountItems() || indexB < 0 || indexB >= CountItems())
        return false;
    std::swap(m_items[indexA], m_items[indexB]);
    return true;
}

bool BList::MoveItem(int32 fromIndex, int32 toIndex)
{
    if (fromIndex < 0 || fromIndex >= CountItems() || toIndex < 0 || toIndex >= CountItems())
        return false;
    auto from = m_items.begin() + fromIndex;
    auto to = m_items.begin() + toIndex;
    // Rotating shifts the items in between by one place and keeps the list's length. From [1, 2,
    // 3], moving 0 to 2 gives [2, 3, 1], and moving 2 to 0 gives [3, 1, 2].
    if (fromIndex < toIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    return true;
}

void BList::MakeEmpty()
{
    m_items.clear();
}

void BList::SortItems(int (*compare)(const void*, const void*))
{
    if (!compare)
        return;
    // Stable, so items that compare equal keep their order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [compare](void* const& a, void* const& b) { return compare(&a, &b) < 0; });
}

void* BList::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return m_items[index];
}

void* BList::FirstItem() const
{
    return m_items.empty() ? nullptr : m_items.front();
}

void* BList::LastItem() const
{
    return m_items.empty() ? nullptr : m_items.back();
}

int32 BList::IndexOf(void* item) const
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : int32(found - m_items.begin());
}

void BList::DoForEach(bool (*func)(void* item))
{
    if (!func)
        return;
    // The size is read again on each pass, so func may shorten the list without the loop running
    // past the end; removing the current item makes the loop skip the one after it.
    for (size_t i = 0; i < m_items.size(); i++) {
        if (func(m_items[i]))
            return;
    }
}

void BList::DoForEach(bool (*func)(void* item, void* argument), void* argument)
{
    if (!func)
        return;
    for (size_t i = 0; i < m_items.size(); i++) {
        if (func(m_items[i], argument))
            return;
    }
}
