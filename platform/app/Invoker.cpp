/*
 * Stores a message, a target messenger, a reply handler and a timeout, and combines them in one
 * send when Invoke is called. The setters send nothing, so each part can be replaced between
 * invocations. The message is owned here, while the reply handler is only pointed to.
 */
#include "Invoker.h"

#include <Looper.h>
#include <Message.h>

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : m_message(message)
{
    // Inside a constructor this runs BInvoker's own SetTarget, even when a subclass overrides it.
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : m_message(message), m_target(target) {}

BInvoker::~BInvoker()
{
    delete m_message;
}

status_t BInvoker::SetMessage(BMessage* message)
{
    // Setting the same message again must not delete it.
    if (message == m_message)
        return B_OK;
    delete m_message;
    m_message = message;
    return B_OK;
}

uint32 BInvoker::Command() const
{
    return m_message ? m_message->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    if (handler == nullptr && looper == nullptr) {
        m_target = BMessenger();
        return B_OK;
    }
    status_t result = B_OK;
    m_target = BMessenger(handler, looper, &result);
    return result;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    m_target = messenger;
    return B_OK;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
    return m_target.Target(looper);
}

status_t BInvoker::SetHandlerForReply(BHandler* handler)
{
    m_reply_to = handler;
    return B_OK;
}

status_t BInvoker::Invoke(BMessage* message)
{
    if (message == nullptr)
        message = m_message;
    if (message == nullptr)
        return B_BAD_VALUE;
    return m_target.SendMessage(message, m_reply_to, m_timeout);
}

status_t BInvoker::InvokeNotify(BMessage* message, uint32)
{
    // The kind is ignored; a subclass's Invoke override still runs.
    return Invoke(message);
}

status_t BInvoker::SetTimeout(bigtime_t timeout)
{
    m_timeout = timeout;
    return B_OK;
}
