#pragma once

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// The address of a handler or a looper. It holds tokens, not pointers, so it
// stays safe to use after its target is gone: IsValid() is then false and
// sends fail with B_BAD_PORT_ID. Any thread may use a messenger.
class BMessenger
{
public:
    BMessenger() = default;
    // The handler's looper is the target looper; with no handler, the looper
    // itself (its preferred handler) is the target.
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
               status_t* result = nullptr);
    BMessenger(const BMessenger& other) = default;
    BMessenger& operator=(const BMessenger& other) = default;
    ~BMessenger() = default;

    bool IsTargetLocal() const { return true; }
    // The target, valid only while the target's looper is locked by the caller.
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
    status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
                         bigtime_t timeout = -1) const;
    status_t SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout = -1) const;
    // Synchronous: waits for the reply. A target that quits or never replies
    // yields a B_NO_REPLY reply.
    status_t SendMessage(uint32 command, BMessage* reply) const;
    status_t SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout = -1,
                         bigtime_t replyTimeout = -1) const;

    status_t SetTo(const BHandler* handler, const BLooper* looper = nullptr);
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
