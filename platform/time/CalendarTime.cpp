/*
 * Reads the system clock and breaks its seconds into local date fields or text through
 * localtime_r.
 */
#include "platform/time/CalendarTime.h"

#include <chrono>
#include <ctime>

namespace platform {

CalendarTime LocalCalendarTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    CalendarTime result;
    // On failure the caller gets the defaults: 1 January 1970, a Thursday, at 00:00:00.
    if (localtime_r(&now, &local) == nullptr) return result;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and January.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.weekday = local.tm_wday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

int64_t CalendarSeconds() {
    return static_cast<int64_t>(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

std::string CalendarText(int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return {};
    char text[64];
    if (std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local) == 0) return {};
    return text;
}

}  // namespace platform
