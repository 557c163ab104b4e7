#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <OS.h>

class BLooper;
class BMessenger;

// Waits of the tests for what other threads do. Each wait polls every
// millisecond and gives up after a bound, so that a fault fails the test
// instead of hanging it. Any thread may call them.

// 30 s: the awaited work takes milliseconds, so the bound never runs out on a
// loaded machine (two cores shared with other builds), and a failed wait is
// still reported before CTest's timeout for the test (60 s unless the test
// sets its own) kills the process.
constexpr bigtime_t kWaitBound = 30000000;

// Polls condition until it holds; false when it still does not after bound.
bool wait_until(const std::function<bool()>& condition, bigtime_t bound = kWaitBound);

// The same, with condition called under looper's lock (a window's state is
// its thread's to change). False at once when the looper cannot be locked any
// more: it has quit.
bool wait_until_locked(BLooper* looper, const std::function<bool()>& condition,
                       bigtime_t bound = kWaitBound);

// Waits until target's looper (a window's, say) is gone.
bool wait_until_gone(const BMessenger& target, bigtime_t bound = kWaitBound);

// Waits on changed, guard held, until condition holds: for state a test keeps
// under its own mutex and notifies changed of. False after bound.
template <typename Condition>
bool wait_on(std::condition_variable& changed, std::unique_lock<std::mutex>& guard,
             Condition condition, bigtime_t bound = kWaitBound)
{
    return changed.wait_for(guard, std::chrono::microseconds(bound), condition);
}
