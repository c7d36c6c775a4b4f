#pragma once

#include "engine/figure/NmPart.h"

class NmTransPair;
class NmTransResult;

// The root part of a part tree: besides its bone driver it owns the root
// driver, which plays the clips' root motion. Its pose update keeps the
// root's horizontal rest position; the horizontal clip motion is reported as
// the root motion step and moves the whole figure instead.
class NmSkinPart : public NmPart {
public:
    // The part, then a restarted root cross-fade in the eased mode.
    explicit NmSkinPart(uint32_t id);
    ~NmSkinPart() override;

    // Local matrix of the root and its root motion step; no stack use.
    void UpdatePose() override;

    // Starts a root-motion transition; a running cross-fade becomes the
    // outgoing side of a new one.
    void PlayRootClip(std::unique_ptr<NmTransResult> transition);
    void SetRootBlendStart(float delay);
    void SetRootBlendTime(float time);
    NmTransPair* GetRootDriver() const { return rootDriver_.get(); }
    // The root motion of the last pose update (z is 0).
    const NmVector3& GetRootMotionStep() const { return rootMotionStep_; }

private:
    NmVector3 rootMotionStep_;
    std::unique_ptr<NmTransPair> rootDriver_;
};
