#include "screens/frontend/CHotKeyInterface.h"

CHotKeyInterface::CHotKeyInterface() = default;

CHotKeyInterface::~CHotKeyInterface() { Deactivate(); }

void CHotKeyInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CHotKeyInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CHotKeyInterface::Update() {}
