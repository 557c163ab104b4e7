// The host view in a running window: compose reaches the screen, layout on
// attach and after a resize, presses routed through transparent pixels and
// past drawers that take none, click counts, hover order, knob drags, and
// stopping a ticker that waits for the window.

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <BoundedWait.h>
#include <Button.h>
#include <Message.h>
#include <OS.h>
#include <RunInApplication.h>
#include <Signal.h>
#include <TestInput.h>
#include <Window.h>

#include "DrawerTestSupport.h"
#include "clay/QxDDClayKnob.h"
#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"
#include "widgets/QxDDString.h"

namespace {

// What every drawer of a test reports, in one order.
struct Journal
{
    std::mutex lock;
    std::vector<std::string> entries;
    Signal changed;

    void Add(const std::string& entry)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            entries.push_back(entry);
        }
        changed.Raise();
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> guard(lock);
        return entries;
    }
    // Waits until entry has been added (30 s at most).
    bool WaitFor(const std::string& entry)
    {
        for (int count = 1;; count++) {
            {
                std::lock_guard<std::mutex> guard(lock);
                for (const std::string& e : entries)
                    if (e == entry)
                        return true;
            }
            if (!changed.WaitFor(count))
                return false;
        }
    }
};

// Fills its frame (with a backing bitmap: only its left half is opaque) and
// records presses and hover transits.
class Probe : public QxDirectDrawer
{
public:
    Probe(BRect frame, const char* name, int32 flags, QxColor color, Journal* journal)
        : QxDirectDrawer(frame, name, flags | QX_WILL_DRAW), m_color(color), m_journal(journal)
    {
    }

    void DirectDraw(BRect update, BBitmap* target) override
    {
        BRect r = update;
        if (BackingBitmap() != nullptr)
            r = r & BRect(0, 0, Frame().Width() / 2, Frame().Height());
        QxBitmapView::FillRectangle(target, r, m_color, B_OP_COPY);
    }
    void MouseDown(BPoint where, int32, int32 clicks, int32) override
    {
        m_journal->Add(std::string(Name()) + " down " + std::to_string((int)where.x) + " " +
                       std::to_string(clicks));
    }
    void WindowResized(float dw, float dh) override
    {
        m_journal->Add(std::string(Name()) + " resized " + std::to_string((int)dw) + " " +
                       std::to_string((int)dh));
    }
    void MouseMoved(BPoint, uint32 transit, const BMessage*) override
    {
        if (transit == B_ENTERED_VIEW)
            m_journal->Add(std::string(Name()) + " enter");
        else if (transit == B_EXITED_VIEW)
            m_journal->Add(std::string(Name()) + " exit");
    }

private:
    QxColor m_color;
    Journal* m_journal;
};

struct Fixture
{
    BWindow* window;
    QxBitmapView* view;
};

// A 200 x 100 window whose view fills it; drawers are added before it shows.
Fixture open_window(const std::function<void(QxBitmapView*)>& populate)
{
    BWindow* window = new BWindow(BRect(100, 100, 299, 199), "host", B_TITLED_WINDOW, 0);
    QxBitmapView* view = new QxBitmapView(BRect(0, 0, 199, 99), "view", B_FOLLOW_ALL, B_WILL_DRAW);
    populate(view);
    window->AddChild(view);
    window->Show();
    EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
    return {window, view};
}

void close_window(BWindow* window)
{
    window->Lock();
    window->Quit();
}

rgb_color native_color(BWindow* window, BPoint where)
{
    rgb_color color = {};
    EXPECT_EQ(BTestInput::NativeColorAt(window, where, &color), B_OK);
    return color;
}

const QxColor kGrey = {90, 90, 90, 255};
const QxColor kRed = {255, 0, 0, 255};
const QxColor kBlue = {0, 0, 255, 255};

} // namespace

TEST(BitmapView, ComposesDrawersOntoTheScreenAndLaysThemOutOnAttach)
{
    run_in_application([] {
        Journal journal;
        Probe* right = nullptr;
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(new Probe(BRect(0, 0, 199, 99), "floor", 0, kGrey, &journal));
            right = new Probe(BRect(0, 10, 9, 19), "right", 0, kRed, &journal);
            right->SetEdgeRelative(QX_RIGHT_EDGE, "window", 1, -10, 0);
            right->SetEdgeRelative(QX_LEFT_EDGE, "window", 0.5f, 0, 0);
            view->AddDirectDrawer(right);
        });
        f.window->Lock();
        EXPECT_EQ(right->Frame(), BRect(99.5f, 10, 189, 19));
        f.window->Unlock();
        // The view follows the pointer without a window of its own, which
        // the application would count and quit with the others.
        EXPECT_EQ(be_app->CountWindows(), 1);
        EXPECT_EQ(native_color(f.window, BPoint(150, 15)), make_color(255, 0, 0));
        EXPECT_EQ(native_color(f.window, BPoint(150, 50)), make_color(90, 90, 90));
        EXPECT_EQ(native_color(f.window, BPoint(195, 15)), make_color(90, 90, 90));

        // Growing the window lays the drawers out again.
        f.window->Lock();
        f.window->ResizeTo(299, 99);
        f.window->Unlock();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        ASSERT_TRUE(journal.WaitFor("right resized 100 0"));
        f.window->Lock();
        EXPECT_EQ(right->Frame(), BRect(149.5f, 10, 289, 19));
        EXPECT_GE(f.view->Bitmap()->Bounds().Width(), 299);
        f.window->Unlock();
        close_window(f.window);
    });
}

TEST(BitmapView, PressesPassThroughTransparentPixelsAndDrawersThatTakeNone)
{
    run_in_application([] {
        Journal journal;
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(
                new Probe(BRect(0, 0, 199, 99), "floor", QX_WANTS_MOUSE_DOWN, kGrey, &journal));
            // Opaque on its left half (x 20..40) only.
            view->AddDirectDrawer(new Probe(BRect(20, 20, 60, 60), "shaped",
                                            QX_WANTS_MOUSE_DOWN | QX_USE_BACKING_BITMAP, kRed,
                                            &journal));
            view->AddDirectDrawer(new Probe(BRect(100, 0, 150, 99), "glass", 0, kBlue, &journal));
            // Hidden: neither drawn nor pressed.
            Probe* hidden =
                new Probe(BRect(160, 0, 199, 99), "hidden", QX_WANTS_MOUSE_DOWN, kBlue, &journal);
            hidden->Hide();
            view->AddDirectDrawer(hidden);
        });
        EXPECT_EQ(native_color(f.window, BPoint(170, 30)), make_color(90, 90, 90));
        EXPECT_EQ(native_color(f.window, BPoint(30, 30)), make_color(255, 0, 0));
        EXPECT_EQ(native_color(f.window, BPoint(50, 30)), make_color(90, 90, 90));

        const struct
        {
            BPoint where;
            const char* expected;
        } presses[] = {
            {BPoint(30, 30), "shaped down 30 1"},
            // Far from the last press: a single click whatever the platform says.
            {BPoint(50, 30), "floor down 50 1"},
            {BPoint(120, 30), "floor down 120 1"},
            {BPoint(170, 30), "floor down 170 1"},
        };
        for (const auto& press : presses) {
            ASSERT_EQ(BTestInput::MouseDown(f.window, press.where), B_OK);
            ASSERT_TRUE(journal.WaitFor(press.expected)) << press.expected;
            ASSERT_EQ(BTestInput::MouseUp(f.window, press.where), B_OK);
        }
        close_window(f.window);
    });
}

TEST(BitmapView, HoverExitsTheOldDrawerBeforeEnteringTheNew)
{
    run_in_application([] {
        Journal journal;
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(
                new Probe(BRect(0, 0, 49, 99), "a", QX_WANTS_MOUSE_MOVED, kRed, &journal));
            view->AddDirectDrawer(
                new Probe(BRect(50, 0, 99, 99), "b", QX_WANTS_MOUSE_MOVED, kBlue, &journal));
        });
        BPoint origin = f.window->ConvertToScreen(BPoint(0, 0));
        BTestInput::SetPointer(origin + BPoint(10, 10), 0);
        ASSERT_TRUE(journal.WaitFor("a enter"));
        BTestInput::SetPointer(origin + BPoint(70, 10), 0);
        ASSERT_TRUE(journal.WaitFor("b enter"));
        // Far out of the view in one move: the hover drawer still exits.
        BTestInput::SetPointer(origin + BPoint(700, 500), 0);
        ASSERT_TRUE(journal.WaitFor("b exit"));
        std::vector<std::string> expected = {"a enter", "a exit", "b enter", "b exit"};
        EXPECT_EQ(journal.Entries(), expected);
        close_window(f.window);
    });
}

namespace {

// The knob's target: records the messages and wakes the test on the last.
class KnobTarget : public QxDirectDrawer
{
public:
    KnobTarget() : QxDirectDrawer(BRect(0, 0, 0, 0), "target", 0) {}
    // Runs on the knob's thread, which wrote the value just before.
    void MessageArrived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            messages.push_back(message->what);
            seenFloat = floatValue != nullptr ? *floatValue : 0;
            seenInt32 = int32Value != nullptr ? *int32Value : 0;
            seenInfo = info != nullptr ? info->Text() : "";
            arrived.notify_all();
        }
        if (message->what == 1 || message->what == 3)
            ended.Raise();
    }
    // Waits until the knob has told a change after which done() holds;
    // done() reads the values as the target saw them.
    bool WaitUntil(const std::function<bool()>& done)
    {
        std::unique_lock<std::mutex> guard(lock);
        return wait_on(arrived, guard, done);
    }
    float* floatValue = nullptr;
    int32* int32Value = nullptr;
    QxDDString* info = nullptr;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<uint32> messages;
    float seenFloat = 0;
    int32 seenInt32 = 0;
    std::string seenInfo;
    Signal ended;
};

struct KnobSetup
{
    Fixture fixture;
    QxDDClayKnob* knob;
    KnobTarget* target;
};

KnobSetup open_knob(BMessage* archive)
{
    KnobSetup setup;
    setup.fixture = open_window([&](QxBitmapView* view) {
        setup.knob = new QxDDClayKnob(BPoint(50, 50), 20, "knob", QX_WANTS_MOUSE_DOWN, archive);
        setup.target = new KnobTarget;
        setup.knob->SetTargetSetable(setup.target);
        setup.target->info =
            new QxDDString(BPoint(100, 10), "info", "", nullptr, nullptr, QXCOLOR_BLACK);
        setup.knob->SetInfoString(setup.target->info);
        view->AddDirectDrawer(setup.target->info);
        view->AddDirectDrawer(setup.knob);
        view->AddDirectDrawer(setup.target);
    });
    return setup;
}

// Presses at (50, 50), moves along the path with the button held, waits
// until the knob has followed it (arrived() holds), releases, and waits for
// the drag's last message. The knob samples the pointer every 20 ms, so
// movements between two samples add up to one.
void drag(KnobSetup& setup, const std::vector<BPoint>& path, int dragNumber,
          const std::function<bool()>& arrived)
{
    BWindow* window = setup.fixture.window;
    ASSERT_EQ(BTestInput::MouseDown(window, BPoint(50, 50)), B_OK);
    for (BPoint point : path)
        ASSERT_EQ(BTestInput::MouseMoved(window, point, B_PRIMARY_MOUSE_BUTTON), B_OK);
    if (arrived) {
        ASSERT_TRUE(setup.target->WaitUntil(arrived));
    }
    ASSERT_EQ(BTestInput::MouseUp(window, path.back()), B_OK);
    ASSERT_TRUE(setup.target->ended.WaitFor(dragNumber));
}

} // namespace

TEST(ClayKnobDrag, FloatKnobStopsAtItsLimitAndEndsWithMessageOne)
{
    run_in_application([] {
        BMessage archive;
        archive.AddFloat("u_x", 1);
        archive.AddFloat("u_y", 0);
        archive.AddFloat("sensitivity", 0.005f);
        archive.AddFloat("f_lower_limit", 0);
        archive.AddFloat("f_upper_limit", 1);
        archive.AddString("info_prefix", "k_d: ");
        KnobSetup setup = open_knob(&archive);
        float value = 0.25f;
        setup.knob->SetValuePointerFloat(&value);
        setup.target->floatValue = &value;
        std::vector<BPoint> path;
        for (int32 x = 60; x <= 350; x += 10)
            path.push_back(BPoint(x, 50));
        // Prefix and value, "%.3f", in the info string while dragging.
        drag(setup, path, 1, [&] {
            return setup.target->seenFloat == 1.0f && setup.target->seenInfo == "k_d: 1.000";
        });
        {
            std::lock_guard<std::mutex> guard(setup.target->lock);
            // The last drag message saw the string with the value; the end
            // message sees it emptied.
            EXPECT_EQ(setup.target->seenInfo, "");
        }
        setup.fixture.window->Lock();
        EXPECT_STREQ(setup.target->info->Text(), "");
        setup.fixture.window->Unlock();
        EXPECT_EQ(value, 1.0f);
        {
            std::lock_guard<std::mutex> guard(setup.target->lock);
            ASSERT_GE(setup.target->messages.size(), 2u);
            EXPECT_EQ(setup.target->messages.back(), 1u);
            for (size_t i = 0; i + 1 < setup.target->messages.size(); i++)
                EXPECT_EQ(setup.target->messages[i], 0u);
        }
        EXPECT_STREQ(setup.knob->InfoText(), "");
        close_window(setup.fixture.window);
    });
}

TEST(ClayKnobDrag, SlowInt32DragMovesTheValueTheSameWayUpAndDown)
{
    run_in_application([] {
        BMessage archive;
        archive.AddInt32("value_type", 1);
        archive.AddFloat("u_x", 0);
        archive.AddFloat("u_y", -1);
        archive.AddFloat("sensitivity", 0.25f);
        archive.AddInt32("i_lower_limit", 1);
        archive.AddInt32("i_upper_limit", 250);
        KnobSetup setup = open_knob(&archive);
        int32 value = 50;
        setup.knob->SetValuePointerInt32(&value);
        setup.target->int32Value = &value;
        // Two pixels at a time: 0.5 a step, which truncation alone would lose.
        std::vector<BPoint> up, down;
        for (int32 y = 48; y >= 34; y -= 2)
            up.push_back(BPoint(50, y));
        drag(setup, up, 1, [&] { return setup.target->seenInt32 == 54; });
        EXPECT_EQ(value, 54);
        for (int32 y = 52; y <= 66; y += 2)
            down.push_back(BPoint(50, y));
        drag(setup, down, 2, [&] { return setup.target->seenInt32 == 50; });
        EXPECT_EQ(value, 50);
        {
            std::lock_guard<std::mutex> guard(setup.target->lock);
            EXPECT_EQ(setup.target->messages.back(), 3u);
        }
        close_window(setup.fixture.window);
    });
}

TEST(ClayKnobDrag, PressOutsideTheDiskDoesNothing)
{
    run_in_application([] {
        KnobSetup setup = open_knob(nullptr);
        float value = 0.5f;
        setup.knob->SetValuePointerFloat(&value);
        // Inside the frame's corner, outside the disk: the press passes to
        // nothing; a later press on the disk ends normally.
        BWindow* window = setup.fixture.window;
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(32, 32)), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(32, 32)), B_OK);
        drag(setup, {BPoint(50, 50)}, 1, nullptr);
        {
            std::lock_guard<std::mutex> guard(setup.target->lock);
            std::vector<uint32> expected = {1};
            EXPECT_EQ(setup.target->messages, expected);
        }
        EXPECT_EQ(value, 0.5f);
        close_window(setup.fixture.window);
    });
}

namespace {

// Each step asks the host to compose it again, which takes the window lock.
class Invalidating : public QxDirectDrawer
{
public:
    Invalidating() : QxDirectDrawer(BRect(0, 0, 9, 9), "busy", QX_WILL_DRAW) {}
    ~Invalidating() override { DeleteTickers(); }
    void TickRoutine(int32, uint64 step, float) override
    {
        if (step == 0)
            started.Raise();
        Invalidate();
    }
    Signal started;
};

} // namespace

TEST(BitmapView, DeletingADrawerStopsATickerThatWaitsForTheWindow)
{
    run_in_application([] {
        Invalidating* busy = nullptr;
        Fixture f = open_window([&](QxBitmapView* view) {
            busy = new Invalidating;
            view->AddDirectDrawer(busy);
        });
        f.window->Lock();
        // With the lock held here the ticker soon waits for it.
        busy->StartTicker(0, 1000000, 'busy', 0, 1);
        ASSERT_TRUE(busy->started.WaitFor(1));
        f.view->RemoveDirectDrawer(busy);
        delete busy;
        f.window->Unlock();
        close_window(f.window);
    });
}

namespace {

// Records when the host is about to show its help.
class Helped : public Probe
{
public:
    Helped(BRect frame, const char* name, Journal* journal)
        : Probe(frame, name, QX_WANTS_MOUSE_MOVED, kGrey, journal), m_journal(journal)
    {
        SetHelpText("Some help");
    }
    void HelpWillShow() override { m_journal->Add(std::string(Name()) + " help"); }

private:
    Journal* m_journal;
};

} // namespace

TEST(BitmapView, HelpShowsOnEnteringOrAfterRestingAndGoesWithTheNextMove)
{
    run_in_application([] {
        Journal journal;
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(new Helped(BRect(0, 0, 49, 99), "at once", &journal));
            view->AddDirectDrawer(new Helped(BRect(100, 0, 149, 99), "later", &journal));
        });
        f.window->Activate();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        BPoint origin = f.window->ConvertToScreen(BPoint(0, 0));

        // Delay 0: on entering.
        BTestInput::SetPointer(origin + BPoint(10, 10), 0);
        ASSERT_TRUE(journal.WaitFor("at once help"));
        // The mouser shows the help right after, with the window locked.
        f.window->Lock();
        EXPECT_TRUE(f.view->IsHelpTextActive());
        f.window->Unlock();
        BTestInput::SetPointer(origin + BPoint(70, 10), 0);
        ASSERT_TRUE(journal.WaitFor("at once exit"));
        f.window->Lock();
        EXPECT_FALSE(f.view->IsHelpTextActive());
        f.view->SetHelpMode(QX_HELP_IN_VIEW, 50000, nullptr);
        f.window->Unlock();

        // A positive delay: not while a button is held, then once resting.
        BTestInput::SetPointer(origin + BPoint(110, 10), B_PRIMARY_MOUSE_BUTTON);
        ASSERT_TRUE(journal.WaitFor("later enter"));
        BTestInput::SetPointer(origin + BPoint(111, 10), 0);
        ASSERT_TRUE(journal.WaitFor("later help"));
        f.window->Lock();
        EXPECT_TRUE(f.view->IsHelpTextActive());
        f.window->Unlock();
        // The next movement hides it.
        BTestInput::SetPointer(origin + BPoint(112, 11), 0);
        EXPECT_TRUE(wait_until([&] { return !f.view->IsHelpTextActive(); }));
        close_window(f.window);
    });
}

// The pointer came to rest while the window was busy (its lock held longer
// than the hover thread waits): the drawer still learns it was entered.
TEST(BitmapView, PointerRestingWhileTheWindowIsBusyStillEntersTheDrawer)
{
    run_in_application([] {
        Journal journal;
        BTestInput::SetPointer(BPoint(0, 0), 0);
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(new Probe(BRect(0, 0, 49, 99), "busy", QX_WANTS_MOUSE_MOVED,
                                            kGrey, &journal));
        });
        BPoint origin = f.window->ConvertToScreen(BPoint(0, 0));
        f.window->Lock();
        BTestInput::SetPointer(origin + BPoint(10, 10), 0);
        // Long enough for the hover thread to give up waiting a few times.
        snooze(100000);
        f.window->Unlock();
        ASSERT_TRUE(journal.WaitFor("busy enter"));
        close_window(f.window);
    });
}

// The pointer came to rest on a drawer while another window was active: the
// help shows once its own window is activated, without another move.
TEST(BitmapView, HelpWaitingForItsWindowShowsOnceTheWindowIsActive)
{
    run_in_application([] {
        Journal journal;
        // Away from where the window opens, so it is entered only below.
        BTestInput::SetPointer(BPoint(0, 0), 0);
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(new Helped(BRect(0, 0, 49, 99), "waiting", &journal));
        });
        BWindow* other = new BWindow(BRect(400, 100, 499, 199), "other", B_TITLED_WINDOW, 0);
        other->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(other), B_OK);
        other->Activate();
        wait_until([&] { return !f.window->IsActive() && other->IsActive(); });
        ASSERT_FALSE(f.window->IsActive());
        BPoint origin = f.window->ConvertToScreen(BPoint(0, 0));

        BTestInput::SetPointer(origin + BPoint(10, 10), 0);
        ASSERT_TRUE(journal.WaitFor("waiting enter"));
        f.window->Lock();
        EXPECT_FALSE(f.view->IsHelpTextActive());
        f.window->Unlock();
        f.window->Activate();
        ASSERT_TRUE(journal.WaitFor("waiting help"));
        close_window(other);
        close_window(f.window);
    });
}

TEST(BitmapView, RemovedDrawerIsNeitherLaidOutNorReferenced)
{
    run_in_application([] {
        AlertRecorder alerts;
        AlertRecorder::Clear();
        Journal journal;
        QxBitmapView view(BRect(0, 0, 199, 99), "view", B_FOLLOW_ALL, B_WILL_DRAW);
        Probe* anchor = new Probe(BRect(0, 0, 9, 9), "anchor", 0, kRed, &journal);
        anchor->SetEdgeRelative(QX_LEFT_EDGE, "window", 0, 50, 0);
        Probe* follower = new Probe(BRect(0, 0, 9, 9), "follower", 0, kRed, &journal);
        follower->SetEdgeRelative(QX_LEFT_EDGE, "anchor", 1, 1, 0);
        view.AddDirectDrawer(anchor);
        view.AddDirectDrawer(follower);
        view.LayOut(view.Frame());
        EXPECT_EQ(anchor->Frame(), BRect(50, 0, 59, 9));
        EXPECT_EQ(follower->Frame(), BRect(60, 0, 69, 9));
        // Unnamed drawers are named by their place in the list.
        QxDirectDrawer* unnamed = new QxDirectDrawer(BRect(0, 0, 1, 1), nullptr, 0);
        view.AddDirectDrawer(unnamed);
        EXPECT_STREQ(unnamed->Name(), "2");

        view.RemoveDirectDrawer(anchor);
        EXPECT_EQ(anchor->Parent(), nullptr);
        EXPECT_EQ(view.FindDirectDrawer("anchor"), nullptr);
        anchor->SetFrame(BRect(0, 0, 9, 9), false);
        view.LayOut(BRect(100, 0, 299, 99));
        EXPECT_EQ(anchor->Frame(), BRect(0, 0, 9, 9));
        EXPECT_EQ(follower->Frame(), BRect(60, 0, 69, 9));
        std::vector<std::string> texts = AlertRecorder::Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0],
                  "\"follower\" left specified relative to a non-existant dd: \"anchor\"\n");
        delete anchor;
        // Deleting a drawer that is still attached takes it out first.
        delete follower;
        EXPECT_EQ(view.CountDirectDrawers(), 1);
    });
}

namespace {
// The help window a host view opened, or null.
BWindow* help_window()
{
    for (int32 i = 0; i < be_app->CountWindows(); i++)
        if (std::string(be_app->WindowAt(i)->Title()) == "Help Window")
            return be_app->WindowAt(i);
    return nullptr;
}
} // namespace

TEST(BitmapView, HelpFadesInAStringOfTheViewOrOpensAHelpWindow)
{
    run_in_application([] {
        Journal journal;
        QxDDString* help = nullptr;
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(new Helped(BRect(0, 0, 49, 99), "a", &journal));
            help = new QxDDString(BPoint(60, 80), "help", "", nullptr, nullptr, QXCOLOR_BLACK);
            view->AddDirectDrawer(help);
            view->SetHelpMode(QX_HELP_IN_VIEW, 0, help);
        });
        f.window->Activate();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        BPoint origin = f.window->ConvertToScreen(BPoint(0, 0));

        BTestInput::SetPointer(origin + BPoint(10, 10), 0);
        ASSERT_TRUE(wait_until_locked(f.window, [&] {
            return std::string(help->Text()) == "Some help" && help->FadeLevel() == 255;
        }));
        BTestInput::SetPointer(origin + BPoint(70, 10), 0);
        ASSERT_TRUE(wait_until_locked(f.window, [&] { return help->FadeLevel() == 0; }));

        // In a window of its own: it opens beside the pointer and goes.
        f.window->Lock();
        f.view->SetHelpMode(QX_HELP_IN_WINDOW, 0, nullptr);
        f.window->Unlock();
        BTestInput::SetPointer(origin + BPoint(20, 10), 0);
        ASSERT_TRUE(wait_until_locked(f.window, [] { return be_app->CountWindows() == 2; }));
        BWindow* helpWindow = help_window();
        ASSERT_NE(helpWindow, nullptr);
        EXPECT_EQ(helpWindow->Frame().LeftTop(), origin + BPoint(20, 10) + BPoint(16, 16));
        thread_id helpThread = helpWindow->Thread();
        BTestInput::SetPointer(origin + BPoint(70, 10), 0);
        // The help window quits on its own thread; the test ends after it.
        EXPECT_EQ(wait_for_thread(helpThread, nullptr), B_OK);
        EXPECT_EQ(be_app->CountWindows(), 1);
        close_window(f.window);
    });
}

namespace {

// Records the button's message.
class ButtonWindow : public BWindow
{
public:
    ButtonWindow(Journal* journal)
        : BWindow(BRect(100, 100, 299, 219), "buttons", B_TITLED_WINDOW, 0), m_journal(journal)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'clik')
            m_journal->Add("clicked");
        else
            BWindow::MessageReceived(message);
    }

private:
    Journal* m_journal;
};

} // namespace

// A host view's window filter takes only the view's own pointer messages: a
// button beside the view in the same window still gets its release (the
// Close button under a tool editor did nothing), and a press on a drawer
// still ends with the drawer's release.
TEST(BitmapView, AButtonBesideTheViewStillGetsItsClick)
{
    run_in_application([] {
        Journal journal;
        ButtonWindow* window = new ButtonWindow(&journal);
        QxBitmapView* view =
            new QxBitmapView(BRect(0, 0, 199, 79), "view", B_FOLLOW_NONE, B_WILL_DRAW);
        view->AddDirectDrawer(
            new Probe(BRect(0, 0, 199, 79), "floor", QX_WANTS_MOUSE_DOWN, kGrey, &journal));
        window->AddChild(view);
        window->AddChild(
            new BButton(BRect(10, 85, 90, 110), "close", "Close", new BMessage('clik')));
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(50, 97)), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(50, 97)), B_OK);
        EXPECT_TRUE(journal.WaitFor("clicked"));

        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(30, 30)), B_OK);
        EXPECT_TRUE(journal.WaitFor("floor down 30 1"));
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(30, 30)), B_OK);
        close_window(window);
    });
}

// A help window shown for a view goes when the view's window closes.
TEST(BitmapView, HelpWindowGoesWithTheClosedWindow)
{
    run_in_application([] {
        Journal journal;
        Fixture f = open_window([&](QxBitmapView* view) {
            view->AddDirectDrawer(new Helped(BRect(0, 0, 49, 99), "a", &journal));
            view->SetHelpMode(QX_HELP_IN_WINDOW, 0, nullptr);
        });
        f.window->Activate();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        BPoint origin = f.window->ConvertToScreen(BPoint(0, 0));
        BTestInput::SetPointer(origin + BPoint(20, 10), 0);
        ASSERT_TRUE(wait_until_locked(f.window, [] { return be_app->CountWindows() == 2; }));
        BWindow* helpWindow = help_window();
        ASSERT_NE(helpWindow, nullptr);
        thread_id helpThread = helpWindow->Thread();
        // The pointer stays on the drawer; the host window closes.
        close_window(f.window);
        ASSERT_TRUE(wait_until([] { return be_app->CountWindows() == 0; }));
        EXPECT_EQ(wait_for_thread(helpThread, nullptr), B_OK);
    });
}
