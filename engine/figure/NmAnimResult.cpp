/*
 * Supplies the starting state of an animation result and the blending its subclasses share. A new
 * result reads the shared default clock and holds the identity rotation. The blend helpers pick
 * their formula by the stored mode, so one setting governs rotation and translation alike.
 */
#include "engine/figure/NmAnimResult.h"

#include "engine/figure/Quaternion.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/detail/ClipTime.h"

NmAnimResult::NmAnimResult() : clock_(DefaultAnimClock()) {
    rotation_.SetIdentity();
}

NmAnimResult::~NmAnimResult() = default;

const NmVector3* NmAnimResult::SampleTranslation() {
    static const NmVector3 zero;
    return &zero;
}

void NmAnimResult::SetMode(int mode) {
    mode_ = mode;
}

float NmAnimResult::GetEventTime(uint32_t) const {
    return -1.0f;
}

bool NmAnimResult::BlendRotation(const Quaternion& a, const Quaternion& b, float f, Quaternion& out) const {
    switch (mode_) {
        case INTERPOLATION_STEP:
            out = f == 1.0f ? b : a;
            return true;
        case INTERPOLATION_LINEAR:
            QuatLerp(a, b, f, out);
            return true;
        case INTERPOLATION_SPHERICAL:
            QuatSlerp(a, b, f, out);
            return true;
        case INTERPOLATION_EASED:
            // Only the fraction is eased; the path from a to b is the same as in the linear mode.
            QuatLerp(a, b, SmoothStep(f), out);
            return true;
        default:
            return false;
    }
}

void NmAnimResult::BlendTranslation(const NmVector3& a, const NmVector3& b, float f, NmVector3& out) const {
    BlendVectorByMode(mode_, a, b, f, out);
}

void NmAnimResult::CopyStateTo(NmAnimResult& other) const {
    other.rotation_ = rotation_;
    // Goes through the virtual setter so that a result with sides can pass the mode on to them.
    // The clock is not copied: the other result keeps its own.
    other.SetMode(mode_);
    other.rate_ = rate_;
}

const float* NmAnimResult::ClockOrDefault(const float* clock) {
    return clock != nullptr ? clock : DefaultAnimClock();
}
