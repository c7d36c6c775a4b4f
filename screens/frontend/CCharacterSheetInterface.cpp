#include "screens/frontend/CCharacterSheetInterface.h"

CCharacterSheetInterface::CCharacterSheetInterface() = default;

CCharacterSheetInterface::~CCharacterSheetInterface() { Deactivate(); }

void CCharacterSheetInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CCharacterSheetInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CCharacterSheetInterface::Update() {}
