/*
 * Wraps the figure's update, bind and draw in calls to an optional brain, which can act before the
 * pose is computed and again after it.
 */
#include "engine/figure/NmFigureSkin.h"

#include "engine/figure/NmBrain.h"
#include "engine/figure/NmSkin.h"

NmFigureSkin::NmFigureSkin(NmSkin* skin, NmBrain* brain) : skin_(skin), brain_(brain) {}

void NmFigureSkin::Update() {
    // A missing root or skin silences the brain here too, while DrawSkin calls AfterDraw even
    // without a skin.
    if (GetRoot() == nullptr || skin_ == nullptr) {
        return;
    }
    if (brain_ != nullptr) {
        brain_->Think();
    }
    NmFigure::Update();
    if (brain_ != nullptr) {
        brain_->ApplyPose();
    }
}

void NmFigureSkin::BindSkin() {
    if (skin_ == nullptr) {
        return;
    }
    skin_->AttachFigure(this);
    if (brain_ != nullptr) {
        brain_->AfterBind();
    }
}

void NmFigureSkin::DrawSkin() {
    if (skin_ != nullptr) {
        skin_->Draw();
    }
    if (brain_ != nullptr) {
        brain_->AfterDraw();
    }
}
