/*
 * Builds the polling waits on one loop, wait_until, which the other two call with conditions of
 * their own about a looper or messenger.
 */
#include "BoundedWait.h"

#include <Looper.h>
#include <Messenger.h>

namespace {

// Short against the milliseconds the awaited work takes, long enough that
// polling costs a loaded machine nothing.
constexpr bigtime_t kPollInterval = 1000;

} // namespace

bool wait_until(const std::function<bool()>& condition, bigtime_t bound)
{
    const bigtime_t deadline = system_time() + bound;
    while (!condition()) {
        // Checked after the condition, so even a bound of 0 tests it once.
        if (system_time() > deadline)
            return false;
        snooze(kPollInterval);
    }
    return true;
}

bool wait_until_locked(BLooper* looper, const std::function<bool()>& condition, bigtime_t bound)
{
    bool gone = false;
    bool held = wait_until(
        [&] {
            if (!looper->Lock()) {
                // Returning true ends the polling at once; gone then turns the result into false.
                gone = true;
                return true;
            }
            bool holds = condition();
            // Released between polls so the looper's own thread can make progress.
            looper->Unlock();
            return holds;
        },
        bound);
    return held && !gone;
}

bool wait_until_gone(const BMessenger& target, bigtime_t bound)
{
    return wait_until([&] { return !target.IsValid(); }, bound);
}
