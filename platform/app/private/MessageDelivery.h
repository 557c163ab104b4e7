#pragma once

#include <memory>

#include <Message.h>
#include <Messenger.h>

namespace BPrivate {

// How a message came to a looper: attached to the copy that a send queues,
// never copied with the message nor flattened. A message without one was
// never delivered.
struct MessageDelivery
{
    // The handler the message is for; -1 for the looper's preferred handler.
    int32 target_token = -1;
    // Where replies go; invalid when the sender gave no address.
    BMessenger reply_to;
    // reply_to is the reply port of a synchronous sender awaiting one reply.
    bool source_waiting = false;
    bool reply_sent = false;
    bool is_reply = false;
    // Came by drag and drop rather than by a program's send.
    bool dropped = false;
    // For a reply: a copy of the message it answers.
    std::unique_ptr<BMessage> previous;

    MessageDelivery() = default;
    MessageDelivery(const MessageDelivery&) = delete;
    MessageDelivery& operator=(const MessageDelivery&) = delete;
    // A synchronous sender still waiting when the message goes (deleted
    // unanswered, or dropped because its looper quit) gets a B_NO_REPLY reply.
    ~MessageDelivery();

    static MessageDelivery* Of(const BMessage* message);

    struct Options
    {
        BMessenger reply_to;
        bool is_reply = false;
        const BMessage* previous = nullptr;
        bool dropped = false;
    };

    // Queues a copy of the message at the target, waiting up to timeout
    // microseconds for room (0: B_WOULD_BLOCK when full; negative: no bound).
    // B_BAD_PORT_ID when the target's looper is gone, B_BAD_HANDLER when its
    // handler is.
    static status_t Send(const BMessenger& target, const BMessage& message, const Options& options,
                         bigtime_t timeout);
    // Sends a copy and waits for the reply, which replaces *reply. B_OK with
    // a B_NO_REPLY reply when the target dropped the message unanswered;
    // B_TIMED_OUT when no reply came within replyTimeout;
    // B_MESSAGE_TO_SELF when the calling thread would have to answer itself.
    static status_t SendAndWait(const BMessenger& target, const BMessage& message, BMessage* reply,
                                bigtime_t deliveryTimeout, bigtime_t replyTimeout,
                                const Options& options);
    // Answers a delivered message; replyToReply non-null waits for the answer.
    static status_t Reply(BMessage* original, const BMessage* reply, const BMessenger& replyTo,
                          bigtime_t timeout, BMessage* replyToReply, bigtime_t replyTimeout);

private:
    static status_t send(const BMessenger& target, const BMessage& message, const Options& options,
                         bool sourceWaiting, bigtime_t timeout);
};

} // namespace BPrivate
