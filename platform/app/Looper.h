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
class LooperPort;
} // namespace BPrivate

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// A thread with a message queue. Messages are dispatched one at a time, in the
// order they were posted, on the looper's own thread, which holds the
// looper's recursive lock for the duration of each dispatch. The lock is
// owned by a thread; waiting threads get it in the order they asked.
//
// The constructor leaves the looper locked by the constructing thread, and
// Run() on that thread releases that lock and starts the looper's thread.
// Handlers, filters and the preferred handler are changed with the lock held.
//
// Quit() must be called with the lock held (it takes the lock itself when
// the caller does not hold it): called on the looper's thread it ends the
// thread after the current message and deletes the looper; called from
// another thread it makes the looper's thread end (at once if it waits for a
// message or the lock, after the message it is dispatching otherwise), waits
// for it and deletes the looper; a looper that never ran is deleted at once.
// Messages still queued are deleted, and their synchronous senders get a
// B_NO_REPLY reply. Delete a looper only through Quit().
//
// After the looper has gone, its messengers are invalid, BLooper::Lock on a
// stale pointer to it fails rather than crashes, and threads that were waiting
// for its lock give up.
class BLooper : public BHandler
{
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
                     int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    explicit BLooper(BMessage* archive);
    virtual ~BLooper();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    // Posting never waits: B_WOULD_BLOCK when the queue is full,
    // B_BAD_PORT_ID once the looper has quit. The looper queues a copy; the
    // caller keeps the message. Without a handler argument the looper itself
    // is the target; with a null handler, its preferred handler. A handler
    // of another looper is B_MISMATCHED_VALUES.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

    // Called for each message that passed the filters, with the lock held.
    // B_QUIT_REQUESTED for the looper itself asks QuitRequested() and quits
    // on true (a waiting sender gets a B_REPLY with the bool "result");
    // everything else goes to the handler's MessageReceived.
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);
    // The message being dispatched, on the dispatching thread; null elsewhere.
    // The looper deletes it after the dispatch.
    BMessage* CurrentMessage() const;
    // Takes over the current message: the caller deletes it. Deleting it
    // without replying gives a waiting sender B_NO_REPLY.
    BMessage* DetachCurrentMessage();
    BMessageQueue* MessageQueue() const;
    bool IsMessageWaiting() const;

    // A handler belongs to one looper at a time; the looper itself is its
    // first handler. The looper does not own its handlers. Adding sets a
    // handler's next handler to the looper when it had none.
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;
    int32 IndexOf(BHandler* handler) const;
    // The target of messages sent with a null handler; the looper itself
    // when none is set.
    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    // Starts the looper's thread and gives its id; B_ALREADY_RUNNING when
    // already started.
    virtual thread_id Run();
    // Lets a looper started with RunHoldingDispatch() dispatch its
    // messages; does nothing otherwise. Any thread.
    void ReleaseDispatch();
    virtual void Quit();
    // Asked on B_QUIT_REQUESTED; returning true makes the looper quit.
    virtual bool QuitRequested();

    // Lock() is false, and LockWithTimeout B_BAD_VALUE, once the looper is
    // gone; LockWithTimeout is B_TIMED_OUT when the lock was not had in time.
    bool Lock();
    void Unlock();
    // Whether the calling thread holds the lock.
    bool IsLocked() const;
    status_t LockWithTimeout(bigtime_t timeout);
    // The thread that dispatches the looper's messages; -1 before Run().
    thread_id Thread() const;
    team_id Team() const;
    static BLooper* LooperForThread(thread_id thread);
    thread_id LockingThread() const;
    int32 CountLocks() const;

    // Filters applied to every message before the target handler's own
    // filters. The looper owns them and deletes them when it goes;
    // RemoveCommonFilter gives one back. SetCommonFilterList takes the list
    // and its filters, deleting the previous ones.
    virtual void AddCommonFilter(BMessageFilter* filter);
    virtual bool RemoveCommonFilter(BMessageFilter* filter);
    virtual void SetCommonFilterList(BList* filters);
    BList* CommonFilterList() const;

protected:
    // For a looper whose messages are dispatched by an event loop that is
    // not its own thread (the application's, inside the Qt event loop on
    // the main thread). The subclass calls RunOnCurrentThread() instead of
    // BLooper::Run(), on the thread that will dispatch; that thread becomes
    // Thread(), and the construction lock is released when it holds it.
    // From then on every queued message is announced through MessageQueued()
    // (also once at the start when messages wait already), and the subclass
    // arranges for DispatchWaitingMessages() to run on that thread. Quit()
    // (from any thread, lock held) then closes the queue, deleting what is
    // left in it, calls StopRunning() so that the subclass ends its event
    // loop, and returns; the looper is not deleted, its owner deletes it.
    // Messages posted after Quit() fail with B_BAD_PORT_ID.
    // B_ALREADY_RUNNING when the looper was started already.
    status_t RunOnCurrentThread();
    // Run(), for a looper that starts itself inside its constructor: when
    // the calling thread is dispatching a message of a looper (the usual
    // place where windows are made), the new thread dispatches nothing until
    // that message is done or ReleaseDispatch() is called, so no message
    // reaches an object whose derived constructors still run. Meanwhile other
    // threads may lock the looper and messages queue. Called on any other
    // thread it is Run().
    thread_id RunHoldingDispatch();
    // Called on the posting thread, after each message is queued, while the
    // poster may hold locks of its own (never this looper's internal ones).
    // Must not block, lock this looper or call Quit(); typically it wakes the
    // event loop. Not called once Quit() has begun, which waits for the calls
    // in progress to return, so the subclass may be destroyed after Quit().
    virtual void MessageQueued();
    // On Thread() only: dispatches, with the lock held, the messages queued
    // at the time of the call (so that a flood cannot starve the event loop),
    // stopping early when the looper quits. When messages remain afterwards,
    // MessageQueued() is called again. A call made while this thread is
    // already dispatching (a nested event loop inside a message) dispatches
    // nothing: the looper is busy, as a looper thread would be. Gives the
    // number of messages dispatched.
    int32 DispatchWaitingMessages();
    // Called by Quit() for a looper started with RunOnCurrentThread(), on
    // the thread that called Quit() with the lock held. Must not block.
    virtual void StopRunning();

    friend class BMessenger;
    std::unique_ptr<BPrivate::LooperState> m_state;

private:
    friend class BPrivate::LooperPort;

    BLooper(const BLooper&) = delete;
    BLooper& operator=(const BLooper&) = delete;

    void init_looper(int32 priority, int32 capacity);
    static status_t thread_main(void* data);
    // One message, with the lock held: filters, then DispatchMessage.
    void dispatch_one(BMessage* message);
    BHandler* resolve_target(BMessage* message);
    BHandler* apply_filters(BList* filters, BMessage* message, BHandler* target);
    status_t post(BMessage* message, BHandler* handler, BHandler* replyTo, bool toLooper);
    // Ends the looper's thread from another thread and waits for it.
    void stop_thread();
    void delete_queued();
};
