#include "screens/ingame/CTradeInterface.h"

CTradeInterface::CTradeInterface() = default;

CTradeInterface::~CTradeInterface() { Deactivate(); }

void CTradeInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CTradeInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CTradeInterface::Update() {}
