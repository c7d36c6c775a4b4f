#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
struct CalendarTime;
}

// Engine time. Inside the engine every time is a 32-bit millisecond count
// that wraps after 2^32 ms and is compared by unsigned subtraction; only the
// wire carries 16-bit stamps (the low 16 bits of a net time).
//
// The net time is the local clock shifted by an offset so that the clients of
// one server share a clock. The offset is a signed correction within half a
// 16-bit lap, so the net time stays within 32.8 s of the local clock and
// moves smoothly when corrected. Between engine ticks the net time can be
// frozen so that a whole frame sees one value.

// Seconds and microseconds of the engine clock.
void rtt_ReadClock(uint32_t& seconds, uint32_t& microseconds);
// The engine clock in milliseconds (wrapping).
uint32_t rtt_GetMs();

// Difference of two wire stamps, (a - b) modulo 65536, when below 64001; a
// larger difference (which also covers a stamp in the future) reads as 0.
uint16_t rtt_StampDiff(uint16_t a, uint16_t b);
// The same, as the engine interface offers it.
uint16_t rt_TimeDiff(uint16_t a, uint16_t b);
// Milliseconds since a time taken from rtt_GetMs (wrap-safe over 49 days).
uint32_t rtt_Elapsed(uint32_t since);
// Milliseconds as seconds.
double rtt_StampToSeconds(uint32_t milliseconds);

// A timer is one word: the duration before it is started, the deadline after.
void rtt_StartTimer(uint32_t& timer);
// 1 once the clock has passed the deadline, else 0. A deadline more than
// 30000 ms ahead is an error: "RTT TIMER ERROR!" goes to the log and the
// timer counts as expired.
int32_t rtt_TimerExpired(uint32_t timer);

// The net time in ms: the frozen value while frozen, else the live value.
uint32_t rtt_NetTime();
// Local time plus the offset, never frozen.
uint32_t rtt_LiveNetTime();
// Moves the offset so that the live net time's low 16 bits are the value now.
void rtt_SetNetTime(uint16_t netTime);
// On: freezes the net time at the live value; off: releases it.
void rtt_FreezeNetTime(bool on);
bool rtt_NetTimeFrozen();
// The full net time that a wire stamp names: the nearest net time, within
// half a 16-bit lap before or after now, whose low 16 bits are the stamp.
uint32_t rtt_WidenStamp(uint16_t stamp);
// The latency that the last ping setting the net time measured.
void rtt_SetLatency(uint32_t latency);
uint32_t rtt_GetLatency();
// Offset 0, not frozen, latency 0: the state at program start.
void rtt_ResetNetTime();
// The net time, as the engine interface offers it.
uint32_t rt_GetNetTime();

// "Mon, Jan 05 24" and "03:04:05 PM" for the current local date and time;
// 1 when the text fitted the buffer, else 0 (the buffer then holds an empty
// text).
int32_t rtt_DateText(char* buffer, size_t size);
int32_t rtt_TimeText(char* buffer, size_t size);
// The same texts for a given date and time.
int32_t rtt_FormatDate(const platform::CalendarTime& when, char* buffer, size_t size);
int32_t rtt_FormatTime(const platform::CalendarTime& when, char* buffer, size_t size);
// Time since a start time taken from rtt_GetMs as "hh:mm:ss" (at least two
// digits each; 3725 s reads 01:02:05). Returns 1.
int32_t rtt_ElapsedText(char* buffer, size_t size, uint32_t start);
// The same for a number of seconds.
int32_t rtt_FormatElapsed(char* buffer, size_t size, int32_t seconds);
