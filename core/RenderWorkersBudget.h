#pragma once

#include <string>

#include <SupportDefs.h>

// How many processors the process may keep busy: the CPUs of the calling
// thread's affinity mask, limited by the CPU quota of its control group
// (cgroup v2 "cpu.max", or v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us"),
// the quota rounded up to whole processors. A quota on any group between the
// process's own and the root counts; the smallest wins. Files that are
// missing or unreadable mean no limit. Plain functions, any thread.
class RenderWorkersBudget
{
public:
    // Where the control groups are read from; tests point them at files of
    // their own.
    struct Sources
    {
        std::string cgroup_root = "/sys/fs/cgroup";
        std::string self_cgroup = "/proc/self/cgroup";
    };

    // Processors in the calling thread's affinity mask; at least 1.
    static int32 AffinityProcessors();

    // The quota as whole processors, rounded up; 0 when there is none.
    static int32 QuotaProcessors(const Sources& sources);

    // The smaller of the two (the quota only when there is one); at least 1.
    static int32 UsableProcessors(const Sources& sources);
};
