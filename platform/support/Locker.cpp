/*
 * Builds a recursive lock from a mutex, a condition variable and a nesting count. The mutex guards
 * the owner and the count for short moments; the lock itself is held for as long as m_count is
 * above 0. LockWithTimeout() either deepens the caller's own hold or waits for the count to reach
 * 0 and takes ownership, and the final Unlock() clears the owner and wakes one waiter.
 */
#include "Locker.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include <OS.h>

// Timeouts beyond this many microseconds (about 30 years) wait forever, so
// that adding them to the clock cannot overflow.
static const bigtime_t kForever = bigtime_t(1) << 50;

BLocker::BLocker() : BLocker("some BLocker") {}

BLocker::BLocker(const char* name)
{
    std::snprintf(m_name, sizeof(m_name), "%s", name ? name : "");
}

BLocker::BLocker(const char* name, bool /*benaphoreStyle*/) : BLocker(name) {}

BLocker::~BLocker() = default;

bool BLocker::Lock()
{
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_mutex);
    // Must come before the wait: an owner waiting for m_count to reach 0 would be waiting for
    // itself.
    if (m_count > 0 && m_owner == self) {
        m_count++;
        return B_OK;
    }
    auto isFree = [this] { return m_count == 0; };
    if (timeout >= kForever) {
        m_released.wait(guard, isFree);
    } else {
        // A deadline already reached still tests isFree, so a timeout of 0 or less tries the lock
        // without waiting.
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(max_c<bigtime_t>(timeout, 0));
        if (!m_released.wait_until(guard, deadline, isFree))
            return B_TIMED_OUT;
    }
    m_owner = self;
    m_owner_id = find_thread(nullptr);
    m_count = 1;
    return B_OK;
}

void BLocker::Unlock()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_count == 0 || m_owner != std::this_thread::get_id()) {
        // A programmer error; the owner keeps the lock.
        std::fprintf(stderr, "BLocker \"%s\": Unlock by a thread that does not hold it\n", m_name);
        return;
    }
    if (--m_count > 0)
        return;
    m_owner = std::thread::id();
    m_owner_id = -1;
    m_released.notify_one();
}

int32 BLocker::LockingThread() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count > 0 ? m_owner_id : -1;
}

bool BLocker::IsLocked() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count > 0 && m_owner == std::this_thread::get_id();
}

int32 BLocker::CountLocks() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count;
}
