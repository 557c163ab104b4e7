#pragma once

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// The address of a handler or a looper. It holds tokens, not pointers, so it
// stays safe to use after its target is gone: IsValid() is then false and
// sends fail with B_BAD_PORT_ID (the looper has quit) or B_BAD_HANDLER (the
// handler left its looper or was deleted). Any thread may use a messenger.
//
// Sends queue a copy of the message; the caller keeps its own. A timeout is
// in microseconds and bounds the wait for room in a full queue (and, for the
// synchronous sends, for the reply); negative means no bound, 0 means no
// wait (B_WOULD_BLOCK), otherwise B_TIMED_OUT when it runs out.
class BMessenger
{
public:
    BMessenger() = default;
    // The handler's looper is the target looper; with no handler, the looper's
    // preferred handler (the looper itself when it has none) is the target.
    // result: B_BAD_HANDLER for a handler in no looper, B_MISMATCHED_VALUES
    // for a handler of another looper, B_BAD_VALUE for neither.
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
               status_t* result = nullptr);
    BMessenger(const BMessenger& other) = default;
    BMessenger& operator=(const BMessenger& other) = default;
    ~BMessenger() = default;

    bool IsTargetLocal() const { return true; }
    // The target, valid only while the target's looper is locked by the
    // caller; null for the preferred handler. *looper is null when gone.
    BHandler* Target(BLooper** looper) const;
    // Locks the target's looper, failing when the target went away, also
    // while this thread waited.
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
    status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
                         bigtime_t timeout = -1) const;
    status_t SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout = -1) const;
    // Synchronous: waits for the reply, which replaces *reply. A target that
    // quits before answering, or deletes the message unanswered, yields B_OK
    // with a B_NO_REPLY reply; B_TIMED_OUT when replyTimeout ran out, after
    // which a late reply is dropped. B_MESSAGE_TO_SELF when called on the
    // thread that dispatches the target's messages, which would wait for itself.
    status_t SendMessage(uint32 command, BMessage* reply) const;
    status_t SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout = -1,
                         bigtime_t replyTimeout = -1) const;

    status_t SetTo(const BHandler* handler, const BLooper* looper = nullptr);
    // The looper is alive and has not quit, and a handler target still
    // belongs to it.
    bool IsValid() const;

    bool operator==(const BMessenger& other) const
    {
        return m_looper_token == other.m_looper_token && m_handler_token == other.m_handler_token;
    }
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

    // Tokens, for storing a messenger as bytes in a message.
    int32 LooperToken() const { return m_looper_token; }
    int32 HandlerToken() const { return m_handler_token; }
    static BMessenger FromTokens(int32 looperToken, int32 handlerToken)
    {
        BMessenger messenger;
        messenger.m_looper_token = looperToken;
        messenger.m_handler_token = handlerToken;
        return messenger;
    }

private:
    int32 m_looper_token = -1;
    // -1 targets the looper's preferred handler.
    int32 m_handler_token = -1;
};
