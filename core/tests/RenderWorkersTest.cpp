/*
 * Checks that RenderWorkers::Run calls the task once per index and returns only when the calls are
 * done, also when jobs are nested or started from several threads. Each job counts its calls in a
 * Counts on the caller's stack, which a late call would outlive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "RenderWorkers.h"

namespace {

struct Counts
{
    // Atomic because tasks may run on different threads; a plain counter could lose a duplicate
    // call.
    std::vector<std::atomic<int32>> calls;
    explicit Counts(int32 n) : calls(n) {}
};

void count_call(int32 index, void* data)
{
    ((Counts*)data)->calls[index]++;
}

TEST(RenderWorkersTest, EveryIndexRunsOnce)
{
    EXPECT_GE(RenderWorkers::ThreadCount(), 1);
    // A count of 0 must return without calling the task.
    for (int32 count : {0, 1, 2, 7, 100, 1000}) {
        for (int32 round = 0; round < 20; round++) {
            Counts counts(count);
            RenderWorkers::Run(count, count_call, &counts);
            for (int32 i = 0; i < count; i++)
                ASSERT_EQ(counts.calls[i].load(), 1) << count << " " << i;
        }
    }
}

// The inner counts are checked right after Run, so the inner job must finish before this task goes
// on.
void nested_call(int32 index, void* data)
{
    Counts inner(5);
    RenderWorkers::Run(5, count_call, &inner);
    for (int32 i = 0; i < 5; i++)
        EXPECT_EQ(inner.calls[i].load(), 1);
    ((Counts*)data)->calls[index]++;
}

// A task that runs a job of its own gets it done on its own thread.
TEST(RenderWorkersTest, NestedRunsComplete)
{
    Counts counts(40);
    RenderWorkers::Run(40, nested_call, &counts);
    for (int32 i = 0; i < 40; i++)
        EXPECT_EQ(counts.calls[i].load(), 1);
}

TEST(RenderWorkersTest, ThreadsShareThePool)
{
    std::vector<std::thread> threads;
    std::atomic<int32> failures{0};
    for (int32 t = 0; t < 4; t++) {
        threads.emplace_back([&failures] {
            for (int32 round = 0; round < 200; round++) {
                Counts counts(64);
                RenderWorkers::Run(64, count_call, &counts);
                for (int32 i = 0; i < 64; i++)
                    if (counts.calls[i].load() != 1)
                        failures++;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
