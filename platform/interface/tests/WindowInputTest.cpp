// A window and its view under scripted input: drawing reaches the native
// window, and a press, a drag and a release arrive in order on the window's
// thread while another thread follows the pointer with GetMouse.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <Bitmap.h>
#include <Message.h>
#include <OS.h>
#include <RunInApplication.h>
#include <Signal.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

namespace {

// Drives two windows with scripted mouse input and checks both the hooks their views receive and
// what GetMouse reports meanwhile. In the first test the view logs an Event for each hook under a
// mutex and signals the release, so the test thread knows when to copy the log. In the second the
// view stays inside MouseDown and polls GetMouse, signalling each change so that the test sends
// the next move only after the last was seen. Both tests hold the window's lock when they call
// Quit.
struct Event
{
    uint32 what;
    BPoint where;
    uint32 buttons;
    thread_id thread;
};

// Shows a 4 x 4 bitmap at (10, 10) and records its mouse hooks.
class RecordingView : public BView
{
public:
    RecordingView(BRect frame, BBitmap* bitmap)
        : BView(frame, "recorder", B_FOLLOW_ALL, B_WILL_DRAW), m_bitmap(bitmap)
    {
        SetViewColor(255, 255, 255);
    }

    void Draw(BRect) override { DrawBitmap(m_bitmap, BPoint(10, 10)); }
    void MouseDown(BPoint where) override { Record(B_MOUSE_DOWN, where); }
    void MouseMoved(BPoint where, uint32, const BMessage*) override
    {
        Record(B_MOUSE_MOVED, where);
    }
    void MouseUp(BPoint where) override
    {
        // Stored before the signal is raised, so a test that has waited for released finds this
        // entry in Events().
        Record(B_MOUSE_UP, where);
        released.Raise();
    }

    // Returns a copy made under the mutex, so the caller can walk it without holding up the
    // window's thread.
    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    Signal released;

private:
    // Runs inside a hook, where CurrentMessage() is the mouse message being handled. The buttons
    // come from that message because GetMouse could already report a later state.
    void Record(uint32 what, BPoint where)
    {
        int32 buttons = 0;
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({what, where, uint32(buttons), find_thread(nullptr)});
    }

    BBitmap* m_bitmap;
    std::mutex m_mutex;
    std::vector<Event> m_events;
};

BBitmap* make_red_bitmap()
{
    // BRect edges are inclusive, so 0 to 3 makes four pixels a side. BitsLength() counts bytes and
    // a pixel takes four, hence the division below. The caller owns the result.
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 3, 3), B_RGB32);
    uint32* bits = static_cast<uint32*>(bitmap->Bits());
    for (int32 i = 0; i < bitmap->BitsLength() / 4; i++)
        bits[i] = 0xffff0000;
    return bitmap;
}

} // namespace

TEST(WindowInput, BitmapIsDrawnAndADragArrivesInOrderOnTheWindowThread)
{
    run_in_application([] {
        BBitmap* bitmap = make_red_bitmap();
        BWindow* window = new BWindow(BRect(100, 100, 299, 199), "drag", B_TITLED_WINDOW, 0);
        // The view is offset in the window, so view and window coordinates differ.
        RecordingView* view = new RecordingView(BRect(5, 5, 150, 90), bitmap);
        window->AddChild(view);
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        rgb_color color;
        // The view starts at (5, 5) and draws at (10, 10), so red covers window points 15 to 18
        // both ways. (16, 16) is inside that square, (30, 30) on the white around it.
        ASSERT_EQ(BTestInput::NativeColorAt(window, BPoint(16, 16), &color), B_OK);
        EXPECT_EQ(color, make_color(255, 0, 0));
        ASSERT_EQ(BTestInput::NativeColorAt(window, BPoint(30, 30), &color), B_OK);
        EXPECT_EQ(color, make_color(255, 255, 255));

        // Another thread reads the pointer at each step of the drag, while
        // the test holds the window's lock: GetMouse needs neither the
        // window nor the Qt thread.
        std::vector<std::pair<BPoint, uint32>> seen;
        auto look = [&] {
            BPoint where;
            uint32 buttons;
            // The join keeps the reads one at a time, so seen needs no lock. If GetMouse wanted
            // the window's lock, the first look() would hang here, as the test thread holds it.
            std::thread reader([&] { view->GetMouse(&where, &buttons); });
            reader.join();
            seen.emplace_back(where, buttons);
        };
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(25, 25)), B_OK);
        window->Lock();
        look();
        window->Unlock();
        ASSERT_EQ(BTestInput::MouseMoved(window, BPoint(35, 30), B_PRIMARY_MOUSE_BUTTON), B_OK);
        look();
        ASSERT_EQ(BTestInput::MouseMoved(window, BPoint(45, 40), B_PRIMARY_MOUSE_BUTTON), B_OK);
        look();
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(45, 40)), B_OK);
        look();
        // The hooks run on the window's thread, so the log is complete only once the release has
        // signalled.
        ASSERT_TRUE(view->released.WaitFor(1));

        // Window points less the view's offset of 5: (35, 30) becomes (30, 25). The release keeps
        // the last position and clears only the buttons.
        const std::pair<BPoint, uint32> expectedSeen[] = {
            {BPoint(20, 20), B_PRIMARY_MOUSE_BUTTON},
            {BPoint(30, 25), B_PRIMARY_MOUSE_BUTTON},
            {BPoint(40, 35), B_PRIMARY_MOUSE_BUTTON},
            {BPoint(40, 35), 0},
        };
        ASSERT_EQ(seen.size(), 4u);
        for (size_t i = 0; i < 4; i++) {
            EXPECT_EQ(seen[i].first, expectedSeen[i].first) << "step " << i;
            EXPECT_EQ(seen[i].second, expectedSeen[i].second) << "step " << i;
        }

        // The thread is 0 in this table because the id is known only at run time; the loop
        // compares it with window->Thread() instead.
        const Event expected[] = {
            {B_MOUSE_DOWN, BPoint(20, 20), B_PRIMARY_MOUSE_BUTTON, 0},
            {B_MOUSE_MOVED, BPoint(30, 25), B_PRIMARY_MOUSE_BUTTON, 0},
            {B_MOUSE_MOVED, BPoint(40, 35), B_PRIMARY_MOUSE_BUTTON, 0},
            {B_MOUSE_UP, BPoint(40, 35), 0, 0},
        };
        std::vector<Event> events = view->Events();
        ASSERT_EQ(events.size(), 4u);
        for (size_t i = 0; i < 4; i++) {
            EXPECT_EQ(events[i].what, expected[i].what) << "event " << i;
            EXPECT_EQ(events[i].where, expected[i].where) << "event " << i;
            EXPECT_EQ(events[i].buttons, expected[i].buttons) << "event " << i;
            EXPECT_EQ(events[i].thread, window->Thread()) << "event " << i;
        }
        window->Lock();
        window->Quit();
        // The view keeps a bare pointer to the bitmap, so the bitmap has to outlast its last Draw.
        delete bitmap;
    });
}

namespace {

// Follows the pointer inside MouseDown, as the system's own tools do: the
// window's thread stays in the loop until the button is released.
class TrackingView : public BView
{
public:
    explicit TrackingView(BRect frame) : BView(frame, "tracker", B_FOLLOW_ALL, 0) {}

    void MouseDown(BPoint where) override
    {
        // Stored before the loop, so path.back() is valid on the first pass. Later points are
        // added only when they differ from the last, so a release in place adds none.
        path.push_back(where);
        entered.Raise();
        uint32 buttons = B_PRIMARY_MOUSE_BUTTON;
        // system_time() counts microseconds: the loop ends after 30 seconds even if no release is
        // seen.
        bigtime_t give_up = system_time() + 30000000;
        while (buttons != 0 && system_time() < give_up) {
            BPoint now;
            GetMouse(&now, &buttons);
            if (now != path.back()) {
                path.push_back(now);
                moved.Raise();
            }
            snooze(1000);
        }
        finished.Raise();
    }

    // Has no lock: the window's thread fills it, and the test reads it only after waiting for
    // finished.
    std::vector<BPoint> path;
    Signal entered;
    Signal moved;
    Signal finished;
};

} // namespace

TEST(WindowInput, GetMouseFollowsTheDragWhileTheWindowThreadTracks)
{
    run_in_application([] {
        BWindow* window = new BWindow(BRect(50, 60, 249, 209), "track", B_TITLED_WINDOW, 0);
        TrackingView* view = new TrackingView(window->Bounds());
        window->AddChild(view);
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(10, 10)), B_OK);
        ASSERT_TRUE(view->entered.WaitFor(1));
        const BPoint steps[] = {BPoint(20, 12), BPoint(30, 18), BPoint(44, 27)};
        int count = 0;
        for (BPoint step : steps) {
            ASSERT_EQ(BTestInput::MouseMoved(window, step, B_PRIMARY_MOUSE_BUTTON), B_OK);
            // GetMouse gives only the present position, so two quick moves could fall between two
            // polls and lose a point. The count is cumulative: the second move waits for 2.
            ASSERT_TRUE(view->moved.WaitFor(++count));
        }
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(44, 27)), B_OK);
        ASSERT_TRUE(view->finished.WaitFor(1));
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        const BPoint expected[] = {BPoint(10, 10), BPoint(20, 12), BPoint(30, 18), BPoint(44, 27)};
        ASSERT_EQ(view->path.size(), 4u);
        for (size_t i = 0; i < 4; i++)
            EXPECT_EQ(view->path[i], expected[i]) << "point " << i;
        window->Lock();
        window->Quit();
    });
}
