#include "screens/ingame/CMappingModeInterface.h"

CMappingModeInterface::CMappingModeInterface() = default;

CMappingModeInterface::~CMappingModeInterface() { Deactivate(); }

void CMappingModeInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CMappingModeInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CMappingModeInterface::Update() {}

bool CMappingModeInterface::CreateMap(int32_t levelId) {
    static_cast<void>(levelId);
    return false;
}
