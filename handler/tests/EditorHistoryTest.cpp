// The editor window's Edit menu and its keys: undo and redo named after the
// step, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <Message.h>
#include <Path.h>
#include <QxApplication.h>
#include <QxPreferenceView.h>
#include <TestInput.h>
#include <Transformer.h>

#include "EditorTestSupport.h"
#include "TovoDocumentHandler.h"
#include "document/DocumentHistory.h"
#include "document/RecoveryFile.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace {

using EditorHistoryTest = EditorApplicationTest;

void stamp(TovoDocument* document, float x, float y)
{
    EditorApplicationTest::Stamp(document, x, y);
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
        // until the menu was shown and the stamp is there or not. (Waiting
        // for the stamp alone returns at once when it does not change, and
        // the next answer could go to this menu.)
        auto edit = [&](const char* label, bool stamped) {
            const size_t menusBefore = Menus().size();
            if (label != nullptr)
                AnswerNextMenu(label);
            // This menu is answered before the next is asked for: an answer
            // queued for the next must not reach a menu still to open.
            size_t asked = Menus().size();
            BTestInput::MouseDown(window, BPoint(60, 8));
            BTestInput::MouseUp(window, BPoint(60, 8));
            if (!wait_until([&] { return Menus().size() > asked; }))
                return false;
            return wait_until([&] {
                SyncProcessing(window);
                return Menus().size() > menusBefore && (clay_at(document, 60, 50) > 0) == stamped;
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
        // The freeze mask's items and the pen pressure switch follow the
        // history's.
        const std::vector<std::string> mask = {"Freeze all", "Thaw all", "Invert",
                                                "Use Pen Pressure"};
        auto with_mask = [&](std::vector<std::string> items) {
            items.insert(items.end(), mask.begin(), mask.end());
            return items;
        };
        EXPECT_EQ(menus[0], with_mask({}));
        EXPECT_EQ(menus[1], with_mask({"Undo Ellipsoid Stamp"}));
        EXPECT_EQ(menus[2], with_mask({"Redo Ellipsoid Stamp"}));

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
            ASSERT_TRUE(wait_until([&] {
                SyncProcessing(window);
                return (clay_at(document, 60, 50) > 0) == key.stamped;
            })) << key.key;
        }
        EXPECT_TRUE(document->IsDirty());
        EXPECT_EQ(document->History()->CountSteps(), 1);
    });
}

// A start after a run that left two documents unsaved asks about each: the
// one recovered opens, unsaved, under its name and keeps its file until it
// is closed; the one discarded loses its file at once.
TEST_F(EditorHistoryTest, StartOffersToRecoverEachLeftDocument)
{
    const std::string folder = At("state/tovo");
    std::filesystem::create_directories(folder);
    const std::string picture = std::string(TEST_IMAGES) + "/picture.png";
    // The first came from a file that is still there, the second from one
    // that is gone.
    const std::string original = At("photo.tovo");
    WriteBytes(original, "older work");
    std::vector<std::string> paths;
    for (const char* name : {"photo.tovo", "sketch.tovo"}) {
        std::unique_ptr<RecoveryFile> file = RecoveryFile::Create(folder);
        ASSERT_NE(file, nullptr);
        BMessage document('Doc!');
        document.AddString("imagefile", picture.c_str());
        document.AddString(TOVO_RECOVERY_NAME, name);
        document.AddString(TOVO_RECOVERY_FILE, At(name).c_str());
        std::string bytes(size_t(document.FlattenedSize()), '\0');
        ASSERT_EQ(document.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
        WriteBytes(file->Path(), bytes);
        paths.push_back(file->Path());
        // Released, as by a process that was killed.
    }
    AnswerNextAlert(1);
    AnswerNextAlert(0);
    RunApplication([&](QxApplication* application) {
        TovoEditorWindow* window = WaitForEditorWindow("photo.tovo (recovered)");
        ASSERT_NE(window, nullptr);
        // The handler asks about the second file after the first opened.
        ASSERT_TRUE(wait_until([&] { return Alerts().size() >= 2; }));
        sync_looper(BMessenger(Handler(application)));
        TovoDocument* document = window->GetTovoDocument();
        EXPECT_TRUE(document->IsDirty());
        // It saves to the file it came from.
        ASSERT_TRUE(document->IsRefValid());
        EXPECT_EQ(BPath(document->Ref()).Path(), original);
        EXPECT_STREQ(document->ImagePath().Path(), picture.c_str());
        EXPECT_TRUE(std::filesystem::exists(paths[0]));
        EXPECT_FALSE(std::filesystem::exists(paths[1]));
        EXPECT_EQ(count_windows("sketch.tovo (recovered)"), 0);
        // The empty document the start made is not kept beside it.
        ASSERT_TRUE(wait_until([&] { return count_windows("Untitled-1") == 0; }));
        // The bound of the undo history is the handler's preferences page.
        QxPreferenceView* page = Handler(application)->GetPreferenceEditor(0);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->Name(), "Undo");
        delete page;
        EXPECT_EQ(Handler(application)->GetPreferenceEditor(1), nullptr);
    });
    std::vector<AlertSeen> alerts = Alerts();
    ASSERT_GE(alerts.size(), 2u);
    for (int32 i = 0; i < 2; i++) {
        EXPECT_EQ(alerts[i].buttons, (std::vector<std::string>{"Discard", "Recover"}));
        EXPECT_NE(alerts[i].text.find(i == 0 ? "\"photo.tovo\"" : "\"sketch.tovo\""),
                  std::string::npos)
            << alerts[i].text;
    }
    // Closed without saving (the quit question answered "Discard"): gone.
    EXPECT_FALSE(std::filesystem::exists(paths[0]));
}

// Filling the picture with a colour is a step: Ctrl+Z brings the picture
// back, in the document and on the canvas, and the document is clean again.
TEST_F(EditorHistoryTest, PictureChangesAreUndoneToo)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        BBitmap* before = document->GetWorkingBitmap();
        ASSERT_NE(before, nullptr);
        BMessage fill(TOVO_SET_COLOR);
        fill.AddInt32("color", int32(0xFF0000FFu));
        window->PostMessage(&fill);
        ASSERT_TRUE(wait_until([&] {
            SyncProcessing(window);
            return document->GetWorkingBitmap() != before;
        }));
        SyncProcessing(window);
        EXPECT_TRUE(document->IsDirty());
        std::unique_ptr<char[]> name(document->LastUndoOperation());
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name.get(), "Undo Fill");
        EXPECT_EQ(window->CanvasBitmap(), document->GetWorkingBitmap());

        BTestInput::KeyDown(window, "z", B_CONTROL_KEY);
        ASSERT_TRUE(wait_until([&] {
            SyncProcessing(window);
            return document->GetWorkingBitmap() == before;
        }));
        // The looper may have been half-way through the step.
        SyncProcessing(window);
        window->Lock();
        EXPECT_EQ(window->CanvasBitmap(), before);
        window->Unlock();
        EXPECT_FALSE(document->IsDirty());
    });
}
