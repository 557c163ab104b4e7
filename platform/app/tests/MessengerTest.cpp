/*
 * Exercises BMessenger against live, busy and deleted loopers: synchronous sends, replies to a
 * handler, target checks and locking. A looper subclass answers by message code on its own thread,
 * while the test thread sends, waits on the probe's semaphores and then takes the looper's lock
 * before it reads any results. Since Quit() deletes a looper, results are read before it, and the
 * probe stays on the test's stack to outlive the looper.
 */
#include <gtest/gtest.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "LooperTestSupport.h"

namespace {

// Answers 'ping' with 'pong', keeps 'hold' unanswered for the test to
// answer later, ignores everything else.
class Responder : public RecordingLooper
{
public:
    explicit Responder(LooperProbe* probe) : RecordingLooper(probe, "responder")
    {
        // The hook runs before MessageReceived() releases the probe's semaphore, so once a test
        // has waited for that unit, the fields below hold the results for that message.
        on_message = [this](RecordingLooper*, BMessage* message) { respond(message); };
    }

    // Belongs to the test once set: the test must delete it, and does so under the looper's lock.
    BMessage* held = nullptr;
    status_t second_reply = B_OK;
    status_t self_send = B_OK;

private:
    void respond(BMessage* message)
    {
        switch (message->what) {
        case 'ping': {
            BMessage pong('pong');
            pong.AddInt32("value", message->GetInt32("value", 0) + 1);
            message->SendReply(&pong);
            // The outcome depends on the sender: one blocked in a synchronous send takes a single
            // reply, so this gives B_DUPLICATE_REPLY, while a reply handler receives this one as
            // well.
            second_reply = message->SendReply('twic');
            break;
        }
        case 'hold':
            // Detaching keeps the looper from deleting the message after dispatch, which would
            // answer the sender with B_NO_REPLY. MessageReceived() still copies the message after
            // this hook, so the test may delete it only with the looper locked, when the dispatch
            // is over.
            held = DetachCurrentMessage();
            break;
        case 'self': {
            BMessage reply;
            // Runs on the looper's own thread: waiting here for a reply would block the one thread
            // that could give it.
            self_send = BMessenger(this).SendMessage('ping', &reply);
            break;
        }
        }
    }
};

// Follows one value through the round trip: 41 goes out, respond() adds 1, and 42 comes back in a
// reply that still knows the 'ping' it answers.
TEST(MessengerTest, SynchronousSendGetsTheReply)
{
    LooperProbe probe;
    auto* responder = new Responder(&probe);
    responder->Run();
    BMessenger messenger(responder);

    BMessage ping('ping');
    ping.AddInt32("value", 41);
    BMessage reply;
    ASSERT_EQ(messenger.SendMessage(&ping, &reply), B_OK);
    EXPECT_EQ(reply.what, 'pong');
    EXPECT_EQ(reply.GetInt32("value", 0), 42);
    EXPECT_TRUE(reply.IsReply());
    EXPECT_TRUE(reply.WasDelivered());
    ASSERT_NE(reply.Previous(), nullptr);
    EXPECT_EQ(reply.Previous()->what, 'ping');
    // Only the received message counts as delivered; the sender's own object stays as it was
    // built.
    EXPECT_FALSE(ping.WasDelivered());

    // The first reply can wake this thread while respond() is still at its second one. The lock is
    // free only after the dispatch, so second_reply is set by then.
    ASSERT_TRUE(responder->Lock());
    // One synchronous sender gets one reply.
    EXPECT_EQ(responder->second_reply, B_DUPLICATE_REPLY);
    responder->Quit();
}

// Covers three ways to get no real answer: a message that the responder ignores, one that a plain
// looper does not know, and one that is detached and deleted later. Each time the send itself
// succeeds and the reply's code tells what happened.
TEST(MessengerTest, UnansweredMessagesGiveNoReply)
{
    LooperProbe probe;
    auto* responder = new Responder(&probe);
    responder->Run();
    BMessenger messenger(responder);

    // Deleted by the looper without a reply.
    BMessage reply;
    ASSERT_EQ(messenger.SendMessage('ignr', &reply), B_OK);
    EXPECT_EQ(reply.what, B_NO_REPLY);
    EXPECT_TRUE(reply.IsReply());

    // Nobody in the chain knew it: a plain looper says so.
    auto* plain = new BLooper("plain");
    plain->Run();
    ASSERT_EQ(BMessenger(plain).SendMessage('what', &reply), B_OK);
    EXPECT_EQ(reply.what, B_MESSAGE_NOT_UNDERSTOOD);
    quit_looper(plain);

    // Detached, then deleted without a reply.
    struct HoldSend
    {
        BMessenger target;
        BMessage reply;
    } hold{messenger, BMessage()};
    // The send blocks until 'hold' is answered or deleted, so it needs a thread of its own. That
    // thread writes into hold on this stack, so it must be joined before the test ends.
    thread_id sender = spawn_thread(
        [](void* data) -> status_t {
            HoldSend* send = static_cast<HoldSend*>(data);
            return send->target.SendMessage('hold', &send->reply);
        },
        "holding sender", B_NORMAL_PRIORITY, &hold);
    ASSERT_EQ(resume_thread(sender), B_OK);
    // Two units: the first is left from 'ignr', the second comes from 'hold'. Waiting for one
    // could return before held is set.
    ASSERT_EQ(wait_for(probe.received, 2), B_OK);
    ASSERT_TRUE(responder->Lock());
    ASSERT_NE(responder->held, nullptr);
    EXPECT_TRUE(responder->held->IsSourceWaiting());
    // Deleting the unanswered message sends B_NO_REPLY, which wakes the blocked sender with B_OK.
    delete responder->held;
    responder->held = nullptr;
    responder->Unlock();
    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(sender, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    EXPECT_EQ(hold.reply.what, B_NO_REPLY);

    quit_looper(responder);
}

TEST(MessengerTest, ReplyTimeoutAndALateReply)
{
    LooperProbe probe;
    auto* responder = new Responder(&probe);
    responder->Run();
    BMessenger messenger(responder);

    BMessage hold('hold');
    BMessage reply;
    // The two limits are separate: kWaitBound is for delivery, and the 1000 microseconds are for
    // the reply, which never comes because the responder keeps the message.
    EXPECT_EQ(messenger.SendMessage(&hold, &reply, kWaitBound, 1000), B_TIMED_OUT);
    // The send can time out before the responder has even handled the message, so held is read
    // only after this wait.
    ASSERT_EQ(wait_for(probe.received), B_OK);

    ASSERT_TRUE(responder->Lock());
    ASSERT_NE(responder->held, nullptr);
    // The sender gave up: the late reply goes nowhere, harmlessly.
    EXPECT_EQ(responder->held->SendReply('late'), B_BAD_PORT_ID);
    delete responder->held;
    responder->held = nullptr;
    responder->Quit();
}

TEST(MessengerTest, SynchronousSendToItselfIsRefused)
{
    LooperProbe probe;
    auto* responder = new Responder(&probe);
    responder->Run();
    // Posted, not sent from here, because the refusal depends on the sending thread being the
    // looper's own.
    ASSERT_EQ(responder->PostMessage('self'), B_OK);
    ASSERT_EQ(wait_for(probe.received), B_OK);
    ASSERT_TRUE(responder->Lock());
    EXPECT_EQ(responder->self_send, B_MESSAGE_TO_SELF);
    responder->Quit();
}

// Sends without blocking and names a handler for the replies. These arrive through the asker's
// message loop, so both loopers must run and the inbox must already belong to one.
TEST(MessengerTest, RepliesGoToTheGivenHandler)
{
    LooperProbe answererProbe;
    LooperProbe askerProbe;
    auto* answerer = new Responder(&answererProbe);
    auto* asker = new RecordingLooper(&askerProbe, "asker");
    sem_id replied = create_sem(0, "replied");
    auto* inbox = new RecordingHandler("inbox", replied);
    // A new looper stays locked by the thread that made it until Run(), so the handler can be
    // added without a Lock() here.
    asker->AddHandler(inbox);
    answerer->Run();
    asker->Run();

    BMessage ping('ping');
    ping.AddInt32("value", 1);
    ASSERT_EQ(BMessenger(answerer).SendMessage(&ping, inbox), B_OK);
    // One 'ping' brings two replies, 'pong' with the value 1 + 1 = 2 and then 'twic', so the test
    // waits for two units.
    ASSERT_EQ(wait_for(replied, 2), B_OK);
    ASSERT_TRUE(asker->Lock());
    ASSERT_EQ(inbox->received.size(), 2u);
    const BMessage& pong = inbox->received[0];
    EXPECT_EQ(pong.what, 'pong');
    EXPECT_EQ(pong.GetInt32("value", 0), 2);
    EXPECT_TRUE(inbox->replies[0]);
    EXPECT_EQ(inbox->previous[0], 'ping');
    // Without a waiting sender, further replies are allowed.
    EXPECT_EQ(inbox->received[1].what, 'twic');
    // The handler leaves its looper, under the lock, before it is deleted; pong refers into it and
    // must not be used after that.
    asker->RemoveHandler(inbox);
    delete inbox;
    asker->Quit();
    quit_looper(answerer);
    delete_sem(replied);
}

// Tells apart a handler that left a living looper, which gives B_BAD_HANDLER, and a looper that no
// longer exists, which gives B_BAD_PORT_ID.
TEST(MessengerTest, TargetsThatAreGone)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    auto* handler = new RecordingHandler("removed");
    looper->AddHandler(handler);
    looper->Run();
    BMessenger toLooper(looper);
    // A null handler with a looper stands for the looper's preferred handler, so Target() later
    // returns null for it but still names the looper.
    BMessenger toPreferred(nullptr, looper);
    BMessenger toHandler(handler);
    EXPECT_TRUE(toLooper.IsValid());
    EXPECT_TRUE(toPreferred.IsValid());
    EXPECT_TRUE(toHandler.IsValid());

    // Locks the handler's looper, which RemoveHandler() needs; the looper's own Unlock() below
    // ends this same lock.
    ASSERT_TRUE(toHandler.LockTarget());
    BLooper* targetLooper = nullptr;
    EXPECT_EQ(toHandler.Target(&targetLooper), handler);
    EXPECT_EQ(targetLooper, looper);
    EXPECT_EQ(toPreferred.Target(&targetLooper), nullptr);
    EXPECT_EQ(targetLooper, looper);
    looper->RemoveHandler(handler);
    looper->Unlock();

    // The looper lives on, the handler does not belong to it any more.
    EXPECT_FALSE(toHandler.IsValid());
    EXPECT_EQ(toHandler.SendMessage('hand'), B_BAD_HANDLER);
    EXPECT_FALSE(toHandler.LockTarget());
    EXPECT_EQ(toHandler.Target(nullptr), nullptr);
    delete handler;

    quit_looper(looper);
    // Quit() from another thread returns only after the looper has been deleted, so the count can
    // be read without waiting for gone.
    ASSERT_EQ(probe.destroyed, 1);
    for (const BMessenger& gone : {toLooper, toPreferred}) {
        EXPECT_FALSE(gone.IsValid());
        EXPECT_EQ(gone.SendMessage('gone'), B_BAD_PORT_ID);
        BMessage reply;
        EXPECT_EQ(gone.SendMessage('gone', &reply), B_BAD_PORT_ID);
        EXPECT_FALSE(gone.LockTarget());
        EXPECT_EQ(gone.LockTargetWithTimeout(0), B_BAD_PORT_ID);
        // Starts out non-null to show that Target() clears it; the old address is only a value
        // here and is not followed.
        BLooper* none = looper;
        EXPECT_EQ(gone.Target(&none), nullptr);
        EXPECT_EQ(none, nullptr);
    }
    BMessenger empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.SendMessage('none'), B_BAD_PORT_ID);
}

// Goes through the constructor's argument pairs: neither given, a handler without a looper, a
// handler paired with the wrong looper, and a matching pair. Equality then has to survive a trip
// through the tokens and through a message field.
TEST(MessengerTest, ConstructionChecksItsArguments)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    auto* other = new RecordingLooper(&probe);
    BHandler loose("loose");
    status_t status = B_OK;

    BMessenger none(nullptr, nullptr, &status);
    EXPECT_EQ(status, B_BAD_VALUE);
    BMessenger homeless(&loose, nullptr, &status);
    EXPECT_EQ(status, B_BAD_HANDLER);
    EXPECT_FALSE(homeless.IsValid());
    BMessenger mismatched(looper, other, &status);
    EXPECT_EQ(status, B_MISMATCHED_VALUES);
    BMessenger good(looper, looper, &status);
    EXPECT_EQ(status, B_OK);
    EXPECT_EQ(good, BMessenger(looper));
    EXPECT_NE(good, BMessenger(other));
    EXPECT_EQ(BMessenger::FromTokens(good.LooperToken(), good.HandlerToken()), good);

    // A messenger stored in a message still reaches its target.
    BMessage carrier;
    ASSERT_EQ(carrier.AddMessenger("target", good), B_OK);
    BMessenger found;
    ASSERT_EQ(carrier.FindMessenger("target", &found), B_OK);
    EXPECT_EQ(found, good);
    EXPECT_TRUE(found.IsValid());

    // Neither looper was run, so both are still locked by this thread since their construction, as
    // Quit() requires.
    looper->Quit();
    other->Quit();
    EXPECT_FALSE(found.IsValid());
}

// Quits a looper while another thread is asking for its lock. This thread holds the lock from
// before the waiter starts until the looper is gone, so the waiter can never get it.
TEST(MessengerTest, LockWaitersGiveUpWhenTheLooperGoes)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    looper->Run();
    struct Waiter
    {
        BMessenger target;
        sem_id asking;
    } waiter{BMessenger(looper), create_sem(0, "asking")};

    ASSERT_TRUE(looper->Lock());
    thread_id thread = spawn_thread(
        [](void* data) -> status_t {
            Waiter* waiter = static_cast<Waiter*>(data);
            release_sem(waiter->asking);
            // Whether it asks before or after the looper goes, it must fail.
            return waiter->target.LockTarget() ? B_OK : B_ERROR;
        },
        "lock waiter", B_NORMAL_PRIORITY, &waiter);
    ASSERT_EQ(resume_thread(thread), B_OK);
    ASSERT_EQ(wait_for(waiter.asking), B_OK);
    looper->Quit();
    // Starts as the opposite of the expected value, so a status that was never filled in fails the
    // test.
    status_t result = B_OK;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, B_ERROR);
    delete_sem(waiter.asking);
}

} // namespace
