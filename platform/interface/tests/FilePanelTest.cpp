// File panels answered by the test: chosen files come back as refs, a save
// as folder and name, a cancel as B_CANCEL; the panel's window holds menu
// fields the caller adds.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <FilePanel.h>
#include <Looper.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <RunInApplication.h>
#include <Signal.h>
#include <TemporaryFolder.h>
#include <TestInput.h>
#include <Window.h>

namespace {

// The target the panels report to. It runs as a looper with its own thread, so answers are stored
// there and fetched from the test's thread through received and At().
class Receiver : public BLooper
{
public:
    Receiver() : BLooper("receiver") {}
    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(*message);
        }
        // Raised after the message is stored, so once WaitFor(n) succeeds, At(n - 1) holds the nth
        // answer.
        received.Raise();
    }
    // Returns a copy under the mutex. An index past the end gives an empty message, so a missing
    // answer fails the comparison that follows instead of reading outside the vector.
    BMessage At(size_t index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return index < m_messages.size() ? m_messages[index] : BMessage();
    }
    Signal received;

private:
    std::mutex m_mutex;
    std::vector<BMessage> m_messages;
};

// A folder with two files, removed at the end.
struct Folder
{
    // The body runs after the members are initialized, so path is already set when the two files
    // are written.
    Folder()
    {
        for (const char* name : {"a.png", "b.png"})
            std::ofstream(path + "/" + name) << "x";
    }
    // Must stay declared before path, which is initialized from it; members are initialized in the
    // order of their declaration.
    TemporaryFolder temporary{"tovo-panel"};
    const std::string path = temporary.Path();
};

} // namespace

// Shows one panel twice, answered first with two files and then with a cancel, and checks both
// what the panel asked and what the target received.
TEST(FilePanel, OpenReportsTheChosenRefsToTheTarget)
{
    run_in_application([] {
        Folder folder;
        // On the heap because a looper deletes itself in Quit().
        Receiver* receiver = new Receiver;
        receiver->Run();
        BMessenger target(receiver);
        // Handed to the panel as the message to send, so the answer arrives as 'NewF' with the
        // refs added to it and not as the default B_REFS_RECEIVED.
        BMessage message('NewF');
        BFilePanel* panel =
            new BFilePanel(B_OPEN_PANEL, &target, nullptr, B_FILE_NODE, true, &message);
        panel->SetPanelDirectory(folder.path.c_str());
        // The panel's window is a BWindow like any other and must be locked before it is changed.
        panel->Window()->Lock();
        panel->Window()->SetTitle("New: Select Image File");
        panel->Window()->Unlock();

        BTestInput::FilePanelQuestion asked{};
        // Must be set before Show(). The function notes the question, fills in the paths and
        // returns true for a choice made; it refers to local variables, so it has to be removed
        // before they go.
        BTestInput::AnswerFilePanels(
            [&](const BTestInput::FilePanelQuestion& question, std::vector<std::string>* paths) {
                asked = question;
                paths->push_back(folder.path + "/a.png");
                paths->push_back(folder.path + "/b.png");
                return true;
            });
        panel->Show();
        // The question is answered before the message is sent, so asked is complete once the
        // message has arrived.
        ASSERT_TRUE(receiver->received.WaitFor(1));
        EXPECT_FALSE(asked.save);
        EXPECT_TRUE(asked.allowMultiple);
        EXPECT_EQ(asked.directory, folder.path);
        EXPECT_EQ(asked.title, "New: Select Image File");

        BMessage result = receiver->At(0);
        EXPECT_EQ(result.what, uint32('NewF'));
        entry_ref ref;
        ASSERT_EQ(result.FindRef("refs", 0, &ref), B_OK);
        EXPECT_STREQ(ref.name, "a.png");
        ASSERT_EQ(result.FindRef("refs", 1, &ref), B_OK);
        EXPECT_STREQ(ref.name, "b.png");
        // There is no third ref: the answer holds exactly the two chosen files.
        EXPECT_NE(result.FindRef("refs", 2, &ref), B_OK);

        // A cancel tells the target which message it would have had.
        BTestInput::AnswerFilePanels(
            [](const BTestInput::FilePanelQuestion&, std::vector<std::string>*) { return false; });
        panel->Show();
        // The signal counts all answers so far and is never reset, so the second answer is awaited
        // as 2.
        ASSERT_TRUE(receiver->received.WaitFor(2));
        EXPECT_EQ(receiver->At(1).what, uint32(B_CANCEL));
        // The cancel carries the code of the message given to the panel, by which a target serving
        // several panels can tell which one was cancelled.
        EXPECT_EQ(receiver->At(1).GetInt32("old_what", 0), int32('NewF'));
        BTestInput::AnswerFilePanels(nullptr);
        delete panel;
        // Quit() needs the lock and destroys the receiver. It goes last, after the panel that
        // reports to it.
        receiver->Lock();
        receiver->Quit();
    });
}

// Adds a menu field to the panel's window before it is shown, saves, and then checks that the
// field, its marked item and the changed layout are still there.
TEST(FilePanel, SaveReportsFolderAndNameAndKeepsAddedMenuFields)
{
    run_in_application([] {
        Folder folder;
        Receiver* receiver = new Receiver;
        receiver->Run();
        BMessenger target(receiver);
        // No message is given here, so the answer comes under the default code, B_SAVE_REQUESTED.
        BFilePanel* panel = new BFilePanel(B_SAVE_PANEL, &target, nullptr, B_FILE_NODE, false);
        panel->SetPanelDirectory(folder.path.c_str());
        panel->SetSaveText("Untitled-1");

        BWindow* window = panel->Window();
        ASSERT_TRUE(window->Lock());
        // The window's first child is the background view that holds the panel's controls; the
        // added field belongs there.
        BView* background = window->ChildAt(0);
        ASSERT_NE(background, nullptr);
        BMenuField* directories = dynamic_cast<BMenuField*>(window->FindView("DirMenuField"));
        ASSERT_NE(directories, nullptr);
        // A frame's right edge is its left edge plus its width, so the width 155 - left puts the
        // right edge at 155. With a left edge of 10 the width is 145.
        directories->ResizeTo(155 - directories->Frame().left, directories->Frame().Height());
        BPopUpMenu* formats = new BPopUpMenu("formats");
        formats->AddItem(new BMenuItem("PNG image", new BMessage('4mat')));
        formats->AddItem(new BMenuItem("JPEG image", new BMessage('4mat')));
        // The second item, index 1, is marked so that the check below cannot pass with the first
        // item by default.
        formats->ItemAt(1)->SetMarked(true);
        BMenuField* field = new BMenuField(BRect(0, 0, 300, 25), nullptr, "Format:", formats);
        field->SetName("FormatsMenu");
        field->MoveTo(160, 18);
        background->AddChild(field);
        window->Unlock();

        std::string saveText;
        BTestInput::AnswerFilePanels(
            [&](const BTestInput::FilePanelQuestion& question, std::vector<std::string>* paths) {
                saveText = question.saveText;
                // Differs from the suggested "Untitled-1" on purpose: the name reported has to
                // come from the answer and not from the text set before.
                paths->push_back(folder.path + "/picture.jpg");
                // Accepts only if the panel really asked for a save; otherwise the answer counts
                // as a cancel and the code checked below is wrong.
                return question.save;
            });
        panel->Show();
        ASSERT_TRUE(receiver->received.WaitFor(1));
        EXPECT_EQ(saveText, "Untitled-1");
        BMessage result = receiver->At(0);
        EXPECT_EQ(result.what, uint32(B_SAVE_REQUESTED));
        entry_ref directory;
        ASSERT_EQ(result.FindRef("directory", &directory), B_OK);
        // The ref names the folder itself: directory_path is its parent and name its last part, so
        // joining the two gives the folder's full path.
        EXPECT_EQ(std::string(directory.directory_path) + "/" + directory.name, folder.path);
        EXPECT_STREQ(result.GetString("name", ""), "picture.jpg");

        ASSERT_TRUE(window->Lock());
        BMenuField* found = dynamic_cast<BMenuField*>(window->FindView("FormatsMenu"));
        // The same object, not a copy or a field rebuilt when the panel opened.
        ASSERT_EQ(found, field);
        EXPECT_EQ(found->Menu()->FindMarkedIndex(), 1);
        // Confirms the width worked out above, now that the panel has been shown.
        EXPECT_EQ(directories->Frame().right, 155);
        window->Unlock();
        // The panel closes itself once a choice is made.
        EXPECT_FALSE(panel->IsShowing());
        BTestInput::AnswerFilePanels(nullptr);
        delete panel;
        receiver->Lock();
        receiver->Quit();
    });
}

// Where a choice was made is where the panel, and any panel asking for the
// last chosen folder, opens next: the folder of the first file opened, the
// chosen folder itself when the panel chooses folders, the folder saved
// into. A cancel changes nothing.
TEST(FilePanel, RemembersTheFolderOfTheLastChoice)
{
    // One panel answered once: how it is set up, what is chosen, and whether the choice is
    // accepted.
    struct Case
    {
        const char* what;
        file_panel_mode mode;
        uint32 flavors;
        bool accept;
        std::vector<std::string> chosen; // below the folder; "" is the folder
    };
    const Case cases[] = {
        {"open files", B_OPEN_PANEL, B_FILE_NODE, true, {"b.png", "a.png"}},
        {"open a folder", B_OPEN_PANEL, B_DIRECTORY_NODE, true, {""}},
        {"save", B_SAVE_PANEL, B_FILE_NODE, true, {"picture.png"}},
        {"cancel", B_OPEN_PANEL, B_FILE_NODE, false, {}},
    };
    run_in_application([&] {
        Folder folder;
        Receiver* receiver = new Receiver;
        receiver->Run();
        BMessenger target(receiver);
        // Counts the answers over all cases, since one receiver serves them all and its signal
        // keeps counting.
        int answers = 0;
        // Joins a ref's two parts into a path. An unset ref has null parts, which become "?", so
        // it compares as a wrong path instead of building a string from null.
        auto path_of = [](const entry_ref& ref) {
            return std::string(ref.directory_path ? ref.directory_path : "?") + "/" +
                   (ref.name ? ref.name : "?");
        };
        for (const Case& test : cases) {
            // Adds the case's name to any failure reported inside the loop.
            SCOPED_TRACE(test.what);
            // Each case starts with no remembered folder. Otherwise the cancel case, which comes
            // last, would find the one left by the save before it.
            BTestInput::ForgetFilePanelChoices();
            BFilePanel* panel =
                new BFilePanel(test.mode, &target, nullptr, test.flavors, true, nullptr);
            BTestInput::AnswerFilePanels(
                [&](const BTestInput::FilePanelQuestion&, std::vector<std::string>* paths) {
                    // An empty name becomes the folder itself, "b.png" becomes the file in it. For
                    // a cancel the list is empty and nothing is added.
                    for (const std::string& name : test.chosen)
                        paths->push_back(name.empty() ? folder.path : folder.path + "/" + name);
                    return test.accept;
                });
            panel->Show();
            // Raised first, so the first case waits for 1 and reads its answer at index 0.
            ASSERT_TRUE(receiver->received.WaitFor(++answers));
            // The panel was given no message, so the code depends only on how it ended: cancelled,
            // saved or opened.
            EXPECT_EQ(receiver->At(answers - 1).what,
                      uint32(!test.accept                ? B_CANCEL
                             : test.mode == B_SAVE_PANEL ? B_SAVE_REQUESTED
                                                         : B_REFS_RECEIVED));

            entry_ref last;
            entry_ref shown;
            panel->GetPanelDirectory(&shown);
            std::string shownPath = path_of(shown);
            if (test.accept) {
                // Both the shared record and this panel's own directory must name the folder, also
                // where the folder itself was the choice.
                ASSERT_EQ(BFilePanel::GetLastChosenDirectory(&last), B_OK);
                EXPECT_EQ(path_of(last), folder.path);
                EXPECT_EQ(shownPath, folder.path);
            } else {
                // After the reset a cancel must not record anything, so there is no last folder to
                // report.
                EXPECT_EQ(BFilePanel::GetLastChosenDirectory(&last), B_ENTRY_NOT_FOUND);
                EXPECT_NE(shownPath, folder.path);
            }
            // The answering function refers to this round's test case, so it is removed before the
            // next round.
            BTestInput::AnswerFilePanels(nullptr);
            delete panel;
        }
        receiver->Lock();
        receiver->Quit();
    });
}
