// Brushes stored in the handler's preferences.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <DecayFunction.h>
#include <Message.h>

#include "document/StoredBrushes.h"

namespace {

BMessage archive_of(const char* name, int32 kind, float bottom)
{
    DecayFunction function(201);
    function.SetName(name);
    function.SetBottom(BPoint(bottom, 0));
    function.SetTop(BPoint(0, 1));
    if (kind == DECAY_FUNCTION_SINE)
        function.SetToSine();
    BMessage archive;
    function.Archive(&archive);
    return archive;
}

// "name:bottom" of every stored brush, in order.
std::vector<std::string> listing(const BMessage& preferences)
{
    std::vector<std::string> names;
    for (const StoredBrush& brush : list_stored_brushes(&preferences)) {
        BPoint bottom;
        brush.archive.FindPoint("bottom", &bottom);
        names.push_back(brush.name + ":" + std::to_string((int)bottom.x));
    }
    return names;
}

} // namespace

TEST(StoredBrushesTest, ListWalksFieldsAndValues)
{
    BMessage preferences('Pref');
    EXPECT_TRUE(list_stored_brushes(&preferences).empty());
    EXPECT_TRUE(list_stored_brushes(nullptr).empty());

    BMessage brushes;
    BMessage small = archive_of("Small Brush", DECAY_FUNCTION_SINE, 10);
    BMessage large = archive_of("Large Brush", DECAY_FUNCTION_SINE, 40);
    brushes.AddMessage("Small Brush", &small);
    brushes.AddMessage("Large Brush", &large);
    brushes.AddMessage("Large Brush", &small);
    // Something else than a brush is no brush.
    brushes.AddInt32("Broken", 3);
    preferences.AddMessage(STORED_BRUSHES_KEY, &brushes);
    std::vector<std::string> expected = {"Small Brush:10", "Large Brush:40", "Large Brush:10"};
    EXPECT_EQ(listing(preferences), expected);
    std::vector<StoredBrush> listed = list_stored_brushes(&preferences);
    EXPECT_EQ(listed[2].index, 1);
}

TEST(StoredBrushesTest, StoringNewAndOverStoredBrushes)
{
    struct Step
    {
        const char* name;
        float bottom;
        int32 replaced; // index into the listing before the step, -1 for new
        std::vector<std::string> after;
    };
    const Step steps[] = {
        // No "Brushes" yet: it is made.
        {"Soft", 30, -1, {"Soft:30"}},
        {"Hard", 5, -1, {"Soft:30", "Hard:5"}},
        // A second brush of a name in use keeps both.
        {"Soft", 12, -1, {"Soft:30", "Soft:12", "Hard:5"}},
        // Over the second "Soft" under the name "Hard": only that one goes.
        {"Hard", 7, 1, {"Soft:30", "Hard:5", "Hard:7"}},
        // Over a brush of another label: the label goes, the current name is used.
        {"Middle", 24, 0, {"Hard:5", "Hard:7", "Middle:24"}},
    };
    BMessage preferences('Pref');
    preferences.AddInt32("other", 1);
    for (const Step& step : steps) {
        std::vector<StoredBrush> before = list_stored_brushes(&preferences);
        const StoredBrush* replaced = step.replaced >= 0 ? &before[step.replaced] : nullptr;
        ASSERT_EQ(store_brush(&preferences, archive_of(step.name, DECAY_FUNCTION_SINE, step.bottom),
                              step.name, replaced),
                  B_OK);
        EXPECT_EQ(listing(preferences), step.after) << step.name;
    }
    // The rest of the preferences stays; there is one "Brushes".
    int32 count = 0;
    type_code type;
    EXPECT_EQ(preferences.GetInfo(STORED_BRUSHES_KEY, &type, &count), B_OK);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(preferences.HasInt32("other"));
    EXPECT_EQ(store_brush(nullptr, BMessage(), "x", nullptr), B_BAD_VALUE);
}
