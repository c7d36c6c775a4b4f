#include "screens/ingame/CInitiativeInterface.h"

#include "core/DebugLog.h"

CInitiativeInterface::CInitiativeInterface() = default;

CInitiativeInterface::~CInitiativeInterface() { Deactivate(); }

void CInitiativeInterface::Activate() {
    active_ = true;
    shown_ = true;
}

bool CInitiativeInterface::Activate(int32_t place, int32_t colour) {
    if (place < 0 || place >= PLACES) {
        DebugLog("CInitiativeInterface::Activate : (ERROR) : place %d is outside the strip.\n", place);
        return false;
    }
    colours[place] = colour;
    if (place >= placed) placed = place + 1;
    return true;
}

void CInitiativeInterface::ActivateTabs() { Activate(); }

void CInitiativeInterface::NextTurn() { highlighted = placed > 0 ? (highlighted + 1) % placed : 0; }

void CInitiativeInterface::SetTurn(int32_t place) {
    if (place >= 0 && place < PLACES) highlighted = place;
}

void CInitiativeInterface::Deactivate() {
    active_ = false;
    shown_ = false;
    placed = 0;
}

void CInitiativeInterface::Update() {}
