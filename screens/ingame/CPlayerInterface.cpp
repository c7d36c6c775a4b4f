#include "screens/ingame/CPlayerInterface.h"

CPlayerInterface::CPlayerInterface() = default;

CPlayerInterface::~CPlayerInterface() { Deactivate(); }

void CPlayerInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CPlayerInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CPlayerInterface::Update() {}
