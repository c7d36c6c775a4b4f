/*
 * Poses the root from its rest transform, the root driver's height and the bone driver's rotation.
 * The planar clip movement is kept apart as the root motion step.
 */
#include "engine/figure/NmSkinPart.h"

#include "engine/figure/NmAnimPair.h"
#include "engine/figure/NmTransPair.h"
#include "engine/figure/Quaternion.h"

NmSkinPart::NmSkinPart(uint32_t id) : NmPart(id), rootDriver_(CreateTransPair()) {
    rootDriver_->Restart();
    rootDriver_->SetMode(3);
}

NmSkinPart::~NmSkinPart() {
    rootDriver_.reset();
}

void NmSkinPart::UpdatePose() {
    matrix_.SetIdentity();
    ApplyRestTransform(matrix_);
    // The clip translation may change x and y, so the rest values are saved and put back. With
    // rest x 2 and clip x 5, x stays 2.
    const float keptX = matrix_.m[3];
    const float keptY = matrix_.m[7];
    NmVector3 rootPosition;
    rootMotionStep_ = *rootDriver_->SampleRoot(rootPosition, matrix_);
    matrix_.Translate(rootPosition.x, rootPosition.y, rootPosition.z);
    matrix_.m[3] = keptX;
    matrix_.m[7] = keptY;
    NmMatrix rotation;
    driver_->SampleRotations()->ToMatrix(rotation);
    matrix_.MultiplyAffine(rotation);
}

void NmSkinPart::PlayRootClip(std::unique_ptr<NmTransResult> transition) {
    if (rootDriver_->IsBlending()) {
        std::unique_ptr<NmTransPair> pair = CreateTransPair();
        pair->SetClock(rootDriver_->GetClock());
        // Restart runs while the new pair is still empty, because it would also restart its sides
        // and so reset the running fade. It follows SetClock because it stores the clock's current
        // time.
        pair->Restart();
        pair->SetBlendTime(rootDriver_->GetBlendTime());
        pair->SetBlendStart(0.0f);
        pair->SetMode(rootDriver_->GetMode());
        pair->AddChild(std::move(rootDriver_));
        rootDriver_ = std::move(pair);
    }
    rootDriver_->AddChild(std::move(transition));
}

void NmSkinPart::SetRootBlendStart(float delay) {
    rootDriver_->SetBlendStart(delay);
}

void NmSkinPart::SetRootBlendTime(float time) {
    rootDriver_->SetBlendTime(time);
}
