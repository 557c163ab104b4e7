/*
 * Runs a real QxApplication through whole sessions: it starts with handlers installed as files,
 * opens documents from refs and arguments, lists its windows in a menu, keeps its settings and
 * quits. What a test needs on disk is written before the run, since handlers and settings are read
 * at the start. The callback then acts from outside the application's thread, so it polls for a
 * state or syncs with the application's looper before it checks a result. The handlers' log, the
 * alerts and the settings file are the evidence that remains after a run.
 */
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <Application.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Looper.h>
#include <OS.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

#include "ApplicationTestSupport.h"
#include "QxApplication.h"
#include "QxDocument.h"
#include "QxDocumentHandler.h"
#include "QxDocumentWindow.h"
#include "QxPreferenceOwner.h"
#include "QxWindow.h"

namespace {

// A framework window of another kind, such as the add-ons window.
class KindWindow : public QxWindow
{
public:
    KindWindow(const char* title, uint32 kind, QxPreferenceOwner* owner = nullptr,
               const char* key = nullptr)
        : QxWindow(BRect(300, 300, 499, 399), title, B_TITLED_WINDOW, 0, owner, key)
    {
        // The Window menu chooses by these flags: a window with the add-ons kind is listed, while
        // one with 0 stays out of the menu although it is open.
        SetQxFlags(kind);
    }
};

std::vector<std::string> window_menu(QxApplication* application)
{
    // The caller owns the menu it gets, and the labels are copied out as strings before it is
    // deleted.
    std::unique_ptr<BMenu> menu(application->GetWindowMenu());
    EXPECT_STREQ(menu->Name(), "Window");
    return ApplicationTest::Labels(menu.get());
}

void close_window(BWindow* window)
{
    // Only posts the request. The window closes later on its own thread, so callers must wait for
    // the result and not use the window pointer afterwards.
    BMessenger(window).SendMessage(B_QUIT_REQUESTED);
}

} // namespace

TEST_F(ApplicationTest, TheFirstHandlerMakesADocumentAndTheLastWindowEndsTheProgram)
{
    InstallHandler("Notes");
    bool quitByItself = RunApplication([&](QxApplication* application) {
        ASSERT_EQ(application->CountDocumentHandlers(), 1);
        QxDocumentWindow* window = WaitForDocumentWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // The handler has finished the window once the application is idle.
        sync_looper(be_app_messenger);
        EXPECT_EQ(window->DocumentHandler(), application->DocumentHandlerAt(0));
        EXPECT_EQ(window_menu(application), std::vector<std::string>{"Untitled-1"});
        // The window's own menu bar got the same menu at its end.
        window->Lock();
        BMenuBar* bar = window->KeyMenuBar();
        ASSERT_NE(bar, nullptr);
        BMenuItem* last = bar->ItemAt(bar->CountItems() - 1);
        EXPECT_STREQ(last->Label(), "Window");
        // Opening a menu renews the list in the same menu, which the bar
        // may be opening at that moment.
        BMenu* windowMenu = last->Submenu();
        // The hook is called by hand with the window locked, as the window itself does when a menu
        // opens. The submenu pointer must stay the same, because replacing the menu would pull it
        // away from a bar that is showing it.
        window->MenusBeginning();
        EXPECT_EQ(bar->ItemAt(bar->CountItems() - 1)->Submenu(), windowMenu);
        EXPECT_EQ(Labels(windowMenu), std::vector<std::string>{"Untitled-1"});
        window->Unlock();
        // The test sends nothing to the application itself, so the end of the run must follow from
        // the last document window closing.
        close_window(window);
        EXPECT_TRUE(WaitForQuit());
    });
    EXPECT_TRUE(quitByItself);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Notes new Untitled-1"});
}

TEST_F(ApplicationTest, WindowMenuListsFrameworkWindowsThenEachHandlersDocuments)
{
    // Installed in reverse, so that the order checked below can only come from the names and not
    // from the order of installation.
    InstallHandler("2_Second");
    InstallHandler("1_First");
    bool quitByItself = RunApplication([&](QxApplication* application) {
        ASSERT_EQ(application->CountDocumentHandlers(), 2);
        QxDocumentHandler* first = application->DocumentHandlerAt(0);
        QxDocumentHandler* second = application->DocumentHandlerAt(1);
        EXPECT_STREQ(first->Info()->GetString("Name"), "1_First");
        EXPECT_EQ(application->FindDocumentHandler("application/x-vnd.tovo-test-document"), first);
        EXPECT_EQ(application->FindDocumentHandler("text/plain"), nullptr);

        QxDocumentWindow* firstWindow = WaitForDocumentWindow("Untitled-1");
        ASSERT_NE(firstWindow, nullptr);
        EXPECT_EQ(firstWindow->DocumentHandler(), first);
        // Each handler numbers its own documents. The second one's first document is therefore
        // "Untitled-1" again, while the first handler goes on to "Untitled-2".
        second->PostMessage(QX_HANDLER_NEW);
        first->PostMessage(QX_HANDLER_NEW);
        QxDocumentWindow* thirdWindow = WaitForDocumentWindow("Untitled-2");
        ASSERT_NE(thirdWindow, nullptr);
        // Two windows now share a title, so finding one by name would not prove that both new
        // documents exist; the count does.
        ASSERT_TRUE(wait_until([&] { return application->CountRegisteredWindows() == 3; }));

        KindWindow* addOns = new KindWindow("Add-ons", QX_ADD_ONS_WINDOW_KIND);
        KindWindow* plain = new KindWindow("Plain", 0);
        EXPECT_EQ(window_menu(application),
                  (std::vector<std::string>{"Add-ons", "-", "Untitled-1", "Untitled-2", "-",
                                            "Untitled-1"}));

        // An item brings its window to the front through the application.
        std::unique_ptr<BMenu> menu(application->GetWindowMenu());
        BMessenger target;
        // Index 2 is the first document, after "Add-ons" at 0 and the separator at 1.
        ASSERT_EQ(menu->ItemAt(2)->Message()->FindMessenger("messenger", &target), B_OK);
        EXPECT_EQ(target, BMessenger(firstWindow));
        EXPECT_EQ(menu->ItemAt(2)->Message()->what, uint32(QX_ACTIVATE_WINDOW));

        // Closing document windows while framework windows stay open: the
        // last one still ends the program.
        for (QxDocumentWindow* window : {firstWindow, thirdWindow}) {
            // Taken before the window closes, because the pointer is dead afterwards, while a
            // messenger can still be asked whether its target exists.
            BMessenger messenger(window);
            close_window(window);
            ASSERT_TRUE(wait_until([&] { return !messenger.IsValid(); }));
        }
        EXPECT_FALSE(m_runner.HasQuit());
        // The first handler's "Untitled-1" is gone by now, so the title can only mean the second
        // handler's window. Looking it up before the loop could have found either.
        close_window(WaitForDocumentWindow("Untitled-1"));
        EXPECT_TRUE(WaitForQuit());
        (void)addOns;
        (void)plain;
    });
    EXPECT_TRUE(quitByItself);
}

namespace {

// A window whose own constructor posts to it and then goes on building: the
// message must reach the finished window, not a half-built one.
class SlowlyBuiltWindow : public QxWindow
{
public:
    // Reports through the shared counter: 0 means no message yet, 1 that it came after the
    // constructor had finished, -1 that it came too early.
    explicit SlowlyBuiltWindow(std::atomic<int>* seen)
        : QxWindow(BRect(10, 10, 109, 109), "slow", B_TITLED_WINDOW, 0, nullptr, nullptr),
          m_seen(seen)
    {
        PostMessage('ping');
        // Gives the window's thread every chance to take the message early.
        snooze(50000);
        // Must stay the last statement, since it marks the end of building. A message handled
        // during the snooze would still find false here and store -1.
        m_built = true;
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'ping')
            m_seen->store(m_built ? 1 : -1);
        else
            QxWindow::MessageReceived(message);
    }

private:
    std::atomic<int>* m_seen;
    bool m_built = false;
};

// Builds one window per message, as handlers do inside their messages.
class WindowMaker : public BLooper
{
public:
    WindowMaker() : BLooper("window maker") {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'make') {
            BWindow* window = new SlowlyBuiltWindow(m_seen);
            // Sent after the constructor has returned, so the test's blocking SendMessage cannot
            // come back while the window is still being built.
            message->SendReply(B_REPLY);
            (void)window;
        }
    }
    // Must be set before the first 'make' message, which passes it on to the new window.
    std::atomic<int>* m_seen = nullptr;
};

} // namespace

TEST_F(ApplicationTest, WindowsGetNoMessageBeforeTheyAreBuilt)
{
    RunApplication([&](QxApplication* application) {
        // The window keeps this address, so it has to be quit before the callback returns and the
        // counter goes out of scope.
        std::atomic<int> seen{0};
        WindowMaker* maker = new WindowMaker;
        maker->m_seen = &seen;
        maker->Run();
        BMessage reply;
        ASSERT_EQ(BMessenger(maker).SendMessage('make', &reply), B_OK);
        ASSERT_TRUE(wait_until([&] { return seen.load() != 0; }));
        EXPECT_EQ(seen.load(), 1) << "the message came while the window was being built";
        BWindow* window = find_window("slow");
        ASSERT_NE(window, nullptr);
        // Quit needs the looper locked and deletes it, so no Unlock follows. The same holds for
        // the maker.
        window->Lock();
        window->Quit();
        maker->Lock();
        maker->Quit();
        (void)application;
    });
}

TEST_F(ApplicationTest, WithoutHandlersNothingIsCreatedOrOpened)
{
    // One handler that refuses to exist, and a file of another type.
    InstallHandler("Refusing");
    WriteBytes(At("app/Document Handlers/readme"), "not a handler\n");
    // The handler reads its surroundings when it is loaded, so the variable must be set before the
    // run. It is removed at the end because it would otherwise last for later tests in this
    // process.
    setenv("TOVO_TEST_HANDLER_REFUSE", "1", 1);
    entry_ref document = WriteDocument("note.tovo", "text");
    RunApplication([&](QxApplication* application) {
        EXPECT_EQ(application->CountDocumentHandlers(), 0);
        BMessage open(QX_OPEN_DOCUMENTS);
        open.AddRef("refs", &document);
        be_app_messenger.SendMessage(&open);
        sync_looper(be_app_messenger);
        EXPECT_EQ(application->CountRegisteredWindows(), 0);
        // With no handlers the request to open a file is dropped without an alert, and the menu
        // shows one disabled item in place of an empty list.
        EXPECT_TRUE(Alerts().empty());
        EXPECT_EQ(window_menu(application), std::vector<std::string>{"None (disabled)"});
    });
    unsetenv("TOVO_TEST_HANDLER_REFUSE");
}

TEST_F(ApplicationTest, RefsOpenLastFirstAndUnopenedFilesAreNamed)
{
    InstallHandler("Notes");
    entry_ref a = WriteDocument("docs/a", "first text");
    entry_ref b = WriteDocument("docs/b", "second text");
    WriteBytes(At("docs/bogus"), "not a document");
    entry_ref bogus;
    ASSERT_EQ(get_ref_for_path(At("docs/bogus").c_str(), &bogus), B_OK);
    entry_ref missing;
    // Making the ref succeeds although the file does not exist, since only its folder has to.
    ASSERT_EQ(get_ref_for_path(At("docs/missing").c_str(), &missing), B_OK);

    RunApplication([&](QxApplication* application) {
        ASSERT_NE(WaitForDocumentWindow("Untitled-1"), nullptr);
        BMessage open(QX_OPEN_DOCUMENTS);
        // The refs are worked through from the end: the log has bogus, then b, then a. The missing
        // file leaves neither a log line nor an alert.
        for (const entry_ref& ref : {a, b, bogus, missing})
            open.AddRef("refs", &ref);
        be_app_messenger.SendMessage(&open);
        sync_looper(be_app_messenger);

        // Two arguments: two messages, each opened in turn.
        BMessage argv(B_ARGV_RECEIVED);
        // The count includes the program name, which is the first argument and is not opened.
        argv.AddInt32("argc", 4);
        for (const std::string& argument :
             {std::string("tovo"), At("docs/b"), At("docs/missing"), At("docs")})
            argv.AddString("argv", argument.c_str());
        be_app_messenger.SendMessage(&argv);
        sync_looper(be_app_messenger);
        // The first sync covers the argument message itself, the second one the messages that
        // handling it put into the queue.
        sync_looper(be_app_messenger);
        // The four are Untitled-1, a, b and b once more: naming a document that is already open
        // gives it a second window.
        ASSERT_TRUE(wait_until([&] { return application->CountRegisteredWindows() == 4; }));
    });
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Notes new Untitled-1", "Notes refused bogus",
                                        "Notes open b", "Notes open a", "Notes open b"}));
    std::vector<AlertSeen> alerts = Alerts();
    // Bogus accounts for two alerts, one from the handler that refused it and one from the
    // application when no handler was left. The folder gives the third.
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].title, "Qx error");
    // A file without the handler's type is refused before it is read.
    EXPECT_EQ(alerts[0].text, "File open error! Document has the wrong MIME type.\n\nAction: "
                              "make sure you open a valid document file.\n");
    EXPECT_EQ(alerts[1].title, "");
    EXPECT_EQ(alerts[1].text,
              "Cannot open bogus. None of the document handlers are able to open it.\n");
    EXPECT_EQ(alerts[1].buttons, std::vector<std::string>{"OK"});
    // A folder among the arguments is named, not passed over in silence.
    EXPECT_EQ(alerts[2].text, "Cannot open docs. It is a folder, not a file.\n\nAction: name "
                              "the files inside it that you want to open.\n");
    EXPECT_EQ(alerts[2].buttons, std::vector<std::string>{"OK"});
}

// Files named at the start that no handler opens still leave the user a
// window: the new document the start makes when nothing was opened.
struct StartFiles
{
    // Paths relative to the test's folder, passed as arguments in this order.
    std::vector<std::string> files;
    // The complete log expected after the run, so an extra document also fails the test.
    std::vector<std::string> log;
};

class ApplicationStartTest : public ApplicationTest,
                             public ::testing::WithParamInterface<StartFiles>
{
};

TEST_P(ApplicationStartTest, AStartOpensItsFilesOrElseANewDocument)
{
    InstallHandler("Notes");
    WriteBytes(At("docs/bogus"), "not a document");
    WriteDocument("docs/good", "text");
    std::vector<std::string> arguments{"tovo"};
    for (const std::string& file : GetParam().files)
        arguments.push_back(At(file));
    RunApplication(
        [&](QxApplication* application) {
            ASSERT_TRUE(wait_until([&] { return application->CountRegisteredWindows() == 1; }));
            sync_looper(be_app_messenger);
            // Checked again after the sync, because a surplus new document could follow the first
            // window a little later.
            EXPECT_EQ(application->CountRegisteredWindows(), 1);
        },
        [&](QxApplication* application) {
            // Queued ahead of the start's own arguments and its ready
            // message, as the start's arguments are.
            BMessage argv(B_ARGV_RECEIVED);
            argv.AddInt32("argc", int32(arguments.size()));
            for (const std::string& argument : arguments)
                argv.AddString("argv", argument.c_str());
            application->PostMessage(&argv);
        });
    EXPECT_EQ(LogLines(), GetParam().log);
}

// The cases cover a refused file, a folder that is never given to the handler, a good file that
// makes the new document needless, and a mix. In the mix bogus comes before good: arguments are
// opened in their order, unlike the refs of a single message, which go last first.
INSTANTIATE_TEST_SUITE_P(
    Starts, ApplicationStartTest,
    ::testing::Values(
        StartFiles{{"docs/bogus"}, {"Notes refused bogus", "Notes new Untitled-1"}},
        StartFiles{{"docs"}, {"Notes new Untitled-1"}},
        StartFiles{{"docs/good"}, {"Notes open good"}},
        StartFiles{{"docs/bogus", "docs/good"}, {"Notes refused bogus", "Notes open good"}}));

TEST_F(ApplicationTest, WithoutItsOwnFileTheApplicationShutsDownAtOnce)
{
    entry_ref missing;
    ASSERT_EQ(get_ref_for_path(At("app/not-there").c_str(), &missing), B_OK);
    InstallHandler("Notes");
    // Built directly instead of through RunApplication, because the test needs to pass its own ref
    // for the application's file.
    QxApplication application("application/x-vnd.tovo-framework-test", &missing);
    EXPECT_EQ(application.Error(), -1);
    EXPECT_EQ(application.CountDocumentHandlers(), 0);
    // The shut-down message ends the run before anything else happens.
    application.Run();
    EXPECT_TRUE(application.QuitRequested());
    // Without a log the installed handler never made a document, although it was there to be
    // loaded.
    EXPECT_FALSE(Exists(At("log")));
}

TEST_F(ApplicationTest, ApplicationSettingsAreWrittenOnRequestAndAtTheEnd)
{
    const std::string file = SettingsFile("x-vnd.tovo-framework-test");
    RunApplication([&](QxApplication* application) {
        BMessage values;
        values.AddInt32("used", 1);
        application->SetPreference(&values, false);
        // Setting a preference changes only the values in memory; the file appears with the save
        // request.
        EXPECT_FALSE(Exists(file));
        be_app_messenger.SendMessage(QX_SAVE_PREFERENCES);
        sync_looper(be_app_messenger);
        ASSERT_TRUE(Exists(file));
        EXPECT_EQ(Unflattened(ReadBytes(file)).GetInt32("used", -1), 1);
        // Set after the save above and without another request, so it can reach the file only when
        // the run ends. The check after the run also shows that this last write keeps "used".
        application->StorePreferenceFrame("SomeWindow", BRect(1, 2, 3, 4));
    });
    BMessage written = Unflattened(ReadBytes(file));
    EXPECT_EQ(written.GetInt32("used", -1), 1);
    EXPECT_TRUE(written.HasRect("SomeWindow"));
}

// The folder of the last panel choice is kept in the application's settings
// and given back to the panels at the next start, while it exists.
TEST_F(ApplicationTest, TheLastPanelFolderIsKeptForTheNextRun)
{
    const std::string file = SettingsFile("x-vnd.tovo-framework-test");
    std::filesystem::create_directories(At("chosen"));
    // The choice is held for the whole process and not by one application. The test therefore
    // clears it between runs, so that a folder found in the next run must have come from the
    // settings file.
    BFilePanel::SetLastChosenDirectory(At("chosen").c_str());
    // The run does nothing by itself; its end is what writes the folder to the settings.
    RunApplication([&](QxApplication*) { sync_looper(be_app_messenger); });
    EXPECT_STREQ(Unflattened(ReadBytes(file)).GetString("LastPanelFolder", ""),
                 At("chosen").c_str());

    BFilePanel::SetLastChosenDirectory(nullptr);
    RunApplication([&](QxApplication*) {
        entry_ref folder;
        ASSERT_EQ(BFilePanel::GetLastChosenDirectory(&folder), B_OK);
        EXPECT_STREQ(BPath(&folder).Path(), At("chosen").c_str());
    });

    // A folder that has gone since is not offered.
    std::filesystem::remove(At("chosen"));
    // The settings still name the removed folder at this point, so the start has to check that it
    // exists before offering it.
    BFilePanel::SetLastChosenDirectory(nullptr);
    RunApplication([&](QxApplication*) {
        entry_ref folder;
        EXPECT_NE(BFilePanel::GetLastChosenDirectory(&folder), B_OK);
    });
    // Leaves no folder behind for tests that run later in the same process.
    BFilePanel::SetLastChosenDirectory(nullptr);
}
