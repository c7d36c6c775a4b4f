#pragma once

#include <cstdint>
#include <memory>

class CFigureBoneBoxes;
class CFigureCache;
class CFigureOwner;
class NmFigureSkin;
class TqNmBrain;
class TqSkinMeshD3D;
class TqSkinSegD3D;
struct NmClock;

// Binds one animated figure to one world object. It builds the figure of a
// model id from the world's figure cache (part tree, skin, bone boxes, brain
// and clock), advances the figure's clock, poses it each frame and hands the
// resulting position to its owner, starts animations by action id on every
// bone at once, and selects texture variants of the single-mesh skin.
//
// Create takes one use of the model's bone tree, skin set and (for a model
// with animations) animation set from the cache; Release gives back exactly
// the uses Create took, also after a Create that failed part-way. The cache
// must outlive the instance's uses (the world destroys its things first).
class CFigureInstance {
public:
    CFigureInstance();
    ~CFigureInstance();
    CFigureInstance(const CFigureInstance&) = delete;
    CFigureInstance& operator=(const CFigureInstance&) = delete;

    // Builds the figure of the model; false when a piece is missing (the
    // pieces built so far stay until Release).
    bool Create(int modelId, CFigureCache* cache, CFigureOwner* owner);
    // Frees figure, skins, brain, clock and bone boxes and gives back the
    // cache uses that Create took.
    void Release();

    // While active: clock time += ms and clock step := ms.
    void AdvanceTime(float ms);
    // The figure's pose update, the bone spheres, then the owner's position.
    void Update();
    void SetOwner(CFigureOwner* owner);
    void SetRootMotion(bool on);
    void ToggleActive() { active_ = !active_; }

    // Starts an animation on every bone: looping or once, forward or reversed,
    // cross-faded from the current clips after delay ms over blend ms, at a
    // rate (2.0 plays twice as fast).
    void StartAnimation(int animationId, bool looping, bool reverse, float delay, float blend, float rate);
    // True while the animation is the one started last and still plays, its
    // end judged lead ms early; a looping animation with a root track always
    // plays.
    bool IsAnimationPlaying(int animationId, float lead) const;
    // 98 and 99 select the two overlay variants; any other number becomes the
    // base variant and clears both overlays. The first argument is ignored.
    void SetTextureVariant(int ignored, int variant);
    // Hidden figures keep animating and posing; only their draw is skipped.
    void SetVisible(bool visible);

    int GetModelId() const { return modelId_; }
    NmFigureSkin* GetFigure() const { return figure_.get(); }
    CFigureBoneBoxes* GetBoneBoxes() const { return boneBoxes_.get(); }
    TqSkinMeshD3D* GetMeshSkin() const { return meshSkin_.get(); }
    TqSkinSegD3D* GetSegmentSkin() const { return segmentSkin_.get(); }
    int GetBaseTextureVariant() const { return baseVariant_; }
    int GetOverlayVariant98() const { return variant98_; }
    int GetOverlayVariant99() const { return variant99_; }
    float GetClockTime() const;
    const NmClock* GetClock() const { return clock_.get(); }
    int GetAnimationId() const { return animationId_; }
    bool IsLooping() const { return looping_; }
    bool IsReverse() const { return reverse_; }
    float GetRate() const { return rate_; }
    float GetStart() const { return start_; }
    float GetLength() const { return length_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool GetRootMotion() const { return rootMotion_; }
    bool IsVisible() const { return visible_; }
    CFigureOwner* GetOwner() const { return owner_; }

private:
    int modelId_ = 0;
    std::unique_ptr<NmFigureSkin> figure_;
    std::unique_ptr<CFigureBoneBoxes> boneBoxes_;
    std::unique_ptr<TqSkinMeshD3D> meshSkin_;
    std::unique_ptr<TqSkinSegD3D> segmentSkin_;
    int baseVariant_ = 0;
    int variant98_ = -1;
    int variant99_ = -1;
    std::unique_ptr<TqNmBrain> brain_;
    std::unique_ptr<NmClock> clock_;
    CFigureCache* cache_ = nullptr;
    int animationId_ = -1;
    bool looping_ = true;
    bool reverse_ = false;
    float rate_ = 1.0f;
    float start_ = 0.0f;
    float length_ = 0.0f;
    bool active_ = false;
    bool rootMotion_ = true;
    bool visible_ = true;
    CFigureOwner* owner_ = nullptr;
    // The cache uses this instance holds, given back by Release.
    bool holdsHierarchy_ = false;
    bool holdsSkinSet_ = false;
    bool holdsAnimationSet_ = false;
};
