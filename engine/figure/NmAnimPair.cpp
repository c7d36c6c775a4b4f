/*
 * Cross-fades between two child animations, the one playing and the one coming in. Sampling drives
 * the fade: BlendWeight gives the mix, and once the blend time has passed it moves the incoming
 * child into the outgoing slot. An incoming child exists only beside an outgoing one, which lets
 * the samplers test just outgoing_.
 */
#include "engine/figure/NmAnimPair.h"

NmAnimPair::NmAnimPair() = default;

NmAnimPair::~NmAnimPair() {
    incoming_.reset();
    outgoing_.reset();
}

std::unique_ptr<NmAnimPair> CreateAnimPair() {
    return std::make_unique<NmAnimPair>();
}

// Refreshes only the flag; a finished fade keeps both children until the next sample.
void NmAnimPair::UpdateBlending() {
    const float now = Now() * rate_;
    blending_ = outgoing_ != nullptr && incoming_ != nullptr && blendStart_ <= now && now < blendStart_ + blendTime_;
}

// Returns false when outgoing_ alone should be sampled. At rate 1, with start 10 and blend time 2,
// clock 10.5 gives w = 0.25 and clock 12 ends the fade. Whichever sampler runs first then promotes
// the child, and the other finds incoming_ empty.
bool NmAnimPair::BlendWeight(float& w) {
    if (incoming_ == nullptr || Now() * rate_ < blendStart_) {
        blending_ = false;
        return false;
    }
    const float w0 = (Now() - blendStart_) * rate_;
    if (w0 >= blendTime_) {
        outgoing_ = std::move(incoming_);
        blending_ = false;
        return false;
    }
    blending_ = true;
    w = w0 / blendTime_;
    return true;
}

const Quaternion* NmAnimPair::SampleRotations() {
    if (outgoing_ == nullptr) {
        return &rotation_;
    }
    float w = 0.0f;
    if (!BlendWeight(w)) {
        // outgoing_ is read after BlendWeight because that call may just have replaced it.
        rotation_ = *outgoing_->SampleRotations();
        return &rotation_;
    }
    const Quaternion incoming = *incoming_->SampleRotations();
    const Quaternion outgoing = *outgoing_->SampleRotations();
    BlendRotation(outgoing, incoming, w, rotation_);
    return &rotation_;
}

const NmVector3* NmAnimPair::SampleTranslation() {
    if (outgoing_ == nullptr) {
        return &translation_;
    }
    float w = 0.0f;
    if (!BlendWeight(w)) {
        translation_ = *outgoing_->SampleTranslation();
        return &translation_;
    }
    const NmVector3 incoming = *incoming_->SampleTranslation();
    const NmVector3 outgoing = *outgoing_->SampleTranslation();
    BlendTranslation(outgoing, incoming, w, translation_);
    return &translation_;
}

void NmAnimPair::SetClock(const float* clock) {
    clock_ = ClockOrDefault(clock);
    if (outgoing_ != nullptr) {
        outgoing_->SetClock(clock_);
    }
    if (incoming_ != nullptr) {
        incoming_->SetClock(clock_);
    }
    UpdateBlending();
}

void NmAnimPair::Restart() {
    if (outgoing_ != nullptr) {
        outgoing_->Restart();
    }
    if (incoming_ != nullptr) {
        incoming_->Restart();
    }
    // This discards a delay set earlier, so SetBlendStart has to follow Restart.
    blendStart_ = Now();
    rotation_.SetIdentity();
    UpdateBlending();
}

void NmAnimPair::SetMode(int mode) {
    if (outgoing_ != nullptr) {
        outgoing_->SetMode(mode);
    }
    if (incoming_ != nullptr) {
        incoming_->SetMode(mode);
    }
    mode_ = mode;
}

void NmAnimPair::SetBlendStart(float delay) {
    blendStart_ = Now() + delay;
    UpdateBlending();
}

void NmAnimPair::SetBlendTime(float time) {
    blendTime_ = time;
    UpdateBlending();
}

// A child added during a fade replaces the incoming one. The child's clock and blendStart_ are
// left alone: with an old start of 10 and blend time 2, a child added at clock 20 and rate 1 takes
// over at the next sample without a fade.
void NmAnimPair::AddChild(std::unique_ptr<NmAnimResult> child) {
    incoming_.reset();
    blending_ = false;
    if (child == nullptr) {
        outgoing_.reset();
        rotation_.SetIdentity();
        translation_ = NmVector3();
        return;
    }
    if (outgoing_ == nullptr) {
        outgoing_ = std::move(child);
    } else {
        incoming_ = std::move(child);
    }
    UpdateBlending();
}

std::unique_ptr<NmAnimResult> NmAnimPair::Clone() const {
    auto clone = CreateAnimPair();
    CopyStateTo(*clone);
    clone->blendStart_ = blendStart_;
    clone->blendTime_ = blendTime_;
    if (outgoing_ != nullptr) {
        clone->AddChild(outgoing_->Clone());
    }
    if (incoming_ != nullptr) {
        clone->AddChild(incoming_->Clone());
    }
    // Copied last because AddChild recomputes the flag from the clone's own clock.
    clone->blending_ = blending_;
    return clone;
}
