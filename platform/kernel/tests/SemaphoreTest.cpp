/*
 * Checks the counting semaphores: acquiring with and without time limits, the errors of a deleted
 * semaphore, and the order in which blocked threads are served. In the threaded tests a Waiter
 * describes a request, a spawned thread makes it, and wait_for_count holds the test back until the
 * semaphore's count shows that the request is queued. Only then does the test release or delete,
 * so the outcome does not hang on how the threads are scheduled.
 */
#include <gtest/gtest.h>

#include <BoundedWait.h>
#include <OS.h>

namespace {

struct AcquireCase
{
    const char* name;
    int32 initial;
    int32 count;
    uint32 flags;
    bigtime_t timeout;
    status_t expected;
};

// Relative to now; the absolute cases add system_time() at run time.
const AcquireCase kAcquireCases[] = {
    {"available", 2, 2, 0, 0, B_OK},
    {"available with timeout", 1, 1, B_RELATIVE_TIMEOUT, 1000, B_OK},
    {"zero timeout", 0, 1, B_RELATIVE_TIMEOUT, 0, B_WOULD_BLOCK},
    {"too few for zero timeout", 2, 3, B_RELATIVE_TIMEOUT, 0, B_WOULD_BLOCK},
    {"relative timeout", 0, 1, B_RELATIVE_TIMEOUT, 2000, B_TIMED_OUT},
    {"absolute timeout", 0, 1, B_ABSOLUTE_TIMEOUT, 2000, B_TIMED_OUT},
    {"absolute in the past", 0, 1, B_ABSOLUTE_TIMEOUT, -1000000, B_TIMED_OUT},
    {"no units asked", 5, 0, 0, 0, B_BAD_VALUE},
};

TEST(SemaphoreTest, AcquireWithTimeouts)
{
    for (const AcquireCase& test : kAcquireCases) {
        SCOPED_TRACE(test.name);
        sem_id sem = create_sem(test.initial, test.name);
        ASSERT_GT(sem, 0);
        bigtime_t timeout = test.timeout;
        // A deadline has to be worked out just before the call; the entry of -1000000 becomes a
        // moment one second ago.
        if (test.flags & B_ABSOLUTE_TIMEOUT)
            timeout += system_time();
        EXPECT_EQ(acquire_sem_etc(sem, test.count, test.flags, timeout), test.expected);
        int32 count = -1;
        ASSERT_EQ(get_sem_count(sem, &count), B_OK);
        // A failed acquire must take nothing, not even part of the request: asking for 3 of 2
        // units leaves 2, while taking 2 of 2 leaves 0.
        EXPECT_EQ(count, test.expected == B_OK ? test.initial - test.count : test.initial);
        EXPECT_EQ(delete_sem(sem), B_OK);
    }
}

TEST(SemaphoreTest, DeletedSemaphoreIsGone)
{
    // Created with a unit to spare, so that acquire_sem below would return at once, not block the
    // test, if the semaphore still existed.
    sem_id sem = create_sem(1, "gone");
    ASSERT_EQ(delete_sem(sem), B_OK);
    int32 count;
    EXPECT_EQ(acquire_sem(sem), B_BAD_SEM_ID);
    EXPECT_EQ(release_sem(sem), B_BAD_SEM_ID);
    EXPECT_EQ(get_sem_count(sem, &count), B_BAD_SEM_ID);
    EXPECT_EQ(delete_sem(sem), B_BAD_SEM_ID);
    EXPECT_LT(create_sem(-1, "negative"), 0);
}

// One request, handed to its thread by pointer, so it must live until the thread is done with it.
// Several threads may share one, as they only read it. A done of -1 means that no one is told.
struct Waiter
{
    sem_id sem;
    int32 count;
    // Released once the waiter got its units.
    sem_id done;
};

status_t acquire_and_report(void* data)
{
    Waiter* waiter = static_cast<Waiter*>(data);
    status_t status = acquire_sem_etc(waiter->sem, waiter->count, 0, 0);
    // Released whatever the status was, so a test must still look at the thread's result to learn
    // whether the units were granted.
    if (waiter->done > 0)
        release_sem(waiter->done);
    return status;
}

// The count tells how many units waiters ask for; wait until they all queue.
bool wait_for_count(sem_id sem, int32 expected)
{
    int32 count = 0;
    bool valid = true;
    wait_until([&] {
        // A failed query ends the wait at once, because a semaphore that is gone can no longer
        // reach the count.
        valid = get_sem_count(sem, &count) == B_OK;
        return !valid || count == expected;
    });
    return valid && count == expected;
}

TEST(SemaphoreTest, DeletingWakesEveryWaiter)
{
    sem_id sem = create_sem(0, "doomed");
    Waiter waiter{sem, 1, -1};
    thread_id threads[3];
    for (thread_id& thread : threads) {
        thread = spawn_thread(acquire_and_report, "waiter", B_NORMAL_PRIORITY, &waiter);
        ASSERT_EQ(resume_thread(thread), B_OK);
    }
    // Three waiters asking for one unit each bring the count from 0 to -3. Deleting earlier could
    // miss a thread that has not blocked yet.
    ASSERT_TRUE(wait_for_count(sem, -3));
    ASSERT_EQ(delete_sem(sem), B_OK);
    for (thread_id thread : threads) {
        status_t result = B_OK;
        EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
        EXPECT_EQ(result, B_BAD_SEM_ID);
    }
}

TEST(SemaphoreTest, WaitersAreServedInArrivalOrder)
{
    sem_id sem = create_sem(0, "ordered");
    sem_id bigDone = create_sem(0, "big done");
    sem_id smallDone = create_sem(0, "small done");
    Waiter big{sem, 3, bigDone};
    Waiter small{sem, 1, smallDone};

    thread_id bigThread = spawn_thread(acquire_and_report, "big", B_NORMAL_PRIORITY, &big);
    ASSERT_EQ(resume_thread(bigThread), B_OK);
    // The big request must be queued before the small thread starts, or the arrival order would be
    // left to chance. The count goes to -3 here and to -4 with the small one.
    ASSERT_TRUE(wait_for_count(sem, -3));
    thread_id smallThread = spawn_thread(acquire_and_report, "small", B_NORMAL_PRIORITY, &small);
    ASSERT_EQ(resume_thread(smallThread), B_OK);
    ASSERT_TRUE(wait_for_count(sem, -4));

    // One unit would do for the later, small request, but the first comes first.
    ASSERT_EQ(release_sem(sem), B_OK);
    // A zero timeout makes this a probe: the small waiter must not have reported. The two units
    // released next complete the big request (1 + 2 = 3), and only the fourth unit serves the
    // small one.
    EXPECT_EQ(acquire_sem_etc(smallDone, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    ASSERT_EQ(release_sem_etc(sem, 2, 0), B_OK);
    EXPECT_EQ(acquire_sem(bigDone), B_OK);
    ASSERT_EQ(release_sem(sem), B_OK);
    EXPECT_EQ(acquire_sem(smallDone), B_OK);

    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(bigThread, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    EXPECT_EQ(wait_for_thread(smallThread, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    int32 count = -1;
    EXPECT_EQ(get_sem_count(sem, &count), B_OK);
    EXPECT_EQ(count, 0);
    delete_sem(sem);
    delete_sem(bigDone);
    delete_sem(smallDone);
}

TEST(SemaphoreTest, ReleaseWakesATimedWaiter)
{
    sem_id sem = create_sem(0, "timed");
    sem_id done = create_sem(0, "done");
    Waiter waiter{sem, 2, done};
    thread_id thread = spawn_thread(
        [](void* data) -> status_t {
            Waiter* waiter = static_cast<Waiter*>(data);
            // Long enough never to run out on a busy machine.
            return acquire_sem_etc(waiter->sem, waiter->count, B_RELATIVE_TIMEOUT, 60000000);
        },
        "timed waiter", B_NORMAL_PRIORITY, &waiter);
    ASSERT_EQ(resume_thread(thread), B_OK);
    ASSERT_TRUE(wait_for_count(sem, -2));
    ASSERT_EQ(release_sem_etc(sem, 2, B_DO_NOT_RESCHEDULE), B_OK);
    status_t result = B_ERROR;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, B_OK);
    EXPECT_EQ(release_sem_etc(sem, -1, 0), B_BAD_VALUE);
    delete_sem(sem);
    delete_sem(done);
}

} // namespace
