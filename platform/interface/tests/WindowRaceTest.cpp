// Windows used from several threads at once: geometry asked for while the
// native side still reports older changes, and calls from threads that do
// not hold the window's lock.

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <Message.h>
#include <OS.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

#include "ApplicationTestSupport.h"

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
