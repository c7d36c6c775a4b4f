/*
 * Turns rest transforms and sampled clip values into one matrix per bone, walking a tree linked by
 * first child and next sibling. The walk works on the shared matrix stack, whose top holds the
 * parent's pose while a part is being posed. Driver samples go on after the rest transform, and
 * the result is stored in the part before its children build on it. Playing a clip during a
 * running cross-fade nests the old driver inside a new one.
 */
#include "engine/figure/NmPart.h"

#include "engine/figure/NmAnimPair.h"
#include "engine/figure/NmMatrixStack.h"
#include "engine/figure/Quaternion.h"

NmPart::NmPart(uint32_t id) : driver_(CreateAnimPair()), id_(id) {
    driver_->Restart();
    matrix_.SetIdentity();
    previousMatrix_.SetIdentity();
}

NmPart::~NmPart() {
    // Long sibling chains are unlinked one by one instead of recursing
    // through every sibling's destructor.
    DestroyLinked();
    driver_.reset();
}

void NmPart::DestroyLinked() {
    firstChild_.reset();
    while (nextSibling_ != nullptr) {
        // Taking the successor out first leaves the doomed sibling with a null link, so its
        // destructor has no chain left to walk.
        std::unique_ptr<NmPart> next = std::move(nextSibling_->nextSibling_);
        nextSibling_ = std::move(next);
    }
}

void NmPart::SetRestTransform(const NmVector3& translation, const NmVector3& angles) {
    restTranslation_ = translation;
    restAngles_ = angles;
}

void NmPart::ApplyRestTransform(NmMatrix& m) const {
    m.Translate(restTranslation_.x, restTranslation_.y, restTranslation_.z);
    m.RotateZ(restAngles_.z);
    m.RotateY(restAngles_.y);
    m.RotateX(restAngles_.x);
}

void NmPart::UpdatePose() {
    // Siblings go before the push: they start from the same parent top and use no extra level. A
    // failed push leaves this part and its subtree on their old matrices.
    if (nextSibling_ != nullptr) {
        nextSibling_->UpdatePose();
    }
    NmMatrixStack& stack = GetMatrixStack();
    if (!stack.Push()) {
        return;
    }
    NmMatrix& top = stack.Top();
    ApplyRestTransform(top);
    NmMatrix rotation;
    driver_->SampleRotations()->ToMatrix(rotation);
    const NmVector3* translation = driver_->SampleTranslation();
    top.Translate(translation->x, translation->y, translation->z);
    top.MultiplyAffine(rotation);
    matrix_ = top;
    if (firstChild_ != nullptr) {
        firstChild_->UpdatePose();
    }
    stack.Pop();
}

void NmPart::PlayClip(std::unique_ptr<NmAnimResult> player) {
    if (driver_->IsBlending()) {
        std::unique_ptr<NmAnimPair> pair = CreateAnimPair();
        // Clock, blend time and mode are read before driver_ is moved away.
        pair->SetClock(driver_->GetClock());
        pair->Restart();
        pair->SetBlendTime(driver_->GetBlendTime());
        pair->SetBlendStart(0.0f);
        pair->SetMode(driver_->GetMode());
        pair->AddChild(std::move(driver_));
        driver_ = std::move(pair);
    }
    driver_->AddChild(std::move(player));
}

void NmPart::SetBlendStart(float delay) {
    driver_->SetBlendStart(delay);
}

void NmPart::SetBlendTime(float time) {
    driver_->SetBlendTime(time);
}

void NmPart::ComposeWorldMatrix(const NmMatrix& figureMatrix) {
    NmMatrix& top = GetMatrixStack().Top();
    top.MultiplyAffine(figureMatrix);
    top.MultiplyAffine(matrix_);
    matrix_ = top;
}

bool NmPart::TakeMatrixChange() {
    if (!dirty_ && matrix_.Equals(previousMatrix_)) {
        return false;
    }
    previousMatrix_ = matrix_;
    dirty_ = false;
    return true;
}
