#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class BLocker;

// Changes to be made under a lock that the thread asking for them may not
// wait for: a window's thread, holding its window's lock, changing a tool
// that strokes use under the document's lock (which comes first).
//
// A change is made at once, on the caller's thread, when the lock is free
// and no earlier change still waits; otherwise it waits in the queue, and a
// thread of the queue's own takes the lock, makes the queued changes one
// after the other in the order asked, and ends when none is left. Each
// change runs with the lock held; its follow-up (which shows the change)
// runs right after, with the lock released.
//
// Any thread. The lock is borrowed and outlives the queue.
class LockedChangeQueue
{
public:
    explicit LockedChangeQueue(BLocker* lock);
    // Waits until the queued changes are made: never call it with the lock
    // held, or with a lock that a follow-up waits for.
    ~LockedChangeQueue();

    void Run(std::function<void()> change, std::function<void()> then);

private:
    LockedChangeQueue(const LockedChangeQueue&) = delete;
    LockedChangeQueue& operator=(const LockedChangeQueue&) = delete;

    // The queue's thread: the queued changes, then it ends.
    void drain();

    BLocker* m_lock;
    std::mutex m_mutex;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_queued;
    // The queue's thread runs (set and cleared under m_mutex).
    bool m_draining = false;
    std::thread m_thread;
};
