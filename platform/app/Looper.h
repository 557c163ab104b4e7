#pragma once

#include <memory>

#include <Handler.h>
#include <OS.h>

class BMessage;
class BMessageQueue;
class BMessageFilter;
class BList;

namespace BPrivate {
class LooperState;
}

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// A thread with a message queue. Messages are dispatched one at a time, in the
// order they were posted, on the looper's own thread, which holds the
// looper's recursive lock for the duration of each dispatch.
//
// Run() starts the thread. Quit() must be called with the lock held: called
// on the looper's thread it ends the thread after the current message and
// deletes the looper; called from another thread it waits until the thread
// has ended and the looper is deleted.
class BLooper : public BHandler
{
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
                     int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    explicit BLooper(BMessage* archive);
    virtual ~BLooper();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    // Posting. The looper takes a copy of the message. B_WOULD_BLOCK when
    // the queue is full, B_BAD_PORT_ID once the looper has quit.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);
    // The message being dispatched, on the looper's thread; null elsewhere.
    BMessage* CurrentMessage() const;
    // Takes over the current message: the caller deletes it.
    BMessage* DetachCurrentMessage();
    BMessageQueue* MessageQueue() const;
    bool IsMessageWaiting() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;
    int32 IndexOf(BHandler* handler) const;
    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    virtual thread_id Run();
    virtual void Quit();
    // Asked on B_QUIT_REQUESTED; returning true makes the looper quit.
    virtual bool QuitRequested();

    bool Lock();
    void Unlock();
    bool IsLocked() const;
    status_t LockWithTimeout(bigtime_t timeout);
    thread_id Thread() const;
    team_id Team() const;
    static BLooper* LooperForThread(thread_id thread);
    thread_id LockingThread() const;
    int32 CountLocks() const;

    virtual void AddCommonFilter(BMessageFilter* filter);
    virtual bool RemoveCommonFilter(BMessageFilter* filter);
    virtual void SetCommonFilterList(BList* filters);
    BList* CommonFilterList() const;

protected:
    friend class BMessenger;
    std::unique_ptr<BPrivate::LooperState> m_state;
};
