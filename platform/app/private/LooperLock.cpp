/*
 * Passes a recursive lock between threads in arrival order, with one mutex guarding the owner, the
 * count, the waiters and the two end flags. A thread that cannot have the lock at once queues a
 * record and sleeps; the owner's last release makes the front waiter the owner before waking it.
 * Quitting turns away dispatching requests only, while being gone turns away all. The registered
 * thread waits in short slices and runs its service between them.
 */
#include "LooperLock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace BPrivate {

namespace {

// Beyond this a deadline cannot be expressed in the clock's nanoseconds.
constexpr bigtime_t kNever = INT64_MAX / 1000 - 1;

// How long the serving thread waits between two runs of its service.
constexpr bigtime_t kServiceSlice = 5000;

std::atomic<thread_id> s_service_thread{-1};
std::atomic<void (*)()> s_service{nullptr};

} // namespace

status_t LooperLock::Acquire(bigtime_t timeout, bool forDispatch)
{
    const thread_id self = find_thread(nullptr);
    std::unique_lock<std::mutex> guard(m_mutex);
    if (m_gone)
        return B_BAD_VALUE;
    // Tested before the quit flag, so a dispatching thread that already owns the lock can still
    // nest while the looper quits.
    if (m_owner == self) {
        m_count++;
        return B_OK;
    }
    if (forDispatch && m_quitting)
        return B_CANCELED;
    if (m_owner < 0 && m_waiters.empty()) {
        m_owner = self;
        m_count = 1;
        return B_OK;
    }
    if (timeout == 0)
        return B_TIMED_OUT;

    // The list points at this stack record, so it must be unlisted before returning: Release()
    // pops it, MarkGone() clears the list, and a timeout or cancel removes it below.
    Waiter waiter{self, forDispatch, false};
    m_waiters.push_back(&waiter);
    auto done = [&] { return waiter.granted || m_gone || (forDispatch && m_quitting); };
    void (*service)() = s_service_thread.load() == self ? s_service.load() : nullptr;
    if (service != nullptr) {
        // Subtracting from kNever keeps system_time() + timeout from overflowing when the timeout
        // is huge.
        const bool forever = timeout < 0 || timeout >= kNever - system_time();
        const bigtime_t deadline = forever ? 0 : system_time() + timeout;
        while (!done()) {
            bigtime_t now = system_time();
            if (!forever && now >= deadline)
                break;
            // With 12000 microseconds left and a service that takes no time, the waits are 5000,
            // 5000 and 2000.
            bigtime_t until =
                forever ? now + kServiceSlice : std::min(deadline, now + kServiceSlice);
            m_changed.wait_until(
                guard, std::chrono::steady_clock::time_point(std::chrono::microseconds(until)),
                done);
            if (done())
                break;
            // Our place in the queue is kept while the service runs.
            guard.unlock();
            service();
            guard.lock();
        }
    } else if (timeout < 0 || timeout >= kNever - system_time()) {
        m_changed.wait(guard, done);
    } else {
        const auto deadline = std::chrono::steady_clock::time_point(
            std::chrono::microseconds(system_time() + timeout));
        m_changed.wait_until(guard, deadline, done);
    }
    // A grant may coincide with the deadline; it still counts, since Release() has already made
    // this thread the owner.
    if (waiter.granted) {
        if (m_gone)
            return B_BAD_VALUE;
        if (!(forDispatch && m_quitting))
            return B_OK;
        // Handed over just as the looper quit: pass it on.
        guard.unlock();
        Release();
        return B_CANCELED;
    }
    m_waiters.remove(&waiter);
    if (m_gone)
        return B_BAD_VALUE;
    return forDispatch && m_quitting ? B_CANCELED : B_TIMED_OUT;
}

void LooperLock::Release()
{
    const thread_id self = find_thread(nullptr);
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_owner != self || m_count <= 0)
        return;
    if (--m_count > 0)
        return;
    m_owner = -1;
    if (m_waiters.empty())
        return;
    Waiter* next = m_waiters.front();
    m_waiters.pop_front();
    // Ownership moves here and not when the waiter wakes, so a thread arriving in between finds an
    // owner and queues behind.
    next->granted = true;
    m_owner = next->thread;
    m_count = 1;
    // Notified with the mutex held: the new owner may go on to delete the
    // looper, and this lock with it, as soon as it can return.
    m_changed.notify_all();
}

thread_id LooperLock::Owner() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_owner;
}

int32 LooperLock::Count() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count;
}

bool LooperLock::IsOwnedByCaller() const
{
    const thread_id self = find_thread(nullptr);
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_owner == self;
}

void LooperLock::SetQuitting()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_quitting = true;
    }
    m_changed.notify_all();
}

void LooperLock::MarkGone()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_gone = true;
        m_owner = -1;
        m_count = 0;
        m_waiters.clear();
    }
    m_changed.notify_all();
}

void set_lock_wait_service(thread_id thread, void (*service)())
{
    // Stored before the thread id, so a lock wait that finds its own id also finds the service.
    s_service.store(service);
    s_service_thread.store(thread);
}

} // namespace BPrivate
