/*
 * Ties a figure's pieces together and drives them through a frame: AdvanceTime moves the clock,
 * then Update poses the figure and passes its position to the owner. Calls made before Create or
 * after Release skip the missing pieces. StartAnimation gives the parts their own clip players,
 * which all read the one clock and so stay in step. IsAnimationPlaying asks no player; it works
 * from the start, length and rate recorded by StartAnimation.
 */
#include "engine/figure/CFigureInstance.h"

#include "engine/figure/CFigureBoneBoxes.h"
#include "engine/figure/CFigureCache.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/FigureSkinSet.h"
#include "engine/figure/FigureTypeTable.h"
#include "engine/figure/NmAnimMoCap.h"
#include "engine/figure/NmAnimMoCapReverse.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmRootTrack.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/NmTransMoCap.h"
#include "engine/figure/NmTransMoCapReverse.h"
#include "engine/figure/TqNmBrain.h"
#include "engine/figure/TqSkinMeshD3D.h"
#include "engine/figure/TqSkinSegD3D.h"

CFigureInstance::CFigureInstance() = default;

CFigureInstance::~CFigureInstance() {
    Release();
}

// The early returns leave before SetOwner, so after one of them the given owner is not attached. A
// missing skin does not stop the build; the remaining pieces are still bound and only the result
// turns false.
bool CFigureInstance::Create(int modelId, CFigureCache* cache, CFigureOwner* owner) {
    brain_ = std::make_unique<TqNmBrain>();
    clock_ = std::make_unique<NmClock>();
    figure_ = std::make_unique<NmFigureSkin>(nullptr, brain_.get());
    boneBoxes_ = std::make_unique<CFigureBoneBoxes>();
    // Applies a setting that may have been made before Create, when there was no figure to take
    // it.
    figure_->SetRootMotion(rootMotion_);
    cache_ = cache;
    modelId_ = modelId;
    if (cache_ == nullptr) {
        return false;
    }

    // A use is held whenever the request left an entry (failed loads are
    // cached too), so Release gives back exactly what was taken.
    const NatBone* hierarchy = cache_->GetHierarchy(modelId);
    holdsHierarchy_ = cache_->GetHierarchyUses(modelId) > 0;
    if (hierarchy == nullptr) {
        return false;
    }
    figure_->SetRoot(CFigureCache::BuildPartTree(hierarchy));
    figure_->SetClock(clock_.get());
    brain_->SetFigure(figure_.get());

    const FigureSkinSet* skinSet = cache_->GetSkinSet(modelId);
    holdsSkinSet_ = cache_->GetSkinSetUses(modelId) > 0;
    // Single-mesh geometry wins over segments. When its skin cannot be made, the segments are not
    // tried instead. Only the mesh skin is also given to the brain.
    if (skinSet != nullptr && skinSet->meshGeometry != nullptr) {
        meshSkin_ = cache_->CreateMeshSkin(skinSet->meshGeometry.get(), modelId);
        if (meshSkin_ != nullptr) {
            meshSkin_->SetFigure(figure_.get());
            figure_->SetSkin(meshSkin_.get());
            brain_->SetSkin(meshSkin_.get());
        }
    } else if (skinSet != nullptr && !skinSet->segmentGeometries.empty()) {
        segmentSkin_ = cache_->CreateSegmentSkin(skinSet);
        if (segmentSkin_ != nullptr) {
            segmentSkin_->SetFigure(figure_.get());
            figure_->SetSkin(segmentSkin_.get());
        }
    }
    figure_->BindSkin();
    if (skinSet != nullptr) {
        boneBoxes_->SetBoxRecords(skinSet->boneBoxes.data(), static_cast<int>(skinSet->boneBoxes.size()));
    }
    boneBoxes_->Bind(figure_.get());

    const FigureTypeRecord* record = FindFigureType(modelId);
    // The cache answers null for a model without animation slots, which is no failure, so such a
    // model does not ask at all.
    if (record != nullptr && record->animationCount > 0) {
        const FigureAnimation* animations = cache_->GetAnimationSet(modelId);
        holdsAnimationSet_ = cache_->GetAnimationSetUses(modelId) > 0;
        if (animations == nullptr) {
            return false;
        }
    }
    SetOwner(owner);
    return meshSkin_ != nullptr || segmentSkin_ != nullptr;
}

void CFigureInstance::Release() {
    // The figure goes first because it was given plain pointers to the skins, the brain and the
    // clock, and its clip players point into the clock.
    figure_.reset();
    meshSkin_.reset();
    segmentSkin_.reset();
    brain_.reset();
    clock_.reset();
    // Uses go back after the figure and skins are gone, since dropping the last use frees the
    // shared asset.
    if (cache_ != nullptr) {
        if (holdsHierarchy_) {
            cache_->ReleaseHierarchy(modelId_);
        }
        if (holdsSkinSet_) {
            cache_->ReleaseSkinSet(modelId_);
        }
        if (holdsAnimationSet_) {
            cache_->ReleaseAnimationSet(modelId_);
        }
    }
    holdsHierarchy_ = false;
    holdsSkinSet_ = false;
    holdsAnimationSet_ = false;
    boneBoxes_.reset();
    // With the flags cleared and the cache forgotten, a second Release, such as the destructor's
    // after an explicit one, gives nothing back twice.
    cache_ = nullptr;
}

void CFigureInstance::AdvanceTime(float ms) {
    if (active_ && clock_ != nullptr) {
        clock_->Advance(ms);
    }
}

void CFigureInstance::Update() {
    if (figure_ == nullptr) {
        return;
    }
    figure_->Update();
    if (boneBoxes_ != nullptr) {
        boneBoxes_->UpdateSpheres();
    }
    if (owner_ != nullptr) {
        // Read after the pose update, so the owner gets this frame's position and not the previous
        // one.
        const NmVector3& position = figure_->GetPosition();
        owner_->SetPosition(position.x, position.y, position.z);
    }
}

// Passes the visibility on as well, because SetVisible may have been called before the skins
// existed.
void CFigureInstance::SetOwner(CFigureOwner* owner) {
    owner_ = owner;
    if (meshSkin_ != nullptr) {
        meshSkin_->SetOwner(owner);
        meshSkin_->SetVisible(visible_);
    }
    if (segmentSkin_ != nullptr) {
        segmentSkin_->SetOwner(owner);
        segmentSkin_->SetVisible(visible_);
    }
}

void CFigureInstance::SetRootMotion(bool on) {
    rootMotion_ = on;
    if (figure_ != nullptr) {
        figure_->SetRootMotion(on);
    }
}

void CFigureInstance::SetVisible(bool visible) {
    visible_ = visible;
    if (meshSkin_ != nullptr) {
        meshSkin_->SetVisible(visible);
    }
    if (segmentSkin_ != nullptr) {
        segmentSkin_->SetVisible(visible);
    }
}

float CFigureInstance::GetClockTime() const {
    return clock_ != nullptr ? clock_->time : 0.0f;
}

// An unknown model id returns early and keeps the previous animation's id and rate, though the
// figure is already active. When only the figure, its root or the cache is missing, the new id,
// direction and rate are recorded but start and length keep their old values.
void CFigureInstance::StartAnimation(int animationId, bool looping, bool reverse, float delay, float blend,
                                     float rate) {
    active_ = true;
    const FigureTypeRecord* record = FindFigureType(modelId_);
    if (record == nullptr) {
        return;
    }
    if (record->animationCount > 0 && figure_ != nullptr && figure_->GetRoot() != nullptr && cache_ != nullptr) {
        for (int i = 0; i < figure_->GetPartCount(); ++i) {
            NmPart* part = figure_->GetPart(i);
            const NmKeyTrack* track = cache_->FindBoneTrack(modelId_, animationId, part->GetId());
            // A bone the animation has no track for is handed a null clip, so its part is not
            // simply passed over.
            if (track == nullptr) {
                part->PlayClip(nullptr);
                continue;
            }
            std::unique_ptr<NmAnimMoCap> player;
            if (reverse) {
                player = CreateMoCapReverse(track);
            } else {
                player = CreateMoCap(track);
            }
            player->SetLooping(looping);
            player->SetRate(rate);
            // The player keeps the address of the clock's time, so AdvanceTime reaches it without
            // a further call.
            player->SetClock(&clock_->time);
            player->Restart();
            part->PlayClip(std::move(player));
            part->SetBlendStart(delay);
            part->SetBlendTime(blend);
        }

        const NmRootTrack* rootTrack = cache_->FindRootTrack(modelId_, animationId);
        if (rootTrack != nullptr) {
            std::unique_ptr<NmTransMoCap> transition;
            if (reverse) {
                transition = CreateTransMoCapReverse(rootTrack);
            } else {
                transition = CreateTransMoCap(rootTrack);
            }
            transition->SetLooping(looping);
            transition->SetRate(rate);
            transition->SetClock(&clock_->time);
            transition->Restart();
            NmSkinPart* root = figure_->GetRoot();
            root->PlayRootClip(std::move(transition));
            root->SetRootBlendStart(delay);
            root->SetRootBlendTime(blend);
            // The root track alone sets the length; an animation without one counts as 0 long,
            // however long its bone tracks are.
            length_ = rootTrack->GetDuration();
        } else {
            length_ = 0.0f;
        }
        figure_->BindSkin();
        start_ = clock_->time + delay;
    }
    animationId_ = animationId;
    looping_ = looping;
    reverse_ = reverse;
    rate_ = rate;
}

bool CFigureInstance::IsAnimationPlaying(int animationId, float lead) const {
    if (animationId != animationId_) {
        return false;
    }
    // A looping animation without a root track has length 0 and falls through to the tests below,
    // which end it at its start.
    if (looping_ && length_ != 0.0f) {
        return true;
    }
    // A clip at rate 0 stands still and never reaches its end; one without
    // a root track ends at its start whatever the rate.
    if (rate_ == 0.0f) {
        return length_ != 0.0f || GetClockTime() - lead < start_;
    }
    // Started at clock 5000 with delay 200, length 1000 and rate 2, the end is 5200 + 500 = 5700.
    // The lead is taken off the clock, so a lead of 100 gives true until the clock reaches 5800.
    return GetClockTime() - lead < start_ + length_ / rate_;
}

// The overlays add up until a base variant resets them: 2, 98, 99 leaves 2 with both overlays, and
// a following 3 leaves 3 with both at -1.
void CFigureInstance::SetTextureVariant(int, int variant) {
    if (variant == 98) {
        variant98_ = 98;
    } else if (variant == 99) {
        variant99_ = 99;
    } else {
        baseVariant_ = variant;
        variant98_ = -1;
        variant99_ = -1;
    }
    if (meshSkin_ != nullptr) {
        meshSkin_->LoadTexture(variant);
    }
}
