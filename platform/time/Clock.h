#pragma once

#include <cstdint>

namespace platform {

// The millisecond clock of the game. Times are unsigned 32-bit values that
// wrap around after 2^32 ms; callers compare them by unsigned subtraction.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin, wrapping at 2^32.
    virtual uint32_t Milliseconds() = 0;
    // Blocks the calling thread for about the given time.
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The clock in force: the system clock unless a test installed another one.
Clock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

// Shorthands for GetClock().Milliseconds() and GetClock().Sleep().
uint32_t TimeMs();
void SleepMs(uint32_t milliseconds);

}  // namespace platform
