// Windows and the application: constants, geometry and size limits,
// updates drawn on the window's thread, drawing from another thread, the
// application's quit asking its windows, and its own file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <Cursor.h>
#include <Message.h>
#include <OS.h>
#include <RunInApplication.h>
#include <Screen.h>
#include <Signal.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

// Checks constants, windows, pointer state, cursors and the application's quit. Most tests run
// their body through run_in_application; the quit test builds its own application, since it has to
// call Run() and look at the object afterwards. Small view and window classes record what their
// hooks see, and the test waits with WaitForWindow or a Signal before comparing, because those
// hooks run on other threads than the one that checks. Fields shared this way are guarded by a
// mutex, a signal or an atomic.
TEST(WindowConstants, NumbersAsStoredInArchivesAndInfoMessages)
{
    const struct
    {
        // The expected side is written as literal numbers, so renumbering a constant fails here
        // instead of quietly changing what stored data means.
        uint32 value;
        uint32 expected;
    } cases[] = {
        {B_TITLED_WINDOW_LOOK, 1},
        {B_MODAL_WINDOW_LOOK, 3},
        {B_FLOATING_WINDOW_LOOK, 7},
        {B_DOCUMENT_WINDOW_LOOK, 11},
        {B_NO_BORDER_WINDOW_LOOK, 19},
        {B_BORDERED_WINDOW_LOOK, 20},
        {B_NORMAL_WINDOW_FEEL, 0},
        {B_MODAL_APP_WINDOW_FEEL, 1},
        {B_MODAL_SUBSET_WINDOW_FEEL, 2},
        {B_MODAL_ALL_WINDOW_FEEL, 3},
        {B_FLOATING_SUBSET_WINDOW_FEEL, 4},
        {B_FLOATING_APP_WINDOW_FEEL, 5},
        {B_FLOATING_ALL_WINDOW_FEEL, 6},
        {B_NOT_MOVABLE, 0x1},
        {B_NOT_RESIZABLE, 0x2},
        {B_NOT_H_RESIZABLE, 0x4},
        {B_NOT_V_RESIZABLE, 0x8},
        {B_WILL_ACCEPT_FIRST_CLICK, 0x10},
        {B_NOT_CLOSABLE, 0x20},
        {B_NOT_ZOOMABLE, 0x40},
        {B_AVOID_FRONT, 0x80},
        {B_AVOID_FOCUS, 0x2000},
        {B_NOT_MINIMIZABLE, 0x4000},
        {B_QUIT_REQUESTED, '_QRQ'},
        {B_ABOUT_REQUESTED, '_ABR'},
        {B_KEY_DOWN, '_KYD'},
        {B_MOUSE_DOWN, '_MDN'},
        {B_MOUSE_UP, '_MUP'},
        {B_MOUSE_MOVED, '_MMV'},
        {B_SIMPLE_DATA, 'DATA'},
        {B_REFS_RECEIVED, '_RRC'},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.value, test.expected);
}

namespace {

// Records where and on which thread Draw runs.
class UpdateView : public BView
{
public:
    // The two flags ask for the Draw and FrameResized calls; a view without them does not get
    // these hooks.
    explicit UpdateView(BRect frame)
        : BView(frame, "update", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS)
    {
    }
    void Draw(BRect update) override
    {
        // The test thread reads and clears these vectors, so each hook holds the mutex while it
        // adds to them. Updates and threads grow together, so one index fits both.
        std::lock_guard<std::mutex> lock(mutex);
        updates.push_back(update);
        threads.push_back(find_thread(nullptr));
        SetHighColor(0, 0, 255);
        FillRect(BRect(0, 0, 9, 9));
    }
    void FrameResized(float width, float height) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        sizes.emplace_back(width, height);
    }
    std::mutex mutex;
    std::vector<BRect> updates;
    std::vector<thread_id> threads;
    std::vector<std::pair<float, float>> sizes;
};

} // namespace

TEST(Window, InvalidateDrawsOnTheWindowThreadAndOtherThreadsDrawAtOnce)
{
    run_in_application([] {
        BWindow* window = new BWindow(BRect(30, 30, 229, 129), "update", B_TITLED_WINDOW, 0);
        UpdateView* view = new UpdateView(window->Bounds());
        window->AddChild(view);
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        {
            // Showing the window has already caused drawing. Dropping those entries lets the test
            // expect exactly one update after the Invalidate below.
            std::lock_guard<std::mutex> lock(view->mutex);
            view->updates.clear();
            view->threads.clear();
        }
        window->Lock();
        view->Invalidate(BRect(50, 20, 60, 30));
        // The window's thread needs the lock to handle its messages, so it is released before
        // waiting for the draw.
        window->Unlock();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        {
            std::lock_guard<std::mutex> lock(view->mutex);
            ASSERT_EQ(view->updates.size(), 1u);
            EXPECT_EQ(view->updates[0], BRect(50, 20, 60, 30));
            EXPECT_EQ(view->threads[0], window->Thread());
        }
        rgb_color color;
        // (5, 5) is in the square that Draw fills but outside the rectangle just invalidated, so
        // the partial update must leave it blue.
        ASSERT_EQ(BTestInput::NativeColorAt(window, BPoint(5, 5), &color), B_OK);
        EXPECT_EQ(color, make_color(0, 0, 255));

        // Drawing by another thread that holds the lock reaches the screen
        // without the window's thread.
        window->Lock();
        view->SetHighColor(0, 200, 0);
        view->FillRect(BRect(100, 50, 119, 69));
        window->Unlock();
        ASSERT_EQ(BTestInput::NativeColorAt(window, BPoint(110, 60), &color), B_OK);
        EXPECT_EQ(color, make_color(0, 200, 0));
        window->Lock();
        window->Quit();
    });
}

TEST(Window, GeometrySizeLimitsAndFollowingViews)
{
    run_in_application([] {
        BWindow* window = new BWindow(BRect(100, 80, 399, 279), "geometry", B_TITLED_WINDOW, 0);
        UpdateView* view = new UpdateView(window->Bounds());
        window->AddChild(view);
        EXPECT_EQ(window->Frame(), BRect(100, 80, 399, 279));
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 199));
        EXPECT_TRUE(window->IsHidden());
        window->Show();
        EXPECT_FALSE(window->IsHidden());
        window->Lock();
        window->SetSizeLimits(211, 32000, 164, 32000);
        // 100 x 100 is below both minimums and is raised to 211 x 164. The view follows all sides,
        // so its frame changes at once with the window's.
        window->ResizeTo(100, 100);
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 211, 164));
        EXPECT_EQ(view->Frame(), BRect(0, 0, 211, 164));
        window->ResizeTo(400, 300);
        window->MoveTo(10, 20);
        // A rectangle's width is right minus left, so 400 x 300 placed at (10, 20) ends at (410,
        // 320). The view sits at the window's corner, which puts its (5, 6) at (15, 26) on the
        // screen.
        EXPECT_EQ(window->Frame(), BRect(10, 20, 410, 320));
        EXPECT_EQ(view->ConvertToScreen(BPoint(5, 6)), BPoint(15, 26));
        window->Unlock();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        {
            std::lock_guard<std::mutex> lock(view->mutex);
            // Only the last size is compared, so the number of resize reports before it does not
            // matter.
            ASSERT_FALSE(view->sizes.empty());
            EXPECT_EQ(view->sizes.back(), std::make_pair(400.0f, 300.0f));
        }
        // Hide and Show nest.
        window->Lock();
        window->Hide();
        window->Hide();
        // One of the two Hide calls is still outstanding after this, so the window stays hidden
        // until the second Show.
        window->Show();
        EXPECT_TRUE(window->IsHidden());
        window->Show();
        EXPECT_FALSE(window->IsHidden());
        window->Unlock();
        EXPECT_TRUE(BScreen().Frame().IsValid());
        window->Lock();
        window->Quit();
    });
}

TEST(Window, PointerStateAndModifiersAreReadableAnywhere)
{
    run_in_application([] {
        BTestInput::SetPointer(BPoint(12, 34), B_SECONDARY_MOUSE_BUTTON,
                               B_SHIFT_KEY | B_CONTROL_KEY);
        // B_OPTION_KEY is in the mask though it was not set, so a modifier too many fails as well
        // as one missing.
        EXPECT_EQ(modifiers() & (B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY),
                  uint32(B_SHIFT_KEY | B_CONTROL_KEY));
        // The view belongs to no window, so only its own corner is taken off: (12, 34) less (2, 4)
        // gives (10, 30).
        BView view(BRect(2, 4, 50, 50), "alone", B_FOLLOW_NONE, 0);
        BPoint where;
        uint32 buttons;
        view.GetMouse(&where, &buttons);
        EXPECT_EQ(where, BPoint(10, 30));
        EXPECT_EQ(buttons, uint32(B_SECONDARY_MOUSE_BUTTON));
        // Leaves no button or key held for a later test; with nothing pressed the whole value must
        // be 0, without a mask.
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        EXPECT_EQ(modifiers(), 0u);
    });
}

// A drag waits for the pointer's next change instead of polling it: a move
// from another thread wakes the waiter, a change made while nobody waited is
// seen at once, and writing the same state again is no change.
TEST(Window, WaitForMouseWakesOnChangesOnly)
{
    run_in_application([] {
        BView view(BRect(2, 4, 50, 50), "alone", B_FOLLOW_NONE, 0);
        BTestInput::SetPointer(BPoint(12, 34), B_PRIMARY_MOUSE_BUTTON, 0);
        BPoint where;
        uint32 buttons = 0;
        uint32 changes = 0;
        // Fetches the present state and brings changes up to date, so the calls below measure from
        // here.
        view.WaitForMouse(&where, &buttons, &changes, 0);
        EXPECT_EQ(where, BPoint(10, 30));

        BTestInput::SetPointer(BPoint(12, 34), B_PRIMARY_MOUSE_BUTTON, 0);
        uint32 seen = changes;
        // The same state was written again, so the wait must run out, return false and leave the
        // count alone.
        EXPECT_FALSE(view.WaitForMouse(&where, &buttons, &changes, 1000));
        EXPECT_EQ(changes, seen);

        std::thread mover(
            [] { BTestInput::SetPointer(BPoint(20, 44), B_PRIMARY_MOUSE_BUTTON, 0); });
        // The move may land before or during this wait. Both must return true, because changes
        // still holds the count from before the thread started.
        EXPECT_TRUE(view.WaitForMouse(&where, &buttons, &changes, 60000000));
        mover.join();
        EXPECT_EQ(where, BPoint(18, 40));
        EXPECT_EQ(buttons, uint32(B_PRIMARY_MOUSE_BUTTON));

        // Only the buttons differ, which counts as a change too, and it is made before the wait
        // begins.
        BTestInput::SetPointer(BPoint(20, 44), 0, 0);
        EXPECT_TRUE(view.WaitForMouse(&where, &buttons, &changes, 60000000));
        EXPECT_EQ(buttons, 0u);
    });
}

namespace {

// Answers a quit request with the value given at construction. The signal lets the test tell a
// window that refused from one that was never asked.
class StubbornWindow : public BWindow
{
public:
    StubbornWindow(bool allow)
        : BWindow(BRect(10, 10, 109, 109), allow ? "willing" : "stubborn", B_TITLED_WINDOW, 0),
          m_allow(allow)
    {
    }
    bool QuitRequested() override
    {
        asked.Raise();
        return m_allow;
    }
    Signal asked;

private:
    bool m_allow;
};

class CountingApplication : public BApplication
{
public:
    CountingApplication() : BApplication("application/x-vnd.tovo-app-test") {}
    void ReadyToRun() override { ready_thread = find_thread(nullptr); }
    // Stays -1 if ReadyToRun is never called, so the comparison with the main thread fails.
    thread_id ready_thread = -1;
};

} // namespace

TEST(Application, RunsOnTheMainThreadKnowsItsFileAndAsksWindowsBeforeQuitting)
{
    CountingApplication application;
    thread_id mainThread = find_thread(nullptr);
    StubbornWindow* stubborn = new StubbornWindow(false);
    StubbornWindow* willing = new StubbornWindow(true);
    stubborn->Show();
    willing->Show();
    // Run() blocks the main thread until the application quits, so the requests have to come from
    // a second thread.
    std::thread helper([&] {
        // The first quit request is refused by one window: still running.
        BMessage reply;
        be_app_messenger.SendMessage(B_QUIT_REQUESTED, &reply);
        // The default is true, so a reply without a result fails; only an explicit false passes.
        EXPECT_FALSE(reply.GetBool("result", true));
        EXPECT_TRUE(stubborn->asked.WaitFor(1));
        // Allows for either order of asking. If the willing window was asked, it agreed and is
        // gone, leaving 2 - 1 = 1; if the refusal came first, it was not asked and both remain.
        EXPECT_EQ(be_app->CountWindows(), 2 - willing->asked.Count());
        stubborn->Lock();
        // Quit() closes the window without asking QuitRequested, so nothing is left to refuse the
        // second request.
        stubborn->Quit();
        be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    });
    application.Run();
    helper.join();
    EXPECT_EQ(application.ready_thread, mainThread);
    EXPECT_EQ(application.Thread(), mainThread);
    EXPECT_EQ(application.CountWindows(), 0);

    app_info info;
    ASSERT_EQ(application.GetAppInfo(&info), B_OK);
    char path[PATH_MAX];
    // readlink writes no terminating zero, so one byte is kept free and the end is set by hand
    // below.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    ASSERT_GT(length, 0);
    path[length] = '\0';
    std::string leaf(path);
    // Keeps what follows the last slash: "/a/b/test" becomes "test", the form in which
    // info.ref.name holds it.
    leaf = leaf.substr(leaf.rfind('/') + 1);
    EXPECT_EQ(leaf, info.ref.name);
    EXPECT_STREQ(info.signature, "application/x-vnd.tovo-app-test");
}

namespace {

class PulsingView : public BView
{
public:
    explicit PulsingView(BRect frame) : BView(frame, "pulse", B_FOLLOW_ALL, B_PULSE_NEEDED) {}
    void Pulse() override
    {
        // Stored before the signal, so a test that has waited finds it set. It is atomic because
        // later pulses may write it while the test reads.
        thread = find_thread(nullptr);
        pulsed.Raise();
    }
    Signal pulsed;
    std::atomic<thread_id> thread{-1};
};

} // namespace

TEST(Window, ViewsThatNeedPulsesGetThemOnTheWindowThread)
{
    run_in_application([] {
        BWindow* window = new BWindow(BRect(10, 10, 109, 109), "pulse", B_TITLED_WINDOW, 0);
        PulsingView* view = new PulsingView(window->Bounds());
        window->AddChild(view);
        // The rate is in microseconds: 20000 is a pulse every 20 ms, so the three awaited below
        // take about 60 ms.
        window->SetPulseRate(20000);
        window->Show();
        ASSERT_TRUE(view->pulsed.WaitFor(3));
        EXPECT_EQ(view->thread.load(), window->Thread());
        EXPECT_EQ(window->PulseRate(), 20000);
        window->Lock();
        window->Quit();
    });
}

TEST(Cursor, MadeFromDataIdsAndBitmaps)
{
    BCursor hand(B_HAND_CURSOR);
    EXPECT_EQ(hand.InitCheck(), B_OK);
    EXPECT_EQ(hand.ID(), B_CURSOR_ID_SYSTEM_DEFAULT);
    // Elements not listed are zero. This array starts with 8 and must be refused; the next starts
    // with 16 and must be accepted.
    const unsigned char broken[68] = {8, 1};
    EXPECT_NE(BCursor(broken).InitCheck(), B_OK);
    unsigned char custom[68] = {16, 1, 7, 7};
    custom[36] = 0xff;
    BCursor made(custom);
    EXPECT_EQ(made.InitCheck(), B_OK);
    EXPECT_EQ(made.Data().size(), 68u);

    // Edges are inclusive, so 0 to 23 gives the 24 x 24 pixels checked below.
    BBitmap bitmap(BRect(0, 0, 23, 23), B_RGBA32);
    uint32* bits = static_cast<uint32*>(bitmap.Bits());
    for (int32 i = 0; i < bitmap.BitsLength() / 4; i++)
        bits[i] = 0x80ff0000;
    BCursor fromBitmap(&bitmap, BPoint(12, 12));
    ASSERT_EQ(fromBitmap.InitCheck(), B_OK);
    EXPECT_EQ(fromBitmap.PixelWidth(), 24);
    EXPECT_EQ(fromBitmap.PixelHeight(), 24);
    // The pixel must come back unchanged, with straight alpha: multiplied by its alpha of 0x80,
    // the red of 0xff would read 0x80.
    EXPECT_EQ(fromBitmap.Pixels()[0], 0x80ff0000u);
    EXPECT_EQ(fromBitmap.Hotspot(), BPoint(12, 12));
}
