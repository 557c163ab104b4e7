#pragma once

#include <SupportDefs.h>

// Threads, time and semaphores of the kernel services, over POSIX threads.

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 sem_id;
typedef int32 area_id;
typedef int32 port_id;

typedef status_t (*thread_func)(void* data);

enum {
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

enum {
    B_TIMEOUT = 0x8,
    B_RELATIVE_TIMEOUT = 0x8,
    B_ABSOLUTE_TIMEOUT = 0x10,
};

// A new thread, suspended until resume_thread; ids are positive.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
// Waits for the thread to end and gives its return value.
status_t wait_for_thread(thread_id thread, status_t* returnValue);
// Threads stop cooperatively: kill_thread marks the thread killed, and the
// thread ends at its next snooze, snooze_until or
// thread_check_killed call; a thread that was never resumed ends at once.
status_t kill_thread(thread_id thread);
// Ends the calling thread (which must have been made by spawn_thread).
[[noreturn]] void exit_thread(status_t status);
thread_id find_thread(const char* name);
status_t rename_thread(thread_id thread, const char* name);
status_t set_thread_priority(thread_id thread, int32 priority);
bool thread_check_killed();

struct thread_info
{
    thread_id thread;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 priority;
};
status_t get_thread_info(thread_id thread, thread_info* info);

status_t snooze(bigtime_t microseconds);
status_t snooze_until(bigtime_t time, int timeBase);
// Microseconds since an arbitrary start; monotonic.
bigtime_t system_time();
// Wall-clock seconds since 1970.
uint32 real_time_clock();

// Counting semaphores.
sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id sem);
status_t acquire_sem(sem_id sem);
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
status_t get_sem_count(sem_id sem, int32* count);

void debugger(const char* message);
