/*
 * Checks BList through its public methods with small integers cast to pointers, which works
 * because the list does not dereference its items. list_of() builds a list from numbers and
 * contents() reads it back, so expected results can be written as plain number lists. The indexed
 * operations run from one table; accessors, sorting and iteration have their own tests. Sorting
 * uses real Pair objects, because its compare function has to look behind the pointers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <List.h>

namespace {

// Items are small integers disguised as pointers.
void* item(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

std::vector<intptr_t> contents(const BList& list)
{
    std::vector<intptr_t> values;
    for (int32 i = 0; i < list.CountItems(); i++)
        values.push_back(reinterpret_cast<intptr_t>(list.ItemAt(i)));
    return values;
}

BList list_of(const std::vector<intptr_t>& values)
{
    BList list;
    for (intptr_t value : values)
        list.AddItem(item(value));
    return list;
}

TEST(ListTest, IndexedOperationsRefuseIndexesOutOfRange)
{
    struct Case
    {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so a row works with
        // just its argument and the helpers above.
        bool (*operation)(BList&);
        bool result;
        // Filled in for failing rows too, so a refused call that still changed the list is caught.
        std::vector<intptr_t> after;
    };
    const Case cases[] = {
        {"insert at the front", [](BList& l) { return l.AddItem(item(9), 0); }, true, {9, 1, 2, 3}},
        {"insert at the end", [](BList& l) { return l.AddItem(item(9), 3); }, true, {1, 2, 3, 9}},
        {"insert past the end", [](BList& l) { return l.AddItem(item(9), 4); }, false, {1, 2, 3}},
        {"insert before the start",
         [](BList& l) { return l.AddItem(item(9), -1); },
         false,
         {1, 2, 3}},
        {"remove the last",
         [](BList& l) { return l.RemoveItem(int32(2)) == item(3); },
         true,
         {1, 2}},
        {"remove past the end",
         [](BList& l) { return l.RemoveItem(int32(3)) != nullptr; },
         false,
         {1, 2, 3}},
        {"remove by item", [](BList& l) { return l.RemoveItem(item(2)); }, true, {1, 3}},
        {"remove a missing item", [](BList& l) { return l.RemoveItem(item(7)); }, false, {1, 2, 3}},
        {"remove a run", [](BList& l) { return l.RemoveItems(0, 2); }, true, {3}},
        {"remove a run past the end", [](BList& l) { return l.RemoveItems(1, 10); }, true, {1}},
        {"remove a run from past the end",
         [](BList& l) { return l.RemoveItems(3, 1); },
         false,
         {1, 2, 3}},
        {"replace", [](BList& l) { return l.ReplaceItem(1, item(8)); }, true, {1, 8, 3}},
        {"replace past the end",
         [](BList& l) { return l.ReplaceItem(3, item(8)); },
         false,
         {1, 2, 3}},
        {"swap", [](BList& l) { return l.SwapItems(0, 2); }, true, {3, 2, 1}},
        {"swap past the end", [](BList& l) { return l.SwapItems(0, 3); }, false, {1, 2, 3}},
        {"move forward", [](BList& l) { return l.MoveItem(0, 2); }, true, {2, 3, 1}},
        {"move back", [](BList& l) { return l.MoveItem(2, 0); }, true, {3, 1, 2}},
        {"move past the end", [](BList& l) { return l.MoveItem(0, 3); }, false, {1, 2, 3}},
        {"add a list inside",
         [](BList& l) {
             // AddList() copies the pointers, so this list may go out of scope when the lambda
             // returns.
             BList other = list_of({7, 8});
             return l.AddList(&other, 1);
         },
         true,
         {1, 7, 8, 2, 3}},
        {"add the list to itself",
         [](BList& l) { return l.AddList(&l); },
         true,
         {1, 2, 3, 1, 2, 3}},
        {"add a list past the end", [](BList& l) { return l.AddList(&l, 4); }, false, {1, 2, 3}},
        {"add no list", [](BList& l) { return l.AddList(nullptr); }, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // A new list for each row keeps one operation's changes from reaching the next.
        BList list = list_of({1, 2, 3});
        EXPECT_EQ(c.operation(list), c.result) << c.what;
        EXPECT_EQ(contents(list), c.after) << c.what;
    }
}

TEST(ListTest, AccessorsOfEmptyAndFilledLists)
{
    BList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.ItemAt(0), nullptr);
    EXPECT_EQ(list.FirstItem(), nullptr);
    EXPECT_EQ(list.LastItem(), nullptr);
    EXPECT_EQ(list.IndexOf(item(1)), -1);
    EXPECT_EQ(list.RemoveItem(int32(0)), nullptr);

    list = list_of({4, 5, 4});
    EXPECT_EQ(list.ItemAt(-1), nullptr);
    EXPECT_EQ(list.ItemAt(3), nullptr);
    EXPECT_EQ(list.ItemAtFast(1), item(5));
    EXPECT_EQ(list.FirstItem(), item(4));
    EXPECT_EQ(list.LastItem(), item(4));
    // The first of equal items.
    EXPECT_EQ(list.IndexOf(item(4)), 0);
    EXPECT_TRUE(list.HasItem(item(5)));
    // Items() hands back the raw array as void*, so it is cast to an array of item pointers before
    // indexing.
    EXPECT_EQ(static_cast<void**>(list.Items())[2], item(4));

    // The copy has its own array, so emptying the original leaves the copy's three pointers in
    // place.
    BList copy(list);
    list.MakeEmpty();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(contents(copy), (std::vector<intptr_t>{4, 5, 4}));
}

// The key decides the sorted position; order records the starting position, so that items with
// equal keys can be told apart afterwards.
struct Pair
{
    int key;
    int order;
};

// The compare function gets pointers to the items, which are pointers.
int compare_keys(const void* a, const void* b)
{
    const Pair* first = *static_cast<const Pair* const*>(a);
    const Pair* second = *static_cast<const Pair* const*>(b);
    // The sign of the difference is what SortItems() looks at; with keys from 0 to 3 the
    // subtraction cannot overflow.
    return first->key - second->key;
}

TEST(ListTest, SortItemsPassesPointersToItemsAndKeepsEqualOnesInOrder)
{
    Pair pairs[] = {{3, 0}, {1, 1}, {2, 2}, {1, 3}, {3, 4}, {0, 5}};
    BList list;
    for (Pair& pair : pairs)
        list.AddItem(&pair);
    list.SortItems(compare_keys);
    // Key 0 has order 5, the two 1s have 1 and 3, the 2 has 2, and the two 3s have 0 and 4. An
    // unstable sort could swap 1 with 3 or 0 with 4.
    const int expectedOrder[] = {5, 1, 3, 2, 0, 4};
    ASSERT_EQ(list.CountItems(), 6);
    for (int32 i = 0; i < 6; i++)
        EXPECT_EQ(static_cast<Pair*>(list.ItemAt(i))->order, expectedOrder[i]) << i;

    BList empty;
    empty.SortItems(compare_keys);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ListTest, DoForEachStopsWhenTheFunctionSaysSo)
{
    BList list = list_of({1, 2, 3, 4});
    std::vector<intptr_t> seen;
    list.DoForEach(
        [](void* value, void* argument) {
            auto* visited = static_cast<std::vector<intptr_t>*>(argument);
            visited->push_back(reinterpret_cast<intptr_t>(value));
            // Returning true ends the walk after 3 has been recorded, so 4 is not visited.
            return reinterpret_cast<intptr_t>(value) == 3;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<intptr_t>{1, 2, 3}));
}

} // namespace
