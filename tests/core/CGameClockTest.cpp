#include "core/CGameClock.h"

#include <gtest/gtest.h>

#include "platform/time/PictureClock.h"
#include "platform/time/TestClock.h"

namespace {

TEST(CGameClockTest, NewClockStaysAtZero) {
    platform::ScopedTestClock clock(5000);
    CGameClock gameClock;
    EXPECT_TRUE(gameClock.IsStopped());
    clock->Advance(100000);
    EXPECT_EQ(gameClock.GetTime(), 0u);
    EXPECT_EQ(gameClock.GetDelta(), 0u);
}

TEST(CGameClockTest, DeltasCountRunningTimeOnly) {
    platform::ScopedTestClock clock(1000);
    CGameClock gameClock;
    gameClock.Start();
    clock->Advance(40);
    EXPECT_EQ(gameClock.GetDelta(), 40u);
    clock->Advance(100);
    EXPECT_EQ(gameClock.GetDelta(), 100u);
    EXPECT_EQ(gameClock.GetTime(), 140u);

    // Time while stopped is never counted, nor the time between the last
    // update and the stop.
    clock->Advance(30);
    gameClock.Stop();
    clock->Advance(5000);
    EXPECT_EQ(gameClock.GetTime(), 140u);
    gameClock.Start();
    EXPECT_EQ(gameClock.GetDelta(), 0u);
    clock->Advance(25);
    EXPECT_EQ(gameClock.GetDelta(), 25u);
    EXPECT_EQ(gameClock.GetTime(), 165u);
}

TEST(CGameClockTest, StartOnARunningClockDropsTheTimeSinceItsLastUpdate) {
    platform::ScopedTestClock clock(0);
    CGameClock gameClock;
    gameClock.Start();
    clock->Advance(10);
    EXPECT_EQ(gameClock.GetTime(), 10u);
    clock->Advance(50);
    gameClock.Start();
    EXPECT_EQ(gameClock.GetTime(), 10u);
    clock->Advance(5);
    EXPECT_EQ(gameClock.GetTime(), 15u);
}

TEST(CGameClockTest, ResetStartsAgainFromZeroStopped) {
    platform::ScopedTestClock clock(0);
    CGameClock gameClock;
    gameClock.Start();
    clock->Advance(300);
    EXPECT_EQ(gameClock.GetTime(), 300u);
    gameClock.Reset();
    EXPECT_TRUE(gameClock.IsStopped());
    clock->Advance(300);
    EXPECT_EQ(gameClock.GetTime(), 0u);
    gameClock.Start();
    clock->Advance(7);
    EXPECT_EQ(gameClock.GetDelta(), 7u);
}

TEST(CGameClockTest, ABoundedDeltaDropsTheTimeBeyondItsBound) {
    platform::ScopedTestClock clock(1000);
    CGameClock gameClock;
    gameClock.Start();
    clock->Advance(90);
    EXPECT_EQ(gameClock.GetDelta(100), 90u);
    clock->Advance(100);
    EXPECT_EQ(gameClock.GetDelta(100), 100u);
    // A stall of five seconds gives the bound, and the clock's time counts
    // only what was handed out, so the next delta starts after the stall.
    clock->Advance(5000);
    EXPECT_EQ(gameClock.GetDelta(100), 100u);
    EXPECT_EQ(gameClock.GetTime(), 290u);
    clock->Advance(30);
    EXPECT_EQ(gameClock.GetDelta(100), 30u);
    EXPECT_EQ(gameClock.GetTime(), 320u);
    // Across the platform clock's wrap as well.
    clock->Set(0xFFFFFFF0u);
    gameClock.Start();
    clock->Advance(0x1000);
    EXPECT_EQ(gameClock.GetDelta(100), 100u);
    EXPECT_EQ(gameClock.GetTime(), 420u);
}

TEST(CGameClockTest, RunsSmoothlyAcrossThePlatformClockWrap) {
    platform::ScopedTestClock clock(0xFFFFFF00u);
    CGameClock gameClock;
    gameClock.Start();
    clock->Advance(0xC0);
    EXPECT_EQ(gameClock.GetDelta(), 0xC0u);
    clock->Advance(0x80);  // the platform clock wraps to 0x40
    EXPECT_EQ(gameClock.GetDelta(), 0x80u);
    EXPECT_EQ(gameClock.GetTime(), 0x140u);

    // Read and stopped before the wrap, started after it: the stopped gap
    // is skipped.
    clock->Set(0xFFFFFFF0u);
    gameClock.Start();
    clock->Advance(8);
    EXPECT_EQ(gameClock.GetTime(), 0x148u);
    gameClock.Stop();
    clock->Set(0x20u);
    gameClock.Start();
    clock->Advance(2);
    EXPECT_EQ(gameClock.GetDelta(), 2u);
    EXPECT_EQ(gameClock.GetTime(), 0x14Au);
}

// A headless run that counts its frames keeps the world to them: the game
// clock moves a sixtieth of a second each frame shown, however long the
// machine took for it, and follows the platform clock again after.
TEST(CGameClockTest, KeptToTheFramesShownItMovesAFrameATimeWhateverTheMachinesTime) {
    platform::ScopedTestClock clock(2000);
    CGameClock gameClock;
    gameClock.Start();
    clock->Advance(30);
    EXPECT_EQ(gameClock.GetDelta(), 30u);

    platform::KeepPicturesToFrames(true);
    const uint32_t machineTimes[] = {1, 500, 4000, 0, 90};
    for (const uint32_t took : machineTimes) {
        clock->Advance(took);
        platform::CountPresentedFrame();
    }
    EXPECT_EQ(gameClock.GetDelta(), 5u * 1000u / platform::PICTURE_FRAMES_PER_SECOND);
    clock->Advance(10000);  // a stalled machine: no frame, no world time
    EXPECT_EQ(gameClock.GetDelta(), 0u);

    platform::KeepPicturesToFrames(false);
    gameClock.Start();
    clock->Advance(20);
    EXPECT_EQ(gameClock.GetDelta(), 20u);
}

}  // namespace
