/*
 * Time is a counter that sleeping moves on without blocking.
 */
#include "platform/time/TestClock.h"

namespace platform {

void TestClock::Sleep(uint32_t milliseconds) {
    now_ += milliseconds;
    slept_ += milliseconds;
}

// previous_ must be read before SetClock, or the destructor would restore this object's own clock.
ScopedTestClock::ScopedTestClock(uint32_t start) : clock_(start), previous_(&GetClock()) {
    SetClock(&clock_);
}

ScopedTestClock::~ScopedTestClock() { SetClock(previous_); }

}  // namespace platform
