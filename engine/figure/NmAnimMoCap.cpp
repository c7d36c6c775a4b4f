/*
 * Plays a key track forward by turning the clock into a clip time, finding the key at that time
 * and blending it with the next one. Both samplers go through ClipTime, which can move startTime_,
 * so sampling changes the player's state.
 */
#include "engine/figure/NmAnimMoCap.h"

#include "engine/figure/NmKeyTrack.h"
#include "engine/figure/detail/ClipTime.h"

NmAnimMoCap::NmAnimMoCap(const NmKeyTrack* track) : track_(track) {}

std::unique_ptr<NmAnimMoCap> CreateMoCap(const NmKeyTrack* track) {
    return std::make_unique<NmAnimMoCap>(track);
}

// Reads track_ unchecked, so callers test it for null first. At rate 2, start 2 and clock 5 give t
// = 6; a looping clip of duration 4 folds that to 2 and moves the start to 4, which yields the
// same 2 on the next call.
float NmAnimMoCap::ClipTime() {
    float t = (Now() - startTime_) * rate_;
    if (looping_) {
        WrapLoopTime(t, startTime_, track_->GetDuration(), rate_);
    }
    return t;
}

const Quaternion* NmAnimMoCap::SampleRotations() {
    if (track_ == nullptr || track_->GetKeyCount() < 1) {
        return &rotation_;
    }
    const int count = track_->GetKeyCount();
    if (count == 1) {
        // The result points into the track here, not at rotation_, which keeps its earlier value.
        return &track_->GetRotationKey(0);
    }
    float t = ClipTime();
    const int k = track_->FindRotationKey(t);
    rotation_ = track_->GetRotationKey(k);
    // A time ahead of the found key is raised to it, so the blend cannot run backward past that
    // key.
    if (t < track_->GetKeyTime(k)) {
        t = track_->GetKeyTime(k);
    }
    if (k == count - 1) {
        return &rotation_;
    }
    const float fraction = KeyFraction(t, track_->GetKeyTime(k), track_->GetKeyTime(k + 1));
    BlendRotation(track_->GetRotationKey(k), track_->GetRotationKey(k + 1), fraction, rotation_);
    return &rotation_;
}

const NmVector3* NmAnimMoCap::SampleTranslation() {
    if (track_ == nullptr || !track_->HasTranslations()) {
        translation_ = NmVector3();
        return &translation_;
    }
    const int count = track_->GetKeyCount();
    if (count == 1) {
        return &track_->GetTranslationKey(0);
    }
    float t = ClipTime();
    const int k = track_->FindTranslationKey(t);
    translation_ = track_->GetTranslationKey(k);
    if (t < track_->GetKeyTime(k)) {
        t = track_->GetKeyTime(k);
    }
    if (k == count - 1) {
        return &translation_;
    }
    const float fraction = KeyFraction(t, track_->GetKeyTime(k), track_->GetKeyTime(k + 1));
    BlendTranslation(track_->GetTranslationKey(k), track_->GetTranslationKey(k + 1), fraction, translation_);
    return &translation_;
}

// startTime_ stays as measured on the previous clock, so a clock with another origin needs a
// Restart afterwards.
void NmAnimMoCap::SetClock(const float* clock) {
    clock_ = ClockOrDefault(clock);
}

void NmAnimMoCap::Restart() {
    startTime_ = Now();
    rotation_.SetIdentity();
    translation_ = NmVector3();
}

float NmAnimMoCap::GetEventTime(uint32_t id) const {
    float time = 0.0f;
    if (track_ == nullptr || !track_->FindMarker(id, time)) {
        return -1.0f;
    }
    return time;
}

void NmAnimMoCap::CopyPlayerStateTo(NmAnimMoCap& other) const {
    CopyStateTo(other);
    other.looping_ = looping_;
    other.startTime_ = startTime_;
}

std::unique_ptr<NmAnimResult> NmAnimMoCap::Clone() const {
    auto clone = CreateMoCap(track_);
    CopyPlayerStateTo(*clone);
    return clone;
}
