/*
 * Checks when frames end if a pacer holds them to a rate. A test clock is moved on by the work of
 * each frame, then EndFrame sleeps on that same clock until the frame's slot is over. The first
 * EndFrame after SetRate starts the schedule and does not rest.
 */
#include "platform/time/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/time/TestClock.h"

namespace {

TEST(FramePacerTest, FramesEndAtTheEndsOfTheirSlotsAndALateOneIsNotHurriedAfter) {
    struct Case {
        const char* what;
        uint32_t rate;
        std::vector<uint32_t> work;      // milliseconds each frame takes before it ends
        std::vector<uint32_t> endsAt;    // the clock after each EndFrame
    };
    // At 50 a second the slots end at 20, 40 and 60. Work of 30 ms after 20 ends at 50, 10 late,
    // and the next frame still ends at 60. Work of 50 ms ends at 70, 30 late, so the next slot
    // counts from there and ends at 90.
    const Case cases[] = {
        {"no rate: no rest", 0, {0, 5, 5}, {0, 5, 10}},
        {"50 a second: slots of 20 ms", 50, {0, 5, 5, 19}, {0, 20, 40, 60}},
        {"a frame late by less than a slot: the next slot keeps its place", 50, {0, 5, 30, 5}, {0, 20, 50, 60}},
        {"a frame a whole slot late: the schedule starts anew", 50, {0, 5, 50, 5}, {0, 20, 70, 90}},
        {"60 a second: whole milliseconds, woken early, the rest kept", 60, {0, 0, 0, 0, 0}, {0, 16, 33, 49, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScopedTestClock clock(1000);
        platform::FramePacer pacer;
        pacer.SetRate(c.rate);
        for (size_t frame = 0; frame < c.work.size(); ++frame) {
            clock->Advance(c.work[frame]);
            pacer.EndFrame();
            EXPECT_EQ(platform::TimeMs() - 1000u, c.endsAt[frame]) << "frame " << frame;
        }
    }
}

TEST(FramePacerTest, TheScheduleRunsAcrossTheClocksWrapAndStartsAnewWithANewRate) {
    platform::ScopedTestClock clock(0xFFFFFFF0u);
    platform::FramePacer pacer;
    pacer.SetRate(50);
    pacer.EndFrame();
    clock->Advance(5);
    pacer.EndFrame();
    EXPECT_EQ(platform::TimeMs(), 0x4u);  // 0xFFFFFFF0 + 20, wrapped
    clock->Advance(500);
    pacer.SetRate(100);
    pacer.EndFrame();  // starts the schedule: no rest
    EXPECT_EQ(platform::TimeMs(), 0x4u + 500u);
    pacer.EndFrame();
    EXPECT_EQ(platform::TimeMs(), 0x4u + 510u);
}

}  // namespace
