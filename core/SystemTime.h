#pragma once

#include <cstdint>

// The system time: the millisecond clock that stamps game messages and
// decides when they are due. It changes only when stamped, once a frame by
// the system object's tick, so every message posted within one frame carries
// the same time. Like the platform clock it is unsigned 32-bit and wraps.

// The time taken at the last stamp; 0 before the first.
uint32_t GetSystemTime();
// Takes platform::TimeMs() as the new system time and returns it.
uint32_t StampSystemTime();
