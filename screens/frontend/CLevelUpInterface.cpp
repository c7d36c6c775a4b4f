#include "screens/frontend/CLevelUpInterface.h"

CLevelUpInterface::CLevelUpInterface() = default;

CLevelUpInterface::~CLevelUpInterface() { Deactivate(); }

void CLevelUpInterface::Activate() {
    active_ = true;
    shown_ = true;
}

bool CLevelUpInterface::Activate(CPlayerCharacter*) { return false; }

void CLevelUpInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CLevelUpInterface::Update() {}
