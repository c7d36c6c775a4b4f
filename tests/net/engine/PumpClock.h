#pragma once

#include <cstdint>
#include <functional>

#include "platform/time/Clock.h"

namespace nettest {

// A test clock that moves only when told to or when code sleeps; each sleep
// also runs a pump, so a peer the test plays (a scripted server, say) can
// answer while the engine waits in one of its loops.
class PumpClock final : public platform::Clock {
public:
    explicit PumpClock(uint32_t start) : now_(start) {}
    uint32_t Milliseconds() override { return now_; }
    void Sleep(uint32_t milliseconds) override;

    void Set(uint32_t now) { now_ = now; }
    void Advance(uint32_t milliseconds) { now_ += milliseconds; }
    // Runs after every sleep (not while it runs already); empty for none.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // Time asked for through Sleep since construction.
    uint64_t Slept() const { return slept_; }

private:
    uint32_t now_;
    uint64_t slept_ = 0;
    bool pumping_ = false;
    std::function<void()> pump_;
};

// Installs a PumpClock for its lifetime and restores the previous clock.
class ScopedPumpClock {
public:
    explicit ScopedPumpClock(uint32_t start);
    ~ScopedPumpClock();
    ScopedPumpClock(const ScopedPumpClock&) = delete;
    ScopedPumpClock& operator=(const ScopedPumpClock&) = delete;
    PumpClock* operator->() { return &clock_; }
    PumpClock& operator*() { return clock_; }

private:
    PumpClock clock_;
    platform::Clock* previous_;
};

}  // namespace nettest
