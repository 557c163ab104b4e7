// Tickers: the values of their steps, a single step, stopping, restarting a
// ticker that sleeps, and the thread the steps come from.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include <BoundedWait.h>
#include <OS.h>

#include "host/QxDirectDrawer.h"
#include "host/QxTicker.h"

namespace {

// One delivered tick: the arguments TickRoutine was given and the thread it ran on.
struct Step
{
    int32 id;
    uint64 step;
    float value;
    thread_id thread;
};

// Records its ticks; a test can hold the ticker inside a step.
class TickingDrawer : public QxDirectDrawer
{
public:
    TickingDrawer() : QxDirectDrawer(BRect(0, 0, 9, 9), "ticking", 0) {}
    // The tickers have to end here, while m_lock, m_steps and this TickRoutine override still
    // exist; once this body is left, a late step would touch destroyed members.
    ~TickingDrawer() override { DeleteTickers(); }

    void TickRoutine(int32 id, uint64 step, float value) override
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_steps.push_back({id, step, value, find_thread(nullptr)});
        m_changed.notify_all();
        // Waiting gives m_lock back, so Steps() and Hold() can get in while the ticker is held.
        // The step is recorded and announced before this, which lets WaitFor(1) return with the
        // ticker still inside its first step.
        m_changed.wait(guard, [this] { return !m_hold; });
    }

    // Waits (with a generous bound) until count steps arrived.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return wait_on(m_changed, guard, [&] { return m_steps.size() >= count; });
    }
    std::vector<Step> Steps()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_steps;
    }
    void Hold(bool hold)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_hold = hold;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Step> m_steps;
    bool m_hold = false;
};

// record_value is a plain function with no object to record into, so its values are kept at file
// level under a lock of their own.
std::vector<float> s_callback_values;
std::mutex s_callback_lock;
std::condition_variable s_callback_changed;

void record_value(QxDirectDrawer*, int32, uint64, float value)
{
    std::lock_guard<std::mutex> guard(s_callback_lock);
    s_callback_values.push_back(value);
    s_callback_changed.notify_all();
}

} // namespace

TEST(Ticker, StepsRunFromTheFirstValueToTheLast)
{
    TickingDrawer drawer;
    drawer.StartTicker(100, 32, 'FadI', 0, 255);
    ASSERT_TRUE(drawer.WaitFor(32));
    std::vector<Step> steps = drawer.Steps();
    ASSERT_EQ(steps.size(), 32u);
    for (uint64 k = 0; k < 32; k++) {
        EXPECT_EQ(steps[k].id, 'FadI');
        EXPECT_EQ(steps[k].step, k);
        // 32 steps have 31 intervals between them, so dividing by 31 makes the last step land on
        // 255 exactly; step 1 is 255 / 31 = 8.2258.
        EXPECT_FLOAT_EQ(steps[k].value, 255.0f * (float)k / 31.0f);
        EXPECT_NE(steps[k].thread, find_thread(nullptr));
    }
    EXPECT_EQ(steps[0].value, 0.0f);
    EXPECT_NEAR(steps[1].value, 8.2258f, 1e-4);
    EXPECT_EQ(steps[31].value, 255.0f);
}

TEST(Ticker, OneStepDeliversTheEndValueAndNoStepsDeliverNothing)
{
    // A single step has no interval to divide by (steps - 1 is 0), and the end value is chosen
    // over the start value.
    EXPECT_EQ(QxTicker::ValueAt(0, 1, 10, 20), 20.0f);
    EXPECT_EQ(QxTicker::ValueAt(3, 4, 10, 40), 40.0f);
    TickingDrawer drawer;
    drawer.StartTicker(100, 0, 'none', 0, 1);
    drawer.StartTicker(100, 1, 'once', 7, 9);
    ASSERT_TRUE(drawer.WaitFor(1));
    drawer.StopTicker('once');
    std::vector<Step> steps = drawer.Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 'once');
    EXPECT_EQ(steps[0].value, 9.0f);
}

TEST(Ticker, CallbackTakesThePlaceOfTheTickRoutine)
{
    {
        std::lock_guard<std::mutex> guard(s_callback_lock);
        s_callback_values.clear();
    }
    TickingDrawer drawer;
    {
        QxTicker ticker(&drawer, 100, 3, 'call', 1, 2, record_value);
        std::unique_lock<std::mutex> guard(s_callback_lock);
        ASSERT_TRUE(
            wait_on(s_callback_changed, guard, [] { return s_callback_values.size() == 3; }));
    }
    EXPECT_TRUE(drawer.Steps().empty());
    std::vector<float> expected = {1.0f, 1.5f, 2.0f};
    std::lock_guard<std::mutex> guard(s_callback_lock);
    EXPECT_EQ(s_callback_values, expected);
}

TEST(Ticker, StopEndsAfterTheCurrentStep)
{
    TickingDrawer drawer;
    // Set before the start, so that the stop surely arrives while step 0 is in progress.
    drawer.Hold(true);
    drawer.StartTicker(100, 10, 'stop', 0, 9);
    ASSERT_TRUE(drawer.WaitFor(1));
    drawer.StopTicker('stop');
    drawer.Hold(false);
    // Restarting waits for the stopped thread; then the new run begins.
    drawer.StartTicker(100, 2, 'stop', 100, 200);
    ASSERT_TRUE(drawer.WaitFor(3));
    std::vector<Step> steps = drawer.Steps();
    // One step of the stopped run and two of the new one. Had the first run gone on, the second
    // value would be 1, not 100.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].value, 0.0f);
    EXPECT_EQ(steps[1].value, 100.0f);
    EXPECT_EQ(steps[2].value, 200.0f);
}

TEST(Ticker, RestartDoesNotWaitOutALongInterval)
{
    TickingDrawer drawer;
    // An hour between steps: only ending the sleeping thread lets this go on.
    drawer.StartTicker(3600LL * 1000000, 5, 'slow', 0, 4);
    ASSERT_TRUE(drawer.WaitFor(1));
    drawer.StartTicker(100, 2, 'slow', 10, 11);
    ASSERT_TRUE(drawer.WaitFor(3));
    std::vector<Step> steps = drawer.Steps();
    EXPECT_EQ(steps[1].value, 10.0f);
    EXPECT_EQ(steps[2].value, 11.0f);
    // A second ticker of another id runs beside it and is ended with the
    // drawer, asleep for an hour.
    drawer.StartTicker(3600LL * 1000000, 5, 'idle', 0, 4);
    ASSERT_TRUE(drawer.WaitFor(4));
}
