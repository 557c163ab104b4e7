#pragma once

#include <deque>
#include <mutex>

#include <OS.h>

class BMessage;

namespace BPrivate {
class LooperPort;
}

// An ordered list of messages, owned by the queue: the destructor deletes
// those still in it. Every call is thread-safe; Lock() keeps other threads
// out across several calls (for example while walking it with
// FindMessage). The lock is recursive and owned by a thread.
//
// A looper's queue (BLooper::MessageQueue) is filled by PostMessage and by
// messengers, which respect the looper's capacity and wake its thread; take
// messages out of it as you like, but add them through those, and do not
// post to a looper while holding its queue's lock.
class BMessageQueue
{
public:
    BMessageQueue();
    virtual ~BMessageQueue();

    // The queue takes the message.
    void AddMessage(BMessage* message);
    // Takes the message out without deleting it; the caller owns it again.
    void RemoveMessage(BMessage* message);
    // The first message, taken out; the caller owns it. Null when empty.
    BMessage* NextMessage();
    bool IsNextMessage(const BMessage* message) const;

    int32 CountMessages() const;
    bool IsEmpty() const;
    // Valid while the queue is locked by the caller.
    BMessage* FindMessage(int32 index) const;
    BMessage* FindMessage(uint32 what, int32 index = 0) const;

    bool Lock();
    void Unlock();
    // True when the calling thread holds the lock.
    bool IsLocked() const;

private:
    friend class BPrivate::LooperPort;

    BMessageQueue(const BMessageQueue&) = delete;
    BMessageQueue& operator=(const BMessageQueue&) = delete;

    mutable std::recursive_mutex m_mutex;
    std::deque<BMessage*> m_messages;
    // Written only by the thread holding m_mutex.
    thread_id m_owner = -1;
    int32 m_count = 0;
};
