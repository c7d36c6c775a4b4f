/*
 * Pins down the engine's millisecond arithmetic: stamp differences, timers, the net time kept
 * beside the local clock, the widening of 16-bit stamps, and the texts made from dates and
 * durations. The RtTimeTest cases move the fixture's clock_ by hand, so elapsed times are exact.
 * The plain TEST cases work on values alone and need no fixture.
 */
#include "net/engine/RtTime.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/time/CalendarTime.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

class RtTimeTest : public nettest::EngineFixture {};

TEST(RtStampTest, DifferencesOf64001OrMoreReadAsZero) {
    // In 16 bits 100 - 65500 wraps to 136, a short step forward across the wrap.
    EXPECT_EQ(rtt_StampDiff(100, 65500), 136);
    EXPECT_EQ(rtt_StampDiff(65500, 100), 0) << "65400 is too far: a stamp in the future";
    EXPECT_EQ(rt_TimeDiff(64000, 0), 64000);
    EXPECT_EQ(rt_TimeDiff(64001, 0), 0);
}

TEST_F(RtTimeTest, ElapsedTimeIsWrapSafeOverLongSilences) {
    const uint32_t start = rtt_GetMs();
    clock_->Advance(70000);
    EXPECT_EQ(rtt_Elapsed(start), 70000u) << "a dead server's silence keeps growing past 64 s";
    // The clock passes zero here: 0xFFFFFF00 + 0x200 is 0x100, and the unsigned difference of the
    // two readings is still 0x200.
    clock_->Set(0xFFFFFF00u);
    const uint32_t late = rtt_GetMs();
    clock_->Advance(0x200);
    EXPECT_EQ(rtt_Elapsed(late), 0x200u);
}

TEST_F(RtTimeTest, TimerExpiresOnlyAfterItsDuration) {
    // The variable holds the duration going in, and the same variable is then handed to the expiry
    // check.
    uint32_t timer = 10000;
    rtt_StartTimer(timer);
    clock_->Advance(10000);
    EXPECT_EQ(rtt_TimerExpired(timer), 0) << "not at exactly 10000 ms";
    clock_->Advance(1);
    EXPECT_EQ(rtt_TimerExpired(timer), 1);
}

TEST_F(RtTimeTest, ATimerTooFarAheadIsAnErrorAndExpired) {
    uint32_t timer = 40000;
    rtt_StartTimer(timer);
    EXPECT_EQ(rtt_TimerExpired(timer), 1);
    EXPECT_NE(Log().find("\nRTT TIMER ERROR!: "), std::string::npos);
}

TEST_F(RtTimeTest, FrozenNetTimeHoldsUntilReleasedOrFrozenAgain) {
    rtt_SetNetTime(5000);
    EXPECT_EQ(rtt_NetTime() & 0xFFFF, 5000u);
    rtt_FreezeNetTime(true);
    const uint32_t frozen = rt_GetNetTime();
    clock_->Advance(250);
    EXPECT_EQ(rt_GetNetTime(), frozen);
    rtt_SetNetTime(100);
    EXPECT_EQ(rt_GetNetTime(), frozen) << "setting keeps the frozen value";
    // Freezing again takes a fresh snapshot. The value set while frozen had gone to the live time
    // underneath, which shows only now.
    rtt_FreezeNetTime(true);
    EXPECT_EQ(rt_GetNetTime() & 0xFFFF, 100u);
    rtt_FreezeNetTime(false);
    clock_->Advance(5);
    EXPECT_EQ(rt_GetNetTime() & 0xFFFF, 105u);
}

TEST_F(RtTimeTest, NetTimeStaysNearTheLocalClockWhenCorrected) {
    const uint32_t local = rtt_GetMs();
    // Only the low 16 bits are passed, so the upper half has to come from the local clock.
    rtt_SetNetTime(static_cast<uint16_t>(local - 5));
    EXPECT_EQ(rtt_LiveNetTime(), local - 5) << "a correction of -5 ms, not of +65531";
    rtt_SetNetTime(static_cast<uint16_t>(local + 13));
    EXPECT_EQ(rtt_LiveNetTime(), local + 13);
}

TEST_F(RtTimeTest, WireStampsWidenToTheNearestNetTime) {
    clock_->Set(0x00120010);
    EXPECT_EQ(rtt_WidenStamp(0x0008), 0x00120008u);
    EXPECT_EQ(rtt_WidenStamp(0x0020), 0x00120020u) << "a stamp slightly ahead";
    // 0xFFF0 could mean 0x0012FFF0, 65504 ms ahead, or 0x0011FFF0, 32 ms back; the nearer one
    // wins.
    EXPECT_EQ(rtt_WidenStamp(0xFFF0), 0x0011FFF0u) << "a stamp from before the 16-bit wrap";
}

TEST(RtTimeTextTest, DateTimeAndElapsedTexts) {
    platform::CalendarTime when;
    when.year = 2024;
    when.month = 1;
    when.day = 5;
    when.weekday = 5;
    when.hour = 15;
    when.minute = 4;
    when.second = 9;
    char text[20];
    ASSERT_EQ(rtt_FormatDate(when, text, sizeof text), 1);
    EXPECT_STREQ(text, "Fri, Jan 05 24");
    ASSERT_EQ(rtt_FormatTime(when, text, sizeof text), 1);
    EXPECT_STREQ(text, "03:04:09 PM");
    when.hour = 0;
    rtt_FormatTime(when, text, sizeof text);
    EXPECT_STREQ(text, "12:04:09 AM");
    // The date needs 14 characters and a terminator, so five bytes fail and leave an empty text,
    // not a cut one.
    EXPECT_EQ(rtt_FormatDate(when, text, 5), 0);
    EXPECT_STREQ(text, "");
    // The duration is in seconds: 3725 is 1 * 3600 + 2 * 60 + 5.
    rtt_FormatElapsed(text, sizeof text, 3725);
    EXPECT_STREQ(text, "01:02:05");
    rtt_FormatElapsed(text, sizeof text, 3723);
    EXPECT_STREQ(text, "01:02:03");
}

}  // namespace
