#include "screens/ingame/CLoadingInterface.h"

CLoadingInterface::CLoadingInterface() = default;

CLoadingInterface::~CLoadingInterface() { Deactivate(); }

void CLoadingInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CLoadingInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CLoadingInterface::Update() {}

void CLoadingInterface::AdvanceProgress(float fraction) {
    if (fraction > 1.0f) fraction = 1.0f;
    if (fraction > progress_) progress_ = fraction;
}
