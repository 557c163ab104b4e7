/*
 * Checks how many processors the render pool may use, given control-group quotas and the thread's
 * affinity mask. A table of fake control-group files first tests the quota arithmetic alone. The
 * pool is then pointed at such files or given a narrower mask, refreshed, and asked for its thread
 * count. After each change a run of 300 indices confirms that the resized pool still does all its
 * work. Mask and sources belong to state that outlasts a test, so the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <TemporaryFolder.h>

#include "RenderWorkers.h"
#include "RenderWorkersBudget.h"

namespace fs = std::filesystem;

namespace {

// A scratch control-group tree: files written under a temporary root, and a
// /proc/self/cgroup of the test's choosing.
class FakeCgroups
{
public:
    // The fake self-cgroup file sits in the same folder as the fake tree and starts by naming the
    // root group of the unified (v2) hierarchy. Without a cpu.max file this means no limit.
    FakeCgroups()
    {
        m_sources.cgroup_root = m_root.string();
        m_sources.self_cgroup = (m_root / "self-cgroup").string();
        Write("self-cgroup", "0::/\n");
    }
    void Write(const std::string& relative, const std::string& text)
    {
        fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // reader looks. Opening it truncates, so a second Write to the same path replaces the
        // contents.
        std::ofstream(path) << text;
    }

    const RenderWorkersBudget::Sources& Sources() const { return m_sources; }

private:
    // Members are initialised in the order declared: m_root takes its path from m_folder and must
    // stay below it.
    TemporaryFolder m_folder{"tovo-cgroups"};
    const fs::path m_root = m_folder.Path();
    RenderWorkersBudget::Sources m_sources;
};

struct QuotaCase
{
    const char* name;
    const char* self;                                    // /proc/self/cgroup
    std::vector<std::pair<const char*, const char*>> files; // relative path, contents
    int32 processors;                                    // 0: no limit
};

TEST(RenderWorkersBudgetTest, QuotaFromControlGroupFiles)
{
    // The limit is quota / period rounded up, so 250000 / 100000 = 2.5 gives 3 and a half still
    // gives 1. Along a v2 path the smallest limit wins, parents included: 2 in a/b beats 7 at the
    // root. A v1 group whose folder does not exist falls back to the root of its controller, and
    // unreadable text counts as no limit.
    const QuotaCase cases[] = {
        {"no files", "0::/\n", {}, 0},
        {"v2 one and a half rounds up", "0::/\n", {{"cpu.max", "150000 100000\n"}}, 2},
        {"v2 half a processor", "0::/\n", {{"cpu.max", "50000 100000\n"}}, 1},
        {"v2 unlimited", "0::/\n", {{"cpu.max", "max 100000\n"}}, 0},
        {"v2 garbage", "0::/\n", {{"cpu.max", "lots\n"}}, 0},
        {"v2 parent limits child",
         "0::/a/b\n",
         {{"a/b/cpu.max", "max 100000\n"}, {"a/cpu.max", "300000 100000\n"}},
         3},
        {"v2 smallest of the chain",
         "0::/a/b\n",
         {{"a/b/cpu.max", "200000 100000\n"}, {"cpu.max", "700000 100000\n"}},
         2},
        {"v1 limited",
         "4:memory:/x\n1:cpu:/\n",
         {{"cpu/cpu.cfs_quota_us", "400000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         4},
        {"v1 unlimited",
         "1:cpu,cpuacct:/\n",
         {{"cpu,cpuacct/cpu.cfs_quota_us", "-1\n"}, {"cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
         0},
        {"v1 combined mount, nested group",
         "2:cpuacct,cpu:/docker/abc\n",
         {{"cpuacct,cpu/docker/abc/cpu.cfs_quota_us", "250000\n"},
          {"cpuacct,cpu/docker/abc/cpu.cfs_period_us", "100000\n"}},
         3},
        {"v1 group missing in the container's view",
         "1:cpu:/docker/abc\n",
         {{"cpu/cpu.cfs_quota_us", "100000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         1},
        {"v1 cpuacct alone is not the cpu controller",
         "2:cpuacct:/\n",
         {{"cpuacct/cpu.cfs_quota_us", "100000\n"}, {"cpuacct/cpu.cfs_period_us", "100000\n"}},
         0},
    };
    for (const QuotaCase& c : cases) {
        FakeCgroups cgroups;
        // This replaces the default membership written by the constructor.
        cgroups.Write("self-cgroup", c.self);
        for (const auto& [path, text] : c.files)
            cgroups.Write(path, text);
        EXPECT_EQ(RenderWorkersBudget::QuotaProcessors(cgroups.Sources()), c.processors) << c.name;
        int32 affinity = RenderWorkersBudget::AffinityProcessors();
        // A quota can only lower the count. With 8 processors in the mask a quota of 3 gives 3;
        // with 2 in the mask it gives 2, and 0 leaves the mask's count.
        int32 expected = c.processors > 0 && c.processors < affinity ? c.processors : affinity;
        EXPECT_EQ(RenderWorkersBudget::UsableProcessors(cgroups.Sources()), expected) << c.name;
    }
}

struct Counts
{
    // Atomic counters, because several workers may call back at once. The vector gets its size at
    // construction, as atomics cannot be moved by a later resize.
    std::vector<std::atomic<int32>> calls;
    explicit Counts(int32 n) : calls(n) {}
};

void count_call(int32 index, void* data)
{
    ((Counts*)data)->calls[index]++;
}

void expect_every_index_once()
{
    Counts counts(300);
    // The counters are local and read right after Run, so Run must not return before the last
    // callback is done.
    RenderWorkers::Run(300, count_call, &counts);
    for (int32 i = 0; i < 300; i++)
        ASSERT_EQ(counts.calls[i].load(), 1) << i;
}

// Restores the calling thread's affinity and the pool's default sources.
class PoolBudgetTest : public testing::Test
{
protected:
    // Process id 0 stands for the calling thread.
    void SetUp() override { ASSERT_EQ(sched_getaffinity(0, sizeof(m_mask), &m_mask), 0); }
    void TearDown() override
    {
        sched_setaffinity(0, sizeof(m_mask), &m_mask);
        RenderWorkers::SetBudgetSources(RenderWorkersBudget::Sources());
    }

    // The first n processors of the original mask, or false when it has
    // fewer.
    bool Restrict(int32 n)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        int32 taken = 0;
        for (int32 cpu = 0; cpu < CPU_SETSIZE && taken < n; cpu++)
            if (CPU_ISSET(cpu, &m_mask)) {
                CPU_SET(cpu, &set);
                taken++;
            }
        // With too few processors the && stops before the system call and the mask stays as it
        // was.
        return taken == n && sched_setaffinity(0, sizeof(set), &set) == 0;
    }

    cpu_set_t m_mask;
};

TEST_F(PoolBudgetTest, SizeFollowsTheAffinityMask)
{
    // An empty tree sets no quota, so a real limit on the machine cannot disturb the counts
    // expected here.
    FakeCgroups unlimited;
    RenderWorkers::SetBudgetSources(unlimited.Sources());
    for (int32 n : {1, 2, 3}) {
        if (!Restrict(n))
            break;
        // The mask changed without the pool being told, so it has to be refreshed before its size
        // is read.
        RenderWorkers::Refresh();
        EXPECT_EQ(RenderWorkers::ThreadCount(), n);
        expect_every_index_once();
    }
    sched_setaffinity(0, sizeof(m_mask), &m_mask);
    RenderWorkers::Refresh();
    // The pool is capped at 64 threads, however many processors the mask holds.
    EXPECT_EQ(RenderWorkers::ThreadCount(), std::min<int32>(CPU_COUNT(&m_mask), 64));
    expect_every_index_once();
}

TEST_F(PoolBudgetTest, SizeFollowsTheQuota)
{
    FakeCgroups limited;
    limited.Write("cpu.max", "100000 100000\n");
    RenderWorkers::SetBudgetSources(limited.Sources());
    // Setting the sources takes effect without a Refresh; the later change to the file's contents
    // needs one.
    EXPECT_EQ(RenderWorkers::ThreadCount(), 1);
    expect_every_index_once();

    // A quota of two holds only where the mask allows two.
    limited.Write("cpu.max", "200000 100000\n");
    RenderWorkers::Refresh();
    EXPECT_EQ(RenderWorkers::ThreadCount(), std::min<int32>(2, CPU_COUNT(&m_mask)));
    expect_every_index_once();
}

} // namespace
