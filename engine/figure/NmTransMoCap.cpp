/*
 * Samples a root-motion track forward and reports both the clip position and the movement since
 * the previous sample. Elapsed clock time times the rate gives the clip time, which selects a key
 * span to blend. The position passes through the caller's matrix and is compared with last_, which
 * carries the state from one sample to the next. When a looping clip passes its end, a separate
 * path joins the tail of the old loop to the head of the new one.
 */
#include "engine/figure/NmTransMoCap.h"

#include "engine/figure/NmMatrix.h"
#include "engine/figure/NmRootTrack.h"
#include "engine/figure/detail/ClipTime.h"

NmTransMoCap::NmTransMoCap(const NmRootTrack* track) : track_(track) {
    if (track_ != nullptr) {
        rootOffset_ = track_->GetRootOffset();
    }
}

std::unique_ptr<NmTransMoCap> CreateTransMoCap(const NmRootTrack* track) {
    return std::make_unique<NmTransMoCap>(track);
}

void NmTransMoCap::SetClock(const float* clock) {
    clock_ = ClockOrDefault(clock);
}

void NmTransMoCap::Restart() {
    startTime_ = Now();
    last_ = NmVector3();
}

// Reads track_ unchecked, so callers rule out a null track first.
bool NmTransMoCap::MustWrap(float t) const {
    return looping_ && track_->GetDuration() > 0.0f && rate_ > 0.0f && t >= track_->GetDuration();
}

// The output stays in clip space while the motion is measured in m's frame. If last_ is (2, 0, 0)
// and the transformed point is (5, 1, 7), the motion is (3, 1, 0) and last_ becomes (5, 1, 0).
void NmTransMoCap::Bookkeep(const NmVector3& p, NmVector3& out, const NmMatrix& m) {
    out = p;
    const NmVector3 moved = TransformByMatrix(m, p);
    motion_ = NmVector3{moved.x - last_.x, moved.y - last_.y, 0.0f - last_.z};
    last_ = NmVector3{moved.x, moved.y, 0.0f};
}

void NmTransMoCap::SampleAt(float t, NmVector3& out, const NmMatrix& m) {
    const int k = track_->FindKey(t);
    NmVector3 p = track_->GetKey(k);
    if (k < track_->GetKeyCount() - 1) {
        const float fraction = KeyFraction(t, track_->GetKeyTime(k), track_->GetKeyTime(k + 1));
        BlendPosition(track_->GetKey(k), track_->GetKey(k + 1), fraction, p);
    }
    Bookkeep(p, out, m);
}

// With a duration of 1000, a pastEnd of 1200 means a whole loop went by unsampled; the motion is
// dropped instead of coming out as one jump.
bool NmTransMoCap::MissedLoop(float pastEnd, NmVector3& out) {
    if (!(pastEnd > track_->GetDuration())) {
        return false;
    }
    last_ = NmVector3();
    motion_ = NmVector3();
    out = NmVector3();
    return true;
}

const NmVector3* NmTransMoCap::SampleRoot(NmVector3& out, const NmMatrix& m) {
    if (track_ == nullptr || track_->GetKeyCount() < 1) {
        motion_ = NmVector3();
        out = NmVector3();
        return &motion_;
    }
    if (track_->GetKeyCount() == 1) {
        Bookkeep(track_->GetKey(0), out, m);
        return &motion_;
    }
    float t = Now() - startTime_;
    if (t < 0.0f) {
        t = 0.0f;
    }
    t *= rate_;
    if (MustWrap(t)) {
        // WrapRoot needs the start time of the loop that just ended, so it runs before startTime_
        // is handed to WrapLoopTime.
        WrapRoot(out, m);
        WrapLoopTime(t, startTime_, track_->GetDuration(), rate_);
        return &motion_;
    }
    SampleAt(t, out, m);
    return &motion_;
}

void NmTransMoCap::WrapRoot(NmVector3& out, const NmMatrix& m) {
    const float duration = track_->GetDuration();
    const float pastEnd = (Now() - startTime_) * rate_ - duration;
    if (MissedLoop(pastEnd, out)) {
        return;
    }
    const NmVector3 end = TransformByMatrix(m, track_->GetKey(track_->GetKeyCount() - 1));
    motion_ = NmVector3{end.x - last_.x, end.y - last_.y, 0.0f - last_.z};
    last_ = NmVector3{end.x, end.y, 0.0f};

    const int k = track_->FindKey(pastEnd);
    const NmVector3& first = track_->GetKey(0);
    // If k is already the last key, the track's index clamp makes k + 1 read the last key again.
    const float span = track_->GetKeyTime(k + 1) - track_->GetKeyTime(0);
    NmVector3 p;
    BlendPosition(first, track_->GetKey(k + 1), span > 0.0f ? pastEnd / span : 0.0f, p);
    out = p;
    const NmVector3 moved = TransformByMatrix(m, p);
    const NmVector3 start = TransformByMatrix(m, first);
    motion_.x += moved.x - start.x;
    motion_.y += moved.y - start.y;
    last_ = NmVector3{moved.x, moved.y, 0.0f};
}

float NmTransMoCap::GetEventTime(uint32_t id) const {
    float time = 0.0f;
    if (track_ == nullptr || !track_->FindMarker(id, time)) {
        return -1.0f;
    }
    return time;
}

void NmTransMoCap::CopyTransitionStateTo(NmTransMoCap& other) const {
    CopyStateTo(other);
    other.looping_ = looping_;
    other.startTime_ = startTime_;
    other.last_ = last_;
}

std::unique_ptr<NmTransResult> NmTransMoCap::Clone() const {
    // The constructor takes the root offset from the track, so the state copy does not carry it.
    auto clone = CreateTransMoCap(track_);
    CopyTransitionStateTo(*clone);
    return clone;
}
