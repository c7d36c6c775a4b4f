#pragma once

#include <cstdint>

// A pausable millisecond clock on the picture clock (the platform clock, or
// the frames shown in a headless run that counts them, so that the world
// moves as far each frame however fast the machine is). Time advances only
// inside Update, which GetTime, GetDelta, Start and Stop call; time between a
// Stop and the next Start is never counted. All arithmetic is unsigned 32-bit,
// so the wrap of the platform clock is harmless.
class CGameClock {
public:
    // A new clock is reset: elapsed 0 and stopped.
    CGameClock();

    // Elapsed and delta base 0, then stopped.
    void Reset();
    // Runs from now; the next GetDelta counts from here.
    void Start();
    // Stops without adding the time since the last update.
    void Stop();
    // Milliseconds of running time accumulated so far.
    uint32_t GetTime();
    // Running milliseconds since the previous GetDelta (or Start).
    uint32_t GetDelta();
    // As GetDelta, but at most `most` milliseconds: the running time beyond
    // it is dropped as if the clock had stood still for it, so GetTime and
    // the next delta count only the time that was handed out.
    uint32_t GetDelta(uint32_t most);
    // Adds the time since the last sample while running.
    void Update();

    bool IsStopped() const { return stopped_; }

private:
    uint32_t elapsed_ = 0;
    uint32_t lastSample_ = 0;
    bool stopped_ = true;
    uint32_t stopTime_ = 0;
    uint32_t deltaBase_ = 0;
};
