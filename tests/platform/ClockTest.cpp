/*
 * Checks that a scoped test clock replaces the current clock, wraps at 32 bits (0xFFFFFFF0 + 0x20
 * gives 0x10) and restores the earlier clock when its scope ends.
 */
#include "platform/time/TestClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, TestClockReplacesAndRestoresTheSystemClock) {
    platform::Clock* before = &platform::GetClock();
    {
        platform::ScopedTestClock clock(0xFFFFFFF0u);
        EXPECT_EQ(platform::TimeMs(), 0xFFFFFFF0u);
        platform::SleepMs(0x20);
        EXPECT_EQ(platform::TimeMs(), 0x10u);  // wrapped
        EXPECT_EQ(clock->Slept(), 0x20u);
    }
    EXPECT_EQ(&platform::GetClock(), before);
}

}  // namespace
