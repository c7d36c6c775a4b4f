#include "world/markers/detail/MarkerGame.h"

#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"

namespace {

bool IsServerMachine() {
    const cSystemServices* services = GetSystemServices();
    return services != nullptr && services->IsServer();
}

bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

}  // namespace

CGameMaster* RunningGameMaster() {
    const sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master == nullptr) return nullptr;
    const uint8_t running = IsNetworkClient() ? master->levelEntered : master->ready;
    return running != 0 ? master : nullptr;
}

bool IsNetworkServer() { return IsNetworkGame() && IsServerMachine(); }

bool IsNetworkClient() { return IsNetworkGame() && !IsServerMachine(); }
