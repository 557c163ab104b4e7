/*
 * Runs QxAddOnHandler over folders filled with prebuilt test add-ons and checks what it lists,
 * loads, reports and sends. The fixture installs the files and sets up two witnesses before a
 * handler exists: a log the add-ons write to, and a hook that records alerts in place of showing
 * them. A background scan has a third, a looper that keeps the handler's messages. Alerts and
 * messages can come from other threads, so both lists have a lock. The log shows unloading only
 * once the handler has been destroyed.
 */
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <BoundedWait.h>
#include <Entry.h>
#include <Looper.h>

#include "FrameworkTest.h"
#include "QxAddOn.h"
#include "QxAddOnHandler.h"
#include "QxAddOnInfo.h"
#include "QxAlertHook.h"
#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

namespace {

// One call of the alert hook; the fields stand in the order of the hook's arguments, which SetUp
// relies on when it fills them.
struct Alert
{
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    qx_alert_kind kind;
};

// Keeps every notification of a handler, in order.
class NotificationCollector : public BLooper
{
public:
    NotificationCollector() : BLooper("collector") {}

    void MessageReceived(BMessage* message) override
    {
        // Runs in the looper's thread while the test's thread reads the list.
        std::lock_guard<std::mutex> guard(m_lock);
        // The code is a number whose bytes lie in memory lowest first on a little-endian machine:
        // 'IAhc' reads as "chAI" until it is reversed.
        std::string entry(reinterpret_cast<const char*>(&message->what), 4);
        entry = std::string(entry.rbegin(), entry.rend());
        if (const char* name = message->GetString("filename"))
            entry += std::string(" ") + name;
        m_received.push_back(entry);
        if (message->what == QX_ADD_ONS_FOUND)
            m_finished.notify_all();
    }

    // Waits (with a generous bound) until the scan has reported its end.
    std::vector<std::string> WaitForScan()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The condition looks at the list itself, so an end that was reported before the wait
        // began is not missed.
        wait_on(m_finished, guard,
                [this] { return !m_received.empty() && m_received.back() == "IAaf"; });
        return m_received;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_finished;
    std::vector<std::string> m_received;
};

class AddOnHandlerTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Set before a test makes its handler, since add-ons log from the moment they are loaded.
        setenv("TOVO_TEST_ADD_ON_LOG", At("log").c_str(), 1);
        // The hook captures this fixture, so it must be removed before the fixture goes.
        qx_set_alert_hook([this](const std::string& title, const std::string& text,
                                 const std::vector<std::string>& buttons, qx_alert_kind kind) {
            std::lock_guard<std::mutex> guard(m_alert_lock);
            m_alerts.push_back({title, text, buttons, kind});
            return 0;
        });
    }

    void TearDown() override
    {
        qx_set_alert_hook(nullptr);
        unsetenv("TOVO_TEST_ADD_ON_LOG");
        FrameworkTest::TearDown();
    }

    // Copies a built test add-on to relative (below the test folder).
    void Install(const char* addOn, const std::string& relative)
    {
        // copy_file makes no folders and refuses an existing target, so a test can install to each
        // path only once.
        std::filesystem::create_directories(std::filesystem::path(At(relative)).parent_path());
        // The copy loses its ".so": the leaf name is what the handler lists until the add-on is
        // loaded.
        std::filesystem::copy_file(std::string(TEST_ADD_ONS_FOLDER) + "/" + addOn + ".so",
                                   At(relative));
    }

    // The tree most tests scan: ordering prefixes, a folder without one, two
    // duplicated names, files that are not add-ons and a link.
    entry_ref MakeTree()
    {
        // The first file of a name in folder order wins: this Alpha over the one in 2_Clay, and
        // the Beta in 2_Clay over the deeper one.
        Install("TestToolAlpha", "AddOns/1_Rubber/Alpha");
        Install("TestToolAlpha", "AddOns/2_Clay/Alpha");
        Install("TestToolBeta", "AddOns/2_Clay/Beta");
        Install("TestToolBeta", "AddOns/9Deep/3_More/Beta");
        Install("TestToolTwoEntries", "AddOns/9Deep/3_More/TwoEntries");
        Install("TestToolNameless", "AddOns/Nameless");
        Install("TestNotAnAddOn", "AddOns/NotAnAddOn");
        WriteBytes(At("AddOns/readme.txt"), "not an add-on\n");
        // Leads to an add-on that is already in the tree; no expected list has an entry for it.
        std::filesystem::create_symlink(At("AddOns/1_Rubber/Alpha"), At("AddOns/link"));
        entry_ref folder;
        EXPECT_EQ(get_ref_for_path(At("AddOns").c_str(), &folder), B_OK);
        return folder;
    }

    std::vector<std::string> Names(QxAddOnHandler& handler)
    {
        std::vector<std::string> names;
        for (int32 index = 0; index < handler.CountAddOns(); index++)
            names.push_back(handler.AddOnAt(index)->Name());
        return names;
    }

    // Returns a copy taken under the lock, so callers can walk it while further alerts arrive.
    std::vector<Alert> Alerts()
    {
        std::lock_guard<std::mutex> guard(m_alert_lock);
        return m_alerts;
    }

    std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const Alert& alert : Alerts())
            texts.push_back(alert.text);
        return texts;
    }

    // Compares the whole text, so a change in wording or line breaks fails too.
    bool HasAlert(const std::string& text)
    {
        for (const Alert& alert : Alerts()) {
            if (alert.text == text)
                return true;
        }
        return false;
    }

    std::mutex m_alert_lock;
    std::vector<Alert> m_alerts;
};

} // namespace

// The handler lives in an inner block because its destruction is part of what the log has to show.
TEST_F(AddOnHandlerTest, ScanLoadsAndInstantiatesInFolderOrder)
{
    entry_ref folder = MakeTree();
    {
        QxAddOnHandler handler(&folder, nullptr, 5, nullptr);
        EXPECT_TRUE(handler.IsInitialized());
        // Names come from the instances; the unusable files left the list.
        EXPECT_EQ(Names(handler), (std::vector<std::string>{"Alpha", "Beta", "Second"}));

        QxAddOnInfo* alpha = handler.AddOnAt(0);
        EXPECT_STREQ(alpha->Filename(), "Alpha");
        EXPECT_EQ(std::string(alpha->FullPath()), At("AddOns/1_Rubber/Alpha"));
        // The digits and "_" that order the folders are dropped: 1_Rubber becomes Rubber.
        EXPECT_EQ(std::string(alpha->MangledPath()), At("AddOns/Rubber/Alpha"));
        EXPECT_EQ(std::string(handler.AddOnAt(1)->MangledPath()), At("AddOns/Clay/Beta"));
        // A folder that starts with a digit but has no "_" ends the stripping.
        EXPECT_EQ(std::string(handler.AddOnAt(2)->MangledPath()),
                  At("AddOns/9Deep/3_More/TwoEntries"));

        // Asserted, not just expected: the lines below would otherwise go through null pointers.
        ASSERT_TRUE(alpha->IsLoaded());
        ASSERT_NE(alpha->Instance(), nullptr);
        EXPECT_STREQ(alpha->Instance()->GetInfo()->GetString("Name", ""), "Alpha");
        // The instance shares the owners of its record; the pointers are the same, not copies.
        EXPECT_EQ(alpha->Instance()->ResourceOwner(), alpha->ResourceOwner());
        ASSERT_NE(alpha->PreferenceOwner(), nullptr);
        EXPECT_STREQ(alpha->PreferenceOwner()->Signature(), "x-tovo-test-alpha");
        EXPECT_EQ(alpha->Instance()->PreferenceOwner(), alpha->PreferenceOwner());
        ASSERT_NE(alpha->Info(), nullptr);
        EXPECT_STREQ(alpha->Info()->GetString("Author", ""), "Test Author");

        // The icons of the file's resources, and the exported variables that
        // held none now point at them.
        ASSERT_NE(alpha->FileLargeIcon(), nullptr);
        ASSERT_NE(alpha->FileMiniIcon(), nullptr);
        EXPECT_EQ(alpha->FileLargeIcon()->ColorSpace(), B_CMAP8);
        EXPECT_EQ(alpha->FileLargeIcon()->Bounds(), BRect(0, 0, 31, 31));
        // Rows may be padded, so the second one is found with BytesPerRow() and not with the width
        // of 32.
        const uint8* row = static_cast<const uint8*>(alpha->FileLargeIcon()->Bits()) +
                           alpha->FileLargeIcon()->BytesPerRow();
        EXPECT_EQ(row[0], 32);
        // LargeIcon() gives the address of the add-on's exported variable, so it is checked before
        // the icon in it is read.
        ASSERT_NE(alpha->LargeIcon(), nullptr);
        EXPECT_EQ(*alpha->LargeIcon(), alpha->FileLargeIcon());
        EXPECT_EQ(*alpha->MiniIcon(), alpha->FileMiniIcon());

        // Every symbol of Beta carries its suffix; its own large icon stays.
        QxAddOnInfo* beta = handler.FindAddOn("Beta");
        ASSERT_NE(beta, nullptr);
        ASSERT_NE(beta->Info(), nullptr);
        EXPECT_NE(beta->WillUnloadFunction(), nullptr);
        ASSERT_NE(beta->LargeIcon(), nullptr);
        EXPECT_NE(*beta->LargeIcon(), nullptr);
        // Beta exports the variable, but it stays null.
        EXPECT_EQ(*beta->MiniIcon(), nullptr);
        EXPECT_EQ(beta->PreferenceOwner(), nullptr);

        // Names are case sensitive, and a file that failed to give a usable instance is no longer
        // found.
        EXPECT_EQ(handler.FindAddOn("alpha"), nullptr);
        EXPECT_EQ(handler.FindAddOn("Nameless"), nullptr);
    }
    // Read after the handler has gone, which adds the unload and delete lines. Each add-on hears
    // of the unloading before its instance is deleted. Alpha and Beta are loaded once each, so
    // their duplicates were left alone.
    std::string log = ReadBytes(At("log"));
    EXPECT_EQ(log, "loaded Alpha\ninstantiate Alpha\nloaded Beta\ninstantiate Beta\n"
                   "instantiate Nameless\nunload Alpha\ndelete Alpha\nunload Beta\n"
                   "delete Beta\n");
}

TEST_F(AddOnHandlerTest, AlertsNameTheFilesThatCannotServe)
{
    entry_ref folder = MakeTree();
    QxAddOnHandler handler(&folder, nullptr, 5, nullptr);

    // Nameless fails twice, with no exported Info and no name, and each failure has its own alert.
    EXPECT_TRUE(HasAlert("Info is not exported in add-on \"Nameless\"!\n"));
    EXPECT_TRUE(HasAlert("Name is not set in the constructor of \"Nameless\"!\n"));
    const std::string duplicates =
        "QxAddOnHandler warning\n\nThe following add-ons are found several times with the same "
        "name:\n\nAlpha, Beta\n\nAction: to avoid confusion make sure the add-on files have one "
        "instance. \n\n";
    // Both duplicated names share a single alert.
    ASSERT_TRUE(HasAlert(duplicates)) << testing::PrintToString(AlertTexts());
    for (const Alert& alert : Alerts()) {
        if (alert.text == duplicates) {
            EXPECT_EQ(alert.title, "error!");
            EXPECT_EQ(alert.buttons, std::vector<std::string>{"Continue"});
            EXPECT_EQ(alert.kind, QX_WARNING_ALERT);
        } else {
            EXPECT_EQ(alert.title, "");
            EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
        }
    }
}

TEST_F(AddOnHandlerTest, DeferredFilesLoadOnFirstInstance)
{
    entry_ref folder = MakeTree();
    // Declared before the instances below, so it is destroyed after them: their code lives in the
    // files this handler has loaded.
    QxAddOnHandler handler(&folder, nullptr, 2, nullptr);
    // Listed under their leaf names, nothing loaded.
    EXPECT_EQ(Names(handler),
              (std::vector<std::string>{"Alpha", "Beta", "TwoEntries", "Nameless", "NotAnAddOn"}));
    for (int32 index = 0; index < handler.CountAddOns(); index++)
        EXPECT_FALSE(handler.AddOnAt(index)->IsLoaded());
    // No log file means that no add-on code has run.
    EXPECT_FALSE(Exists(At("log")));

    // A null archive still hands over the owners; stale owners are replaced.
    std::unique_ptr<QxAddOn> first(handler.NewInstance("Alpha", nullptr));
    ASSERT_NE(first, nullptr);
    QxAddOnInfo* alpha = handler.FindAddOn("Alpha");
    ASSERT_TRUE(alpha->IsLoaded());
    // Loading on demand makes an instance for the caller only; the record keeps none.
    EXPECT_EQ(alpha->Instance(), nullptr);
    EXPECT_NE(first->ResourceOwner(), nullptr);
    EXPECT_EQ(first->ResourceOwner(), alpha->ResourceOwner());
    EXPECT_EQ(first->PreferenceOwner(), alpha->PreferenceOwner());
    BMessage archive;
    // A deliberately wrong owner: this points to the test, not to a resource owner. NewInstance
    // must replace it before the add-on reads it.
    archive.AddPointer(QX_RESOURCE_OWNER_KEY, this);
    archive.AddString("name", "second one");
    std::unique_ptr<QxAddOn> second(handler.NewInstance("Alpha", &archive));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ResourceOwner(), alpha->ResourceOwner());
    EXPECT_STREQ(second->Name(), "second one");

    // Loading the two-entry file renames its record.
    std::unique_ptr<QxAddOn> renamed(handler.NewInstance("TwoEntries", nullptr));
    EXPECT_NE(renamed, nullptr);
    // The record was listed as TwoEntries and takes its instance's name only now.
    EXPECT_STREQ(handler.AddOnAt(2)->Name(), "Second");

    // Three ways to fail with the same alert: a file that cannot be loaded, a name in the wrong
    // case, and a name that no file has.
    for (const char* missing : {"NotAnAddOn", "alpha", "Nothing"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(handler.NewInstance(missing, nullptr), nullptr);
        // The last one, since earlier rounds have left their alerts in the list.
        const Alert alert = Alerts().back();
        EXPECT_EQ(alert.title, "Qx error!");
        EXPECT_EQ(alert.kind, QX_STOP_ALERT);
        EXPECT_EQ(alert.text, "QxAddOnHandler error\n\nAdd-on '" + std::string(missing) +
                                  "' is not found.\n\nAction: make sure the add-on resides in "
                                  "the AddOns directory hierarchy. Note that add-on names are "
                                  "case sensitive maybe this is the problem.\n");
    }
    // The file that failed to load left the list.
    EXPECT_EQ(handler.FindAddOn("NotAnAddOn"), nullptr);
    // Five were listed and NotAnAddOn has left. Nameless remains because nothing has asked for it
    // yet, so its fault is undiscovered.
    EXPECT_EQ(handler.CountAddOns(), 4);
}

TEST_F(AddOnHandlerTest, BackgroundScanNotifiesItsTarget)
{
    entry_ref folder = MakeTree();
    // On the heap because a looper deletes itself in Quit().
    NotificationCollector* collector = new NotificationCollector;
    collector->Run();
    BMessenger target(collector);
    {
        QxAddOnHandler handler(&folder, nullptr, 4 | 8, &target);
        // Never found: the answer waits for the end of the scan.
        EXPECT_EQ(handler.FindAddOn("Never"), nullptr);
        EXPECT_TRUE(handler.IsInitialized());
        EXPECT_NE(handler.FindAddOn("Second"), nullptr);

        // The scan is over by now, but its messages may still be waiting in the collector's queue.
        std::vector<std::string> received = collector->WaitForScan();
        // Each file is announced under its leaf name, so TwoEntries does not appear as Second. A
        // file that proves unusable is withdrawn by IAdr right after its IAdd, and duplicates are
        // not announced.
        EXPECT_EQ(received,
                  (std::vector<std::string>{"IAhc", "IAdd Alpha", "IAdd Beta", "IAdd TwoEntries",
                                            "IAdd Nameless", "IAdr Nameless", "IAdd NotAnAddOn",
                                            "IAdr NotAnAddOn", "IAaf"}));
    }
    // Only after the handler has gone, so it has a live target for as long as it can send.
    collector->Lock();
    collector->Quit();
}

TEST_F(AddOnHandlerTest, FilesAreAcceptedByType)
{
    Install("TestToolAlpha", "Typed/Alpha");
    // The stored type includes its closing null byte. Document holds no code, so it can stay
    // listed only because this handler does not load files while scanning.
    MakeResourceFile("Typed/Document",
                     {Text('MIMS', 1, "BEOS:TYPE", std::string("application/x-tovo-test") + '\0')});
    entry_ref folder;
    ASSERT_EQ(get_ref_for_path(At("Typed").c_str(), &folder), B_OK);
    QxAddOnHandler handler(&folder, "application/x-tovo-test", 2, nullptr);
    EXPECT_EQ(Names(handler), std::vector<std::string>{"Document"});
}

TEST_F(AddOnHandlerTest, WithoutAddOnsFolderTheHandlerStaysEmpty)
{
    // The test program's folder has no "AddOns".
    QxAddOnHandler handler(nullptr, nullptr, 5 | 8, nullptr);
    // Failing to start must not leave callers waiting: the lookups below return at once with
    // nothing.
    EXPECT_FALSE(handler.IsInitialized());
    EXPECT_EQ(handler.CountAddOns(), 0);
    EXPECT_EQ(handler.FindAddOn("Alpha"), nullptr);
    // Exactly one alert: looking up a name in the empty handler adds no other.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].title, "error!");
    EXPECT_EQ(Alerts()[0].text, "QxAddOnHandler error\n\nCannot find AddOns directory.\n\n");
    EXPECT_EQ(Alerts()[0].kind, QX_STOP_ALERT);
}
