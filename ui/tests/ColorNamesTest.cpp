/*
 * Checks the table of named colours, a plain array ended by an entry with a null name. One test
 * walks to that end to fix the length and to find repeated names, one ties chosen rows to their
 * index and RGB values, and one tests index ranges for the channel balance their group should
 * have. The indices are written out, so adding, removing or moving an entry shifts the later ones
 * and calls for changes here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "color/ColorNames.h"

namespace {

struct TellingRow
{
    int32 index;
    const char* name;
    uint8 red, green, blue;
};

// Rows whose values are fixed, with their places in the list.
const TellingRow kTellingRows[] = {
    {0, "Antique White", 250, 235, 215},
    {25, "Titanium White", 252, 255, 240},
    {27, "White", 255, 255, 255},
    {29, "Zinc White", 253, 248, 255},
    {30, "Cold Grey", 128, 138, 135},
    {32, "Grey", 192, 192, 192},
    {37, "Warm Grey", 128, 128, 105},
    {38, "Black", 0, 0, 0},
    {39, "Ivory Black", 41, 36, 33},
    {40, "Lamp Black", 46, 71, 59},
    {58, "Red", 255, 0, 0},
    {54, "Maroon", 176, 48, 96},
    {55, "Pink", 255, 192, 203},
    {64, "Brown", 128, 42, 42},
    {72, "Flesh", 255, 125, 64},
    {95, "Orange", 255, 128, 0},
    {103, "Gold", 255, 215, 0},
    {111, "Yellow", 255, 255, 0},
    {113, "Chartreuse", 127, 255, 0},
    {119, "Green", 0, 255, 0},
    {125, "Mint", 189, 252, 201},
    {126, "Olive", 59, 94, 43},
    {140, "Aquamarine", 127, 255, 212},
    {142, "Cyan", 0, 255, 255},
    {143, "Cyan White", 224, 255, 255},
    {144, "Turquoise", 64, 224, 208},
    {145, "Urquoise Dark", 0, 206, 209},
    {148, "Alice Blue", 240, 248, 255},
    {149, "Blue", 0, 0, 255},
    {152, "Cadet", 95, 158, 160},
    {160, "Navy", 0, 0, 128},
    {177, "Magenta", 255, 0, 255},
    {183, "Purple", 160, 32, 240},
    {186, "Violet", 143, 94, 153},
    {190, "Violet Red Pale", 219, 112, 147},
};

TEST(ColorNamesTest, HoldsTheNamedColoursEndedByANullName)
{
    int32 count = 0;
    // The null name is the only stop, so without it this loop would read past the array.
    while (colornames[count].name != nullptr)
        count++;
    EXPECT_EQ(count, QX_NAMED_COLOR_COUNT);
    // The plain number also catches a change made to the table and its constant together.
    EXPECT_EQ(count, 191);

    std::set<std::string> names;
    for (int32 i = 0; i < count; i++) {
        EXPECT_GT(strlen(colornames[i].name), 0u) << i;
        // The second member of the result is false when the name is already in the set, so a
        // repeated name fails and is printed.
        EXPECT_TRUE(names.insert(colornames[i].name).second) << colornames[i].name;
    }
}

TEST(ColorNamesTest, TellingRowsHaveTheirPlacesAndValues)
{
    for (const TellingRow& row : kTellingRows) {
        const colorname_t& entry = colornames[row.index];
        EXPECT_STREQ(entry.name, row.name) << row.index;
        EXPECT_EQ(entry.red, row.red) << row.name;
        EXPECT_EQ(entry.green, row.green) << row.name;
        EXPECT_EQ(entry.blue, row.blue) << row.name;
    }
}

// Each colour fits the group it stands in: greys are nearly neutral, reds
// lead with red, greens with green, and blues have more blue than red (some
// blue pigments lean to green).
TEST(ColorNamesTest, GroupsLookLikeTheirNames)
{
    struct Group
    {
        // Both ends are inclusive.
        int32 first, last;
        char dominant; // 'r', 'g', 'b', or 'n' for neutral
    };
    const Group groups[] = {
        {30, 37, 'n'},   // greys (slate greys lean blue but stay dull)
        {41, 62, 'r'},   // reds
        {113, 139, 'g'}, // greens
        {148, 174, 'b'}, // blues
    };
    for (const Group& group : groups) {
        for (int32 i = group.first; i <= group.last; i++) {
            const colorname_t& c = colornames[i];
            int32 high = std::max({c.red, c.green, c.blue});
            int32 low = std::min({c.red, c.green, c.blue});
            switch (group.dominant) {
            case 'n':
                // The spread between the channels measures how neutral a grey is: Warm Grey (128,
                // 128, 105) has 23.
                EXPECT_LE(high - low, 40) << c.name;
                break;
            case 'r':
                // Comparing with the maximum lets another channel tie with red; the green case
                // works the same way.
                EXPECT_EQ(c.red, high) << c.name;
                break;
            case 'g':
                EXPECT_EQ(c.green, high) << c.name;
                break;
            case 'b':
                // Green is left out of this comparison: Cadet (95, 158, 160) passes because 160 is
                // above 95.
                EXPECT_GT(c.blue, c.red) << c.name;
                break;
            }
        }
    }
}

} // namespace
