/*
 * Gives callers the game master only while it is running, otherwise null.
 */
#include "world/markers/detail/MarkerGame.h"

#include "core/NetworkRole.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"

CGameMaster* RunningGameMaster() {
    const sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master == nullptr) return nullptr;
    // A network client goes by levelEntered, any other role by ready.
    const uint8_t running = IsNetworkClient() ? master->levelEntered : master->ready;
    return running != 0 ? master : nullptr;
}
