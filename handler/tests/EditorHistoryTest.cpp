// The editor window's Edit menu and its keys: undo and redo named after the
// step, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
#include <cstring>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <QxApplication.h>
#include <TestInput.h>
#include <Transformer.h>

#include "DocumentHistory.h"
#include "EditorTestSupport.h"
#include "TovoDocument.h"
#include "TovoEditorWindow.h"

namespace {

using EditorHistoryTest = EditorApplicationTest;

// A stamp of the document's Ellipsoid tool at (x, y), as one step.
void stamp(TovoDocument* document, float x, float y)
{
    BAutolock lock(document->DocumentLock());
    for (int32 i = 0; i < document->CountTransformers(); i++) {
        Transformer* tool = document->TransformerAt(i);
        if (std::strcmp(tool->GetInfo()->GetString("Name", ""), "Ellipsoid") != 0)
            continue;
        document->UndoAction("Ellipsoid Stamp");
        tool->Operation(x, y, nullptr);
        document->EndUndoAction();
    }
}

float clay_at(TovoDocument* document, int32 x, int32 y)
{
    BAutolock lock(document->DocumentLock());
    Matter* matter = document->GetMatter();
    return matter->GetClay()[(y + 1) * matter->ClayIntegerWidth() + x + 1];
}

} // namespace

TEST_F(EditorHistoryTest, EditMenuAndKeysUndoAndRedoTheLastStep)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        // Opens the Edit menu, choosing label (none: closes it), and waits
        // until the stamp is there or not.
        auto edit = [&](const char* label, bool stamped) {
            if (label != nullptr)
                AnswerNextMenu(label);
            const size_t menusBefore = Menus().size();
            BTestInput::MouseDown(window, BPoint(60, 8));
            BTestInput::MouseUp(window, BPoint(60, 8));
            // The menu has been shown (and answered) before the outcome
            // counts; else a late menu could take the next answer.
            if (!WaitUntil([&] { return Menus().size() > menusBefore; }))
                return false;
            return WaitUntil([&] {
                SyncProcessing(window);
                return (clay_at(document, 60, 50) > 0) == stamped;
            });
        };

        // Nothing done yet: both items are disabled, under their plain
        // names.
        ASSERT_TRUE(edit(nullptr, false));
        stamp(document, 60, 50);
        ASSERT_GT(clay_at(document, 60, 50), 0);
        EXPECT_TRUE(document->IsDirty());

        // The menu names the step; choosing Undo takes it back.
        ASSERT_TRUE(edit("Undo Ellipsoid Stamp", false));
        EXPECT_FALSE(document->IsDirty());
        ASSERT_TRUE(edit("Redo Ellipsoid Stamp", true));
        std::vector<std::vector<std::string>> menus = Menus();
        ASSERT_EQ(menus.size(), 3u);
        // (The menu hook lists the items that can be chosen.)
        EXPECT_EQ(menus[0], (std::vector<std::string>{}));
        EXPECT_EQ(menus[1], (std::vector<std::string>{"Undo Ellipsoid Stamp"}));
        EXPECT_EQ(menus[2], (std::vector<std::string>{"Redo Ellipsoid Stamp"}));

        // The keys: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
        struct Key
        {
            const char* key;
            uint32 modifiers;
            bool stamped;
        } keys[] = {
            {"z", B_CONTROL_KEY, false},
            {"Z", B_CONTROL_KEY | B_SHIFT_KEY, true},
            {"z", B_CONTROL_KEY, false},
            {"y", B_CONTROL_KEY, true},
        };
        for (const Key& key : keys) {
            BTestInput::KeyDown(window, key.key, key.modifiers);
            ASSERT_TRUE(WaitUntil([&] {
                SyncProcessing(window);
                return (clay_at(document, 60, 50) > 0) == key.stamped;
            })) << key.key;
        }
        EXPECT_TRUE(document->IsDirty());
        EXPECT_EQ(document->History()->CountSteps(), 1);
    });
}
