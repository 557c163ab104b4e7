// Calls that wait for the user: alerts and pop-up menus answered by the
// test through the answer hooks, from a plain thread, from a window's thread
// while input keeps arriving, and asynchronously.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <Alert.h>
#include <Application.h>
#include <Invoker.h>
#include <Looper.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <RunInApplication.h>
#include <Signal.h>
#include <TestInput.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

namespace {

// Both callers own the menu and delete it when they have finished with its items. The submenu
// matters to the tests: its items are offered as paths such as "New/Plain Color…", and the "New"
// item itself is not offered.
BPopUpMenu* make_menu()
{
    BPopUpMenu* menu = new BPopUpMenu("file", false, false);
    BMenu* submenu = new BMenu("New");
    submenu->AddItem(new BMenuItem("Default Image", new BMessage('defI')));
    submenu->AddItem(new BMenuItem("Plain Color…", new BMessage('plaC')));
    menu->AddItem(new BMenuItem(submenu, new BMessage('ANew')));
    menu->AddItem(new BMenuItem("Open…", new BMessage('AOpe'), 'O'));
    menu->AddSeparatorItem();
    BMenuItem* save = new BMenuItem("Save", new BMessage('ASav'), 'S');
    // Disabled, so it must be absent from what is offered. With the separator gone too, "Quit" is
    // the fourth label offered, at index 3, although it is the fifth item added to the menu.
    save->SetEnabled(false);
    menu->AddItem(save);
    menu->AddItem(new BMenuItem("Quit", new BMessage('AQui')));
    return menu;
}

// Answers with the item whose label is wanted; records what was offered.
BTestInput::MenuAnswerer pick(const std::string& wanted, std::vector<std::string>* offered)
{
    // The label is captured by value, because the answerer runs long after this call has returned.
    // The vector is captured as a pointer, so it has to outlive the time the answerer stays
    // installed.
    return [wanted, offered](const std::vector<std::string>& items) -> int32 {
        if (offered != nullptr)
            *offered = items;
        for (size_t i = 0; i < items.size(); i++) {
            if (items[i] == wanted)
                return int32(i);
        }
        // A label that was not offered closes the menu without a choice, so a misspelt label shows
        // up as a null result from Go().
        return -1;
    };
}

// Collects the commands it receives.
class Collector : public BLooper
{
public:
    Collector() : BLooper("collector") {}
    // Runs on the looper's thread while the test reads from its own, hence the mutex. A message
    // without "which" is recorded as -1, which cannot be mistaken for button 0.
    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_whats.push_back(message->what);
            m_which.push_back(message->GetInt32("which", -1));
        }
        // Raised after both vectors are filled and the mutex is released, so a test woken by it
        // finds the entry in place.
        received.Raise();
    }
    // Returns a copy taken under the mutex, so the caller can compare it while the looper goes on
    // receiving.
    std::vector<uint32> Whats()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_whats;
    }
    std::vector<int32> Which()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_which;
    }
    Signal received;

private:
    std::mutex m_mutex;
    std::vector<uint32> m_whats;
    std::vector<int32> m_which;
};

} // namespace

TEST(PopUpMenu, SynchronousGoGivesTheItemTheTestPicked)
{
    run_in_application([] {
        std::vector<std::string> offered;
        BTestInput::AnswerMenus(pick("New/Plain Color…", &offered));
        BPopUpMenu* menu = make_menu();
        // With only a position given, Go() blocks until the answerer has replied and then returns
        // the item itself.
        BMenuItem* chosen = menu->Go(BPoint(100, 100));
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen->Label(), "Plain Color…");
        EXPECT_EQ(chosen->Message()->what, uint32('plaC'));
        // Separators and disabled items cannot be picked.
        const std::vector<std::string> expected = {"New/Default Image", "New/Plain Color…", "Open…",
                                                   "Quit"};
        EXPECT_EQ(offered, expected);

        // The same menu is opened a second time, now with -1 as the answer, to show that a null
        // result means that nothing was chosen.
        BTestInput::AnswerMenus([](const std::vector<std::string>&) { return -1; });
        EXPECT_EQ(menu->Go(BPoint(100, 100)), nullptr);
        BTestInput::AnswerMenus(nullptr);
        delete menu;
    });
}

namespace {

// An item that draws itself, as icon items do.
class DrawnItem : public BMenuItem
{
public:
    // The counter belongs to the test and must outlive the item. It is atomic because the drawing
    // need not happen on the thread that reads it.
    DrawnItem(const char* label, std::atomic<int>* drawn)
        : BMenuItem(label, new BMessage('drwn')), m_drawn(drawn)
    {
    }

protected:
    // A fixed size, independent of the label, which only serves to find the item. The 16 rows
    // match the square drawn below, whose inclusive corners 0 and 15 span 16 pixels.
    void GetContentSize(float* width, float* height) override
    {
        *width = 40;
        *height = 16;
    }
    // An item is not a view, so it paints through the menu that holds it, at the place the menu
    // gave its content. The counter goes up once per call, which lets the test tell how often the
    // item was painted.
    void DrawContent() override
    {
        (*m_drawn)++;
        Menu()->SetHighColor(200, 0, 0);
        Menu()->FillRect(BRect(ContentLocation(), ContentLocation() + BPoint(15, 15)));
    }

private:
    std::atomic<int>* m_drawn;
};

} // namespace

TEST(PopUpMenu, ItemsThatDrawThemselvesAreShownAndChosen)
{
    run_in_application([] {
        std::atomic<int> drawn{0};
        BPopUpMenu* menu = new BPopUpMenu("icons", false, false);
        menu->AddItem(new BMenuItem("Plain", new BMessage('plai')));
        DrawnItem* item = new DrawnItem("Drawn", &drawn);
        menu->AddItem(item);
        BTestInput::AnswerMenus(pick("Drawn", nullptr));
        EXPECT_EQ(menu->Go(BPoint(20, 20)), item);
        // Once as it is and once highlighted.
        EXPECT_EQ(drawn.load(), 2);
        BTestInput::AnswerMenus(nullptr);
        delete menu;
    });
}

// The mark starts on "PNG" (index 0), moves to "BMP" (2) through an asynchronous run and then to
// "JPEG" (1) through a synchronous one. The first run can be judged only by the message and the
// mark, the second also by the returned item.
TEST(PopUpMenu, RadioModeMarksTheChoiceAndAsynchronousGoDelivers)
{
    run_in_application([] {
        Collector* collector = new Collector;
        collector->Run();
        BPopUpMenu* menu = new BPopUpMenu("formats");
        const char* labels[] = {"PNG", "JPEG", "BMP"};
        for (const char* label : labels)
            menu->AddItem(new BMenuItem(label, new BMessage('4mat')));
        menu->ItemAt(0)->SetMarked(true);
        // Comes after the items are added, because it sets the target of the items the menu holds
        // at that moment.
        menu->SetTargetForItems(collector);

        BTestInput::AnswerMenus(pick("BMP", nullptr));
        // An asynchronous menu may otherwise delete itself when it closes, and this one is still
        // read, opened again and deleted by the test.
        menu->SetAsyncAutoDestruct(false);
        // The flags ask for the message to be delivered and for the call not to wait. The result
        // is null even though "BMP" will be picked, because the choice is made later.
        EXPECT_EQ(menu->Go(BPoint(10, 10), true, false, true), nullptr);
        ASSERT_TRUE(collector->received.WaitFor(1));
        EXPECT_EQ(collector->Whats(), std::vector<uint32>{'4mat'});
        EXPECT_EQ(menu->FindMarked(), menu->ItemAt(2));
        EXPECT_FALSE(menu->ItemAt(0)->IsMarked());

        BTestInput::AnswerMenus(pick("JPEG", nullptr));
        EXPECT_EQ(menu->Go(BPoint(10, 10)), menu->ItemAt(1));
        EXPECT_EQ(menu->FindMarkedIndex(), 1);
        BTestInput::AnswerMenus(nullptr);
        delete menu;
        // A looper must be locked when Quit() is called on it, and Quit() also deletes it, so
        // there is no delete for the collector.
        collector->Lock();
        collector->Quit();
    });
}

TEST(Alert, GoGivesTheButtonTheTestPressed)
{
    run_in_application([] {
        std::string seenTitle, seenText;
        std::vector<std::string> seenButtons;
        BTestInput::AnswerAlerts([&](const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons) {
            seenTitle = title;
            seenText = text;
            seenButtons = buttons;
            return 2;
        });
        // An alert deletes itself once Go() has finished, which is why the pointer is simply
        // reused further down.
        BAlert* alert = new BAlert("Really Quit?", "Document has changed.", "Discard", "Cancel",
                                   "Save", B_WIDTH_AS_USUAL, B_WARNING_ALERT);
        EXPECT_EQ(alert->Go(), 2);
        EXPECT_EQ(seenTitle, "Really Quit?");
        EXPECT_EQ(seenText, "Document has changed.");
        EXPECT_EQ(seenButtons, (std::vector<std::string>{"Discard", "Cancel", "Save"}));

        // Escape stands for the button given the escape shortcut.
        BTestInput::AnswerAlerts([](const std::string&, const std::string&,
                                    const std::vector<std::string>&) { return -1; });
        alert = new BAlert("", "Delete?", "Cancel", "OK");
        // Ties Escape to button 0, "Cancel", so the answer -1 must come back from Go() as 0.
        alert->SetShortcut(0, B_ESCAPE);
        EXPECT_EQ(alert->Go(), 0);
        BTestInput::AnswerAlerts(nullptr);
    });
}

TEST(Alert, AsynchronousGoSendsWhichAndStyledTextIsKept)
{
    run_in_application([] {
        Collector* collector = new Collector;
        collector->Run();
        std::string seenText;
        BTestInput::AnswerAlerts(
            [&](const std::string&, const std::string& text, const std::vector<std::string>&) {
                seenText = text;
                return 0;
            });
        BAlert* alert = new BAlert("help", "", "OK");
        BTextView* view = alert->TextView();
        // Without this a text view gives all its text one font and colour, and the two runs would
        // not be kept apart.
        view->SetStylable(true);
        BFont bold(*be_bold_font);
        bold.SetSize(18);
        text_run_array* runs = BTextView::AllocRunArray(2);
        // A run reaches from its offset to the start of the next. "Tovo Help" and its newline take
        // 10 bytes, so the second run begins exactly at the "S" of "Scroll".
        runs->runs[0] = {0, bold, make_color(50, 50, 140)};
        runs->runs[1] = {10, *be_plain_font, make_color(0, 80, 0)};
        view->SetText("Tovo Help\nScroll Image \t\t\tControl + left drag\n", runs);
        // Can be freed before the styles are checked, because the view has taken them over in
        // SetText(). Arrays from AllocRunArray() are released with this call.
        BTextView::FreeRunArray(runs);
        BFont font;
        rgb_color color;
        // Offset 2 lies in the first run (0 to 9), and offset 12, asked for below, in the second,
        // which starts at 10.
        view->GetFontAndColor(2, &font, &color);
        EXPECT_EQ(color, make_color(50, 50, 140));
        EXPECT_EQ(font.Size(), 18.0f);
        view->GetFontAndColor(12, &font, &color);
        EXPECT_EQ(color, make_color(0, 80, 0));

        // Given an invoker, Go() returns a status and not a button. The button arrives as "which"
        // in the message sent to the collector.
        EXPECT_EQ(alert->Go(new BInvoker(new BMessage('help'), collector)), B_OK);
        ASSERT_TRUE(collector->received.WaitFor(1));
        EXPECT_EQ(collector->Whats(), std::vector<uint32>{'help'});
        // The 0 is the answerer's button. Had the field been missing, the collector would have
        // stored -1.
        EXPECT_EQ(collector->Which(), std::vector<int32>{0});
        EXPECT_EQ(seenText, "Tovo Help\nScroll Image \t\t\tControl + left drag\n");
        BTestInput::AnswerAlerts(nullptr);
        collector->Lock();
        collector->Quit();
    });
}

namespace {

// Opens a pop-up menu from its window's thread on 'open' and counts the
// input that reaches it.
class MenuWindowView : public BView
{
public:
    explicit MenuWindowView(BRect frame) : BView(frame, "view", B_FOLLOW_ALL, 0) {}
    void MouseMoved(BPoint, uint32, const BMessage*) override { moves++; }
    // The bytes are appended before the signal is raised, so a test that has waited for the signal
    // finds them. Their order records the order in which the keys arrived.
    void KeyDown(const char* bytes, int32) override
    {
        keys += bytes;
        keyed.Raise();
    }
    std::atomic<int> moves{0};
    std::string keys;
    Signal keyed;
};

// Its handler blocks twice, in the menu and then in the alert, so the window can handle no other
// message until both are answered. The plain members it fills are read by the test only after
// waiting for done.
class MenuWindow : public BWindow
{
public:
    MenuWindow() : BWindow(BRect(50, 50, 249, 149), "menus", B_TITLED_WINDOW, 0)
    {
        view = new MenuWindowView(Bounds());
        AddChild(view);
        // Keys go to the view that has the focus, so without this KeyDown() above would not see
        // them.
        view->MakeFocus(true);
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'open') {
            BPopUpMenu* menu = make_menu();
            BMenuItem* item = menu->Go(BPoint(60, 60));
            // Copied into a string before the menu is deleted, as the label goes away with its
            // item.
            chosen = item ? item->Label() : "";
            delete menu;
            BAlert* alert = new BAlert("", "Sure?", "No", "Yes");
            answer = alert->Go();
            done.Raise();
            return;
        }
        BWindow::MessageReceived(message);
    }
    MenuWindowView* view;
    std::string chosen;
    int32 answer = -1;
    Signal done;
};

} // namespace

// The test posts 'open' and waits for done. Meanwhile the window's thread sits in Go(), and the
// answerers send it five moves and an "x" during the menu, then a "y" during the alert. These can
// be handled only after the 'open' handler returns.
TEST(Modal, WindowThreadWaitsForMenuAndAlertWhileTheQtThreadDeliversInput)
{
    run_in_application([] {
        MenuWindow* window = new MenuWindow;
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        // While the window's thread waits for the answers, the Qt thread
        // keeps taking input for that same window and queues it.
        BTestInput::AnswerMenus([window](const std::vector<std::string>& items) -> int32 {
            for (int i = 0; i < 5; i++)
                BTestInput::MouseMoved(window, BPoint(10 + i, 10), 0);
            BTestInput::KeyDown(window, "x");
            for (size_t i = 0; i < items.size(); i++) {
                if (items[i] == "Quit")
                    return int32(i);
            }
            return -1;
        });
        BTestInput::AnswerAlerts(
            [window](const std::string&, const std::string&, const std::vector<std::string>&) {
                BTestInput::KeyDown(window, "y");
                return 1;
            });
        window->PostMessage('open');
        ASSERT_TRUE(window->done.WaitFor(1));
        EXPECT_EQ(window->chosen, "Quit");
        EXPECT_EQ(window->answer, 1);
        // The input queued meanwhile is handled once the window is free.
        ASSERT_TRUE(window->view->keyed.WaitFor(2));
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        // "x" was sent while the menu was open and "y" while the alert was, so this also checks
        // that the order survived the queue. The five moves must arrive singly, not merged into
        // one.
        EXPECT_EQ(window->view->keys, "xy");
        EXPECT_EQ(window->view->moves.load(), 5);
        BTestInput::AnswerMenus(nullptr);
        BTestInput::AnswerAlerts(nullptr);
        window->Lock();
        window->Quit();
    });
}

namespace {

// Shows an alert from its own thread, holding its lock, once the
// application's thread is on its way to take that lock.
class AlertWindow : public BWindow
{
public:
    AlertWindow() : BWindow(BRect(50, 50, 250, 150), "alerting", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what != 'alrt') {
            BWindow::MessageReceived(message);
            return;
        }
        // A window's thread holds the window's lock while it handles a message. Waiting here keeps
        // that lock taken until the locker is about to ask for it, so that the two really meet.
        locking.WaitFor(1);
        BAlert* alert = new BAlert("", "Proceed?", "No", "Yes");
        answer = alert->Go();
        answered.Raise();
    }
    Signal locking;
    Signal answered;
    std::atomic<int32> answer{-1};
};

// Runs on the application's thread, which is the Qt thread.
class WindowLocker : public BHandler
{
public:
    explicit WindowLocker(AlertWindow* window) : BHandler("locker"), m_window(window) {}
    void MessageReceived(BMessage*) override
    {
        // Has to come before the lock is requested: the window's thread waits for this signal with
        // the lock in its hands, so raising it afterwards would leave both waiting until the
        // timeout.
        m_window->locking.Raise();
        // The timeout is in microseconds, so this is 20 seconds. It turns a deadlock into a failed
        // check instead of a test that hangs.
        result = m_window->LockWithTimeout(20000000);
        if (result == B_OK)
            m_window->Unlock();
        done.Raise();
    }
    // Starts as an error, so B_OK can only come from a lock that was really obtained.
    std::atomic<status_t> result{B_ERROR};
    Signal done;

private:
    AlertWindow* m_window;
};

} // namespace

// The window's thread keeps its lock until the alert is answered, while the Qt thread, needed to
// show that alert, is waiting for the same lock. The test passes only if the alert is served
// during that wait: the answer frees the window's thread, its handler returns, and the locker gets
// B_OK.
TEST(Modal, QtThreadWaitingForAWindowLockStillShowsThatWindowsAlert)
{
    run_in_application([] {
        AlertWindow* window = new AlertWindow;
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        BTestInput::AnswerAlerts([](const std::string&, const std::string&,
                                    const std::vector<std::string>&) { return 1; });
        WindowLocker* locker = new WindowLocker(window);
        be_app->Lock();
        // A handler can be added only while its looper is locked. It must belong to a looper
        // before the messenger below is made from it, or there would be no queue to send to.
        be_app->AddHandler(locker);
        be_app->Unlock();

        window->PostMessage('alrt');
        BMessenger(locker).SendMessage('lock');
        ASSERT_TRUE(locker->done.WaitFor(1));
        EXPECT_EQ(locker->result.load(), B_OK);
        ASSERT_TRUE(window->answered.WaitFor(1));
        EXPECT_EQ(window->answer.load(), 1);

        BTestInput::AnswerAlerts(nullptr);
        // The application does not own the handler, so it is detached under the lock first and
        // deleted by the test afterwards.
        be_app->Lock();
        be_app->RemoveHandler(locker);
        be_app->Unlock();
        delete locker;
        window->Lock();
        window->Quit();
    });
}
