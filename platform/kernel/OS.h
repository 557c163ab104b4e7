#pragma once

#include <SupportDefs.h>

// Threads, time and semaphores of the kernel services, over POSIX threads.

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 sem_id;
typedef int32 area_id;
typedef int32 port_id;

typedef status_t (*thread_func)(void* data);

enum
{
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120,
};

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT (INT64_MAX)

// Flags of acquire_sem_etc and release_sem_etc. A timeout of 0 with
// B_RELATIVE_TIMEOUT never waits (B_WOULD_BLOCK); B_ABSOLUTE_TIMEOUT takes a
// system_time() value. Without either flag the wait has no bound.
enum
{
    B_CAN_INTERRUPT = 0x1,
    B_DO_NOT_RESCHEDULE = 0x2,
    B_TIMEOUT = 0x8,
    B_RELATIVE_TIMEOUT = 0x8,
    B_ABSOLUTE_TIMEOUT = 0x10,
};

// The only time base of snooze_until: system_time().
#define B_SYSTEM_TIMEBASE 0

// Threads. Ids are positive and never reused within a process. Priorities
// are recorded and reported but only advisory: every thread is scheduled by
// the system's ordinary policy.

// A new thread, suspended until resume_thread (or wait_for_thread) starts it.
// B_NO_MORE_THREADS when the system cannot make one.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
// B_BAD_THREAD_STATE when the thread is not suspended.
status_t resume_thread(thread_id thread);
// Waits for the thread to end and gives its return value; a suspended thread
// is resumed first. It returns once the thread is really gone, its
// thread-local data destroyed too, so that the process may end right after.
// The return value of a thread that ended because it was killed is
// B_INTERRUPTED. The result of an ended thread is kept until one
// wait collects it (a bounded number of uncollected results is kept);
// afterwards the id is B_BAD_THREAD_ID. Waiting for the calling thread, or
// for a thread not made by spawn_thread, is B_NOT_ALLOWED.
status_t wait_for_thread(thread_id thread, status_t* returnValue);
// Threads stop cooperatively: kill_thread marks the thread killed and wakes
// it if it snoozes; the thread ends at its next (or current) snooze,
// snooze_until or thread_check_killed call, as if it called
// exit_thread(B_INTERRUPTED), so the destructors of its stack objects run.
// Nothing else (locks, semaphores, message waits) is interrupted, and a lock
// the thread took by hand rather than through an object on its stack (such
// as BAutolock) stays held: kill threads that snooze between pieces of work
// (tickers, pollers), and stop loopers with Quit(). A thread that was never
// resumed ends at once without running its function; killing the calling
// thread ends it at once. Threads not made by spawn_thread cannot be killed
// (B_NOT_ALLOWED).
status_t kill_thread(thread_id thread);
// Ends the calling thread with the given return value; the destructors of its
// stack objects run. The thread must have been made by spawn_thread.
[[noreturn]] void exit_thread(status_t status);
// With a null name, the calling thread's id: every thread has one, including
// the main thread and threads made by other libraries. Otherwise the id of a
// living thread with that name, or B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);
status_t rename_thread(thread_id thread, const char* name);
// Gives the previous priority, or an error.
status_t set_thread_priority(thread_id thread, int32 priority);
// Ends the calling thread when it has been killed; returns false otherwise.
bool thread_check_killed();

struct thread_info
{
    thread_id thread;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 priority;
};
status_t get_thread_info(thread_id thread, thread_info* info);

// Sleeps; a killed thread ends here (see kill_thread).
status_t snooze(bigtime_t microseconds);
// Sleeps until system_time() reaches time; timeBase is B_SYSTEM_TIMEBASE.
status_t snooze_until(bigtime_t time, int timeBase);
// Microseconds since an arbitrary start; monotonic.
bigtime_t system_time();
// Wall-clock seconds since 1970.
uint32 real_time_clock();

// Counting semaphores, for any thread. Waiters are served in the order they
// came. Deleting a semaphore wakes its waiters with B_BAD_SEM_ID. A count of
// the semaphore below zero tells how many units waiters ask for.
sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id sem);
status_t acquire_sem(sem_id sem);
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
status_t get_sem_count(sem_id sem, int32* count);

// Reports a programmer error on standard error and aborts.
[[noreturn]] void debugger(const char* message);
