#include "screens/ingame/CTalkInterface.h"

CTalkInterface::CTalkInterface() = default;

CTalkInterface::~CTalkInterface() { Deactivate(); }

void CTalkInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CTalkInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CTalkInterface::Update() {}
