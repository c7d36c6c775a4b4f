#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/figure/NmVector3.h"

class NmBrain;
class NmPart;
class NmSkinPart;
struct NmClock;

// An animated skeleton placed in the world by a position (z up) and a heading
// in degrees. Each update turns it toward its wanted heading, moves it by the
// root motion of the running clip and poses every part on the shared matrix
// stack. It owns its part tree; its clock belongs to its owner.
class NmFigure {
public:
    // Parts a figure holds at most (the skins' tables have this size).
    static constexpr int MAX_PARTS = 128;

    NmFigure();
    virtual ~NmFigure();
    NmFigure(const NmFigure&) = delete;
    NmFigure& operator=(const NmFigure&) = delete;

    // Turning step, root pose, root motion and the pose of the tree. Needs a
    // root part (does nothing without one).
    virtual void Update();
    // Binds the figure's skin to its parts; nothing in a bare figure.
    virtual void BindSkin();
    virtual NmBrain* GetBrain() const;

    // Releases the current tree, takes the new one and lists its parts in
    // depth-first pre-order: the root, its subtree, then the root's siblings
    // with theirs. Parts beyond MAX_PARTS are not listed.
    void SetRoot(std::unique_ptr<NmSkinPart> root);
    void ReleaseParts();
    NmSkinPart* GetRoot() const { return root_.get(); }
    // First part in list order with that bone id; null when none.
    NmPart* FindPart(uint32_t id) const;
    // Gives the clock to every part's driver and to the root driver, and
    // keeps it. Null selects the shared idle clock.
    void SetClock(NmClock* clock);
    NmClock* GetClock() const { return clock_; }

    // Asks the figure to turn to h degrees over the following updates, the
    // short way round. A heading that is not finite is refused (one log line,
    // nothing changes).
    void SetHeading(float degrees);

    const NmVector3& GetPosition() const { return position_; }
    void SetPosition(const NmVector3& position) { position_ = position; }
    float GetCurrentHeading() const { return currentHeading_; }
    // Writes the heading the figure faces now (screens that save and restore
    // a figure's facing); a heading that is not finite is refused.
    void SetCurrentHeading(float degrees);
    float GetWantedHeading() const { return wantedHeading_; }
    bool IsTurning() const { return turning_; }
    // Degrees per second; users write 10000 to face a heading at once and
    // 360 (the default) for a normal turn.
    float GetTurnRate() const { return turnRate_; }
    void SetTurnRate(float degreesPerSecond) { turnRate_ = degreesPerSecond; }
    // On (default): the root's horizontal clip motion moves the figure.
    bool GetRootMotion() const { return rootMotion_; }
    void SetRootMotion(bool on) { rootMotion_ = on; }
    int GetPartCount() const { return static_cast<int>(parts_.size()); }
    NmPart* GetPart(int index) const;
    NmPart* const* GetParts() const { return parts_.data(); }

private:
    void AddPartsDepthFirst(NmPart* part);

    NmVector3 position_;
    std::unique_ptr<NmSkinPart> root_;
    NmClock* clock_;
    std::vector<NmPart*> parts_;
    float wantedHeading_ = 0.0f;
    float currentHeading_ = 0.0f;
    bool turning_ = false;
    float turnRate_ = 360.0f;
    bool rootMotion_ = true;
};
