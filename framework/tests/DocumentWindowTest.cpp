/*
 * Tests windows inside a running application: closing a changed document, about windows,
 * remembered frames, windows built from resources, and add-on editors. Each test prepares files
 * and alert answers first, then passes RunApplication a body that drives the windows. Windows run
 * in threads of their own, so the body locks one before touching its state and otherwise polls or
 * synchronises with its looper. Since a window may delete itself when it closes, messengers rather
 * than pointers tell whether it is still there. Checks on alerts and saved files mostly follow
 * once the run is over.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <Application.h>
#include <Entry.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Node.h>
#include <NodeInfo.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

#include "ApplicationTestSupport.h"
#include "QxAddOn.h"
#include "QxAddOnEditorView.h"
#include "QxAddOnHandler.h"
#include "QxAddOnInfo.h"
#include "QxApplication.h"
#include "QxDocument.h"
#include "QxDocumentHandler.h"
#include "QxDocumentWindow.h"
#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"
#include "QxWindow.h"

namespace {

class DocumentWindowTest : public ApplicationTest
{
protected:
    // The first window, with its document made dirty.
    QxDocumentWindow* DirtyWindow(const char* title = "Untitled-1")
    {
        QxDocumentWindow* window = WaitForDocumentWindow(title);
        EXPECT_NE(window, nullptr);
        // The document is used from the window's thread as well, so the flag is changed under the
        // window's lock. On a failed wait the null is returned, and the caller has to check for
        // it.
        if (window && window->Lock()) {
            window->Document()->MakeDirty(true);
            window->Unlock();
        }
        return window;
    }

    // Asks the window to close and waits until the question was answered
    // and the window has handled the request.
    void AskToClose(BWindow* window, size_t alertsBefore)
    {
        // Taken before the request is sent, because the window may be deleted while handling it.
        // From then on the pointer must not be used unless the messenger is still valid.
        BMessenger messenger(window);
        messenger.SendMessage(B_QUIT_REQUESTED);
        // Waits for the count to rise above alertsBefore, so the caller passes the number of
        // alerts already seen. A failure here leaves only this helper, and the test goes on.
        ASSERT_TRUE(wait_until([&] { return Alerts().size() > alertsBefore; }));
        if (messenger.IsValid())
            sync_looper(messenger);
    }
};

const char* const kQuestion = "Test Note has changed. Save changes to \"Untitled-1\"?\n";

} // namespace

TEST_F(DocumentWindowTest, DiscardClosesWithoutSaving)
{
    InstallHandler("Notes");
    // Answers are button indices in the order checked below: 0 is Discard, 1 is Cancel and 2 is
    // Save. It has to be queued before the window can ask.
    AnswerNextAlert(0);
    bool quitByItself = RunApplication([&](QxApplication*) {
        QxDocumentWindow* window = DirtyWindow();
        ASSERT_NE(window, nullptr);
        AskToClose(window, 0);
        // Nothing else asks the application to quit, so this shows that closing the last document
        // window ends it.
        EXPECT_TRUE(WaitForQuit());
    });
    EXPECT_TRUE(quitByItself);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].title, "Really Quit?");
    EXPECT_EQ(Alerts()[0].text, kQuestion);
    EXPECT_EQ(Alerts()[0].buttons, (std::vector<std::string>{"Discard", "Cancel", "Save"}));
}

TEST_F(DocumentWindowTest, CancelKeepsTheWindowAndItsChanges)
{
    InstallHandler("Notes");
    AnswerNextAlert(1);
    RunApplication([&](QxApplication*) {
        QxDocumentWindow* window = DirtyWindow();
        ASSERT_NE(window, nullptr);
        BMessenger messenger(window);
        AskToClose(window, 0);
        // AskToClose has already waited for the window to handle the request, so a window that was
        // going to close would be gone by now.
        EXPECT_TRUE(messenger.IsValid());
        ASSERT_TRUE(window->Lock());
        EXPECT_TRUE(window->Document()->IsDirty());
        // Let the application's own quit go through.
        window->Document()->MakeDirty(false);
        window->Unlock();
    });
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(DocumentWindowTest, SaveWritesTheFileItCameFrom)
{
    InstallHandler("Notes");
    entry_ref ref = WriteDocument("docs/kept", "old text");
    AnswerNextAlert(2);
    bool quitByItself = RunApplication([&](QxApplication*) {
        // Opening goes through the application's message queue, as a request from outside would.
        // The window titled "kept" appears some time later, which is why DirtyWindow waits for it.
        BMessage open(QX_OPEN_DOCUMENTS);
        open.AddRef("refs", &ref);
        be_app_messenger.SendMessage(&open);
        QxDocumentWindow* window = DirtyWindow("kept");
        ASSERT_NE(window, nullptr);
        // The untitled window closes quietly; the opened one is asked.
        BMessenger(WaitForDocumentWindow("Untitled-1")).SendMessage(B_QUIT_REQUESTED);
        AskToClose(window, 0);
        EXPECT_TRUE(WaitForQuit());
    });
    EXPECT_TRUE(quitByItself);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].text, "Test Note has changed. Save changes to \"kept\"?\n");
    BMessage saved = Unflattened(ReadBytes(At("docs/kept")));
    EXPECT_EQ(saved.what, uint32(QX_DOCUMENT_WHAT));
    // Only the dirty flag was set, so the text must come through loading and saving unchanged.
    EXPECT_STREQ(saved.GetString("text", ""), "old text");
    EXPECT_TRUE(saved.HasMessage("Preferences"));
}

TEST_F(DocumentWindowTest, SaveWithoutAFileAsksWhereAndKeepsTheWindowOpen)
{
    InstallHandler("Notes");
    std::filesystem::create_directories(At("app/Notes"));
    AnswerNextAlert(2);
    // Given without an extension, while the file expected below ends in ".tovo". The extension is
    // therefore added after the panel has answered.
    m_save_paths.push_back(At("app/Notes/Untitled-1"));
    RunApplication([&](QxApplication*) {
        QxDocumentWindow* window = DirtyWindow();
        ASSERT_NE(window, nullptr);
        BMessenger messenger(window);
        AskToClose(window, 0);
        // The save panel answered; the document is saved under the
        // document extension and the window stays.
        ASSERT_TRUE(wait_until([&] { return Exists(At("app/Notes/Untitled-1.tovo")); }));
        // The file can appear before the window has finished its part of the save. Synchronising
        // first makes sure that the name, title and dirty flag checked below are the final ones.
        sync_looper(messenger);
        ASSERT_TRUE(messenger.IsValid());
        ASSERT_TRUE(window->Lock());
        EXPECT_FALSE(window->Document()->IsDirty());
        EXPECT_TRUE(window->Document()->IsRefValid());
        EXPECT_STREQ(window->Document()->Name(), "Untitled-1.tovo");
        EXPECT_STREQ(window->Title(), "Untitled-1.tovo");
        window->Unlock();
    });
    ASSERT_EQ(Alerts().size(), 1u);
    BMessage saved = Unflattened(ReadBytes(At("app/Notes/Untitled-1.tovo")));
    EXPECT_EQ(saved.what, uint32(QX_DOCUMENT_WHAT));
    BNode node(At("app/Notes/Untitled-1.tovo").c_str());
    BNodeInfo info(&node);
    char type[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "application/x-vnd.tovo-test-document");
    char signature[B_MIME_TYPE_LENGTH];
    // The preferred application is optional here: it must be the right one if the file has it, but
    // a file without it passes.
    if (info.GetPreferredApp(signature) == B_OK) {
        EXPECT_STREQ(signature, "application/x-vnd.tovo-framework-test");
    }
}

TEST_F(DocumentWindowTest, AboutShowsTheHandlersInfoOnce)
{
    InstallHandler("Notes");
    RunApplication([&](QxApplication* application) {
        ASSERT_NE(WaitForDocumentWindow("Untitled-1"), nullptr);
        QxDocumentHandler* handler = application->DocumentHandlerAt(0);
        handler->PostMessage(B_ABOUT_REQUESTED);
        BWindow* about = nullptr;
        // The three escaped bytes are the UTF-8 form of the ellipsis that ends the title.
        ASSERT_TRUE(wait_until([&] { return (about = find_window("About Notes\xE2\x80\xA6")); }));
        ASSERT_TRUE(about->Lock());
        for (const char* line :
             {"Notes Handler v1.2.3", "Copyright of the test makers", "Written by ",
              "First Author (first@example.org)", "Second Author (second@example.org)"}) {
            SCOPED_TRACE(line);
            // Each line's view has its text as its name, so finding the view also proves the
            // wording.
            BView* view = about->FindView(line);
            ASSERT_NE(view, nullptr);
            if (strcmp(line, "Second Author (second@example.org)") == 0) {
                EXPECT_EQ(view->Frame().top, 55 + 18);
            }
        }
        EXPECT_EQ(about->Frame().Width(), 300);
        about->Unlock();
        handler->PostMessage(B_ABOUT_REQUESTED);
        // Waits until the handler has dealt with the second request. Counting earlier could miss a
        // second window that was still about to open.
        sync_looper(BMessenger(handler));
        int32 abouts = 0;
        for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++)
            abouts += has_title(window, "About Notes\xE2\x80\xA6");
        EXPECT_EQ(abouts, 1);
        // Escape closes it as its close box does.
        ASSERT_EQ(BTestInput::KeyDown(about, std::string(1, char(B_ESCAPE)).c_str()), B_OK);
        ASSERT_TRUE(wait_until([&] { return find_window("About Notes\xE2\x80\xA6") == nullptr; }));
    });
}

TEST_F(DocumentWindowTest, FramesAreRememberedAndDependantCyclesQuitOnce)
{
    RunApplication([&](QxApplication*) {
        entry_ref none;
        QxPreferenceOwner owner(&none);
        // Stored before the window is made. The window is built with another frame, so reaching
        // this one proves that it was looked up under the name "Test".
        owner.StorePreferenceFrame("Test", BRect(50, 60, 250, 160));
        QxWindow* first =
            new QxWindow(BRect(10, 10, 100, 100), "first", B_TITLED_WINDOW, 0, &owner, "Test");
        EXPECT_TRUE(wait_until([&] { return first->Frame() == BRect(50, 60, 250, 160); }));
        first->Lock();
        first->MoveTo(80, 90);
        first->Show();
        first->Unlock();
        // The window reports its move from its own thread, so the stored frame is polled. The
        // preferences are locked for each read because that thread may be writing them.
        EXPECT_TRUE(wait_until([&] {
            BRect stored;
            owner.LockPreferences();
            owner.PreferencesToSave()->FindRect("Test", &stored);
            owner.UnlockPreferences();
            return stored.LeftTop() == BPoint(80, 90);
        }));

        QxWindow* second =
            new QxWindow(BRect(10, 10, 100, 100), "second", B_TITLED_WINDOW, 0, nullptr, nullptr);
        first->Lock();
        // Each window is made a dependant of the other. Quitting one has to take the other along
        // without coming back to the first, or it would be quit twice.
        first->AddDependantWindow(second);
        first->Unlock();
        second->Lock();
        second->AddDependantWindow(first);
        second->Unlock();
        BMessenger firstMessenger(first);
        BMessenger secondMessenger(second);
        // Quit needs the lock and destroys the window, so no Unlock follows and first must not be
        // used again. Only the messengers can be asked afterwards.
        first->Lock();
        first->Quit();
        EXPECT_TRUE(
            wait_until([&] { return !firstMessenger.IsValid() && !secondMessenger.IsValid(); }));
    });
}

TEST_F(DocumentWindowTest, WindowsFromArchivedResources)
{
    RunApplication([&](QxApplication*) {
        font_height height;
        be_plain_font->GetHeight(&height);
        BMessage layout('WIND');
        layout.AddRect("_frame", BRect(100, 120, 299, 219));
        layout.AddString("_title", "From resources");
        // The design size equals the current font's, so no rescaling takes place and the frame can
        // be compared exactly with the one in the layout.
        layout.AddFloat("designfsize", height.ascent + height.descent);
        std::string bytes = Flattened(layout);
        entry_ref file = MakeResourceFile(
            "layouts", {{'ARCV', 1, "Layout", std::vector<uint8>(bytes.begin(), bytes.end())}});
        QxResourceOwner resources(&file);
        QxWindow* window = new QxWindow(&resources, "Layout", nullptr, nullptr);
        EXPECT_STREQ(window->Title(), "From resources");
        EXPECT_EQ(window->Frame(), BRect(100, 120, 299, 219));
        // A name without a resource still gives a usable window, which takes that name as its
        // title.
        QxWindow* missing = new QxWindow(&resources, "Missing", nullptr, nullptr);
        EXPECT_STREQ(missing->Title(), "Missing");
        // Left for the application to close: quitting one would end the
        // program (no document window is open) while the test still runs.
    });
}

namespace {

class EditedAddOn : public QxAddOn
{
public:
    EditedAddOn() : QxAddOn(nullptr) {}
};

// Both overrides are empty, so whatever the test sees, such as the background colour, comes from
// the base class.
class Editor : public QxAddOnEditorView
{
public:
    explicit Editor(QxAddOn* addOn) : QxAddOnEditorView(BRect(0, 0, 99, 49), "editor", addOn) {}
    void ApplyChanges() override {}
    void Initialize() override {}
};

} // namespace

TEST_F(DocumentWindowTest, AnAddOnFindsItsOpenEditor)
{
    RunApplication([&](QxApplication*) {
        EditedAddOn addOn;
        // No editor has been announced yet. The add-on finds its editor through the messenger that
        // is set further down, not through the window list.
        EXPECT_EQ(addOn.EditorView(), nullptr);
        BWindow* window = new BWindow(BRect(10, 10, 200, 200), "editor", B_TITLED_WINDOW, 0);
        Editor* editor = new Editor(&addOn);
        window->Lock();
        window->AddChild(editor);
        window->Unlock();
        window->Show();
        *addOn.EditorViewMessenger() = BMessenger(editor);
        // Held while the view's pointer is compared and its colour read, so the window can't close
        // in between.
        window->Lock();
        EXPECT_EQ(addOn.EditorView(), editor);
        EXPECT_EQ(editor->AddOn(), &addOn);
        rgb_color color = editor->ViewColor();
        EXPECT_EQ(color.red, 220);
        // Deletes the window and the editor in it. Called from another thread, Quit returns only
        // when the window is gone, so the add-on can be expected to find no editor straight away.
        window->Quit();
        EXPECT_EQ(addOn.EditorView(), nullptr);
    });
}

TEST_F(DocumentWindowTest, AnAddOnsAboutWindowShowsItsInfo)
{
    std::filesystem::create_directories(At("AddOns"));
    std::filesystem::copy_file(std::string(TEST_ADD_ONS_FOLDER) + "/TestToolAlpha.so",
                               At("AddOns/Alpha"));
    entry_ref folder;
    ASSERT_EQ(get_ref_for_path(At("AddOns").c_str(), &folder), B_OK);
    RunApplication([&](QxApplication*) {
        QxAddOnHandler handler(&folder, nullptr, 5, nullptr);
        QxAddOnInfo* alpha = handler.FindAddOn("Alpha");
        ASSERT_NE(alpha, nullptr);
        handler.AboutRequested(alpha);
        // Asked a second time while the window is already open. Both calls do their work before
        // they return, so the window is looked up without waiting.
        handler.AboutRequested(alpha);
        BWindow* about = find_window("About Alpha\xE2\x80\xA6");
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(about->Lock());
        EXPECT_EQ(about->Frame().Width(), 250);
        for (const char* line : {"Alpha v1.2.3", "Written by ", "Test Author"})
            EXPECT_NE(about->FindView(line), nullptr) << line;
        about->Quit();
    });
}
