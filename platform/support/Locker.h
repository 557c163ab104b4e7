#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SupportDefs.h"

// A recursive lock owned by a thread. Lock() and LockWithTimeout() may be
// nested by the owner; each must be matched by one Unlock() on the same
// thread. An Unlock() by any other thread is refused (and reported on
// standard error). Any thread may call the rest.
class BLocker
{
public:
    BLocker();
    explicit BLocker(const char* name);
    BLocker(const char* name, bool benaphoreStyle);
    ~BLocker();

    bool Lock();
    // Waits at most timeout microseconds; B_TIMED_OUT when it could not lock.
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();

    // The kernel id of the owning thread, or -1 when unlocked.
    int32 LockingThread() const;
    // Whether the calling thread holds the lock.
    bool IsLocked() const;
    // How deeply the owner has nested its locks, 0 when unlocked.
    int32 CountLocks() const;
    const char* Name() const { return m_name; }

private:
    BLocker(const BLocker&) = delete;
    BLocker& operator=(const BLocker&) = delete;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::thread::id m_owner;
    int32 m_owner_id = -1;
    int32 m_count = 0;
    char m_name[64];
};

// Locks on construction, unlocks on destruction when the lock was taken.
class BAutolock
{
public:
    explicit BAutolock(BLocker* locker) : m_locker(locker), m_locked(locker && locker->Lock()) {}
    explicit BAutolock(BLocker& locker) : BAutolock(&locker) {}
    ~BAutolock()
    {
        if (m_locked)
            m_locker->Unlock();
    }
    bool IsLocked() const { return m_locked; }

private:
    BLocker* m_locker;
    bool m_locked;
};
