/*
 * Checks how many processors the process may use, given control group quotas and its CPU affinity.
 * Quota text and numbers become whole processors, with 0 for no usable limit; QuotaProcessors
 * applies this to the groups named in a cgroup listing, using files under a given root.
 */
#include "platform/cpu/ProcessorCount.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <string>
#include <thread>

#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

TEST(ProcessorCountTest, QuotasRoundUpToWholeProcessors) {
    struct Case {
        const char* cpuMax;
        unsigned processors;
    };
    // Quota over period, rounded up: 150000 / 100000 is 1.5 and gives 2, and even 1 / 100000 gives
    // 1. Malformed, negative or zero-period input gives 0.
    const Case cases[] = {
        {"max 100000\n", 0},   {"100000 100000\n", 1}, {"150000 100000", 2}, {"50000 100000", 1},
        {"400000 100000", 4},  {"1 100000", 1},        {"", 0},              {"max", 0},
        {"abc 100000", 0},     {"100000 0", 0},        {"-1 100000", 0},     {"100000 100000 7", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ProcessorsOfCpuMax(c.cpuMax), c.processors) << c.cpuMax;
    EXPECT_EQ(platform::ProcessorsOfQuota(-1, 100000), 0u);
    EXPECT_EQ(platform::ProcessorsOfQuota(250000, 100000), 3u);
    EXPECT_EQ(platform::ProcessorsOfQuota(250000, -5), 0u);
}

TEST(ProcessorCountTest, TheTightestQuotaOnTheWayToTheRootCounts) {
    testsupport::TempDir dir;
    const std::string root = dir.Path();
    // Version 2: the group allows 3 processors, its parent 2.
    ASSERT_TRUE(forge::WriteTextFile(root + "/cpu.max", "max 100000\n"));
    ASSERT_TRUE(forge::WriteTextFile(root + "/box/cpu.max", "200000 100000\n"));
    ASSERT_TRUE(forge::WriteTextFile(root + "/box/job/cpu.max", "300000 100000\n"));
    // The walk goes from /box/job with 3 through /box with 2 to the root, which sets no limit, so
    // 2 is the smallest.
    EXPECT_EQ(platform::QuotaProcessors(root, "0::/box/job\n"), 2u);
    EXPECT_EQ(platform::QuotaProcessors(root, "0::/\n"), 0u);
    EXPECT_EQ(platform::QuotaProcessors(root, "0::/elsewhere\n"), 0u);

    // Version 1: the cpu controller's group, mounted under its controller
    // names; other controllers do not count.
    ASSERT_TRUE(forge::WriteTextFile(root + "/cpu,cpuacct/app/cpu.cfs_quota_us", "50000\n"));
    ASSERT_TRUE(forge::WriteTextFile(root + "/cpu,cpuacct/app/cpu.cfs_period_us", "100000\n"));
    // These files would also give 1, so the 0 expected for the memory line alone shows that its
    // group is not read.
    ASSERT_TRUE(forge::WriteTextFile(root + "/memory/app/cpu.cfs_quota_us", "50000\n"));
    ASSERT_TRUE(forge::WriteTextFile(root + "/memory/app/cpu.cfs_period_us", "100000\n"));
    EXPECT_EQ(platform::QuotaProcessors(root, "4:memory:/app\n3:cpu,cpuacct:/app\n"), 1u);
    EXPECT_EQ(platform::QuotaProcessors(root, "4:memory:/app\n"), 0u);
    // Both kinds at once: the tighter holds.
    EXPECT_EQ(platform::QuotaProcessors(root, "3:cpu,cpuacct:/app\n0::/box/job\n"), 1u);
    // Unreadable lines are skipped. The path with .. would lead to /box/job and its limit of 2, so
    // 0 shows that it is not followed.
    EXPECT_EQ(platform::QuotaProcessors(root, "garbage\n::\n0::/box/../box/job"), 0u);
}

TEST(ProcessorCountTest, TheAffinityOfTheProcessLimitsTheCount) {
    const unsigned all = platform::UsableProcessorCount();
    EXPECT_GE(all, 1u);
    EXPECT_LE(all, std::thread::hardware_concurrency());

    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    // Takes the first processor in the saved mask, because processor 0 may not be allowed and
    // pinning to it would then fail.
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &saved)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = platform::UsableProcessorCount();
    // The old mask returns before the result is checked, so later tests do not stay pinned.
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(pinned, 1u);
}

}  // namespace
