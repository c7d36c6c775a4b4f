#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A local wall-clock date and time, as the system's time zone gives it.
struct CalendarTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 4;  // 0 Sunday .. 6 Saturday
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
};

// The current local date and time.
CalendarTime LocalCalendarTime();

// The current calendar time in whole seconds since 1970 (UTC).
int64_t CalendarSeconds();
// A calendar time in seconds as local text "Www Mmm dd hh:mm:ss yyyy"
// (no newline); empty when it cannot be converted.
std::string CalendarText(int64_t seconds);

}  // namespace platform
