/*
 * Makes time depend on how often it is read: from start 1000 with step 10, the first reading
 * returns 1010.
 */
#include "tests/support/SteppingClock.h"

namespace testsupport {

SteppingClock::SteppingClock(uint32_t step, uint32_t start) : now_(start), step_(step) { platform::SetClock(this); }

SteppingClock::~SteppingClock() { platform::SetClock(nullptr); }

uint32_t SteppingClock::Milliseconds() {
    ++readings_;
    if (observer) observer(readings_);
    return now_ += step_;
}

}  // namespace testsupport
