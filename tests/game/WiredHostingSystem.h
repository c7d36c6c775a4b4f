#pragma once

#include <memory>

#include "core/sGameState.h"
#include "game/CSystem.h"
#include "net/session/eNetState.h"
#include "tests/net/session/WiredSession.h"

namespace testsupport {

// The system object whose hosting side is the real host with its engine
// left out: it starts in its lobby state with the network game marked, as
// the engine's host does once it has connected.
class WiredHostingSystem final : public CSystem {
protected:
    std::unique_ptr<cServerObject> MakeServerObject() override {
        auto host = std::make_unique<nettest::WiredHost>(cNetworkObject::HOST_PLAYER_ID, GamePort(), true);
        host->SetSessionState(NETSTATE_ACCEPTING);
        if (sGameState* state = GetGameState()) state->networkGame = 1;
        return host;
    }
};

}  // namespace testsupport
