/*
 * Splits one job at a time among persistent threads and the calling thread. run publishes the task
 * under m_lock, wakes the workers and claims pieces itself; each participant takes indexes from
 * the shared counter m_next in run_pieces until they run out. Finished pieces are added to m_done,
 * and run returns only once that equals the job's count, so data need only live as long as the
 * call.
 */
#include "RenderWorkers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Claims of a job are tagged with the job's number in the high half, so a
// thread that wakes up late and still holds an older job can never take an
// index of the current one.
class Pool
{
public:
    Pool()
    {
        int32 processors = (int32)std::thread::hardware_concurrency();
        if (processors < 1)
            processors = 1;
        if (processors > 64)
            processors = 64;
        m_threads.reserve(processors - 1);
        // The caller works too, so 8 processors give 7 threads; one processor gives none and run
        // then loops inline.
        for (int32 i = 0; i < processors - 1; i++)
            m_threads.emplace_back([this] { work(); });
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Set under the lock so that a worker between testing its condition and going to sleep
            // cannot miss the wake-up.
            m_stop = true;
        }
        m_start.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    int32 thread_count() const { return (int32)m_threads.size() + 1; }

    void run(int32 count, RenderWorkers::task_function task, void* data)
    {
        if (count <= 0)
            return;
        if (count == 1 || m_threads.empty() || !m_run_lock.try_lock()) {
            for (int32 i = 0; i < count; i++)
                task(i, data);
            return;
        }

        uint32 job;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            job = ++m_job;
            m_task = task;
            m_data = data;
            m_count = count;
            m_done = 0;
            // Job 7 starts at 7 << 32: its number in the high half, next index 0 in the low half.
            m_next.store((uint64)job << 32, std::memory_order_release);
        }
        m_start.notify_all();

        run_pieces(job, task, data, count);

        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_finished.wait(lock, [&] { return m_done == m_count; });
        }
        m_run_lock.unlock();
    }

private:
    void work()
    {
        uint32 seen = 0;
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            // Comparing m_job with seen also catches a job posted while this worker was still
            // busy.
            m_start.wait(lock, [&] { return m_stop || m_job != seen; });
            if (m_stop)
                return;
            seen = m_job;
            RenderWorkers::task_function task = m_task;
            void* data = m_data;
            int32 count = m_count;
            lock.unlock();
            run_pieces(seen, task, data, count);
            lock.lock();
        }
    }

    void run_pieces(uint32 job, RenderWorkers::task_function task, void* data, int32 count)
    {
        int32 ran = 0;
        uint64 claim = m_next.load(std::memory_order_acquire);
        for (;;) {
            if ((uint32)(claim >> 32) != job || (int32)(uint32)claim >= count)
                break;
            // A failed exchange reloads claim, so the job number and range are tested again before
            // the next try.
            if (!m_next.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel))
                continue;
            task((int32)(uint32)claim, data);
            ran++;
            claim = m_next.load(std::memory_order_acquire);
        }
        if (ran == 0)
            return;
        // While these pieces are uncounted run cannot finish, so m_count still belongs to this
        // job.
        std::lock_guard<std::mutex> lock(m_lock);
        m_done += ran;
        if (m_done == m_count)
            m_finished.notify_all();
    }

    std::vector<std::thread> m_threads;
    std::mutex m_run_lock;
    std::mutex m_lock;
    std::condition_variable m_start;
    std::condition_variable m_finished;
    std::atomic<uint64> m_next{0};
    RenderWorkers::task_function m_task = nullptr;
    void* m_data = nullptr;
    int32 m_count = 0;
    int32 m_done = 0;
    uint32 m_job = 0;
    bool m_stop = false;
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
