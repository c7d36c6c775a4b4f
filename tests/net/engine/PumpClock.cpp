/*
 * A test clock on which a sleep moves time at once and then runs the pump; sleeps inside the pump
 * only move time, preventing recursion.
 */
#include "tests/net/engine/PumpClock.h"

namespace nettest {

void PumpClock::Sleep(uint32_t milliseconds) {
    now_ += milliseconds;
    slept_ += milliseconds;
    if (!pump_ || pumping_) return;
    pumping_ = true;
    pump_();
    pumping_ = false;
}

ScopedPumpClock::ScopedPumpClock(uint32_t start) : clock_(start), previous_(&platform::GetClock()) {
    platform::SetClock(&clock_);
}

ScopedPumpClock::~ScopedPumpClock() { platform::SetClock(previous_); }

}  // namespace nettest
