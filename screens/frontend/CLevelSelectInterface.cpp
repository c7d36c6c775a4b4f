#include "screens/frontend/CLevelSelectInterface.h"

CLevelSelectInterface::CLevelSelectInterface() = default;

CLevelSelectInterface::~CLevelSelectInterface() { Deactivate(); }

void CLevelSelectInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CLevelSelectInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CLevelSelectInterface::Update() {}
