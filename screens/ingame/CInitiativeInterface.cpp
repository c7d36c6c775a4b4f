#include "screens/ingame/CInitiativeInterface.h"

CInitiativeInterface::CInitiativeInterface() = default;

CInitiativeInterface::~CInitiativeInterface() { Deactivate(); }

void CInitiativeInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CInitiativeInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CInitiativeInterface::Update() {}
