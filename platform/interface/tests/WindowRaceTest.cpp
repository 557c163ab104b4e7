// Windows used from several threads at once: geometry asked for while the
// native side still reports older changes, calls from threads that do not
// hold the window's lock, and the application waiting for the window
// threads to end.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <Application.h>
#include <Message.h>
#include <OS.h>
#include <RunInApplication.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

namespace {

// Remembers the last move the window thread heard of.
class FrameWindow : public BWindow
{
public:
    FrameWindow() : BWindow(BRect(10, 10, 109, 89), "geometry", B_TITLED_WINDOW, 0) {}
    void FrameMoved(BPoint where) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_moved = where;
    }
    BPoint LastMove()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_moved;
    }

private:
    std::mutex m_mutex;
    BPoint m_moved;
};

} // namespace

TEST(WindowRace, MoveThenResizeKeepsBothWhileTheNativeSideReports)
{
    run_in_application([] {
        for (int32 round = 0; round < 20; round++) {
            FrameWindow* window = new FrameWindow;
            window->Show();
            // No waiting between the steps: the native side is still
            // applying and reporting the earlier ones while the next are
            // asked for, and neither may undo a newer request.
            BRect expected;
            for (int32 step = 0; step < 200; step++) {
                expected =
                    BRect(50 + step % 7, 60 + step % 5, 200 + step % 7 + step % 3, 180 + step % 5);
                window->Lock();
                window->MoveTo(expected.LeftTop());
                BRect moved = window->Frame();
                window->ResizeTo(expected.Width(), expected.Height());
                BRect resized = window->Frame();
                window->Unlock();
                ASSERT_EQ(moved.left, expected.left) << "step " << step;
                ASSERT_EQ(moved.top, expected.top) << "step " << step;
                ASSERT_EQ(resized, expected) << "step " << step;
            }
            ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
            EXPECT_EQ(window->Frame(), expected);
            EXPECT_EQ(window->LastMove(), expected.LeftTop());
            window->Lock();
            window->Quit();
        }
    });
}

namespace {

// Draws all of itself on every update, so the window thread keeps working
// on the window's image and its invalid region.
class BusyView : public BView
{
public:
    explicit BusyView(BRect frame) : BView(frame, "busy", B_FOLLOW_ALL, B_WILL_DRAW) {}
    void Draw(BRect) override
    {
        SetHighColor(0, 0, 200);
        FillRect(Bounds());
    }
};

} // namespace

TEST(WindowRace, PublicCallsFromThreadsWithoutTheLockTakeIt)
{
    run_in_application([] {
        BWindow* window = new BWindow(BRect(20, 20, 219, 169), "busy", B_TITLED_WINDOW, 0);
        window->AddChild(new BusyView(window->Bounds()));
        window->Show();
        // Neither this thread nor the second one holds the lock while the
        // window thread draws the updates that every Show asks for.
        std::thread other([window] {
            for (int32 i = 0; i < 300; i++) {
                window->ResizeTo(200 + i % 20, 150);
                window->Flush();
            }
        });
        for (int32 i = 0; i < 300; i++) {
            window->Hide();
            window->SetTitle(i % 2 ? "still busy" : "busy");
            window->Show();
        }
        other.join();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        EXPECT_FALSE(window->IsHidden());
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 219, 150));
        window->Lock();
        EXPECT_STREQ(window->Title(), "still busy");
        window->Quit();
    });
}

namespace {

// Thread-local data of a window thread whose destructor holds back until
// the application's Run() has returned, or for half a second: a Run() that
// returns before the window thread is gone sees it still there.
struct WindowThreadEnd
{
    std::mutex mutex;
    std::condition_variable changed;
    bool run_returned = false;
    std::atomic<bool> destroyed{false};
};

WindowThreadEnd& window_thread_end()
{
    static WindowThreadEnd end;
    return end;
}

struct WindowThreadData
{
    bool used = false;
    ~WindowThreadData()
    {
        if (!used)
            return;
        WindowThreadEnd& end = window_thread_end();
        std::unique_lock<std::mutex> lock(end.mutex);
        end.changed.wait_for(lock, std::chrono::milliseconds(500),
                             [&end] { return end.run_returned; });
        end.destroyed = true;
    }
};

thread_local WindowThreadData t_window_data;

class ThreadDataView : public BView
{
public:
    explicit ThreadDataView(BRect frame) : BView(frame, "data", B_FOLLOW_ALL, B_WILL_DRAW) {}
    void Draw(BRect) override { t_window_data.used = true; }
};

} // namespace

TEST(WindowRace, ApplicationRunReturnsOnceTheWindowThreadsHaveEnded)
{
    BApplication application("application/x-vnd.tovo-window-thread-end-test");
    BWindow* window = new BWindow(BRect(20, 20, 119, 99), "ending", B_TITLED_WINDOW, 0);
    window->AddChild(new ThreadDataView(window->Bounds()));
    window->Show();
    std::thread helper([window] {
        // Drawn on the window thread; then the window closes on that thread
        // (or by the application's quit, whichever comes first).
        EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
        EXPECT_EQ(BTestInput::CloseWindow(window), B_OK);
        be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    });
    application.Run();
    bool destroyed = window_thread_end().destroyed;
    {
        std::lock_guard<std::mutex> lock(window_thread_end().mutex);
        window_thread_end().run_returned = true;
    }
    window_thread_end().changed.notify_all();
    helper.join();
    EXPECT_TRUE(destroyed);
}
