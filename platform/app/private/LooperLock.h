#pragma once

#include <condition_variable>
#include <list>
#include <mutex>

#include <OS.h>

namespace BPrivate {

// The recursive lock of a looper, owned by a thread (by its kernel id).
//
// It is shared with messengers and outlives its looper: when the looper is
// deleted the lock is marked gone, and every thread waiting for it, or
// asking for it later, fails instead of touching a freed looper.
//
// Waiters get the lock in the order they came, handed over by Release(), so
// a looper thread that goes straight from one message to the next cannot
// starve another thread that wants the lock in between.
class LooperLock
{
public:
    LooperLock() = default;
    LooperLock(const LooperLock&) = delete;
    LooperLock& operator=(const LooperLock&) = delete;

    // B_OK; B_TIMED_OUT when not had within timeout microseconds (0 tries
    // once, B_INFINITE_TIMEOUT or a negative value waits for good);
    // B_BAD_VALUE once the looper is gone. A dispatching acquisition also
    // gives up with B_CANCELED as soon as the looper quits.
    status_t Acquire(bigtime_t timeout, bool forDispatch = false);
    // Only the owner's calls count; others are ignored.
    void Release();

    thread_id Owner() const;
    int32 Count() const;
    bool IsOwnedByCaller() const;

    // Dispatching acquisitions give up from now on.
    void SetQuitting();
    // The looper is deleted: the lock can never be had again.
    void MarkGone();

private:
    struct Waiter
    {
        thread_id thread;
        bool for_dispatch;
        bool granted;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    thread_id m_owner = -1;
    int32 m_count = 0;
    std::list<Waiter*> m_waiters;
    bool m_quitting = false;
    bool m_gone = false;
};

// The thread that shows the dialogs and menus other threads wait for (the
// Qt thread) must not stop serving them while it waits for a looper's lock:
// a window thread waiting in an alert may hold the very lock it wants. Such
// a thread registers a service here; its lock waits then run the service
// every few milliseconds. Register once, from that thread, before any wait.
void set_lock_wait_service(thread_id thread, void (*service)());

} // namespace BPrivate
