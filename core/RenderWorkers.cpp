#include "RenderWorkers.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// More threads than this buy nothing for one picture's rows.
const int32 kMaxThreads = 64;
const int64 kRefreshNanoseconds = 1000000000;

int64 now_nanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A job is published by storing its description, then its number (the
// generation) with release order; workers sleep on the generation. Claims
// are tagged with the job's number in the high half of m_next, so a thread
// that wakes up late and still holds an older job can never take an index of
// the current one, and a job's description cannot change while any of its
// indices is still unclaimed.
class Pool
{
public:
    Pool() { refresh(); }

    ~Pool()
    {
        m_stop.store(true, std::memory_order_release);
        m_generation.fetch_add(1, std::memory_order_release);
        m_generation.notify_all();
        std::lock_guard<std::mutex> lock(m_budget_lock);
        for (std::thread& thread : m_threads)
            thread.join();
    }

    int32 thread_count()
    {
        refresh_if_due();
        return m_active.load(std::memory_order_relaxed);
    }

    void set_sources(const RenderWorkersBudget::Sources& sources)
    {
        {
            std::lock_guard<std::mutex> lock(m_budget_lock);
            m_sources = sources;
        }
        refresh();
    }

    void refresh()
    {
        std::lock_guard<std::mutex> lock(m_budget_lock);
        int32 usable = RenderWorkersBudget::UsableProcessors(m_sources);
        usable = usable < 1 ? 1 : (usable > kMaxThreads ? kMaxThreads : usable);
        while ((int32)m_threads.size() < usable - 1) {
            int32 index = (int32)m_threads.size();
            uint32 seen = m_generation.load(std::memory_order_acquire);
            m_threads.emplace_back([this, index, seen] { work(index, seen); });
        }
        m_active.store(usable, std::memory_order_relaxed);
        m_next_refresh.store(now_nanoseconds() + kRefreshNanoseconds, std::memory_order_relaxed);
    }

    void run(int32 count, RenderWorkers::task_function task, void* data)
    {
        if (count <= 0)
            return;
        if (count > 1)
            refresh_if_due();
        int32 threads = m_active.load(std::memory_order_relaxed);
        if (count == 1 || threads <= 1 || m_busy.exchange(true, std::memory_order_acquire)) {
            for (int32 i = 0; i < count; i++)
                task(i, data);
            return;
        }

        uint32 job = m_generation.load(std::memory_order_relaxed) + 1;
        m_task.store(task, std::memory_order_relaxed);
        m_data.store(data, std::memory_order_relaxed);
        m_count.store(count, std::memory_order_relaxed);
        m_workers.store(threads - 1, std::memory_order_relaxed);
        m_done.store(0, std::memory_order_relaxed);
        m_next.store((uint64)job << 32, std::memory_order_release);
        m_generation.store(job, std::memory_order_release);
        m_generation.notify_all();

        run_pieces(job, task, data, count);

        // The caller's own pieces usually end last or nearly so: a short spin
        // saves a sleep and a wake-up for the last few pieces of the others.
        int32 done = m_done.load(std::memory_order_acquire);
        for (int32 spin = 0; done != count && spin < 4000; spin++) {
            __builtin_ia32_pause();
            done = m_done.load(std::memory_order_acquire);
        }
        while (done != count) {
            m_done.wait(done, std::memory_order_acquire);
            done = m_done.load(std::memory_order_acquire);
        }
        m_busy.store(false, std::memory_order_release);
    }

private:
    void refresh_if_due()
    {
        if (now_nanoseconds() < m_next_refresh.load(std::memory_order_relaxed))
            return;
        refresh();
    }

    void work(int32 index, uint32 seen)
    {
        for (;;) {
            m_generation.wait(seen, std::memory_order_acquire);
            if (m_stop.load(std::memory_order_acquire))
                return;
            seen = m_generation.load(std::memory_order_acquire);
            if (index >= m_workers.load(std::memory_order_relaxed))
                continue;
            run_pieces(seen, m_task.load(std::memory_order_relaxed),
                       m_data.load(std::memory_order_relaxed),
                       m_count.load(std::memory_order_relaxed));
        }
    }

    void run_pieces(uint32 job, RenderWorkers::task_function task, void* data, int32 count)
    {
        int32 ran = 0;
        uint64 claim = m_next.load(std::memory_order_acquire);
        for (;;) {
            if ((uint32)(claim >> 32) != job || (int32)(uint32)claim >= count)
                break;
            if (!m_next.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel))
                continue;
            task((int32)(uint32)claim, data);
            ran++;
            claim = m_next.load(std::memory_order_acquire);
        }
        if (ran == 0)
            return;
        if (m_done.fetch_add(ran, std::memory_order_acq_rel) + ran == count)
            m_done.notify_all();
    }

    std::mutex m_budget_lock; // the sources, the thread list and refreshing
    RenderWorkersBudget::Sources m_sources;
    std::vector<std::thread> m_threads;
    std::atomic<int32> m_active{1};
    std::atomic<int64> m_next_refresh{0};

    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stop{false};
    std::atomic<uint32> m_generation{0};
    std::atomic<RenderWorkers::task_function> m_task{nullptr};
    std::atomic<void*> m_data{nullptr};
    std::atomic<int32> m_count{0};
    std::atomic<int32> m_workers{0};
    std::atomic<int32> m_done{0};
    std::atomic<uint64> m_next{0};
};

Pool& pool()
{
    static Pool s_pool;
    return s_pool;
}

} // namespace

void RenderWorkers::Run(int32 count, task_function task, void* data)
{
    pool().run(count, task, data);
}

int32 RenderWorkers::ThreadCount()
{
    return pool().thread_count();
}

void RenderWorkers::Refresh()
{
    pool().refresh();
}

void RenderWorkers::SetBudgetSources(const RenderWorkersBudget::Sources& sources)
{
    pool().set_sources(sources);
}
