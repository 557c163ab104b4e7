#pragma once

#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// Sends a message to a target. The invoker owns its message; SetMessage
// takes the new one and deletes the old. The target is a handler (and its
// looper) or a messenger; with none, Invoke fails with B_BAD_PORT_ID.
class BInvoker
{
public:
    BInvoker();
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    BInvoker(BMessage* message, BMessenger target);
    virtual ~BInvoker();

    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return m_message; }
    uint32 Command() const;

    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    bool IsTargetLocal() const { return true; }
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const { return m_target; }

    virtual status_t SetHandlerForReply(BHandler* handler);
    BHandler* HandlerForReply() const { return m_reply_to; }

    // Sends a copy of message (or of the invoker's own message when null).
    virtual status_t Invoke(BMessage* message = nullptr);
    status_t InvokeNotify(BMessage* message, uint32 kind = 0);
    status_t SetTimeout(bigtime_t timeout);
    bigtime_t Timeout() const { return m_timeout; }

private:
    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    BMessage* m_message = nullptr;
    BMessenger m_target;
    BHandler* m_reply_to = nullptr;
    bigtime_t m_timeout = -1;
};
