#include "screens/ingame/CTalkInterface.h"

#include "core/sGameState.h"

CTalkInterface::CTalkInterface() = default;

CTalkInterface::~CTalkInterface() { Deactivate(); }

void CTalkInterface::Activate() {
    active_ = true;
    shown_ = true;
    if (sGameState* state = GetGameState()) state->talkWindow = this;
}

void CTalkInterface::Deactivate() {
    active_ = false;
    shown_ = false;
    sGameState* state = GetGameState();
    if (state != nullptr && state->talkWindow == this) state->talkWindow = nullptr;
}

void CTalkInterface::Update() {}

void ShowTalkWindow(bool shown) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->talkWindow != nullptr) state->talkWindow->Show(shown);
}
