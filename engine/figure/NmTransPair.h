#pragma once

#include "engine/figure/NmTransResult.h"

// A cross-fade between two root-motion results, including the move from the
// outgoing clip's root offset to the incoming one's, spread over the blend so
// that the root does not jump. The root part's driver is one.
class NmTransPair : public NmTransResult {
public:
    NmTransPair();
    ~NmTransPair() override;

    void SetClock(const float* clock) override;
    const NmVector3* SampleRoot(NmVector3& out, const NmMatrix& m) override;
    // Restarts both sides; blend start := last sample time := clock now.
    void Restart() override;
    void SetMode(int mode) override;
    std::unique_ptr<NmTransResult> Clone() const override;

    void SetBlendStart(float delay);
    void SetBlendTime(float time);
    // Drops a pending incoming side; null drops both sides. Otherwise the
    // child becomes the outgoing side when there is none, else the incoming.
    void AddChild(std::unique_ptr<NmTransResult> child);

    bool IsBlending() const { return blending_; }
    float GetBlendStart() const { return blendStart_; }
    float GetBlendTime() const { return blendTime_; }
    const NmTransResult* GetOutgoing() const { return outgoing_.get(); }
    const NmTransResult* GetIncoming() const { return incoming_.get(); }

private:
    void UpdateBlending();
    // Adds to the motion the share of the root-offset change that falls
    // between the last sample (or the blend start, when later) and until.
    void AddOffsetShare(const NmMatrix& m, float until);

    float blendStart_ = 0.0f;
    float lastSampleTime_ = 0.0f;
    float blendTime_ = 100.0f;
    bool blending_ = false;
    std::unique_ptr<NmTransResult> outgoing_;
    std::unique_ptr<NmTransResult> incoming_;
};

std::unique_ptr<NmTransPair> CreateTransPair();
