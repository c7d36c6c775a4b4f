#pragma once

#include <cstdint>
#include <functional>

#include "platform/time/Clock.h"

namespace testsupport {

// A clock installed for the object's lifetime that moves on by a fixed step
// each time it is read, so code that loops until a time has passed runs a
// known number of rounds. An optional observer is called at every reading
// (with the reading's number, from 1), before the time is returned: a test
// can look at the state of the code under test between its rounds.
class SteppingClock final : public platform::Clock {
public:
    explicit SteppingClock(uint32_t step, uint32_t start = 1000);
    ~SteppingClock() override;
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    uint32_t Milliseconds() override;
    void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }

    std::function<void(int reading)> observer;

private:
    uint32_t now_;
    uint32_t step_;
    int readings_ = 0;
};

}  // namespace testsupport
