// The delivery side of BMessage: where a message came from, whether its
// sender waits, and replies.

#include "private/MessageDelivery.h"

#include <Looper.h>

#include "private/HandlerRegistry.h"
#include "private/Ports.h"

namespace BPrivate {

// When the last owner lets go of a delivery whose sender still waits, that sender is sent
// B_NO_REPLY, so it need not sit out its whole reply timeout.
MessageDelivery::~MessageDelivery()
{
    if (!source_waiting || reply_sent)
        return;
    BMessage noReply(B_NO_REPLY);
    Options options;
    options.is_reply = true;
    // Sent as not waiting, so the notice's own delivery takes the early return above when it is
    // destroyed and sets off no further notice.
    send(reply_to, noReply, options, false, 0);
}

MessageDelivery* MessageDelivery::Of(const BMessage* message)
{
    return message ? message->m_delivery.get() : nullptr;
}

// Resolves the target first, so a dead target costs no copy. On success the copy belongs to the
// receiving port; on failure it is still owned here.
status_t MessageDelivery::send(const BMessenger& target, const BMessage& message,
                               const Options& options, bool sourceWaiting, bigtime_t timeout)
{
    HandlerRegistry::Target destination;
    status_t status =
        HandlerRegistry::Resolve(target.LooperToken(), target.HandlerToken(), &destination);
    if (status != B_OK)
        return status;

    BMessage* copy = new BMessage(message);
    auto delivery = std::make_shared<MessageDelivery>();
    delivery->target_token = target.HandlerToken();
    delivery->reply_to = options.reply_to;
    delivery->source_waiting = sourceWaiting;
    delivery->is_reply = options.is_reply;
    delivery->dropped = options.dropped;
    // Copied, because options.previous is only borrowed for the call while the receiver may read
    // it much later.
    if (options.previous)
        delivery->previous = std::make_unique<BMessage>(*options.previous);
    copy->m_delivery = delivery;

    if (destination.reply_port)
        status = destination.reply_port->Deliver(copy);
    else
        status = destination.looper_port->Deliver(copy, timeout);
    if (status != B_OK) {
        // The sender learns of the failure from the status, not a reply.
        delivery->source_waiting = false;
        // The local shared pointer outlives this delete, so the delivery is destroyed on return,
        // with source_waiting already false.
        delete copy;
    }
    return status;
}

status_t MessageDelivery::Send(const BMessenger& target, const BMessage& message,
                               const Options& options, bigtime_t timeout)
{
    return send(target, message, options, false, timeout);
}

status_t MessageDelivery::SendAndWait(const BMessenger& target, const BMessage& message,
                                      BMessage* reply, bigtime_t deliveryTimeout,
                                      bigtime_t replyTimeout, const Options& options)
{
    if (!reply)
        return B_BAD_VALUE;
    // The calling thread dispatches the target's messages: it would wait
    // for itself.
    BLooper* own = HandlerRegistry::LooperForThread(find_thread(nullptr));
    // Checked before a port is registered, so this return leaves nothing to undo.
    if (own && own->Token() == target.LooperToken())
        return B_MESSAGE_TO_SELF;

    auto port = std::make_shared<ReplyPort>();
    const int32 token = HandlerRegistry::AddReplyPort(port);
    Options waiting = options;
    // The port's token takes the looper's place in the messenger, so a reply goes through the same
    // Resolve call and comes out as a reply_port.
    waiting.reply_to = BMessenger::FromTokens(token, -1);
    status_t status = send(target, message, waiting, true, deliveryTimeout);
    BMessage* answer = nullptr;
    if (status == B_OK) {
        answer = port->Wait(replyTimeout);
        if (!answer)
            status = B_TIMED_OUT;
    }
    // The token goes first, so that no new reply can find the port; a message that Close still
    // hands back, such as one that came after the wait ended, is then deleted.
    HandlerRegistry::Remove(token);
    delete port->Close();
    if (answer) {
        *reply = *answer;
        // Moved across explicitly, so that the caller's message answers for the delivery and
        // deleting answer does not release it. If the replier waits in turn, a release here would
        // send it B_NO_REPLY too early.
        reply->m_delivery = std::move(answer->m_delivery);
        delete answer;
    }
    return status;
}

status_t MessageDelivery::Reply(BMessage* original, const BMessage* reply,
                                const BMessenger& replyTo, bigtime_t timeout,
                                BMessage* replyToReply, bigtime_t replyTimeout)
{
    if (!reply)
        return B_BAD_VALUE;
    MessageDelivery* delivery = Of(original);
    // A negative looper token means that the sender gave no address for replies.
    if (!delivery || delivery->reply_to.LooperToken() < 0)
        return B_BAD_REPLY;
    // Only a waiting sender is limited to one reply; one that does not wait may be sent several.
    if (delivery->source_waiting && delivery->reply_sent)
        return B_DUPLICATE_REPLY;
    Options options;
    options.reply_to = replyTo;
    options.is_reply = true;
    options.previous = original;
    status_t status;
    if (replyToReply) {
        // The replier becomes a waiting sender itself, and SendAndWait replaces options.reply_to
        // with its own port.
        status =
            SendAndWait(delivery->reply_to, *reply, replyToReply, timeout, replyTimeout, options);
    } else {
        status = Send(delivery->reply_to, *reply, options, timeout);
    }
    if (status == B_OK)
        delivery->reply_sent = delivery->reply_sent || delivery->source_waiting;
    return status;
}

} // namespace BPrivate

using BPrivate::MessageDelivery;

bool BMessage::WasDelivered() const
{
    return m_delivery != nullptr;
}

bool BMessage::IsSourceWaiting() const
{
    // Turns false once a reply is recorded, even though source_waiting itself stays set.
    return m_delivery && m_delivery->source_waiting && !m_delivery->reply_sent;
}

bool BMessage::IsReply() const
{
    return m_delivery && m_delivery->is_reply;
}

const BMessage* BMessage::Previous() const
{
    // The pointer belongs to the delivery and must not be used after that is gone.
    return m_delivery ? m_delivery->previous.get() : nullptr;
}

BMessenger BMessage::ReturnAddress() const
{
    return m_delivery ? m_delivery->reply_to : BMessenger();
}

status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
    // May live on the stack, since send() delivers a copy.
    BMessage reply(command);
    return SendReply(&reply, replyTo);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
    BMessenger replyToMessenger;
    if (replyTo)
        replyToMessenger = BMessenger(replyTo);
    return MessageDelivery::Reply(this, reply, replyToMessenger, timeout, nullptr, 0);
}

status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout,
                             bigtime_t replyTimeout)
{
    // Reply takes a null here to mean "do not wait", so without this check the reply would go out
    // and the call return at once.
    if (!replyToReply)
        return B_BAD_VALUE;
    return MessageDelivery::Reply(this, reply, BMessenger(), sendTimeout, replyToReply,
                                  replyTimeout);
}
