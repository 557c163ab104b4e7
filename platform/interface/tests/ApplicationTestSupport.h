#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Runs body on a thread of its own while a BApplication runs the Qt event
// loop on the test's main thread; the application quits when body returns.
void run_in_application(const std::function<void()>& body);

// A counter a thread raises and another waits on, with a generous bound so
// that a fault fails the test instead of hanging it.
class Signal
{
public:
    void Raise()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count++;
        m_changed.notify_all();
    }
    // Waits until the count has reached count; false after 30 s.
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_count >= count; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};
