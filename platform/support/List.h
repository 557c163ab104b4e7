/*
 * Wraps a std::vector of untyped pointers, with no locking, so threads that share a list must
 * synchronise themselves. Copying duplicates the pointers, not the objects behind them, leaving
 * two lists that refer to the same items.
 */
#pragma once

#include <vector>

#include "SupportDefs.h"

// An ordered array of untyped pointers. Items are not owned.
class BList
{
public:
    explicit BList(int32 blockSize = 20);
    BList(const BList& other) = default;
    BList& operator=(const BList& other) = default;
    ~BList() = default;

    bool AddItem(void* item);
    bool AddItem(void* item, int32 index);
    bool AddList(const BList* list);
    bool AddList(const BList* list, int32 index);
    bool RemoveItem(void* item);
    void* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count);
    bool ReplaceItem(int32 index, void* item);
    bool SwapItems(int32 indexA, int32 indexB);
    bool MoveItem(int32 fromIndex, int32 toIndex);
    void MakeEmpty();

    // The compare function receives pointers to two items.
    void SortItems(int (*compare)(const void*, const void*));

    void* ItemAt(int32 index) const;
    // Skips the range check that ItemAt() makes, so the index must lie between 0 and CountItems()
    // - 1.
    void* ItemAtFast(int32 index) const { return m_items[index]; }
    void* FirstItem() const;
    void* LastItem() const;
    // Points into the vector's own storage, so adding items can leave it dangling.
    void* Items() const { return (void*)m_items.data(); }

    bool HasItem(void* item) const { return IndexOf(item) >= 0; }
    int32 IndexOf(void* item) const;
    int32 CountItems() const { return (int32)m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }

    void DoForEach(bool (*func)(void* item));
    void DoForEach(bool (*func)(void* item, void* argument), void* argument);

private:
    std::vector<void*> m_items;
};
