/*
 * Keeps a microsecond schedule over a millisecond clock: a frame's end reads the clock, sleeps
 * towards the due time, reads again and moves the due time on.
 */
#include "platform/time/FramePacer.h"

#include "platform/time/Clock.h"

namespace platform {
namespace {

constexpr uint64_t MICROSECONDS_PER_SECOND = 1000000;
constexpr uint64_t MICROSECONDS_PER_MS = 1000;

FramePacer processPacer;

}  // namespace

void FramePacer::SetRate(uint32_t framesPerSecond) {
    rate_ = framesPerSecond;
    started_ = false;
}

void FramePacer::Look() {
    const uint32_t now = TimeMs();
    // Unsigned subtraction survives the wrap: from 4294967290 to 4 gives 10 ms.
    nowUs_ += static_cast<uint64_t>(now - lastMs_) * MICROSECONDS_PER_MS;
    lastMs_ = now;
}

void FramePacer::EndFrame() {
    if (rate_ == 0) return;
    const uint64_t slot = MICROSECONDS_PER_SECOND / rate_;
    if (!started_) {
        started_ = true;
        lastMs_ = TimeMs();
        nowUs_ = 0;
        dueUs_ = slot;
        return;
    }
    Look();
    if (nowUs_ < dueUs_) {
        // Whole milliseconds, woken a little early rather than late: what is
        // left over stays in the schedule.
        SleepMs(static_cast<uint32_t>((dueUs_ - nowUs_) / MICROSECONDS_PER_MS));
        Look();
    }
    // At 60 a second the slot is 16666: a frame due at 16666 that ends at 20000 gives 33332, one
    // that ends at 40000 gives 56666.
    dueUs_ = nowUs_ > dueUs_ + slot ? nowUs_ + slot : dueUs_ + slot;
}

FramePacer& GetFramePacer() { return processPacer; }

}  // namespace platform
