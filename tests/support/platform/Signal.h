#pragma once

#include <condition_variable>
#include <mutex>

#include "BoundedWait.h"

// A count one thread raises and another waits for, with the tests' bound so
// that a fault fails the test instead of hanging it. Any thread may call it.
class Signal
{
public:
    void Raise()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_count++;
        m_changed.notify_all();
    }
    // False when the count has not reached count within kWaitBound.
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return wait_on(m_changed, guard, [&] { return m_count >= count; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
};
