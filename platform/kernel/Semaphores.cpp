// Counting semaphores of the kernel services.
//
// Waiters queue in arrival order and only the first may take units, so a
// waiter asking for many units is not starved by a stream of small requests.

#include "OS.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct Waiter
{
    int32 count;
};

struct Semaphore
{
    // Guards the fields below except name, which is written only before the semaphore enters the
    // table.
    std::mutex mutex;
    std::condition_variable changed;
    int32 count = 0;
    // Units asked for by the waiters in the queue.
    int64 requested = 0;
    // A list, so that the iterator a waiting thread keeps to its own entry stays valid while
    // others join and leave.
    std::list<Waiter> waiters;
    bool deleted = false;
    char name[B_OS_NAME_LENGTH] = {};
};

struct SemaphoreTable
{
    // Never held together with a semaphore's own mutex, so the two have no lock order to keep.
    std::mutex mutex;
    std::unordered_map<sem_id, std::shared_ptr<Semaphore>> semaphores;
    int32 next_id = 1;
};

// Never destroyed: threads may still wait while the process exits.
SemaphoreTable& table()
{
    static SemaphoreTable* instance = new SemaphoreTable;
    return *instance;
}

std::shared_ptr<Semaphore> find_semaphore(sem_id id)
{
    SemaphoreTable& semaphores = table();
    std::lock_guard<std::mutex> guard(semaphores.mutex);
    auto found = semaphores.semaphores.find(id);
    if (found == semaphores.semaphores.end())
        return nullptr;
    // The caller's reference keeps the semaphore alive even if delete_sem drops it from the table
    // meanwhile.
    return found->second;
}

// See the threads: beyond this a deadline cannot be expressed in nanoseconds.
constexpr bigtime_t kNever = INT64_MAX / 1000 - 1;

} // namespace

sem_id create_sem(int32 count, const char* name)
{
    if (count < 0)
        return B_BAD_VALUE;
    auto semaphore = std::make_shared<Semaphore>();
    semaphore->count = count;
    // The last byte is left alone and is already zero, so a longer name is cut and still
    // terminated.
    std::strncpy(semaphore->name, name ? name : "unnamed semaphore", B_OS_NAME_LENGTH - 1);
    SemaphoreTable& semaphores = table();
    std::lock_guard<std::mutex> guard(semaphores.mutex);
    if (semaphores.next_id == INT32_MAX)
        return B_NO_MORE_SEMS;
    sem_id id = semaphores.next_id++;
    semaphores.semaphores[id] = semaphore;
    return id;
}

status_t delete_sem(sem_id id)
{
    std::shared_ptr<Semaphore> semaphore;
    {
        SemaphoreTable& semaphores = table();
        std::lock_guard<std::mutex> guard(semaphores.mutex);
        auto found = semaphores.semaphores.find(id);
        if (found == semaphores.semaphores.end())
            return B_BAD_SEM_ID;
        semaphore = std::move(found->second);
        semaphores.semaphores.erase(found);
    }
    {
        std::lock_guard<std::mutex> guard(semaphore->mutex);
        // Set under the mutex: otherwise a waiter could test the flag, miss the notification and
        // then sleep for good.
        semaphore->deleted = true;
    }
    semaphore->changed.notify_all();
    return B_OK;
}

status_t acquire_sem(sem_id id)
{
    return acquire_sem_etc(id, 1, 0, 0);
}

status_t acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout)
{
    if (count < 1)
        return B_BAD_VALUE;
    std::shared_ptr<Semaphore> semaphore = find_semaphore(id);
    if (!semaphore)
        return B_BAD_SEM_ID;

    // Stays kNever without a timeout flag. A relative timeout of 5000 at time 1000000 gives
    // 1005000; comparing with what is left up to kNever first keeps that sum from overflowing.
    bigtime_t deadline = kNever;
    bool mayWait = true;
    if (flags & B_ABSOLUTE_TIMEOUT) {
        deadline = timeout < kNever ? timeout : kNever;
    } else if (flags & B_RELATIVE_TIMEOUT) {
        if (timeout <= 0)
            mayWait = false;
        else if (timeout < kNever - system_time())
            deadline = system_time() + timeout;
    }

    std::unique_lock<std::mutex> guard(semaphore->mutex);
    // The semaphore may have been deleted between the lookup and this lock.
    if (semaphore->deleted)
        return B_BAD_SEM_ID;
    // Units alone are not enough: with 2 units free and a waiter asking for 3, a request for 1
    // must queue behind it.
    if (semaphore->waiters.empty() && semaphore->count >= count) {
        semaphore->count -= count;
        return B_OK;
    }
    if (!mayWait)
        return B_WOULD_BLOCK;

    auto self = semaphore->waiters.insert(semaphore->waiters.end(), Waiter{count});
    semaphore->requested += count;
    auto ready = [&] {
        return semaphore->deleted ||
               (semaphore->waiters.begin() == self && semaphore->count >= count);
    };
    bool woken;
    if (deadline >= kNever) {
        semaphore->changed.wait(guard, ready);
        woken = true;
    } else {
        const auto until =
            std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline));
        // Gives the condition's value even when the time is up, so units that arrive just at the
        // deadline are still taken.
        woken = semaphore->changed.wait_until(guard, until, ready);
    }
    // Done whatever the outcome: an entry left behind by a timeout would block everyone queued
    // after it.
    semaphore->waiters.erase(self);
    semaphore->requested -= count;
    status_t status;
    // Tested first, since deletion also ends the wait with woken set, without any units to take.
    if (semaphore->deleted) {
        status = B_BAD_SEM_ID;
    } else if (woken) {
        semaphore->count -= count;
        status = B_OK;
    } else {
        status = B_TIMED_OUT;
    }
    guard.unlock();
    // The next waiter may now be first, or find enough units.
    semaphore->changed.notify_all();
    return status;
}

status_t release_sem(sem_id id)
{
    return release_sem_etc(id, 1, 0);
}

status_t release_sem_etc(sem_id id, int32 count, uint32 flags)
{
    (void)flags;
    if (count < 0)
        return B_BAD_VALUE;
    std::shared_ptr<Semaphore> semaphore = find_semaphore(id);
    if (!semaphore)
        return B_BAD_SEM_ID;
    {
        std::lock_guard<std::mutex> guard(semaphore->mutex);
        if (semaphore->deleted)
            return B_BAD_SEM_ID;
        // Compared by subtraction because the sum itself could overflow; the count is never
        // negative here.
        if (count > INT32_MAX - semaphore->count)
            return B_BAD_VALUE;
        semaphore->count += count;
    }
    // Wakes all, because only the first in the queue can go on and notify_one might pick another.
    semaphore->changed.notify_all();
    return B_OK;
}

status_t get_sem_count(sem_id id, int32* count)
{
    if (!count)
        return B_BAD_VALUE;
    std::shared_ptr<Semaphore> semaphore = find_semaphore(id);
    if (!semaphore)
        return B_BAD_SEM_ID;
    std::lock_guard<std::mutex> guard(semaphore->mutex);
    // With 2 units and waiters asking for 3 and 1, gives -2. Computed in 64 bits, as the requests
    // together may exceed an int32.
    int64 value = (int64)semaphore->count - semaphore->requested;
    *count = value < INT32_MIN ? INT32_MIN : (int32)value;
    return B_OK;
}
