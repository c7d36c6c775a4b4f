/*
 * Plays a key track backward by sampling it at the duration minus the forward clip time. Start
 * time, rate and looping are handled by the inherited ClipTime, so only the lookup time and the
 * event times are mirrored here.
 */
#include "engine/figure/NmAnimMoCapReverse.h"

#include "engine/figure/NmKeyTrack.h"
#include "engine/figure/detail/ClipTime.h"

NmAnimMoCapReverse::NmAnimMoCapReverse(const NmKeyTrack* track) : NmAnimMoCap(track) {}

std::unique_ptr<NmAnimMoCapReverse> CreateMoCapReverse(const NmKeyTrack* track) {
    return std::make_unique<NmAnimMoCapReverse>(track);
}

// With duration 4, a forward time of 1 samples at 3. A clip that does not loop runs on past its
// duration: forward time 5 gives -1, which becomes 0 and holds the pose at the start. Needs a
// non-null track, which both samplers check beforehand.
float NmAnimMoCapReverse::ReverseClipTime() {
    const float t = track_->GetDuration() - ClipTime();
    return t < 0.0f ? 0.0f : t;
}

const Quaternion* NmAnimMoCapReverse::SampleRotations() {
    if (track_ == nullptr || track_->GetKeyCount() < 1) {
        return &rotation_;
    }
    const int count = track_->GetKeyCount();
    if (count == 1) {
        return &track_->GetRotationKey(0);
    }
    const float t = ReverseClipTime();
    const int k = track_->FindRotationKey(t);
    rotation_ = track_->GetRotationKey(k);
    if (k == count - 1) {
        return &rotation_;
    }
    const float fraction = KeyFraction(t, track_->GetKeyTime(k), track_->GetKeyTime(k + 1));
    BlendRotation(track_->GetRotationKey(k), track_->GetRotationKey(k + 1), fraction, rotation_);
    return &rotation_;
}

const NmVector3* NmAnimMoCapReverse::SampleTranslation() {
    if (track_ == nullptr || !track_->HasTranslations()) {
        translation_ = NmVector3();
        return &translation_;
    }
    const int count = track_->GetKeyCount();
    if (count == 1) {
        return &track_->GetTranslationKey(0);
    }
    float t = ReverseClipTime();
    const int k = track_->FindTranslationKey(t);
    translation_ = track_->GetTranslationKey(k);
    if (t < track_->GetKeyTime(k)) {
        t = track_->GetKeyTime(k);
    }
    // The last key has no successor to blend with, so its value is held.
    if (k == count - 1) {
        return &translation_;
    }
    const float fraction = KeyFraction(t, track_->GetKeyTime(k), track_->GetKeyTime(k + 1));
    BlendTranslation(track_->GetTranslationKey(k), track_->GetTranslationKey(k + 1), fraction, translation_);
    return &translation_;
}

// A marker at 1 in a clip of duration 4 is reached after 3 of backward play. The missing case
// returns before the subtraction, so -1 stays recognisable. The rate is not applied.
float NmAnimMoCapReverse::GetEventTime(uint32_t id) const {
    float time = 0.0f;
    if (track_ == nullptr || !track_->FindMarker(id, time)) {
        return -1.0f;
    }
    return track_->GetDuration() - time;
}

