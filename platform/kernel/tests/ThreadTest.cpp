/*
 * Takes threads through spawn, resume, wait, exit and kill, and checks ids, names, priorities and
 * the clocks. Most thread functions report to a Probe on the test's stack: that they started, that
 * they ran and how many destructors were called. A test that kills a running thread first waits
 * for its started semaphore, and collects the thread with wait_for_thread before the Probe goes
 * away. Kills are expected to unwind the stack and to give B_INTERRUPTED as the result.
 */
#include <gtest/gtest.h>

#include <OS.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

struct Probe
{
    sem_id started = create_sem(0, "started");
    // Atomic, like ran, because the spawned thread writes it and the test reads it.
    std::atomic<int> destroyed{0};
    std::atomic<bool> ran{false};
    ~Probe() { delete_sem(started); }
};

// Counts the destructors that run when a thread ends by unwinding.
struct DestructorCounter
{
    Probe* probe;
    // Runs on a plain return as well, so the count shows only that the stack was cleaned up; the
    // thread's result tells how it ended.
    ~DestructorCounter() { probe->destroyed++; }
};

status_t return_seven(void* data)
{
    static_cast<Probe*>(data)->ran = true;
    return 7;
}

status_t exit_with_nine(void* data)
{
    Probe* probe = static_cast<Probe*>(data);
    DestructorCounter counter{probe};
    // Does not come back, so no return follows; counter is destroyed on the way out.
    exit_thread(9);
}

status_t snooze_forever(void* data)
{
    Probe* probe = static_cast<Probe*>(data);
    DestructorCounter counter{probe};
    // Sent only once counter exists. The other way round, a kill could end the thread before there
    // is anything to count.
    release_sem(probe->started);
    snooze(B_INFINITE_TIMEOUT);
    // Reached only if the endless snooze returns; the test would then see B_OK in place of
    // B_INTERRUPTED and fail.
    return B_OK;
}

status_t snooze_until_far_future(void* data)
{
    Probe* probe = static_cast<Probe*>(data);
    DestructorCounter counter{probe};
    release_sem(probe->started);
    // One hour ahead in microseconds, so the deadline cannot pass during the test.
    snooze_until(system_time() + 3600000000LL, B_SYSTEM_TIMEBASE);
    return B_OK;
}

// Spins on thread_check_killed; it must never see false after the kill.
status_t check_until_killed(void* data)
{
    Probe* probe = static_cast<Probe*>(data);
    DestructorCounter counter{probe};
    release_sem(probe->started);
    // A loop that never blocks has to ask whether it was killed. The test expects B_INTERRUPTED
    // from this thread too, not the B_OK below.
    while (!thread_check_killed())
        std::this_thread::yield();
    return B_OK;
}

status_t kill_self(void* data)
{
    Probe* probe = static_cast<Probe*>(data);
    DestructorCounter counter{probe};
    // find_thread with null gives the caller's own id.
    kill_thread(find_thread(nullptr));
    return B_OK;
}

struct KillCase
{
    const char* name;
    thread_func function;
};

// Each row is killed at a different kind of wait point and must end in the same way.
const KillCase kKillCases[] = {
    {"snooze", snooze_forever},
    {"snooze_until", snooze_until_far_future},
    {"thread_check_killed", check_until_killed},
};

TEST(ThreadTest, WaitGivesTheReturnValue)
{
    Probe probe;
    thread_id thread = spawn_thread(return_seven, "seven", B_NORMAL_PRIORITY, &probe);
    ASSERT_GT(thread, 0);
    EXPECT_FALSE(probe.ran);
    EXPECT_EQ(resume_thread(thread), B_OK);
    status_t result = 0;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(probe.ran);
    // The result was collected: the id is gone.
    EXPECT_EQ(wait_for_thread(thread, &result), B_BAD_THREAD_ID);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(ThreadTest, SpawnedThreadStaysSuspendedUntilResumed)
{
    Probe probe;
    thread_id thread = spawn_thread(return_seven, "suspended", B_NORMAL_PRIORITY, &probe);
    ASSERT_GT(thread, 0);
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_FALSE(probe.ran);
    // Waiting for a suspended thread starts it rather than hanging.
    status_t result = 0;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(probe.ran);
}

TEST(ThreadTest, ExitThreadEndsWithItsValueAndUnwinds)
{
    Probe probe;
    thread_id thread = spawn_thread(exit_with_nine, "exit", B_NORMAL_PRIORITY, &probe);
    ASSERT_EQ(resume_thread(thread), B_OK);
    status_t result = 0;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, 9);
    EXPECT_EQ(probe.destroyed, 1);
}

TEST(ThreadTest, KilledThreadEndsAtItsNextWaitPoint)
{
    for (const KillCase& kill : kKillCases) {
        SCOPED_TRACE(kill.name);
        // A new Probe for each case: the semaphore starts at 0 again and destroyed counts this
        // thread alone.
        Probe probe;
        thread_id thread = spawn_thread(kill.function, kill.name, B_NORMAL_PRIORITY, &probe);
        ASSERT_EQ(resume_thread(thread), B_OK);
        // Holds the kill back until the thread is inside its function; a thread killed before that
        // would never build its counter.
        ASSERT_EQ(acquire_sem(probe.started), B_OK);
        EXPECT_EQ(kill_thread(thread), B_OK);
        status_t result = 0;
        EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
        EXPECT_EQ(result, B_INTERRUPTED);
        EXPECT_EQ(probe.destroyed, 1);
    }
}

TEST(ThreadTest, KilledSuspendedThreadNeverRuns)
{
    Probe probe;
    thread_id thread = spawn_thread(return_seven, "never", B_NORMAL_PRIORITY, &probe);
    ASSERT_GT(thread, 0);
    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_NE(resume_thread(thread), B_OK);
    status_t result = 0;
    // Even a thread that never ran keeps its result until someone waits for it.
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, B_INTERRUPTED);
    EXPECT_FALSE(probe.ran);
}

TEST(ThreadTest, KillingTheCallingThreadEndsItAtOnce)
{
    Probe probe;
    thread_id thread = spawn_thread(kill_self, "suicide", B_NORMAL_PRIORITY, &probe);
    ASSERT_EQ(resume_thread(thread), B_OK);
    status_t result = 0;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, B_INTERRUPTED);
    EXPECT_EQ(probe.destroyed, 1);
}

TEST(ThreadTest, EveryThreadHasAStableId)
{
    thread_id self = find_thread(nullptr);
    EXPECT_GT(self, 0);
    EXPECT_EQ(find_thread(nullptr), self);

    thread_id other[2] = {-1, -1};
    std::thread foreign([&other] {
        other[0] = find_thread(nullptr);
        other[1] = find_thread(nullptr);
    });
    // Joining before other is read also orders the accesses, so the plain array needs no lock.
    foreign.join();
    EXPECT_GT(other[0], 0);
    EXPECT_EQ(other[0], other[1]);
    EXPECT_NE(other[0], self);
    // That thread has ended, and its id with it.
    thread_info info;
    EXPECT_EQ(get_thread_info(other[0], &info), B_BAD_THREAD_ID);

    // Threads we did not make can be named but neither waited for nor killed.
    EXPECT_EQ(wait_for_thread(self, nullptr), B_NOT_ALLOWED);
    EXPECT_EQ(kill_thread(self), B_NOT_ALLOWED);
    // The id is known, so the complaint is about the state: a running thread cannot be resumed.
    EXPECT_EQ(resume_thread(self), B_BAD_THREAD_STATE);
}

// A thread-local object whose destructor holds back until the thread that
// waited for its thread has returned from the wait, or for half a second: a
// wait that returns before the thread's thread-local data is gone sees it
// still there.
struct LateThreadEnd
{
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex, unlike destroyed, which the test reads without the lock and which is
    // therefore atomic.
    bool wait_returned = false;
    std::atomic<bool> destroyed{false};
};

// One object for the thread and the test, made on first use. It is static because the destructor
// may still be using it after the test's wait has returned.
LateThreadEnd& late_thread_end()
{
    static LateThreadEnd end;
    return end;
}

struct ThreadLocalProbe
{
    bool used = false;
    ~ThreadLocalProbe()
    {
        // A copy that was never marked as used ends at once and does not hold its thread back for
        // half a second.
        if (!used)
            return;
        LateThreadEnd& end = late_thread_end();
        std::unique_lock<std::mutex> lock(end.mutex);
        end.changed.wait_for(lock, std::chrono::milliseconds(500),
                             [&end] { return end.wait_returned; });
        end.destroyed = true;
    }
};

thread_local ThreadLocalProbe t_probe;

status_t use_thread_local(void*)
{
    // Touching the object gives this thread its own copy, whose destructor runs only after this
    // function has returned.
    t_probe.used = true;
    return B_OK;
}

TEST(ThreadTest, WaitReturnsOnceTheThreadLocalDataIsGone)
{
    thread_id thread = spawn_thread(use_thread_local, "thread-local", B_NORMAL_PRIORITY, nullptr);
    ASSERT_GT(thread, 0);
    // Without a resume: the wait itself starts the suspended thread.
    ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
    // Read before the destructor is told to go on. If the wait was right, the destructor has
    // already sat out its 500 ms and set the flag; if it returned early, the flag is still false.
    // Read after the notify, a late destructor could set it first and hide the failure.
    bool destroyed = late_thread_end().destroyed;
    {
        std::lock_guard<std::mutex> lock(late_thread_end().mutex);
        late_thread_end().wait_returned = true;
    }
    late_thread_end().changed.notify_all();
    EXPECT_TRUE(destroyed);
}

TEST(ThreadTest, NamesPrioritiesAndInfo)
{
    Probe probe;
    thread_id thread = spawn_thread(snooze_forever, "ThreadTest sleeper", B_LOW_PRIORITY, &probe);
    ASSERT_GT(thread, 0);
    // A thread can be found by name before it was ever resumed.
    EXPECT_EQ(find_thread("ThreadTest sleeper"), thread);
    EXPECT_EQ(find_thread("ThreadTest nobody"), B_NAME_NOT_FOUND);

    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.thread, thread);
    EXPECT_STREQ(info.name, "ThreadTest sleeper");
    EXPECT_EQ(info.priority, B_LOW_PRIORITY);

    // Returns the former priority on success, not B_OK. The refused 0 on the next line must change
    // nothing, as the later check for B_DISPLAY_PRIORITY shows.
    EXPECT_EQ(set_thread_priority(thread, B_DISPLAY_PRIORITY), B_LOW_PRIORITY);
    EXPECT_EQ(set_thread_priority(thread, 0), B_BAD_VALUE);
    const char* longName = "a name much longer than thirty-one characters";
    EXPECT_EQ(rename_thread(thread, longName), B_OK);
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    // A name that is too long is cut, not refused. B_OS_NAME_LENGTH counts the NUL, so one
    // character less remains.
    EXPECT_EQ(std::strlen(info.name), (size_t)B_OS_NAME_LENGTH - 1);
    EXPECT_EQ(std::strncmp(info.name, longName, B_OS_NAME_LENGTH - 1), 0);
    EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);
    EXPECT_EQ(find_thread("ThreadTest sleeper"), B_NAME_NOT_FOUND);

    ASSERT_EQ(resume_thread(thread), B_OK);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
    ASSERT_EQ(acquire_sem(probe.started), B_OK);
    // The sleeper never ends by itself; it is killed and collected so that it does not outlive the
    // Probe it points to.
    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
}

TEST(ThreadTest, BadArgumentsAreRefused)
{
    EXPECT_LT(spawn_thread(nullptr, "no function", B_NORMAL_PRIORITY, nullptr), 0);
    EXPECT_EQ(resume_thread(-5), B_BAD_THREAD_ID);
    EXPECT_EQ(wait_for_thread(0, nullptr), B_BAD_THREAD_ID);
    EXPECT_EQ(kill_thread(INT32_MAX), B_BAD_THREAD_ID);
    // The thread is valid here and in the next call, so it is the null pointer that is refused.
    EXPECT_EQ(get_thread_info(find_thread(nullptr), nullptr), B_BAD_VALUE);
    EXPECT_EQ(rename_thread(find_thread(nullptr), nullptr), B_BAD_VALUE);
    // The deadline 0 needs no waiting, yet the call fails because of its timebase.
    EXPECT_EQ(snooze_until(0, 1), B_BAD_VALUE);
}

TEST(TimeTest, ClocksMove)
{
    bigtime_t before = system_time();
    EXPECT_GE(before, 0);
    EXPECT_EQ(snooze(1), B_OK);
    EXPECT_EQ(snooze(0), B_OK);
    // A deadline already past is a success and returns without sleeping, unlike the timed acquire
    // of a semaphore.
    EXPECT_EQ(snooze_until(before - 1000, B_SYSTEM_TIMEBASE), B_OK);
    EXPECT_GE(system_time(), before);
    // Some time after this code was written.
    EXPECT_GT(real_time_clock(), 1700000000u);
}

} // namespace
