/*
 * Plays the user of the preference window, the prompt for a name and the add-on's menu of stored
 * sets, all inside a running application. The test body and the windows run on different threads,
 * so a body sends a message, waits until it has been handled, then reads the window under its lock
 * and the owner's messages through locked. Calls that block until the user answers get a thread of
 * their own while the body gives the answer.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <Application.h>
#include <InterfaceDefs.h>
#include <TestInput.h>
#include <TextControl.h>
#include <Window.h>

#include "ApplicationTestSupport.h"
#include "QxAddOn.h"
#include "QxAddOnPreferenceSetMenuView.h"
#include "QxApplication.h"
#include "QxDocument.h"
#include "QxDocumentHandler.h"
#include "QxDocumentWindow.h"
#include "QxInputStringWindow.h"
#include "QxPreferenceOwner.h"
#include "QxPreferenceView.h"
#include "QxPreferenceWindow.h"

namespace {

// One of the owner's messages read under its preference lock: its windows
// write into them from their own threads (a window's frame, for one).
template <typename Read> auto locked(QxPreferenceOwner& owner, Read read)
{
    // The result is handed out after the lock is gone, so read should return a plain value and not
    // a pointer into the message.
    owner.LockPreferences();
    auto result = read();
    owner.UnlockPreferences();
    return result;
}

// A page that shows one int32 preference as a number it keeps.
class NumberPage : public QxPreferenceView
{
public:
    NumberPage(QxPreferenceOwner* owner, const char* name, const char* key, float height)
        : QxPreferenceView(owner, BRect(0, 0, 150, height), name, B_FOLLOW_ALL_SIDES, 0), m_key(key)
    {
    }
    void RefreshFromPreferences() override { shown = PreferencesToEdit()->GetInt32(m_key, -1); }
    void StoreToPreferences() override
    {
        // AddInt32 appends to a field that exists. Without the removal the old number would stay
        // first and GetInt32 would keep returning it.
        PreferencesToEdit()->RemoveName(m_key);
        PreferencesToEdit()->AddInt32(m_key, shown);
    }
    int32 shown = 0;

private:
    // Only the pointer is kept, so the key must outlive the page; PagedOwner passes a literal.
    const char* m_key;
};

// Owners with a given number of pages.
template <class Base> class PagedOwner : public Base
{
public:
    // Passes the remaining arguments on to Base and starts both copies off with "value" at 1. The
    // this-> is needed because Base is a template parameter, so its members are not found by plain
    // name.
    template <class... Arguments>
    PagedOwner(const char* pagePrefix, int32 pages, Arguments... arguments)
        : Base(arguments...), m_prefix(pagePrefix), m_pages(pages)
    {
        BMessage values;
        values.AddInt32("value", 1);
        this->SetPreference(&values, true);
    }
    // Makes a new page at each call, and gives null for an index past the last page. Heights are
    // 60, 70 and 80 for indexes 0, 1 and 2, so a test can tell which page set the window's height.
    QxPreferenceView* GetPreferenceEditor(int32 index) override
    {
        if (index >= m_pages)
            return nullptr;
        std::string name = m_prefix + " " + std::to_string(index);
        return new NumberPage(this, name.c_str(), "value", 60 + 10 * index);
    }

private:
    std::string m_prefix;
    int32 m_pages;
};

class PlainOwner : public QxPreferenceOwner
{
public:
    // The cast picks the entry_ref constructor, as a bare nullptr would fit the one for a
    // signature just as well. No settings file is involved.
    PlainOwner() : QxPreferenceOwner(static_cast<entry_ref*>(nullptr)) {}
};

class PlainHandler : public QxDocumentHandler
{
public:
    PlainHandler() : QxDocumentHandler("application/x-vnd.tovo-test-paged", nullptr, nullptr) {}
};

class PlainDocument : public QxDocument
{
public:
    explicit PlainDocument(QxDocumentHandler* handler) : QxDocument(handler, nullptr) {}
};

// An add-on whose only setting of its own is one float. It is written by Archive and read back by
// UnArchive, so depth shows which stored set was applied last.
class DepthAddOn : public QxAddOn
{
public:
    explicit DepthAddOn(BMessage* archive) : QxAddOn(archive) {}
    status_t Archive(BMessage* archive, bool deep) const override
    {
        QxAddOn::Archive(archive, deep);
        archive->AddFloat("depth", depth);
        return B_OK;
    }
    int32 UnArchive(BMessage* archive) override
    {
        QxAddOn::UnArchive(archive);
        archive->FindFloat("depth", &depth);
        return 0;
    }
    float depth = 1;
};

class PreferenceWindowTest : public ApplicationTest
{
protected:
    QxPreferenceWindow* WaitForPreferencesWindow()
    {
        QxPreferenceWindow* found = nullptr;
        wait_until([&] {
            found = dynamic_cast<QxPreferenceWindow*>(find_window("Preferences"));
            return found && !found->IsHidden();
        });
        return found;
    }

    // Returns once the window has handled the message. Where a message makes the window quit, the
    // tests wait until the messenger is no longer valid instead.
    static void Send(BWindow* window, uint32 what)
    {
        BMessenger messenger(window);
        messenger.SendMessage(what);
        sync_looper(messenger);
    }
};

} // namespace

TEST_F(PreferenceWindowTest, UseRevertAndSaveApplyTheShownValues)
{
    RunApplication([&](QxApplication*) {
        PagedOwner<PlainOwner> owner("Page", 2);
        // With a null title the window calls itself "Preferences". With both flags false it shows
        // only the first of the owner's two pages and stays open after Use; the next test passes
        // true for both.
        QxPreferenceWindow* window = new QxPreferenceWindow(&owner, nullptr, false, false);
        ASSERT_EQ(window->CountPages(), 1);
        EXPECT_STREQ(window->Title(), "Preferences");
        EXPECT_EQ(window->QxFlags(), uint32(QX_PREFERENCES_WINDOW_KIND));
        EXPECT_EQ(owner.CountWindowsToNotify(), 1);
        auto* page = dynamic_cast<NumberPage*>(window->PageAt(0));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(window->Lock());
        EXPECT_EQ(page->shown, 1);
        // Window width: at least 222; height: the bar, the page and 40.
        EXPECT_EQ(window->Bounds().Width(), 222);
        EXPECT_EQ(window->Bounds().Height(), 20 + 60 + 40);
        EXPECT_EQ(page->Frame().Width(), 222);
        EXPECT_EQ(page->Frame().top, 20);
        for (const char* button : {"revert", "use", "save"})
            EXPECT_NE(window->FindView(button), nullptr) << button;
        page->shown = 5;
        window->Unlock();

        // Use carries the 5 from the page to the to-use copy; the to-save copy keeps the 1 set by
        // PagedOwner.
        Send(window, QX_PREFERENCES_USE);
        EXPECT_EQ(locked(owner, [&] { return owner.PreferencesToUse()->GetInt32("value", -1); }),
                  5);
        EXPECT_EQ(locked(owner, [&] { return owner.PreferencesToSave()->GetInt32("value", -1); }),
                  1);

        window->Lock();
        page->shown = 7;
        window->Unlock();
        Send(window, QX_PREFERENCES_REVERT);
        window->Lock();
        // Revert goes back to the value in use, 5, not to the saved 1.
        EXPECT_EQ(page->shown, 5);
        page->shown = 9;
        window->Unlock();
        Send(window, QX_PREFERENCES_SAVE);
        EXPECT_EQ(locked(owner, [&] { return owner.PreferencesToSave()->GetInt32("value", -1); }),
                  9);

        // The window remembers where it was.
        BMessenger messenger(window);
        messenger.SendMessage(B_QUIT_REQUESTED);
        // The owner is a local of this callback, so the window must be gone before the callback
        // ends. From here on only the messenger may be asked, not the window pointer.
        ASSERT_TRUE(wait_until([&] { return !messenger.IsValid(); }));
        EXPECT_TRUE(locked(
            owner, [&] { return owner.PreferencesToSave()->HasRect("PreferenceWindowFrame"); }));
    });
}

TEST_F(PreferenceWindowTest, AllPagesOfADocumentIncludeItsHandlersFirstPage)
{
    RunApplication([&](QxApplication*) {
        // On the heap, because a looper deletes itself in Quit. The document sits in an inner
        // block so that it goes before its handler.
        auto* handler = new PagedOwner<PlainHandler>("Handler", 3);
        {
            PagedOwner<PlainDocument> document("Document", 2, handler);
            QxPreferenceWindow* window = new QxPreferenceWindow(&document, "Settings", true, true);
            ASSERT_EQ(window->CountPages(), 3);
            ASSERT_TRUE(window->Lock());
            std::vector<std::string> names;
            for (int32 index = 0; index < window->CountPages(); index++)
                names.push_back(window->PageAt(index)->Name());
            // Of the handler's three pages only the first is taken, and it comes before the
            // document's own.
            EXPECT_EQ(names, (std::vector<std::string>{"Handler 0", "Document 0", "Document 1"}));
            EXPECT_FALSE(window->PageAt(0)->IsHidden());
            EXPECT_TRUE(window->PageAt(1)->IsHidden());
            // The tallest page sets the height.
            EXPECT_EQ(window->Bounds().Height(), 20 + 70 + 40);
            window->Unlock();
            EXPECT_EQ(handler->CountWindowsToNotify(), 1);
            EXPECT_EQ(document.CountWindowsToNotify(), 1);

            // The index counts through the joined list, so 2 means "Document 1".
            BMessage show(QX_PREFERENCES_SHOW_PAGE);
            show.AddInt32("index", 2);
            BMessenger(window).SendMessage(&show);
            sync_looper(BMessenger(window));
            window->Lock();
            EXPECT_EQ(window->ShownPage(), 2);
            EXPECT_TRUE(window->PageAt(0)->IsHidden());
            EXPECT_FALSE(window->PageAt(2)->IsHidden());
            window->Unlock();

            // Quits after Use; the document's value changed, the handler's
            // page refreshed.
            window->Lock();
            static_cast<NumberPage*>(window->PageAt(2))->shown = 4;
            window->Unlock();
            BMessenger messenger(window);
            messenger.SendMessage(QX_PREFERENCES_USE);
            // The true flags make the window quit after Use. Waiting for that keeps the document
            // alive as long as the window.
            ASSERT_TRUE(wait_until([&] { return !messenger.IsValid(); }));
            EXPECT_EQ(locked(document,
                             [&] { return document.PreferencesToUse()->GetInt32("value", -1); }),
                      4);
        }
        // The caller of Quit must hold the looper's lock, and the pointer is dead afterwards.
        handler->Lock();
        handler->Quit();
    });
}

TEST_F(PreferenceWindowTest, ADocumentWithoutPagesSaysSo)
{
    InstallHandler("Notes");
    RunApplication([&](QxApplication*) {
        QxDocumentWindow* window = WaitForDocumentWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        BMessenger(window).SendMessage('APre');
        ASSERT_TRUE(wait_until([&] { return !Alerts().empty(); }));
        // The alert can show up while the window is still handling the message. The sync lets that
        // finish, so the check for a preference window does not come too early.
        sync_looper(BMessenger(window));
        EXPECT_EQ(Alerts()[0].title, "error");
        EXPECT_EQ(Alerts()[0].text, "There are no user settable preferences.");
        EXPECT_EQ(Alerts()[0].buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(find_window("Preferences"), nullptr);
    });
}

TEST_F(PreferenceWindowTest, GetStringFromUserAppliesCancelsAndCloses)
{
    RunApplication([&](QxApplication*) {
        struct Case
        {
            uint32 answer;
            const char* typed;
            const char* result;
        };
        const Case cases[] = {
            {QX_INPUT_APPLY, "abc", "startabc"},
            {QX_INPUT_CANCEL, "abc", nullptr},
            {B_QUIT_REQUESTED, "", nullptr},
        };
        for (const Case& item : cases) {
            // Neither null nor a real string, so a null afterwards proves that the call set it.
            char* result = reinterpret_cast<char*>(1);
            // GetStringFromUser returns only when the window is answered, so it waits on its own
            // thread while this one plays the user.
            std::thread asker([&] {
                result = GetStringFromUser(BPoint(50, 50), "Settings Name:", "start", nullptr);
            });
            BWindow* input = nullptr;
            ASSERT_TRUE(wait_until([&] {
                input = find_window("Settings Name:");
                return input && !input->IsHidden();
            }));
            input->Lock();
            auto* text = dynamic_cast<BTextControl*>(input->FindView("text"));
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text->Text(), "start");
            text->SetText((std::string("start") + item.typed).c_str());
            EXPECT_NE(input->FindView("rootview"), nullptr);
            EXPECT_EQ(input->Frame().LeftTop(), BPoint(50, 50));
            input->Unlock();
            BMessenger(input).SendMessage(item.answer);
            // The join comes before result is read, since the other thread writes it.
            asker.join();
            if (item.result) {
                ASSERT_NE(result, nullptr);
                EXPECT_STREQ(result, item.result);
            } else {
                EXPECT_EQ(result, nullptr);
            }
            // The string belongs to the caller and is released with free, which does nothing for
            // null.
            free(result);
        }
    });
}

TEST_F(PreferenceWindowTest, ParameterSetsAreStoredRecalledAndDeleted)
{
    RunApplication([&](QxApplication*) {
        PlainOwner owner;
        BMessage archive;
        // The add-on gets its owner as a raw pointer inside the archive, so the owner is declared
        // first and destroyed last.
        archive.AddPointer(QX_PREFERENCE_OWNER_KEY, &owner);
        DepthAddOn addOn(&archive);

        std::vector<std::vector<std::string>> menus;
        std::vector<int32> picks;
        // Answers the menus: it records the items offered and gives back the next queued pick, an
        // index into those items, or -1 for no choice when the queue is empty.
        BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
            menus.push_back(items);
            if (picks.empty())
                return int32(-1);
            int32 pick = picks.front();
            picks.erase(picks.begin());
            return pick;
        });
        // The modifier keys are set for this one menu and cleared after it, so a Shift does not
        // reach the next call.
        auto choose = [&](int32 pick, uint32 modifierKeys = 0) {
            BTestInput::SetPointer(BPoint(10, 10), 0, modifierKeys);
            picks.push_back(pick);
            QxAddOnPreferenceSetMenuView::ShowPreferenceSetsMenu(BPoint(10, 10), &addOn, nullptr);
            BTestInput::SetPointer(BPoint(10, 10), 0, 0);
        };

        // Defaults, then two named sets, one named by the set itself.
        addOn.depth = 2;
        choose(1);
        addOn.depth = 3;
        // Item 0 opens the prompt and blocks until it is answered, so it runs beside this thread.
        // Once joined, "Beta" holds depth 3.
        std::thread naming([&] { choose(0); });
        BWindow* input = nullptr;
        ASSERT_TRUE(wait_until([&] { return (input = find_window("Settings Name:")); }));
        ASSERT_TRUE(wait_until([&] { return !input->IsHidden(); }));
        input->Lock();
        dynamic_cast<BTextControl*>(input->FindView("text"))->SetText("Beta");
        input->Unlock();
        BMessenger(input).SendMessage(QX_INPUT_APPLY);
        naming.join();
        // The prompt is cancelled, so depth 4 is not stored: the menu below lists no set for it.
        addOn.depth = 4;
        std::thread cancelled([&] { choose(0); });
        ASSERT_TRUE(wait_until([&] { return (input = find_window("Settings Name:")); }));
        BMessenger(input).SendMessage(QX_INPUT_CANCEL);
        cancelled.join();

        BMessage named;
        named.AddFloat("depth", 5);
        named.AddString("PreferenceSetName", "Alpha set");
        BMessage holder;
        holder.AddMessage("Alpha set", &named);
        owner.SetPreference(&holder, true);

        choose(-1);
        EXPECT_EQ(menus.back(), (std::vector<std::string>{"Save Current Settings As\xE2\x80\xA6",
                                                          "Make Current Settings Default",
                                                          "Defaults", "Alpha set", "Beta"}));
        // Item 4 is "Beta" and brings back 3; item 2 is "Defaults" and brings back 2. The add-on
        // stood at 4 before, so neither can pass by chance.
        choose(4);
        EXPECT_EQ(addOn.depth, 3);
        choose(2);
        EXPECT_EQ(addOn.depth, 2);

        // Shift asks first; Cancel keeps the set, OK deletes it everywhere.
        AnswerNextAlert(0);
        // The answer is queued beforehand, because the alert comes up inside this call. The
        // answers 0 and 1 are button indexes, Cancel and OK.
        choose(4, B_SHIFT_KEY);
        EXPECT_TRUE(locked(owner, [&] { return owner.PreferencesToSave()->HasMessage("Beta"); }));
        AnswerNextAlert(1);
        choose(4, B_SHIFT_KEY);
        EXPECT_FALSE(locked(owner, [&] { return owner.PreferencesToSave()->HasMessage("Beta"); }));
        EXPECT_FALSE(locked(owner, [&] { return owner.PreferencesToUse()->HasMessage("Beta"); }));
        ASSERT_EQ(Alerts().size(), 2u);
        EXPECT_EQ(Alerts()[1].text, "Really delete Beta ?");
        EXPECT_EQ(Alerts()[1].buttons, (std::vector<std::string>{"Cancel", "OK"}));
        choose(-1);
        EXPECT_EQ(menus.back().size(), 4u);
        // The menu callback refers to locals of this test, so it is taken out before they go.
        BTestInput::AnswerMenus(nullptr);
    });
}

// Saving under a name already stored asks first: Cancel keeps the stored
// set, Replace writes over it.
TEST_F(PreferenceWindowTest, SavingOverAStoredSetAsksFirst)
{
    RunApplication([&](QxApplication*) {
        PlainOwner owner;
        BMessage archive;
        archive.AddPointer(QX_PREFERENCE_OWNER_KEY, &owner);
        DepthAddOn addOn(&archive);
        BTestInput::AnswerMenus([](const std::vector<std::string>&) { return int32(0); });
        // Saves the add-on's current settings under the given name through the prompt. The menu
        // call blocks, so it runs on its own thread, and the join makes sure the saving, with any
        // alert, is over before a caller reads what is stored.
        auto save_as = [&](const char* name) {
            BMessage set;
            set.AddFloat("depth", addOn.depth);
            BWindow* input = nullptr;
            std::thread naming([&] {
                QxAddOnPreferenceSetMenuView::ShowPreferenceSetsMenu(BPoint(10, 10), &addOn,
                                                                     nullptr);
            });
            ASSERT_TRUE(wait_until([&] { return (input = find_window("Settings Name:")); }));
            ASSERT_TRUE(wait_until([&] { return !input->IsHidden(); }));
            input->Lock();
            dynamic_cast<BTextControl*>(input->FindView("text"))->SetText(name);
            input->Unlock();
            BMessenger(input).SendMessage(QX_INPUT_APPLY);
            naming.join();
        };
        // Reads the set back from the to-save copy, or gives -1 if it is not there. The local
        // message is filled in under the lock and can be read after it.
        auto stored_depth = [&] {
            BMessage set;
            float depth = -1;
            if (locked(owner, [&] {
                    return owner.PreferencesToSave()->FindMessage("Beta", &set);
                }) == B_OK)
                set.FindFloat("depth", &depth);
            return depth;
        };
        addOn.depth = 3;
        save_as("Beta");
        EXPECT_EQ(Alerts().size(), 0u);
        EXPECT_EQ(stored_depth(), 3);
        // Each row gives the alert's answer, the depth to save and the depth expected afterwards.
        // Cancel (0) with 4 leaves the 3 stored first; Replace (1) with 5 writes 5.
        const struct
        {
            int32 answer;
            float depth;
            float stored;
        } cases[] = {{0, 4, 3}, {1, 5, 5}};
        for (const auto& c : cases) {
            addOn.depth = c.depth;
            AnswerNextAlert(c.answer);
            save_as("Beta");
            EXPECT_EQ(stored_depth(), c.stored) << c.answer;
        }
        // One alert for each row and none for the first save, when the name was new.
        ASSERT_EQ(Alerts().size(), 2u);
        EXPECT_EQ(Alerts()[0].text, "Replace \"Beta\"?");
        EXPECT_EQ(Alerts()[0].buttons, (std::vector<std::string>{"Cancel", "Replace"}));
        BTestInput::AnswerMenus(nullptr);
    });
}
