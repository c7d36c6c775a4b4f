/*
 * Turns samples of the picture clock into accumulated running time: a reading first folds the gap
 * since the last sample into elapsed_, and a delta is the difference from deltaBase_.
 */
#include "core/CGameClock.h"

#include "platform/time/PictureClock.h"

CGameClock::CGameClock() { Reset(); }

void CGameClock::Reset() {
    elapsed_ = 0;
    deltaBase_ = 0;
    Stop();
}

void CGameClock::Start() {
    stopped_ = false;
    // Sampling afresh keeps the time spent stopped out of the Update below.
    lastSample_ = platform::PictureTimeMs();
    deltaBase_ = elapsed_;
    Update();
}

void CGameClock::Stop() {
    // The flag is set before the update, so the time since the last update
    // is dropped rather than counted.
    stopped_ = true;
    stopTime_ = platform::PictureTimeMs();
    Update();
}

uint32_t CGameClock::GetTime() {
    Update();
    return elapsed_;
}

uint32_t CGameClock::GetDelta() {
    const uint32_t now = GetTime();
    const uint32_t delta = now - deltaBase_;
    deltaBase_ = now;
    return delta;
}

uint32_t CGameClock::GetDelta(uint32_t most) {
    const uint32_t delta = GetDelta();
    if (delta <= most) return delta;
    // With a delta of 250 and most at 100, elapsed_ goes back by 150 and the base follows it.
    elapsed_ -= delta - most;
    deltaBase_ = elapsed_;
    return most;
}

void CGameClock::Update() {
    if (stopped_) return;
    const uint32_t now = platform::PictureTimeMs();
    elapsed_ += now - lastSample_;
    lastSample_ = now;
}
