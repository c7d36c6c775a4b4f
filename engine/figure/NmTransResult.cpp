/*
 * Supplies the defaults that root-motion results share: a fallback clock, mode-driven position
 * blending and the answer for an absent marker.
 */
#include "engine/figure/NmTransResult.h"

#include "engine/figure/NmClock.h"
#include "engine/figure/detail/ClipTime.h"

NmTransResult::NmTransResult() : clock_(DefaultAnimClock()) {}

NmTransResult::~NmTransResult() = default;

void NmTransResult::SetMode(int mode) {
    mode_ = mode;
}

float NmTransResult::GetEventTime(uint32_t) const {
    return -1.0f;
}

void NmTransResult::BlendPosition(const NmVector3& a, const NmVector3& b, float f, NmVector3& out) const {
    BlendVectorByMode(mode_, a, b, f, out);
}

void NmTransResult::CopyStateTo(NmTransResult& other) const {
    // SetMode is virtual, so a cross-fade also passes the mode to its sides; clock and root offset
    // are not copied.
    other.SetMode(mode_);
    other.motion_ = motion_;
    other.rate_ = rate_;
}

const float* NmTransResult::ClockOrDefault(const float* clock) {
    return clock != nullptr ? clock : DefaultAnimClock();
}
