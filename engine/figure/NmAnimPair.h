#pragma once

#include "engine/figure/NmAnimResult.h"

// A cross-fade: returns its outgoing side until the blend starts, blends
// from the outgoing to the incoming side over the blend time, then drops the
// outgoing side and keeps the incoming one. Every bone's driver is one.
class NmAnimPair : public NmAnimResult {
public:
    NmAnimPair();
    ~NmAnimPair() override;

    const Quaternion* SampleRotations() override;
    const NmVector3* SampleTranslation() override;
    // Stores the clock and gives it to both sides.
    void SetClock(const float* clock) override;
    // Restarts both sides; blend start := clock now; rotation identity.
    void Restart() override;
    // Gives the mode to both sides, then keeps it.
    void SetMode(int mode) override;
    // A pair with the same state and clones of both sides.
    std::unique_ptr<NmAnimResult> Clone() const override;

    // Blend start := clock now + delay (ms).
    void SetBlendStart(float delay);
    void SetBlendTime(float time);
    // Drops a pending incoming side. Null also drops the outgoing side and
    // resets rotation and translation, so the bone returns to rest at once.
    // Otherwise the child becomes the outgoing side when there is none, else
    // the incoming side.
    void AddChild(std::unique_ptr<NmAnimResult> child);

    // True exactly while both sides exist and
    // blend start <= clock x rate < blend start + blend time.
    bool IsBlending() const { return blending_; }
    float GetBlendStart() const { return blendStart_; }
    float GetBlendTime() const { return blendTime_; }
    const NmAnimResult* GetOutgoing() const { return outgoing_.get(); }
    const NmAnimResult* GetIncoming() const { return incoming_.get(); }

private:
    void UpdateBlending();
    // Common steps of both samples: hands the incoming side over once the
    // blend is done; true with the blend weight in w while both sides blend,
    // false when only the outgoing side is sampled.
    bool BlendWeight(float& w);

    NmVector3 translation_;
    float blendStart_ = 0.0f;
    float blendTime_ = 100.0f;
    std::unique_ptr<NmAnimResult> outgoing_;
    std::unique_ptr<NmAnimResult> incoming_;
    bool blending_ = false;
};

// A new pair without sides: the default driver of every bone.
std::unique_ptr<NmAnimPair> CreateAnimPair();
