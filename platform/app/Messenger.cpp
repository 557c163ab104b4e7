/*
 * Addresses a looper or one of its handlers by a pair of tokens and looks them up in
 * HandlerRegistry at each use, so no pointer to the target is kept. SetTo fills in the tokens;
 * IsValid, Target and the locking calls resolve them again. The asynchronous sends end in
 * MessageDelivery::Send and the synchronous ones in SendAndWait, with the shorter overloads only
 * building their arguments.
 */
#include "Messenger.h"

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

#include "private/HandlerRegistry.h"
#include "private/MessageDelivery.h"
#include "private/Ports.h"

using BPrivate::HandlerRegistry;
using BPrivate::MessageDelivery;

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
    status_t status = SetTo(handler, looper);
    if (result)
        *result = status;
}

status_t BMessenger::SetTo(const BHandler* handler, const BLooper* looper)
{
    // Reset first, so a failed SetTo leaves a messenger without a target instead of its previous
    // one.
    m_looper_token = -1;
    m_handler_token = -1;
    if (handler) {
        BLooper* owner = handler->Looper();
        if (!owner)
            return B_BAD_HANDLER;
        if (looper && looper != owner)
            return B_MISMATCHED_VALUES;
        m_looper_token = owner->Token();
        m_handler_token = handler->Token();
        return B_OK;
    }
    if (!looper)
        return B_BAD_VALUE;
    // The handler token stays -1, which stands for the looper's preferred handler.
    m_looper_token = looper->Token();
    return B_OK;
}

bool BMessenger::IsValid() const
{
    HandlerRegistry::Target target;
    return HandlerRegistry::Resolve(m_looper_token, m_handler_token, &target) == B_OK;
}

BHandler* BMessenger::Target(BLooper** looper) const
{
    HandlerRegistry::Target target;
    // The status is ignored on purpose of the two outputs: Resolve fills in the looper before it
    // checks the handler, so a handler that has left yields null while its open looper is still
    // reported.
    HandlerRegistry::Resolve(m_looper_token, m_handler_token, &target);
    if (looper)
        *looper = target.looper;
    return target.handler;
}

bool BMessenger::LockTarget() const
{
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
    HandlerRegistry::Target target;
    status_t status = HandlerRegistry::Resolve(m_looper_token, m_handler_token, &target);
    if (status != B_OK)
        return status;
    // A reply port resolves successfully but has no looper to lock.
    if (!target.looper_port)
        return B_BAD_PORT_ID;
    // target shares ownership of the port, so its lock outlives the wait even if the looper quits
    // meanwhile.
    status = target.looper_port->Lock().Acquire(timeout);
    if (status != B_OK)
        return status == B_BAD_VALUE ? B_BAD_PORT_ID : status;
    // While this thread waited, the handler may have left, or the looper quit.
    HandlerRegistry::Target now;
    status = HandlerRegistry::Resolve(m_looper_token, m_handler_token, &now);
    if (status != B_OK || now.looper_port != target.looper_port) {
        // The lock was acquired by now, so it has to be given back before failure is reported.
        target.looper_port->Lock().Release();
        return status != B_OK ? status : B_BAD_PORT_ID;
    }
    return B_OK;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
    BMessage message(command);
    return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
    // Without replyTo both tokens stay -1, and the send goes on with a messenger that has no
    // target.
    BMessenger replyToMessenger;
    if (replyTo)
        replyToMessenger.SetTo(replyTo);
    return SendMessage(message, replyToMessenger, timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
    if (!message)
        return B_BAD_VALUE;
    MessageDelivery::Options options;
    options.reply_to = replyTo;
    return MessageDelivery::Send(*this, *message, options, timeout);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
    BMessage message(command);
    return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
                                 bigtime_t replyTimeout) const
{
    // The reply is required here, as the caller waits for it to be filled in.
    if (!message || !reply)
        return B_BAD_VALUE;
    return MessageDelivery::SendAndWait(*this, *message, reply, deliveryTimeout, replyTimeout,
                                        MessageDelivery::Options());
}
