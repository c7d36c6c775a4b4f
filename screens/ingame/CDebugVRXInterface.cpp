#include "screens/ingame/CDebugVRXInterface.h"

CDebugVRXInterface::CDebugVRXInterface() = default;

CDebugVRXInterface::~CDebugVRXInterface() { Deactivate(); }

void CDebugVRXInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CDebugVRXInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CDebugVRXInterface::Update() {}
