#include "LockedChangeQueue.h"

#include <Locker.h>

LockedChangeQueue::LockedChangeQueue(BLocker* lock) : m_lock(lock) {}

LockedChangeQueue::~LockedChangeQueue()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        thread = std::move(m_thread);
    }
    if (thread.joinable())
        thread.join();
}

void LockedChangeQueue::Run(std::function<void()> change, std::function<void()> then)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    // Only tried, never waited for: the caller may hold a lock that a holder
    // of m_lock waits for.
    if (!m_draining && m_lock->LockWithTimeout(0) == B_OK) {
        guard.unlock();
        change();
        m_lock->Unlock();
        then();
        return;
    }
    m_queued.emplace_back(std::move(change), std::move(then));
    if (m_draining)
        return;
    // A thread that drained the queue before has cleared m_draining as the
    // last thing it did: it ends without waiting for anything.
    if (m_thread.joinable())
        m_thread.join();
    m_draining = true;
    m_thread = std::thread(&LockedChangeQueue::drain, this);
}

void LockedChangeQueue::drain()
{
    for (;;) {
        std::function<void()> change, then;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_queued.empty()) {
                m_draining = false;
                return;
            }
            change = std::move(m_queued.front().first);
            then = std::move(m_queued.front().second);
            m_queued.pop_front();
        }
        m_lock->Lock();
        change();
        m_lock->Unlock();
        then();
    }
}
