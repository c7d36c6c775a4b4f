#include "screens/frontend/CMainMenuInterface.h"

CMainMenuInterface::CMainMenuInterface() = default;

CMainMenuInterface::~CMainMenuInterface() { Deactivate(); }

void CMainMenuInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CMainMenuInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CMainMenuInterface::Update() {}

void CMainMenuInterface::SetDimmed(bool dimmed) {
    dimmed_ = dimmed;
    if (!dimmed) Activate();
}
