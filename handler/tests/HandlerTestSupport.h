#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <IMP_Distances.h>
#include <Matter.h>

// Runs body on a thread of its own while a BApplication runs the Qt event
// loop on the test's main thread, so that alerts can be shown (and answered
// by the test); the application quits when body returns.
void run_in_application(const std::function<void()>& body);

// A count one thread raises and another waits for, with a generous bound so
// that a fault fails the test instead of hanging it.
class Signal
{
public:
    void Raise()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_count++;
        m_changed.notify_all();
    }
    // False when the count has not reached count within 30 s.
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(30),
                                  [&] { return m_count >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
};

// Records every alert shown while it lives, answering each with its first
// button. Needs a running application (run_in_application).
class AlertRecorder
{
public:
    struct Alert
    {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
    };

    AlertRecorder();
    ~AlertRecorder();
    std::vector<Alert> Alerts();
    // The texts of the alerts, in order.
    std::vector<std::string> Texts();

private:
    std::mutex m_lock;
    std::vector<Alert> m_alerts;
};

// A usable matter over its own w x h images (input a gradient), with its own
// distance table.
struct MatterFixture
{
    MatterFixture(int32 width, int32 height, int32 border);

    // The rubber cell at (x, y), rubber coordinates.
    rubber_t& Cell(int32 x, int32 y);

    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    Matter matter;
};
