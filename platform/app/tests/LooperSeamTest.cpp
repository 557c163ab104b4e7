// A looper driven by an event loop of its own making, as the application's
// looper is driven by the Qt event loop on the main thread. Here the event
// loop is a test thread waiting on a semaphore.

#include <gtest/gtest.h>

#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>

#include "LooperTestSupport.h"

namespace {

struct Dispatch
{
    uint32 what;
    thread_id thread;
    bool locked;
};

// What the driven looper saw; read by the test once the loop has ended.
struct DrivenRecord
{
    std::vector<Dispatch> dispatches;
    std::atomic<int> announcements{0};
    thread_id stop_thread = -1;
    int32 nested_dispatch = -1;
    BLooper* looper_for_thread = nullptr;
};

class DrivenLooper : public BLooper
{
public:
    explicit DrivenLooper(DrivenRecord* record)
        : BLooper("driven"), m_record(record), m_wake(create_sem(0, "wake"))
    {
    }
    ~DrivenLooper() override { delete_sem(m_wake); }

    // The event loop.
    thread_id Run() override
    {
        status_t status = RunOnCurrentThread();
        if (status != B_OK)
            return status;
        m_record->looper_for_thread = LooperForThread(find_thread(nullptr));
        while (!m_stopped) {
            if (wait_for(m_wake) != B_OK)
                return B_TIMED_OUT;
            DispatchWaitingMessages();
        }
        return Thread();
    }

    status_t RunAgain() { return RunOnCurrentThread(); }
    thread_id RunThreaded() { return BLooper::Run(); }
    int32 Dispatch() { return DispatchWaitingMessages(); }

    void MessageReceived(BMessage* message) override
    {
        m_record->dispatches.push_back({message->what, find_thread(nullptr), IsLocked()});
        if (message->what == 'nest')
            m_record->nested_dispatch = DispatchWaitingMessages();
        BLooper::MessageReceived(message);
    }

protected:
    void MessageQueued() override
    {
        m_record->announcements++;
        release_sem(m_wake);
    }
    void StopRunning() override
    {
        m_record->stop_thread = find_thread(nullptr);
        m_stopped = true;
        release_sem(m_wake);
    }

private:
    DrivenRecord* m_record;
    sem_id m_wake;
    std::atomic<bool> m_stopped{false};
};

// The driving thread: makes the looper, hands it over, runs the loop when
// told to, and deletes the looper when told to.
struct Driver
{
    DrivenRecord record;
    DrivenLooper* looper = nullptr;
    sem_id made = create_sem(0, "made");
    sem_id go = create_sem(0, "go");
    sem_id ended = create_sem(0, "ended");
    sem_id release = create_sem(0, "release");
    thread_id run_result = -1;
    thread_id thread = -1;

    Driver()
    {
        thread = spawn_thread(drive, "driver", B_NORMAL_PRIORITY, this);
        resume_thread(thread);
    }
    ~Driver()
    {
        release_sem(release);
        wait_for_thread(thread, nullptr);
        for (sem_id sem : {made, go, ended, release})
            delete_sem(sem);
    }

    static status_t drive(void* data)
    {
        Driver* driver = static_cast<Driver*>(data);
        driver->looper = new DrivenLooper(&driver->record);
        release_sem(driver->made);
        if (wait_for(driver->go) != B_OK)
            return B_TIMED_OUT;
        driver->run_result = driver->looper->Run();
        release_sem(driver->ended);
        if (wait_for(driver->release) != B_OK)
            return B_TIMED_OUT;
        delete driver->looper;
        return B_OK;
    }
};

TEST(LooperSeamTest, MessagesAreDispatchedOnTheDrivingThread)
{
    Driver driver;
    ASSERT_EQ(wait_for(driver.made), B_OK);
    DrivenLooper* looper = driver.looper;
    BMessenger messenger(looper);

    // Queued before the loop starts: announced once it does.
    ASSERT_EQ(looper->PostMessage('pre '), B_OK);
    release_sem(driver.go);

    constexpr int32 kCount = 200;
    for (int32 index = 0; index < kCount; index++) {
        BMessage message('numb');
        message.AddInt32("index", index);
        ASSERT_EQ(messenger.SendMessage(&message), B_OK);
    }
    // While one message is dispatched, a nested event loop dispatches
    // nothing; the message behind it still comes, afterwards. (Posting
    // never waits, so first let the queue drain.)
    ASSERT_TRUE(wait_until([&] { return !looper->IsMessageWaiting(); }));
    ASSERT_TRUE(looper->Lock());
    ASSERT_EQ(looper->PostMessage('nest'), B_OK);
    ASSERT_EQ(looper->PostMessage('aftr'), B_OK);
    // Only the driving thread dispatches.
    EXPECT_EQ(looper->Dispatch(), 0);
    looper->Unlock();
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    ASSERT_EQ(wait_for(driver.ended), B_OK);

    // Quit() ended the loop without deleting the looper.
    EXPECT_EQ(driver.run_result, driver.thread);
    EXPECT_EQ(looper->Thread(), driver.thread);
    EXPECT_EQ(driver.record.stop_thread, driver.thread);
    EXPECT_EQ(driver.record.looper_for_thread, looper);
    EXPECT_EQ(looper->PostMessage('late'), B_BAD_PORT_ID);
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_GE(driver.record.announcements, 1);

    const std::vector<Dispatch>& dispatches = driver.record.dispatches;
    ASSERT_EQ(dispatches.size(), (size_t)kCount + 3);
    EXPECT_EQ(dispatches.front().what, 'pre ');
    for (int32 index = 0; index < kCount; index++)
        EXPECT_EQ(dispatches[1 + index].what, 'numb');
    EXPECT_EQ(dispatches[kCount + 1].what, 'nest');
    EXPECT_EQ(dispatches[kCount + 2].what, 'aftr');
    EXPECT_EQ(driver.record.nested_dispatch, 0);
    for (const Dispatch& dispatch : dispatches) {
        EXPECT_EQ(dispatch.thread, driver.thread);
        EXPECT_TRUE(dispatch.locked);
    }
}

TEST(LooperSeamTest, QuitFromAnotherThreadEndsTheLoop)
{
    Driver driver;
    ASSERT_EQ(wait_for(driver.made), B_OK);
    DrivenLooper* looper = driver.looper;
    BMessenger messenger(looper);
    release_sem(driver.go);
    // The loop has started once the looper answers.
    BMessage reply;
    ASSERT_EQ(messenger.SendMessage('ping', &reply), B_OK);
    EXPECT_EQ(reply.what, B_MESSAGE_NOT_UNDERSTOOD);
    EXPECT_EQ(looper->RunAgain(), B_ALREADY_RUNNING);
    EXPECT_EQ(looper->RunThreaded(), B_ALREADY_RUNNING);

    // A synchronous message waits in the queue while this thread holds the
    // lock; quitting answers it with B_NO_REPLY.
    ASSERT_TRUE(looper->Lock());
    struct SyncSend
    {
        BMessenger target;
        BMessage reply;
    } sync{messenger, BMessage()};
    thread_id sender = spawn_thread(
        [](void* data) -> status_t {
            SyncSend* send = static_cast<SyncSend*>(data);
            return send->target.SendMessage('sync', &send->reply);
        },
        "sync sender", B_NORMAL_PRIORITY, &sync);
    ASSERT_EQ(resume_thread(sender), B_OK);
    ASSERT_TRUE(wait_until([&] { return looper->MessageQueue()->CountMessages() == 1; }));
    looper->Quit();
    EXPECT_EQ(driver.record.stop_thread, find_thread(nullptr));
    looper->Unlock();

    ASSERT_EQ(wait_for(driver.ended), B_OK);
    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(sender, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    EXPECT_EQ(sync.reply.what, B_NO_REPLY);
    for (const Dispatch& dispatch : driver.record.dispatches)
        EXPECT_NE(dispatch.what, 'sync');
}

} // namespace
