// Kernel threads over POSIX threads.
//
// Every thread the process knows of has a record in one table, keyed by its
// id. Threads made by spawn_thread own a record from the start; any other
// thread (the main thread, threads of other libraries) gets one the first time
// it asks for its id, and loses it when it ends. The record of an ended
// spawned thread stays until a wait collects its return value.
//
// A spawned thread is a joinable pthread that first waits, on its record,
// for resume_thread. It ends through pthread_exit when killed or when it
// calls exit_thread: glibc unwinds its stack, so the destructors of the
// objects on it run and the record is marked ended on the way out. Its
// thread-local data (Qt's per-thread state among it) is destroyed after
// that, so a reaper thread joins every ended thread, and a wait returns only
// once the join is done: the thread is really gone, and the process may end
// right after.

#include "OS.h"
#include "ThreadEnd.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// Ended threads whose result nobody collected; the oldest are forgotten past
// this number, so threads that are never waited for do not pile up.
constexpr size_t kKeptResults = 4096;

enum class ThreadState
{
    Suspended,
    Running,
    Ended
};

struct ThreadRecord
{
    thread_id id = -1;
    bool spawned = false;
    thread_func function = nullptr;
    void* data = nullptr;
    pthread_t handle{};

    // Guards everything below.
    std::mutex mutex;
    std::condition_variable changed;
    ThreadState state = ThreadState::Running;
    // Set by the reaper once the pthread is joined.
    bool joined = false;
    bool killed = false;
    status_t result = B_OK;
    int32 priority = B_NORMAL_PRIORITY;
    char name[B_OS_NAME_LENGTH] = {};
};

struct ThreadTable
{
    std::mutex mutex;
    std::unordered_map<thread_id, std::shared_ptr<ThreadRecord>> records;
    std::deque<thread_id> ended;
    int32 next_id = 1;
};

// Never destroyed: threads may still run while the process exits.
ThreadTable& table()
{
    static ThreadTable* instance = new ThreadTable;
    return *instance;
}

void copy_name(char* target, const char* name)
{
    size_t length = name ? strnlen(name, B_OS_NAME_LENGTH - 1) : 0;
    if (length > 0)
        std::memcpy(target, name, length);
    target[length] = '\0';
}

// The system keeps 15 characters of a thread's name.
void set_native_name(pthread_t handle, const char* name)
{
    char shortName[16];
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    shortName[sizeof(shortName) - 1] = '\0';
    pthread_setname_np(handle, shortName);
}

thread_id add_record(const std::shared_ptr<ThreadRecord>& record)
{
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.mutex);
    record->id = threads.next_id++;
    threads.records[record->id] = record;
    return record->id;
}

std::shared_ptr<ThreadRecord> find_record(thread_id id)
{
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.mutex);
    auto found = threads.records.find(id);
    if (found == threads.records.end())
        return nullptr;
    return found->second;
}

// Calls `use` with a live thread's record under the record's lock and returns
// its answer; an unknown or ended thread answers B_BAD_THREAD_ID.
template <typename Use>
status_t use_live_record(thread_id id, Use use)
{
    std::shared_ptr<ThreadRecord> record = find_record(id);
    if (!record)
        return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> guard(record->mutex);
    if (record->state == ThreadState::Ended)
        return B_BAD_THREAD_ID;
    return use(*record);
}

void remove_record(thread_id id)
{
    std::shared_ptr<ThreadRecord> removed;
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.mutex);
    auto found = threads.records.find(id);
    if (found == threads.records.end())
        return;
    removed = std::move(found->second);
    threads.records.erase(found);
}

void note_ended(thread_id id)
{
    std::shared_ptr<ThreadRecord> forgotten;
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.mutex);
    threads.ended.push_back(id);
    if (threads.ended.size() <= kKeptResults)
        return;
    auto found = threads.records.find(threads.ended.front());
    threads.ended.pop_front();
    if (found != threads.records.end()) {
        forgotten = std::move(found->second);
        threads.records.erase(found);
    }
}

// Joins every spawned thread as it ends, so that none is left unjoined and
// waits can tell when a thread is really gone. Its own thread runs only
// while there are threads to join (a process keeps no thread of ours it did
// not ask for); it is detached and touches nothing that is torn down.
struct Reaper
{
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::shared_ptr<ThreadRecord>> ended;
    bool running = false;

    // On the ending thread: from here on the reaper joins it.
    void Take(const std::shared_ptr<ThreadRecord>& record)
    {
        std::lock_guard<std::mutex> guard(mutex);
        ended.push_back(record);
        if (running)
            return;
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_t handle;
        running = pthread_create(&handle, &attributes, &Reaper::Main, this) == 0;
        pthread_attr_destroy(&attributes);
        if (!running) {
            // No thread to join with: the thread is let go unjoined, and its
            // waiters are told it is gone once it has ended.
            ended.pop_back();
            pthread_detach(record->handle);
            Joined(*record);
        }
    }

    // Waits until every thread handed over so far has been joined.
    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> guard(mutex);
        idle.wait(guard, [this] { return !running; });
    }

    static void Joined(ThreadRecord& record)
    {
        {
            std::lock_guard<std::mutex> guard(record.mutex);
            record.joined = true;
        }
        record.changed.notify_all();
    }

    static void* Main(void* data)
    {
        Reaper* self = static_cast<Reaper*>(data);
        for (;;) {
            std::shared_ptr<ThreadRecord> record;
            {
                std::lock_guard<std::mutex> guard(self->mutex);
                if (self->ended.empty()) {
                    self->running = false;
                    self->idle.notify_all();
                    return nullptr;
                }
                record = std::move(self->ended.front());
                self->ended.pop_front();
            }
            pthread_t handle;
            {
                std::lock_guard<std::mutex> guard(record->mutex);
                handle = record->handle;
            }
            pthread_join(handle, nullptr);
            Joined(*record);
        }
    }
};

// Never destroyed: its thread may run while the process exits.
Reaper& reaper()
{
    static Reaper* instance = new Reaper;
    return *instance;
}

// The calling thread's record when spawn_thread made it.
thread_local ThreadRecord* t_spawned = nullptr;

// A thread not made by spawn_thread: its record lives as long as the thread.
struct ForeignThread
{
    thread_id id = -1;
    ~ForeignThread()
    {
        if (id > 0)
            remove_record(id);
    }
};
thread_local ForeignThread t_foreign;

thread_id foreign_thread_id()
{
    if (t_foreign.id > 0)
        return t_foreign.id;
    auto record = std::make_shared<ThreadRecord>();
    record->handle = pthread_self();
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) == 0)
        copy_name(record->name, name);
    t_foreign.id = add_record(record);
    return t_foreign.id;
}

[[noreturn]] void end_thread(ThreadRecord* self, status_t result)
{
    {
        std::lock_guard<std::mutex> guard(self->mutex);
        self->result = result;
    }
    pthread_exit(nullptr);
}

// Marks the record ended however the thread leaves, by return or unwinding,
// and hands the thread to the reaper.
struct EndMark
{
    std::shared_ptr<ThreadRecord> record;
    ~EndMark()
    {
        t_spawned = nullptr;
        {
            std::lock_guard<std::mutex> guard(record->mutex);
            record->state = ThreadState::Ended;
        }
        record->changed.notify_all();
        note_ended(record->id);
        reaper().Take(record);
    }
};

void* thread_entry(void* argument)
{
    // The table may forget the record while the thread still runs; this
    // reference keeps it alive until the thread is gone.
    std::shared_ptr<ThreadRecord> record(
        std::move(*static_cast<std::shared_ptr<ThreadRecord>*>(argument)));
    delete static_cast<std::shared_ptr<ThreadRecord>*>(argument);
    ThreadRecord* self = record.get();
    EndMark mark{record};
    {
        std::unique_lock<std::mutex> guard(self->mutex);
        self->changed.wait(
            guard, [self] { return self->state != ThreadState::Suspended || self->killed; });
        if (self->state == ThreadState::Suspended) {
            self->result = B_INTERRUPTED;
            return nullptr;
        }
    }
    t_spawned = self;
    status_t result = self->function(self->data);
    {
        std::lock_guard<std::mutex> guard(self->mutex);
        self->result = result;
    }
    return nullptr;
}

// Past this many microseconds of system_time() (about 290 years) a deadline
// means never: the nanoseconds of the standard clocks would overflow.
constexpr bigtime_t kNever = INT64_MAX / 1000 - 1;

// Sleeps until the deadline on the calling thread's record, so that
// kill_thread can wake it; a killed thread ends here.
status_t sleep_until(bigtime_t time)
{
    // steady_clock is CLOCK_MONOTONIC, the clock of system_time().
    const auto deadline = std::chrono::steady_clock::time_point(
        std::chrono::microseconds(time < kNever ? time : kNever));
    ThreadRecord* self = t_spawned;
    if (!self) {
        if (time >= kNever) {
            // Nothing can wake a thread we did not make: it sleeps for good.
            for (;;)
                pause();
        }
        std::this_thread::sleep_until(deadline);
        return B_OK;
    }
    bool killed;
    {
        std::unique_lock<std::mutex> guard(self->mutex);
        if (time >= kNever)
            self->changed.wait(guard, [self] { return self->killed; });
        else
            self->changed.wait_until(guard, deadline, [self] { return self->killed; });
        killed = self->killed;
    }
    if (killed)
        end_thread(self, B_INTERRUPTED);
    return B_OK;
}

} // namespace

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
    if (!func)
        return B_BAD_VALUE;
    auto record = std::make_shared<ThreadRecord>();
    record->spawned = true;
    record->function = func;
    record->data = data;
    record->state = ThreadState::Suspended;
    record->priority = priority;
    copy_name(record->name, name ? name : "unnamed thread");
    thread_id id = add_record(record);

    auto* argument = new std::shared_ptr<ThreadRecord>(record);
    int error;
    {
        // The new thread waits on the record before it does anything.
        std::lock_guard<std::mutex> guard(record->mutex);
        error = pthread_create(&record->handle, nullptr, thread_entry, argument);
        if (error == 0)
            set_native_name(record->handle, record->name);
    }
    if (error != 0) {
        delete argument;
        remove_record(id);
        return error == ENOMEM ? B_NO_MEMORY : B_NO_MORE_THREADS;
    }
    return id;
}

status_t resume_thread(thread_id thread)
{
    std::shared_ptr<ThreadRecord> record = find_record(thread);
    if (!record)
        return B_BAD_THREAD_ID;
    {
        std::lock_guard<std::mutex> guard(record->mutex);
        if (record->state == ThreadState::Ended)
            return B_BAD_THREAD_ID;
        if (record->state != ThreadState::Suspended || record->killed)
            return B_BAD_THREAD_STATE;
        record->state = ThreadState::Running;
    }
    record->changed.notify_all();
    return B_OK;
}

status_t wait_for_thread(thread_id thread, status_t* returnValue)
{
    std::shared_ptr<ThreadRecord> record = find_record(thread);
    if (!record)
        return B_BAD_THREAD_ID;
    if (!record->spawned || record.get() == t_spawned)
        return B_NOT_ALLOWED;
    status_t result;
    {
        std::unique_lock<std::mutex> guard(record->mutex);
        if (record->state == ThreadState::Suspended && !record->killed) {
            record->state = ThreadState::Running;
            record->changed.notify_all();
        }
        // Ended, and joined: its thread-local data is gone too.
        record->changed.wait(
            guard, [&record] { return record->state == ThreadState::Ended && record->joined; });
        result = record->result;
    }
    remove_record(thread);
    if (returnValue)
        *returnValue = result;
    return B_OK;
}

status_t kill_thread(thread_id thread)
{
    std::shared_ptr<ThreadRecord> record = find_record(thread);
    if (!record)
        return B_BAD_THREAD_ID;
    if (!record->spawned)
        return B_NOT_ALLOWED;
    if (record.get() == t_spawned)
        end_thread(t_spawned, B_INTERRUPTED);
    {
        std::lock_guard<std::mutex> guard(record->mutex);
        if (record->state == ThreadState::Ended)
            return B_BAD_THREAD_ID;
        record->killed = true;
    }
    record->changed.notify_all();
    return B_OK;
}

void exit_thread(status_t status)
{
    if (!t_spawned)
        debugger("exit_thread: the calling thread was not made by spawn_thread");
    end_thread(t_spawned, status);
}

bool thread_check_killed()
{
    ThreadRecord* self = t_spawned;
    if (!self)
        return false;
    bool killed;
    {
        std::lock_guard<std::mutex> guard(self->mutex);
        killed = self->killed;
    }
    if (killed)
        end_thread(self, B_INTERRUPTED);
    return false;
}

thread_id find_thread(const char* name)
{
    if (!name) {
        if (t_spawned)
            return t_spawned->id;
        return foreign_thread_id();
    }
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.mutex);
    thread_id found = B_NAME_NOT_FOUND;
    for (const auto& [id, record] : threads.records) {
        std::lock_guard<std::mutex> recordGuard(record->mutex);
        if (record->state == ThreadState::Ended || std::strcmp(record->name, name) != 0)
            continue;
        // The oldest thread of that name, so the answer does not depend on
        // the table's order.
        if (found < 0 || id < found)
            found = id;
    }
    return found;
}

status_t rename_thread(thread_id thread, const char* name)
{
    if (!name)
        return B_BAD_VALUE;
    return use_live_record(thread, [name](ThreadRecord& record) {
        copy_name(record.name, name);
        if (record.spawned)
            set_native_name(record.handle, record.name);
        return B_OK;
    });
}

status_t set_thread_priority(thread_id thread, int32 priority)
{
    if (priority < 1 || priority > B_REAL_TIME_PRIORITY)
        return B_BAD_VALUE;
    return use_live_record(thread, [priority](ThreadRecord& record) {
        int32 previous = record.priority;
        record.priority = priority;
        return previous;
    });
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
    if (!info)
        return B_BAD_VALUE;
    return use_live_record(thread, [info](ThreadRecord& record) {
        info->thread = record.id;
        info->team = (team_id)getpid();
        copy_name(info->name, record.name);
        info->priority = record.priority;
        return B_OK;
    });
}

status_t snooze(bigtime_t microseconds)
{
    if (microseconds <= 0) {
        thread_check_killed();
        return B_OK;
    }
    bigtime_t now = system_time();
    if (microseconds >= kNever - now)
        return sleep_until(kNever);
    return sleep_until(now + microseconds);
}

status_t snooze_until(bigtime_t time, int timeBase)
{
    if (timeBase != B_SYSTEM_TIMEBASE)
        return B_BAD_VALUE;
    return sleep_until(time);
}

namespace BPrivate {

void wait_for_ended_threads()
{
    reaper().WaitUntilIdle();
}

} // namespace BPrivate
