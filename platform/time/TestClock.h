#pragma once

#include "platform/time/Clock.h"

namespace platform {

// A clock that only moves when told to. Sleep advances it by the time asked,
// so code that waits in a loop finishes at once under test.
class TestClock final : public Clock {
public:
    explicit TestClock(uint32_t start = 0) : now_(start) {}
    uint32_t Milliseconds() override { return now_; }
    void Sleep(uint32_t milliseconds) override;

    void Set(uint32_t now) { now_ = now; }
    void Advance(uint32_t milliseconds) { now_ += milliseconds; }
    // Total time requested through Sleep since construction.
    uint64_t Slept() const { return slept_; }

private:
    uint32_t now_;
    uint64_t slept_ = 0;
};

// Installs a TestClock for the lifetime of this object and restores the
// previous clock afterwards.
class ScopedTestClock {
public:
    explicit ScopedTestClock(uint32_t start = 0);
    ~ScopedTestClock();
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;
    TestClock& operator*() { return clock_; }
    TestClock* operator->() { return &clock_; }

private:
    TestClock clock_;
    Clock* previous_;
};

}  // namespace platform
