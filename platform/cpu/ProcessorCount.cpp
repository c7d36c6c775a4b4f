/*
 * Works out how many processors the process may really use, from its scheduling affinity and the
 * CPU quota of its control groups. The group list is parsed line by line, each relevant group is
 * walked from the mount down to the group itself, and the tightest limit found is kept. Throughout
 * the quota code 0 means "no limit", so unreadable or malformed files simply do not restrict; the
 * final count is at least 1.
 */
#include "platform/cpu/ProcessorCount.h"

#include <sched.h>

#include <charconv>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/File.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

bool ReadNumber(std::string_view text, int64_t& value) {
    text = Trim(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The entire trimmed text must be a number, so "max" or "100 x" is refused.
    return error == std::errc() && end == text.data() + text.size();
}

// The smaller limit, 0 meaning none.
unsigned Tighter(unsigned a, unsigned b) {
    if (a == 0) return b;
    if (b == 0) return a;
    return a < b ? a : b;
}

// Version 2 of control groups keeps quota and period together in one file; a group without that
// file sets no limit.
unsigned ReadCpuMax(const std::string& folder) {
    std::string text;
    return ReadWholeFile(folder + "/cpu.max", text) ? ProcessorsOfCpuMax(text) : 0;
}

// Version 1 keeps quota and period in separate files, and both must be readable numbers for a
// limit to count.
unsigned ReadCfsQuota(const std::string& folder) {
    std::string quota, period;
    int64_t quotaValue = 0, periodValue = 0;
    if (!ReadWholeFile(folder + "/cpu.cfs_quota_us", quota) || !ReadWholeFile(folder + "/cpu.cfs_period_us", period) ||
        !ReadNumber(quota, quotaValue) || !ReadNumber(period, periodValue)) {
        return 0;
    }
    return ProcessorsOfQuota(quotaValue, periodValue);
}

// The limit of the group at `path` below `mount` and of every group above it.
// A path that climbs out of the mount ("/../..", a group outside the
// process's view) gives none.
template <typename Reader>
unsigned WalkUp(const std::string& mount, std::string_view path, Reader read) {
    if (path.find("..") != std::string_view::npos) return 0;
    // The mount's own limit counts too. For the path "/a/b" the folders read are the mount, then
    // mount/a, then mount/a/b, since a parent's quota also binds its children.
    unsigned limit = read(mount);
    std::string folder = mount;
    while (!path.empty()) {
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        // Reached for the path "/" or one ending in a slash, when no name is left.
        if (component.empty()) break;
        folder += "/";
        folder += component;
        limit = Tighter(limit, read(folder));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    return limit;
}

bool NamesCpuController(std::string_view controllers) {
    while (!controllers.empty()) {
        const size_t comma = controllers.find(',');
        // Compares whole names, so "cpu,cpuacct" matches but "cpuset" does not.
        if (controllers.substr(0, comma) == "cpu") return true;
        if (comma == std::string_view::npos) break;
        controllers.remove_prefix(comma + 1);
    }
    return false;
}

unsigned AffinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the calling thread. If the call fails, the hardware count stands in,
    // which may itself be 0 when unknown.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    return std::thread::hardware_concurrency();
}

}  // namespace

unsigned ProcessorsOfQuota(int64_t quota, int64_t period) {
    if (quota < 0 || period <= 0) return 0;
    // Rounds up, so a part of a processor counts as one: 150000 per 100000 gives 1 + 1 = 2. A
    // quota of 0 comes out as 1 below, because 0 would mean no limit.
    const int64_t whole = quota / period + (quota % period != 0 ? 1 : 0);
    return whole < 1 ? 1u : static_cast<unsigned>(whole);
}

unsigned ProcessorsOfCpuMax(std::string_view text) {
    text = Trim(text);
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) return 0;
    int64_t quota = 0, period = 0;
    // "max 100000" has no quota and gives 0; "200000 100000" gives 2.
    if (text.substr(0, space) == "max" || !ReadNumber(text.substr(0, space), quota) ||
        !ReadNumber(text.substr(space + 1), period)) {
        return 0;
    }
    return ProcessorsOfQuota(quota, period);
}

unsigned QuotaProcessors(std::string_view cgroupRoot, std::string_view cgroupText) {
    unsigned limit = 0;
    const std::string root(cgroupRoot);
    while (!cgroupText.empty()) {
        const size_t end = cgroupText.find('\n');
        const std::string_view line = cgroupText.substr(0, end);
        cgroupText = end == std::string_view::npos ? std::string_view() : cgroupText.substr(end + 1);
        const size_t first = line.find(':');
        // A line has the form "4:cpu,cpuacct:/a/b". Just the first two colons separate fields, so
        // the path may contain colons; a line with fewer is skipped.
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (controllers.empty()) {
            // Version 2: mounted at the root, or beside version 1 groups.
            for (const char* mount : {"", "/unified"}) {
                // Both places are tried because a mount without the files yields 0, which Tighter
                // ignores.
                limit = Tighter(limit, WalkUp(root + mount, path, ReadCpuMax));
            }
        } else if (NamesCpuController(controllers)) {
            // The version 1 folder is named by the controller list as written, such as
            // "cpu,cpuacct".
            limit = Tighter(limit, WalkUp(root + "/" + std::string(controllers), path, ReadCfsQuota));
        }
    }
    return limit;
}

unsigned UsableProcessorCount() {
    unsigned processors = AffinityProcessors();
    std::string cgroups;
    // Tighter also copes with an unknown affinity count: 0 there lets the quota decide alone.
    if (ReadWholeFile("/proc/self/cgroup", cgroups)) processors = Tighter(processors, QuotaProcessors("/sys/fs/cgroup", cgroups));
    return processors < 1 ? 1u : processors;
}

}  // namespace platform
