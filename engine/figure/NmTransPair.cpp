/*
 * Cross-fades two root-motion sources, blending their movement and their offset positions with one
 * weight. Before the blend starts the outgoing side is sampled alone; during it both are sampled;
 * at its end the incoming side takes over the outgoing slot. The difference between the two root
 * offsets is fed into the motion in shares measured from the previous sample time. Clock, mode and
 * restart calls reach the sides present at that moment, so a child added later must arrive already
 * set up.
 */
#include "engine/figure/NmTransPair.h"

#include "engine/figure/NmMatrix.h"
#include "engine/figure/detail/ClipTime.h"

NmTransPair::NmTransPair() = default;

NmTransPair::~NmTransPair() {
    incoming_.reset();
    outgoing_.reset();
}

std::unique_ptr<NmTransPair> CreateTransPair() {
    return std::make_unique<NmTransPair>();
}

void NmTransPair::UpdateBlending() {
    const float now = Now() * rate_;
    blending_ = outgoing_ != nullptr && incoming_ != nullptr && blendStart_ <= now && now < blendStart_ + blendTime_;
}

// blendStart_ keeps its value from the old clock; a following Restart or SetBlendStart places it
// on the new one.
void NmTransPair::SetClock(const float* clock) {
    clock_ = ClockOrDefault(clock);
    if (outgoing_ != nullptr) {
        outgoing_->SetClock(clock_);
    }
    if (incoming_ != nullptr) {
        incoming_->SetClock(clock_);
    }
    UpdateBlending();
}

// This overwrites any blend delay, so SetBlendStart has to come after it.
void NmTransPair::Restart() {
    if (outgoing_ != nullptr) {
        outgoing_->Restart();
    }
    if (incoming_ != nullptr) {
        incoming_->Restart();
    }
    blendStart_ = Now();
    lastSampleTime_ = Now();
    UpdateBlending();
}

void NmTransPair::SetMode(int mode) {
    if (outgoing_ != nullptr) {
        outgoing_->SetMode(mode);
    }
    if (incoming_ != nullptr) {
        incoming_->SetMode(mode);
    }
    mode_ = mode;
}

void NmTransPair::SetBlendStart(float delay) {
    // At clock 5000 a delay of 200 puts the blend start at 5200.
    blendStart_ = Now() + delay;
    UpdateBlending();
}

void NmTransPair::SetBlendTime(float time) {
    blendTime_ = time;
    UpdateBlending();
}

void NmTransPair::AddChild(std::unique_ptr<NmTransResult> child) {
    incoming_.reset();
    blending_ = false;
    if (child == nullptr) {
        outgoing_.reset();
        return;
    }
    if (outgoing_ == nullptr) {
        outgoing_ = std::move(child);
    } else {
        incoming_ = std::move(child);
    }
    UpdateBlending();
}

void NmTransPair::AddOffsetShare(const NmMatrix& m, float until) {
    // Frames before the blend start received none of the change, so the
    // share is counted from the blend start at the earliest; the shares of
    // one blend then add up to the whole change exactly once.
    const float from = lastSampleTime_ > blendStart_ ? lastSampleTime_ : blendStart_;
    float share = 0.0f;
    // A blend time of zero hands over the whole offset change at once and avoids the division.
    if (blendTime_ > 0.0f) {
        share = (until - from) / blendTime_;
    } else {
        share = 1.0f;
    }
    if (!(share > 0.0f)) {
        return;
    }
    // Both offsets go through m as points, so its translation cancels in the difference and only
    // the turned offset change remains.
    const NmVector3 in = TransformByMatrix(m, *incoming_->GetRootOffset());
    const NmVector3 old = TransformByMatrix(m, *outgoing_->GetRootOffset());
    motion_.x += (in.x - old.x) * share;
    motion_.y += (in.y - old.y) * share;
}

const NmVector3* NmTransPair::SampleRoot(NmVector3& out, const NmMatrix& m) {
    if (outgoing_ == nullptr) {
        motion_ = NmVector3();
        out = NmVector3();
        return &motion_;
    }
    const float now = Now();
    if (incoming_ == nullptr || now * rate_ < blendStart_) {
        lastSampleTime_ = now;
        blending_ = false;
        motion_ = *outgoing_->SampleRoot(out, m);
        const NmVector3* offset = outgoing_->GetRootOffset();
        out.x += offset->x;
        out.y += offset->y;
        out.z += offset->z;
        return &motion_;
    }
    const float w0 = (now - blendStart_) * rate_;
    if (w0 >= blendTime_) {
        blending_ = false;
        motion_ = *incoming_->SampleRoot(out, m);
        const NmVector3* offset = incoming_->GetRootOffset();
        out.x += offset->x;
        out.y += offset->y;
        out.z += offset->z;
        // Must run before the move below, since it reads both sides' offsets. Counting up to the
        // blend end, not to now, completes the sum: for a blend from 1000 to 1100 at rate 1,
        // samples at 1040, 1090 and 1130 add 0.4, 0.5 and 0.1.
        AddOffsetShare(m, blendStart_ + blendTime_);
        // Destroys the old outgoing side and empties the incoming slot, so later samples take the
        // single-source path.
        outgoing_ = std::move(incoming_);
        lastSampleTime_ = now;
        return &motion_;
    }
    const float w = w0 / blendTime_;
    NmVector3 a;
    NmVector3 b;
    // Both sides are sampled on each blending frame, which keeps their own last positions current.
    const NmVector3 incomingMotion = *incoming_->SampleRoot(a, m);
    const NmVector3 outgoingMotion = *outgoing_->SampleRoot(b, m);
    BlendPosition(outgoingMotion, incomingMotion, w, motion_);
    AddOffsetShare(m, now);
    const NmVector3* inOffset = incoming_->GetRootOffset();
    const NmVector3* outOffset = outgoing_->GetRootOffset();
    const NmVector3 from{b.x + outOffset->x, b.y + outOffset->y, b.z + outOffset->z};
    const NmVector3 to{a.x + inOffset->x, a.y + inOffset->y, a.z + inOffset->z};
    BlendPosition(from, to, w, out);
    blending_ = true;
    // Set after AddOffsetShare, which still needs the previous sample's time.
    lastSampleTime_ = now;
    return &motion_;
}

std::unique_ptr<NmTransResult> NmTransPair::Clone() const {
    auto clone = CreateTransPair();
    CopyStateTo(*clone);
    clone->blendStart_ = blendStart_;
    clone->blendTime_ = blendTime_;
    // The outgoing side goes first because AddChild fills that slot when it is empty.
    if (outgoing_ != nullptr) {
        clone->AddChild(outgoing_->Clone());
    }
    if (incoming_ != nullptr) {
        clone->AddChild(incoming_->Clone());
    }
    // Restored last, since AddChild recalculates the flag against the clone's default clock.
    clone->blending_ = blending_;
    return clone;
}
