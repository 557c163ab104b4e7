/*
 * Checks how BLocker counts nested locks, keeps other threads out and hands over on release, and
 * how BAutolock ties a lock to a scope. Each test builds its own locker, so no state passes
 * between tests. Where other threads take part, they store what they saw in locals of the test,
 * which compares them after join, when the threads have finished writing.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <Locker.h>
#include <OS.h>

namespace {

TEST(LockerTest, OwnerMayNestLocks)
{
    BLocker locker("nested");
    EXPECT_STREQ(locker.Name(), "nested");
    EXPECT_EQ(locker.LockingThread(), -1);
    EXPECT_FALSE(locker.IsLocked());
    ASSERT_TRUE(locker.Lock());
    // The owner gets a nested lock at once even with a zero timeout, so this is the second of
    // three locks and needs its own Unlock.
    ASSERT_EQ(locker.LockWithTimeout(0), B_OK);
    ASSERT_TRUE(locker.Lock());
    EXPECT_EQ(locker.CountLocks(), 3);
    EXPECT_TRUE(locker.IsLocked());
    EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
    locker.Unlock();
    locker.Unlock();
    EXPECT_EQ(locker.CountLocks(), 1);
    locker.Unlock();
    EXPECT_EQ(locker.CountLocks(), 0);
    EXPECT_EQ(locker.LockingThread(), -1);
}

TEST(LockerTest, OtherThreadsNeitherTakeNorReleaseAHeldLock)
{
    BLocker locker("held");
    ASSERT_TRUE(locker.Lock());
    const thread_id owner = find_thread(nullptr);
    // These results start with values the checks below reject, so a thread that stored nothing
    // fails the test.
    status_t timedOut = B_OK;
    status_t immediate = B_OK;
    bool lockedThere = true;
    thread_id seenOwner = -1;
    std::thread other([&] {
        timedOut = locker.LockWithTimeout(20000);
        immediate = locker.LockWithTimeout(0);
        // IsLocked answers for the calling thread, hence false here although the lock is held.
        lockedThere = locker.IsLocked();
        seenOwner = locker.LockingThread();
        locker.Unlock();
    });
    other.join();
    EXPECT_EQ(timedOut, B_TIMED_OUT);
    EXPECT_EQ(immediate, B_TIMED_OUT);
    EXPECT_FALSE(lockedThere);
    EXPECT_EQ(seenOwner, owner);
    // The stray Unlock changed nothing.
    EXPECT_TRUE(locker.IsLocked());
    EXPECT_EQ(locker.CountLocks(), 1);
    locker.Unlock();
}

TEST(LockerTest, WaiterGetsTheLockWhenReleased)
{
    BLocker locker("handover");
    ASSERT_TRUE(locker.Lock());
    thread_id waiterId = -1;
    thread_id ownerSeen = -1;
    // Whether the waiter is already waiting when the lock is released or
    // comes later, it gets the lock and sees itself as the owner.
    std::thread waiter([&] {
        waiterId = find_thread(nullptr);
        if (locker.Lock()) {
            ownerSeen = locker.LockingThread();
            locker.Unlock();
        }
    });
    locker.Unlock();
    waiter.join();
    EXPECT_EQ(ownerSeen, waiterId);
    EXPECT_EQ(locker.LockingThread(), -1);
}

TEST(LockerTest, ExcludesOtherThreads)
{
    BLocker locker("counter");
    // A plain int, not an atomic: overlapping increments could lose counts, so 4 threads times
    // 20000 rounds must give exactly 80000.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; i++) {
                BAutolock autolock(locker);
                ASSERT_TRUE(autolock.IsLocked());
                counter++;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
    EXPECT_EQ(locker.CountLocks(), 0);
}

TEST(LockerTest, AutolockReleasesAtTheEndOfItsScope)
{
    BLocker locker;
    {
        BAutolock autolock(&locker);
        EXPECT_TRUE(autolock.IsLocked());
        EXPECT_EQ(locker.CountLocks(), 1);
    }
    EXPECT_EQ(locker.CountLocks(), 0);
    // With a null locker there is nothing to hold, and the destructor must cope with that too.
    BAutolock none(static_cast<BLocker*>(nullptr));
    EXPECT_FALSE(none.IsLocked());
}

} // namespace
