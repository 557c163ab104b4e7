/*
 * Checks a looper's life from its construction lock to Quit(), along with its queue, its locking
 * and its choice of handler. Most tests set on_message before Run() and then post from this thread
 * or from spawned ones. Where timing matters, a pair of semaphores stops the looper inside a
 * dispatch: "entered" tells the test it is there, "proceed" lets it go on. Recorded messages are
 * read under the looper's lock, and the probe tells of destruction because the looper itself is
 * gone by then.
 */
#include <gtest/gtest.h>

#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>

#include "LooperTestSupport.h"

namespace {

// Handed to a thread by address, so it must stay in place until that thread has been waited for.
struct Poster
{
    BMessenger target;
    int32 sender;
    int32 count;
};

// Gives up at the first message that cannot be sent; the test sees that status as the thread's
// result.
status_t post_numbered(void* data)
{
    Poster* poster = static_cast<Poster*>(data);
    for (int32 index = 0; index < poster->count; index++) {
        BMessage message('numb');
        message.AddInt32("sender", poster->sender);
        message.AddInt32("index", index);
        // A messenger waits for room when the queue is full.
        status_t status = poster->target.SendMessage(&message);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

TEST(LooperTest, MessagesArriveInPostingOrder)
{
    LooperProbe probe;
    // Room for 10 messages against 1600 posted, so the senders outrun the queue.
    auto* looper = new RecordingLooper(&probe, "order", 10);
    ASSERT_GT(looper->Run(), 0);

    // Several threads post through a small queue, so senders also wait for room.
    constexpr int32 kSenders = 4;
    constexpr int32 kEach = 400;
    Poster posters[kSenders];
    thread_id threads[kSenders];
    for (int32 sender = 0; sender < kSenders; sender++) {
        posters[sender] = Poster{BMessenger(looper), sender, kEach};
        threads[sender] =
            spawn_thread(post_numbered, "poster", B_NORMAL_PRIORITY, &posters[sender]);
        // A spawned thread is suspended until resumed, so its Poster is complete before it is
        // read.
        ASSERT_EQ(resume_thread(threads[sender]), B_OK);
    }
    for (thread_id thread : threads) {
        status_t result = B_ERROR;
        EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
        EXPECT_EQ(result, B_OK);
    }
    ASSERT_EQ(wait_for(probe.received, kSenders * kEach), B_OK);

    ASSERT_TRUE(looper->Lock());
    ASSERT_EQ(looper->received.size(), (size_t)(kSenders * kEach));
    // Order is promised for each sender, not between senders. Arrivals (sender 0, index 0), (2,
    // 0), (0, 1) pass, while (0, 1) before (0, 0) fails because next[0] is still 0.
    int32 next[kSenders] = {};
    for (const BMessage& message : looper->received) {
        int32 sender = message.GetInt32("sender", -1);
        // Fatal, because sender is about to index next; a message without the field gives -1.
        ASSERT_GE(sender, 0);
        ASSERT_LT(sender, kSenders);
        EXPECT_EQ(message.GetInt32("index", -1), next[sender]);
        next[sender]++;
    }
    // Called with the lock held; the looper pointer is dead afterwards, so only the probe is
    // asked.
    looper->Quit();
    EXPECT_EQ(wait_for(probe.gone), B_OK);
}

TEST(LooperTest, ConstructionLockIsReleasedByRun)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    EXPECT_TRUE(looper->IsLocked());
    // A looper is locked from its constructor on by the thread that made it, which lets that
    // thread set it up before anything is dispatched.
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
    EXPECT_EQ(looper->CountLocks(), 1);
    EXPECT_EQ(looper->Thread(), -1);

    thread_id thread = looper->Run();
    ASSERT_GT(thread, 0);
    EXPECT_EQ(looper->Thread(), thread);
    // IsLocked() asks about the calling thread. Run() released the construction lock, so it is
    // false here.
    EXPECT_FALSE(looper->IsLocked());
    // A second Run() is refused and leaves the running thread as it is.
    EXPECT_EQ(looper->Run(), B_ALREADY_RUNNING);
    quit_looper(looper);
    EXPECT_EQ(probe.destroyed, 1);
}

TEST(LooperTest, DispatchHoldsTheLock)
{
    LooperProbe probe;
    sem_id entered = create_sem(0, "entered");
    sem_id proceed = create_sem(0, "proceed");
    auto* looper = new RecordingLooper(&probe);
    struct Seen
    {
        bool locked = false;
        thread_id thread = -1;
        BMessage* current = nullptr;
        BLooper* forThread = nullptr;
    } seen;
    BMessage* dispatched = nullptr;
    // Runs on the looper's thread and only notes what it sees there. All notes are written before
    // "entered" is released, and the dispatch then stands still until "proceed".
    looper->on_message = [&](RecordingLooper* self, BMessage* message) {
        seen.locked = self->IsLocked();
        seen.thread = find_thread(nullptr);
        seen.current = self->CurrentMessage();
        seen.forThread = BLooper::LooperForThread(find_thread(nullptr));
        dispatched = message;
        release_sem(entered);
        acquire_sem(proceed);
    };
    const thread_id looperThread = looper->Run();
    ASSERT_EQ(looper->PostMessage('busy'), B_OK);
    ASSERT_EQ(wait_for(entered), B_OK);

    // While MessageReceived runs no other thread gets the lock.
    EXPECT_EQ(looper->LockingThread(), looperThread);
    EXPECT_FALSE(looper->IsLocked());
    // For the lock even a timeout of 0 gives B_TIMED_OUT, unlike a full queue, which answers 0
    // with B_WOULD_BLOCK.
    EXPECT_EQ(looper->LockWithTimeout(0), B_TIMED_OUT);
    EXPECT_EQ(looper->LockWithTimeout(2000), B_TIMED_OUT);
    // The current message is visible only to the thread dispatching it, though one is being
    // dispatched right now.
    EXPECT_EQ(looper->CurrentMessage(), nullptr);
    EXPECT_EQ(BLooper::LooperForThread(find_thread(nullptr)), nullptr);

    release_sem(proceed);
    // Succeeds once the dispatch has ended and its lock is released.
    ASSERT_TRUE(looper->Lock());
    EXPECT_TRUE(looper->IsLocked());
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
    ASSERT_TRUE(looper->Lock());
    // The lock nests: the count is 2 here, and the single Unlock() below leaves the 1 that Quit()
    // needs.
    EXPECT_EQ(looper->CountLocks(), 2);
    looper->Unlock();

    EXPECT_TRUE(seen.locked);
    EXPECT_EQ(seen.thread, looperThread);
    EXPECT_EQ(seen.current, dispatched);
    EXPECT_EQ(seen.forThread, looper);
    looper->Quit();
    // Deleted only after Quit(), since on_message uses both semaphores.
    delete_sem(entered);
    delete_sem(proceed);
}

TEST(LooperTest, DetachedMessageOutlivesTheDispatch)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    BMessage* detached = nullptr;
    looper->on_message = [&](RecordingLooper* self, BMessage* message) {
        if (message->what == 'keep') {
            // Detaching takes the message away from the looper, which would otherwise delete it
            // after the dispatch. From here on the test owns it and deletes it at the end.
            detached = self->DetachCurrentMessage();
            EXPECT_EQ(self->CurrentMessage(), nullptr);
        }
    };
    looper->Run();
    BMessage keep('keep');
    keep.AddString("text", "kept");
    ASSERT_EQ(looper->PostMessage(&keep), B_OK);
    // The looper copied the message: the poster's own is untouched.
    keep.AddString("text", "changed");
    ASSERT_EQ(looper->PostMessage('next'), B_OK);
    // Waiting for 'next' as well ensures that the dispatch of 'keep' is over, so a message wrongly
    // deleted after it would already be gone.
    ASSERT_EQ(wait_for(probe.received, 2), B_OK);

    ASSERT_TRUE(looper->Lock());
    ASSERT_NE(detached, nullptr);
    // Being delivered is a mark on the looper's copy only, as the check on keep shows.
    EXPECT_TRUE(detached->WasDelivered());
    EXPECT_STREQ(detached->GetString("text"), "kept");
    EXPECT_FALSE(keep.WasDelivered());
    looper->Quit();
    delete detached;
}

TEST(LooperTest, QuitOnItsOwnThreadEndsAfterTheCurrentMessage)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    // Counts dispatches of 'next', which was queued behind 'quit' and must never be reached.
    std::atomic<int> afterQuit{0};
    looper->on_message = [&](RecordingLooper* self, BMessage* message) {
        if (message->what == 'quit') {
            self->Quit();
            // Still inside the dispatch: the looper lives until it returns,
            // and it takes no more messages.
            EXPECT_EQ(self->PostMessage('late'), B_BAD_PORT_ID);
        } else if (message->what == 'next') {
            afterQuit++;
        }
    };
    const thread_id thread = looper->Run();
    BMessenger messenger(looper);
    // Dispatching needs the lock, so holding it ensures that 'next' is already queued when 'quit'
    // runs. Posting 'next' later could fail or come too late to prove anything.
    ASSERT_TRUE(looper->Lock());
    // Both wait until the lock is released, so they dispatch back to back.
    ASSERT_EQ(looper->PostMessage('quit'), B_OK);
    ASSERT_EQ(looper->PostMessage('next'), B_OK);
    looper->Unlock();

    ASSERT_EQ(wait_for(probe.gone), B_OK);
    // After a Quit() on the looper's own thread nobody has waited for that thread yet, so its id
    // can still be waited for. Once it has ended, afterQuit is final.
    EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    EXPECT_EQ(afterQuit, 0);
    EXPECT_FALSE(messenger.IsValid());
}

TEST(LooperTest, QuitFromAnotherThreadWhileBusy)
{
    LooperProbe probe;
    sem_id entered = create_sem(0, "entered");
    sem_id proceed = create_sem(0, "proceed");
    auto* looper = new RecordingLooper(&probe);
    looper->on_message = [&](RecordingLooper*, BMessage* message) {
        if (message->what == 'busy') {
            release_sem(entered);
            acquire_sem(proceed);
        }
    };
    // Kept in a variable because the looper cannot be asked once it is deleted.
    const thread_id looperThread = looper->Run();
    BMessenger messenger(looper);
    ASSERT_EQ(looper->PostMessage('busy'), B_OK);
    ASSERT_EQ(wait_for(entered), B_OK);

    // A synchronous sender whose message is still queued when the looper
    // quits gets B_NO_REPLY rather than waiting for good.
    struct SyncSend
    {
        BMessenger target;
        BMessage reply;
    } sync{messenger, BMessage()};
    thread_id sender = spawn_thread(
        [](void* data) -> status_t {
            // The lambda has no captures, so that it converts to the plain function spawn_thread
            // takes; its data comes through the pointer.
            SyncSend* send = static_cast<SyncSend*>(data);
            return send->target.SendMessage('sync', &send->reply);
        },
        "sync sender", B_NORMAL_PRIORITY, &sync);
    ASSERT_EQ(resume_thread(sender), B_OK);
    // The message being dispatched has left the queue, so a count of 1 is the 'sync' message.
    ASSERT_TRUE(wait_until([&] { return looper->MessageQueue()->CountMessages() == 1; }));

    // The quitter waits for the busy dispatch to end, then ends the thread.
    thread_id quitter = spawn_thread(
        [](void* data) -> status_t {
            quit_looper(static_cast<BLooper*>(data));
            return B_OK;
        },
        "quitter", B_NORMAL_PRIORITY, looper);
    ASSERT_EQ(resume_thread(quitter), B_OK);
    // Without this the quitter would wait for good, as the busy dispatch holds the lock.
    release_sem(proceed);

    EXPECT_EQ(wait_for_thread(quitter, nullptr), B_OK);
    // Quit() returned only after the looper's thread had ended and the
    // looper was deleted.
    EXPECT_EQ(probe.destroyed, 1);
    // Quit() from another thread waits for the looper's thread itself, so its id is no longer
    // known here.
    EXPECT_EQ(wait_for_thread(looperThread, nullptr), B_BAD_THREAD_ID);
    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(sender, &result), B_OK);
    // Sending counts as successful; that nobody handled the message shows only in the reply's
    // what.
    EXPECT_EQ(result, B_OK);
    EXPECT_EQ(sync.reply.what, B_NO_REPLY);
    EXPECT_FALSE(messenger.IsValid());
    // The messenger outlives the looper and gets an error instead of reaching freed memory.
    EXPECT_EQ(messenger.SendMessage('gone'), B_BAD_PORT_ID);
    delete_sem(entered);
    delete_sem(proceed);
}

TEST(LooperTest, QuitRequestedMayVeto)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    // Makes the looper decline quit requests until it is set to true below.
    looper->m_allow_quit = false;
    looper->Run();
    BMessenger messenger(looper);

    BMessage reply;
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
    EXPECT_EQ(reply.what, B_REPLY);
    // The default of true makes a reply without "result" fail the check too.
    EXPECT_FALSE(reply.GetBool("result", true));
    EXPECT_TRUE(messenger.IsValid());
    ASSERT_EQ(looper->PostMessage('stil'), B_OK);
    // A message that still arrives shows that the declined request left the looper running.
    ASSERT_EQ(wait_for(probe.received), B_OK);

    looper->m_allow_quit = true;
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    // The second request asks for no reply, so the probe is what tells that the looper has gone.
    ASSERT_EQ(wait_for(probe.gone), B_OK);
    EXPECT_FALSE(messenger.IsValid());
}

TEST(LooperTest, FullQueueRefusesOrWaits)
{
    LooperProbe probe;
    sem_id entered = create_sem(0, "entered");
    sem_id proceed = create_sem(0, "proceed");
    // The last argument is the queue's capacity: two messages.
    auto* looper = new RecordingLooper(&probe, "small", 2);
    looper->on_message = [&](RecordingLooper*, BMessage* message) {
        if (message->what == 'busy') {
            release_sem(entered);
            acquire_sem(proceed);
        }
    };
    looper->Run();
    BMessenger messenger(looper);
    ASSERT_EQ(looper->PostMessage('busy'), B_OK);
    // Until 'busy' has been taken out it fills one of the two places, and posting 'two' would be
    // refused.
    ASSERT_EQ(wait_for(entered), B_OK);

    ASSERT_EQ(looper->PostMessage('one'), B_OK);
    ASSERT_EQ(looper->PostMessage('two'), B_OK);
    BMessage three('thre');
    // PostMessage never waits for room. The messenger waits as long as it is told: not at all for
    // 0, which gives B_WOULD_BLOCK, and 1000 microseconds in the last call, which then gives
    // B_TIMED_OUT.
    EXPECT_EQ(looper->PostMessage(&three), B_WOULD_BLOCK);
    // The cast picks the overload with a reply handler; a bare nullptr could also mean a reply
    // message.
    EXPECT_EQ(messenger.SendMessage(&three, (BHandler*)nullptr, 0), B_WOULD_BLOCK);
    EXPECT_EQ(messenger.SendMessage(&three, (BHandler*)nullptr, 1000), B_TIMED_OUT);

    // A sender with a long timeout gets in once the looper makes room.
    struct Waiting
    {
        BMessenger target;
    } waiting{messenger};
    thread_id sender = spawn_thread(
        [](void* data) -> status_t {
            BMessage message('four');
            return static_cast<Waiting*>(data)->target.SendMessage(&message, (BHandler*)nullptr,
                                                                   kWaitBound);
        },
        "waiting sender", B_NORMAL_PRIORITY, &waiting);
    ASSERT_EQ(resume_thread(sender), B_OK);
    release_sem(proceed);
    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(sender, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    // Four messages arrive: 'busy', 'one', 'two' and 'four'. The three refused attempts with
    // 'thre' must leave nothing behind, which the order check below confirms.
    ASSERT_EQ(wait_for(probe.received, 4), B_OK);

    ASSERT_TRUE(looper->Lock());
    std::vector<uint32> order;
    for (const BMessage& message : looper->received)
        order.push_back(message.what);
    EXPECT_EQ(order, (std::vector<uint32>{'busy', 'one', 'two', 'four'}));
    looper->Quit();
    delete_sem(entered);
    delete_sem(proceed);
}

TEST(LooperTest, NeverRunLooperQuitsAtOnce)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    BMessenger messenger(looper);
    // A looper takes messages and has valid messengers before it runs; they simply wait.
    ASSERT_EQ(looper->PostMessage('wait'), B_OK);
    EXPECT_TRUE(looper->IsMessageWaiting());
    EXPECT_TRUE(messenger.IsValid());
    // With no thread to end, the looper is deleted within this call, the waiting message
    // notwithstanding. The destruction can therefore be checked at once, without waiting for the
    // probe.
    looper->Quit();
    EXPECT_EQ(probe.destroyed, 1);
    EXPECT_FALSE(messenger.IsValid());
}

TEST(LooperTest, QuitWakesSendersWaitingForRoom)
{
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe, "full", 1);
    BMessenger messenger(looper);
    // Never run: the queue fills and stays full.
    ASSERT_EQ(looper->PostMessage('full'), B_OK);
    struct Blocked
    {
        BMessenger target;
        sem_id sending;
    } blocked{messenger, create_sem(0, "sending")};
    thread_id sender = spawn_thread(
        [](void* data) -> status_t {
            Blocked* blocked = static_cast<Blocked*>(data);
            // Released before sending, since a blocked send could not report itself. The semaphore
            // thus says only that the sender is about to send.
            release_sem(blocked->sending);
            BMessage message('wait');
            return blocked->target.SendMessage(&message);
        },
        "blocked sender", B_NORMAL_PRIORITY, &blocked);
    ASSERT_EQ(resume_thread(sender), B_OK);
    // Whether the sender already waits for room or only comes after, it must
    // not wait for good.
    ASSERT_EQ(wait_for(blocked.sending), B_OK);
    looper->Quit();
    // Starts as B_OK, unlike in the other tests, because an error is expected here and a result
    // never filled in must fail.
    status_t result = B_OK;
    EXPECT_EQ(wait_for_thread(sender, &result), B_OK);
    // Quitting closes the queue: a sender waiting for room is woken with this error, and one that
    // comes later is refused with it.
    EXPECT_EQ(result, B_BAD_PORT_ID);
    delete_sem(blocked.sending);
}

TEST(LooperTest, MessagesFindTheirHandlers)
{
    LooperProbe probe;
    sem_id handled = create_sem(0, "handled");
    auto* looper = new RecordingLooper(&probe);
    auto* first = new RecordingHandler("first", handled);
    auto* second = new RecordingHandler("second", handled);
    // Passes everything on to the looper.
    auto* relay = new BHandler("relay");
    looper->AddHandler(first);
    looper->AddHandler(second);
    looper->AddHandler(relay);
    // The looper is a handler of its own and comes first: looper 0, first 1, second 2, relay 3.
    EXPECT_EQ(looper->CountHandlers(), 4);
    EXPECT_EQ(looper->HandlerAt(0), looper);
    EXPECT_EQ(looper->IndexOf(second), 2);
    EXPECT_EQ(relay->NextHandler(), looper);
    EXPECT_EQ(first->Looper(), looper);
    looper->SetPreferredHandler(second);
    EXPECT_EQ(looper->PreferredHandler(), second);
    BHandler stranger("stranger");
    // A handler that was never added to this looper is refused when posting, not later when
    // dispatching.
    EXPECT_EQ(looper->PostMessage('strn', &stranger), B_MISMATCHED_VALUES);
    looper->Run();

    // Without a handler argument the message goes to the looper itself, even though a preferred
    // handler is set. An explicit null handler, or a messenger made with one, means the preferred
    // handler.
    ASSERT_EQ(looper->PostMessage('self'), B_OK);
    ASSERT_EQ(looper->PostMessage('frst', first), B_OK);
    ASSERT_EQ(looper->PostMessage('pref', nullptr), B_OK);
    ASSERT_EQ(BMessenger(nullptr, looper).SendMessage('mprf'), B_OK);
    ASSERT_EQ(looper->PostMessage('rely', relay), B_OK);
    // The looper gets 'self' and, through relay, 'rely'; the two handlers with the semaphore get
    // 'frst', 'pref' and 'mprf'.
    ASSERT_EQ(wait_for(probe.received, 2), B_OK);
    ASSERT_EQ(wait_for(handled, 3), B_OK);

    // A message queued for a handler that leaves before it is dispatched
    // reaches nobody; a sender waiting for it hears so.
    ASSERT_TRUE(looper->Lock());
    ASSERT_EQ(looper->PostMessage('left', first), B_OK);
    struct SyncSend
    {
        BMessenger target;
        BMessage reply;
    } sync{BMessenger(first), BMessage()};
    thread_id sender = spawn_thread(
        [](void* data) -> status_t {
            SyncSend* send = static_cast<SyncSend*>(data);
            return send->target.SendMessage('gone', &send->reply);
        },
        "sync sender", B_NORMAL_PRIORITY, &sync);
    ASSERT_EQ(resume_thread(sender), B_OK);
    // The lock held here keeps both messages queued, 'left' and the sender's 'gone', until their
    // handler has been removed.
    ASSERT_TRUE(wait_until([&] { return looper->MessageQueue()->CountMessages() == 2; }));
    EXPECT_TRUE(looper->RemoveHandler(first));
    EXPECT_FALSE(looper->RemoveHandler(first));
    // The looper cannot be removed from itself.
    EXPECT_FALSE(looper->RemoveHandler(looper));
    EXPECT_EQ(first->Looper(), nullptr);
    looper->Unlock();
    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(sender, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    // The answer also shows that 'left' has been dealt with, because it was queued ahead of
    // 'gone'.
    EXPECT_EQ(sync.reply.what, B_NO_REPLY);

    ASSERT_TRUE(looper->Lock());
    auto whats = [](const std::vector<BMessage>& messages) {
        std::vector<uint32> list;
        for (const BMessage& message : messages)
            list.push_back(message.what);
        return list;
    };
    EXPECT_EQ(whats(looper->received), (std::vector<uint32>{'self', 'rely'}));
    // Only 'frst' is there: first still exists, but no longer belongs to the looper, so neither
    // later message reached it.
    EXPECT_EQ(whats(first->received), (std::vector<uint32>{'frst'}));
    EXPECT_EQ(whats(second->received), (std::vector<uint32>{'pref', 'mprf'}));
    // Removed before Quit() so that the test can delete them itself. Removing second also clears
    // the preferred handler.
    looper->RemoveHandler(second);
    looper->RemoveHandler(relay);
    EXPECT_EQ(looper->PreferredHandler(), nullptr);
    looper->Quit();
    delete first;
    delete second;
    delete relay;
    delete_sem(handled);
}

} // namespace
