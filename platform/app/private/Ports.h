#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <MessageQueue.h>
#include <OS.h>

#include "LooperLock.h"

class BLooper;
class BMessage;

namespace BPrivate {

// Where a looper's messages wait: its queue with a capacity, its lock, and
// the state its thread waits on. Shared by the looper and every messenger
// that found it, so it outlives the looper; once closed it refuses messages.
//
// All state is guarded by the queue's own lock, so that a thread that holds
// the queue (BMessageQueue::Lock) sees the port still.
class LooperPort
{
public:
    explicit LooperPort(int32 capacity);
    ~LooperPort();
    LooperPort(const LooperPort&) = delete;
    LooperPort& operator=(const LooperPort&) = delete;

    // Queues the message, which the port then owns; on an error the caller
    // keeps it. With the queue full it waits up to timeout microseconds
    // for room (negative or B_INFINITE_TIMEOUT: no bound), giving
    // B_WOULD_BLOCK for a timeout of 0 and B_TIMED_OUT otherwise.
    // B_BAD_PORT_ID once closed.
    status_t Deliver(BMessage* message, bigtime_t timeout);
    bool IsOpen() const;

    // For the looper's thread: waits until a message is queued and
    // dispatching is not held (true) or the looper stops (false).
    bool WaitForMessage();
    // While held, WaitForMessage waits even with messages queued.
    void HoldDispatch(bool hold);
    // The first queued message, taken out, or null.
    BMessage* TakeNext();
    int32 CountQueued() const;

    // Makes WaitForMessage and dispatching lock attempts give up.
    void Stop();
    // Refuses messages from now on and hands back those still queued, for
    // the caller to delete outside every lock (deleting one may send a
    // reply). Waits for announcements in progress to end.
    std::vector<BMessage*> Close();

    // From now on every queued message is announced to the looper's
    // MessageQueued(), on the posting thread, after the port is unlocked.
    void AnnounceTo(BLooper* looper);

    BMessageQueue* Queue() { return &m_queue; }
    LooperLock& Lock() { return m_lock; }

private:
    BMessageQueue m_queue;
    std::condition_variable_any m_arrived;
    std::condition_variable_any m_room;
    int32 m_capacity;
    // Written under the queue's lock, read without it (the registry asks
    // while holding its own mutex, which must never wait for a queue).
    std::atomic<bool> m_open{true};
    bool m_stopping = false;
    bool m_held = false;
    BLooper* m_announce = nullptr;
    int32 m_announcing = 0;
    LooperLock m_lock;
};

// Where a synchronous sender waits for its one reply.
class ReplyPort
{
public:
    ReplyPort() = default;
    ~ReplyPort();
    ReplyPort(const ReplyPort&) = delete;
    ReplyPort& operator=(const ReplyPort&) = delete;

    // Takes the first reply; later ones are B_DUPLICATE_REPLY, and any once
    // the sender stopped waiting B_BAD_PORT_ID. On an error the caller keeps
    // the message.
    status_t Deliver(BMessage* message);
    // The reply, which the caller then owns, or null after timeout
    // microseconds (negative or B_INFINITE_TIMEOUT: no bound).
    BMessage* Wait(bigtime_t timeout);
    // No more replies are taken; one that came too late is handed back for
    // the caller to delete outside every lock.
    BMessage* Close();

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    BMessage* m_reply = nullptr;
    bool m_taken = false;
    bool m_open = true;
};

// Beyond this a deadline cannot be expressed in the clock's nanoseconds.
constexpr bigtime_t kNeverDeadline = INT64_MAX / 1000 - 1;

// A deadline in system_time() for a timeout of the platform's calls, or
// kNeverDeadline for none (negative or B_INFINITE_TIMEOUT).
bigtime_t deadline_for(bigtime_t timeout);

} // namespace BPrivate
