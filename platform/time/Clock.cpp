/*
 * Hands time and sleep requests to whichever clock one shared pointer names; SetClock keeps that
 * pointer from ever being null.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    uint32_t Milliseconds() override {
        // steady_clock does not jump when the system's date is changed, so differences between
        // readings stay true.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        // Keeps the low 32 bits: 4294967297 ms reads as 1.
        return static_cast<uint32_t>(static_cast<uint64_t>(ms));
    }
    void Sleep(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

SystemClock systemClock;
Clock* currentClock = &systemClock;

}  // namespace

Clock& GetClock() { return *currentClock; }

void SetClock(Clock* clock) { currentClock = clock != nullptr ? clock : &systemClock; }

uint32_t TimeMs() { return currentClock->Milliseconds(); }

void SleepMs(uint32_t milliseconds) { currentClock->Sleep(milliseconds); }

}  // namespace platform
