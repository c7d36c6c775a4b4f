#include "screens/ingame/CGameInterface.h"

CGameInterface::CGameInterface() = default;

CGameInterface::~CGameInterface() { Deactivate(); }

void CGameInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CGameInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CGameInterface::Update() {}
