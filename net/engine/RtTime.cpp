/*
 * Provides the engine's clock, the net time built on it, and the texts for dates and durations.
 * The net time is the millisecond clock plus netOffset; while it is frozen, rtt_NetTime gives a
 * stored copy, so a correction by rtt_SetNetTime shows there only after a release or a new freeze.
 */
#include "net/engine/RtTime.h"

#include <cstdio>

#include "net/engine/RtLog.h"
#include "platform/time/CalendarTime.h"
#include "platform/time/Clock.h"

namespace {

// Stamps this far apart or more are taken as unrelated (or in the future).
constexpr uint32_t kStampLimit = 64001;
// A timer deadline this far ahead or more is an error.
constexpr int32_t kTimerLimit = 30001;

int32_t netOffset = 0;
bool frozen = false;
uint32_t frozenNetTime = 0;
uint32_t keptLatency = 0;

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int32_t Fitted(int length, char* buffer, size_t size) {
    // snprintf returns the length it needed, so a length equal to size means the terminator pushed
    // out the last character and the text counts as cut.
    if (length >= 0 && static_cast<size_t>(length) < size) return 1;
    if (size > 0) buffer[0] = '\0';
    return 0;
}

}  // namespace

void rtt_ReadClock(uint32_t& seconds, uint32_t& microseconds) {
    const uint32_t ticks = platform::TimeMs();
    seconds = ticks / 1000;
    microseconds = (ticks % 1000) * 1000;
}

uint32_t rtt_GetMs() {
    uint32_t seconds = 0;
    uint32_t microseconds = 0;
    rtt_ReadClock(seconds, microseconds);
    return seconds * 1000 + microseconds / 1000;
}

uint16_t rtt_StampDiff(uint16_t a, uint16_t b) {
    // Stamps 5 and 65530 differ by 11 across the wrap; 100 and 200 give 65436, which is over the
    // limit and reads as 0.
    const uint32_t difference = static_cast<uint16_t>(a - b);
    return difference < kStampLimit ? static_cast<uint16_t>(difference) : 0;
}

uint16_t rt_TimeDiff(uint16_t a, uint16_t b) { return rtt_StampDiff(a, b); }

uint32_t rtt_Elapsed(uint32_t since) { return rtt_GetMs() - since; }

double rtt_StampToSeconds(uint32_t milliseconds) { return milliseconds * 0.001; }

// Adds the clock to the duration, so a timer must be set to its duration again before each new
// start.
void rtt_StartTimer(uint32_t& timer) { timer += rtt_GetMs(); }

int32_t rtt_TimerExpired(uint32_t timer) {
    // The signed difference stays right across the clock's wrap; at exactly 0 the timer is still
    // running.
    const int32_t remaining = static_cast<int32_t>(timer - rtt_GetMs());
    if (remaining >= kTimerLimit) {
        log_Error("RTT TIMER ERROR!");
        return 1;
    }
    return remaining < 0 ? 1 : 0;
}

uint32_t rtt_LiveNetTime() { return rtt_GetMs() + static_cast<uint32_t>(netOffset); }

uint32_t rtt_NetTime() { return frozen ? frozenNetTime : rtt_LiveNetTime(); }

void rtt_SetNetTime(uint16_t netTime) {
    // The cast to 16 signed bits picks the shorter way round: with the clock's low bits at 65000
    // and a net time of 200, the offset becomes 736, not -64800.
    netOffset = static_cast<int16_t>(static_cast<uint16_t>(netTime - static_cast<uint16_t>(rtt_GetMs())));
    if (log_DebugOn(RT_DEBUG_TIME)) log_Printf("Net time offset is %d\n", netOffset);
}

void rtt_FreezeNetTime(bool on) {
    if (on) frozenNetTime = rtt_LiveNetTime();
    frozen = on;
}

bool rtt_NetTimeFrozen() { return frozen; }

uint32_t rtt_WidenStamp(uint16_t stamp) {
    const uint32_t now = rtt_NetTime();
    // With now at 70000 (low bits 4464), stamp 4400 is 64 behind and widens to 69936.
    const int16_t ahead = static_cast<int16_t>(static_cast<uint16_t>(stamp - static_cast<uint16_t>(now)));
    return now + static_cast<uint32_t>(static_cast<int32_t>(ahead));
}

void rtt_SetLatency(uint32_t latency) { keptLatency = latency; }

uint32_t rtt_GetLatency() { return keptLatency; }

void rtt_ResetNetTime() {
    netOffset = 0;
    frozen = false;
    frozenNetTime = 0;
    keptLatency = 0;
}

uint32_t rt_GetNetTime() { return rtt_NetTime(); }

int32_t rtt_FormatDate(const platform::CalendarTime& when, char* buffer, size_t size) {
    // The double modulo keeps odd input inside the tables: weekday -1 reads Sat and month 0 reads
    // Dec.
    const char* weekday = kWeekdays[(when.weekday % 7 + 7) % 7];
    const char* month = kMonths[((when.month - 1) % 12 + 12) % 12];
    const int length = std::snprintf(buffer, size, "%s, %s %02d %02d", weekday, month, when.day, when.year % 100);
    return Fitted(length, buffer, size);
}

int32_t rtt_FormatTime(const platform::CalendarTime& when, char* buffer, size_t size) {
    // Hours 0 and 12 both show as 12, told apart by AM and PM.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    const int length = std::snprintf(buffer, size, "%02d:%02d:%02d %s", hour12, when.minute, when.second,
                                     when.hour < 12 ? "AM" : "PM");
    return Fitted(length, buffer, size);
}

int32_t rtt_DateText(char* buffer, size_t size) {
    return rtt_FormatDate(platform::LocalCalendarTime(), buffer, size);
}

int32_t rtt_TimeText(char* buffer, size_t size) {
    return rtt_FormatTime(platform::LocalCalendarTime(), buffer, size);
}

int32_t rtt_FormatElapsed(char* buffer, size_t size, int32_t seconds) {
    const int32_t hours = seconds / 3600;
    const int32_t minutes = (seconds - hours * 3600) / 60;
    std::snprintf(buffer, size, "%02d:%02d:%02d", hours, minutes, seconds % 60);
    return 1;
}

int32_t rtt_ElapsedText(char* buffer, size_t size, uint32_t start) {
    return rtt_FormatElapsed(buffer, size, static_cast<int32_t>(rtt_GetMs() - start) / 1000);
}
