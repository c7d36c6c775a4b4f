#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// How many processors the process can keep busy at once: the CPUs its
// affinity allows, limited by the CPU quota of its control groups (the
// smallest along the way to the root, rounded up to whole processors).
// At least 1.
unsigned UsableProcessorCount();

// The pieces, for tests.
//
// Whole processors a quota of `quota` microseconds per `period` allows,
// rounded up; 0 when there is no limit (a negative quota or a period that is
// not positive).
unsigned ProcessorsOfQuota(int64_t quota, int64_t period);
// The same from the text of a control group's "cpu.max" file: "max 100000"
// (no limit) or "150000 100000". 0 for no limit or a text it cannot read.
unsigned ProcessorsOfCpuMax(std::string_view text);
// The smallest quota of the process's control groups, in whole processors,
// 0 for none: cgroupText is the text of /proc/self/cgroup, cgroupRoot the
// folder the control-group file systems are mounted at (/sys/fs/cgroup).
// Version 2 groups ("0::/path") give "cpu.max", version 1 groups of the cpu
// controller ("3:cpu,cpuacct:/path") give "cpu.cfs_quota_us" and
// "cpu.cfs_period_us"; every folder from the group up to the mount counts.
unsigned QuotaProcessors(std::string_view cgroupRoot, std::string_view cgroupText);

}  // namespace platform
