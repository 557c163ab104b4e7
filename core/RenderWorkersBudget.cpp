#include "RenderWorkersBudget.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A whole small file, or an empty string.
std::string read_file(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::string();
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// quota / period rounded up; 0 for no limit (a negative or "max" quota).
int32 processors_for(long long quota, long long period)
{
    if (quota <= 0 || period <= 0)
        return 0;
    long long processors = (quota + period - 1) / period;
    return (int32)std::min<long long>(processors, 1 << 16);
}

// The directories from root + path up to root itself, most nested first.
std::vector<std::string> up_to_root(const std::string& root, std::string path)
{
    std::vector<std::string> folders;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    for (;;) {
        folders.push_back(root + path);
        size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            break;
        path.erase(slash);
    }
    if (folders.back() != root)
        folders.push_back(root);
    return folders;
}

// The smallest limit among the folders, each read by quota_of; 0 for none.
template <typename Reader>
int32 smallest_limit(const std::vector<std::string>& folders, Reader quota_of)
{
    int32 smallest = 0;
    for (const std::string& folder : folders) {
        int32 limit = quota_of(folder);
        if (limit > 0 && (smallest == 0 || limit < smallest))
            smallest = limit;
    }
    return smallest;
}

int32 v2_quota(const std::string& folder)
{
    std::string text = read_file(folder + "/cpu.max");
    char quota[32] = "";
    long long period = 0;
    if (std::sscanf(text.c_str(), "%31s %lld", quota, &period) != 2)
        return 0;
    if (std::string(quota) == "max")
        return 0;
    long long value = 0;
    if (std::sscanf(quota, "%lld", &value) != 1)
        return 0;
    return processors_for(value, period);
}

int32 v1_quota(const std::string& folder)
{
    long long quota = 0, period = 0;
    if (std::sscanf(read_file(folder + "/cpu.cfs_quota_us").c_str(), "%lld", &quota) != 1 ||
        std::sscanf(read_file(folder + "/cpu.cfs_period_us").c_str(), "%lld", &period) != 1)
        return 0;
    return processors_for(quota, period);
}

bool has_cpu_controller(const std::string& controllers)
{
    std::stringstream list(controllers);
    std::string name;
    while (std::getline(list, name, ','))
        if (name == "cpu")
            return true;
    return false;
}

} // namespace

int32 RenderWorkersBudget::AffinityProcessors()
{
    // Masks for machines of up to 1024 processors; a larger one reads as
    // unknown and then only the quota limits.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1 << 10;
    int32 count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

int32 RenderWorkersBudget::QuotaProcessors(const Sources& sources)
{
    // Lines of /proc/self/cgroup: "hierarchy:controllers:path"; v2 has the
    // hierarchy 0 and no controllers. Inside a container the path may name
    // a group that its own view of the tree does not have; the walk up to
    // the root then finds the container's group.
    std::stringstream lines(read_file(sources.self_cgroup));
    std::string line;
    std::string v2Path, v1Path;
    bool v1 = false;
    while (std::getline(lines, line)) {
        size_t first = line.find(':');
        size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty())
            v2Path = path;
        else if (has_cpu_controller(controllers)) {
            v1Path = path;
            v1 = true;
        }
    }
    const std::string& root = sources.cgroup_root;
    int32 limit = smallest_limit(up_to_root(root, v2Path), v2_quota);
    if (!v1)
        return limit;
    for (const char* mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"}) {
        int32 v1Limit = smallest_limit(up_to_root(root + mount, v1Path), v1_quota);
        if (v1Limit > 0 && (limit == 0 || v1Limit < limit))
            limit = v1Limit;
    }
    return limit;
}

int32 RenderWorkersBudget::UsableProcessors(const Sources& sources)
{
    int32 processors = AffinityProcessors();
    int32 quota = QuotaProcessors(sources);
    if (quota > 0 && quota < processors)
        processors = quota;
    return std::max<int32>(processors, 1);
}
