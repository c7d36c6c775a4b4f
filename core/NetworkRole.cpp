/*
 * Works out the role anew on each call from the game state and the system services.
 */
#include "core/NetworkRole.h"

#include "core/cSystemServices.h"
#include "core/sGameState.h"

namespace {

bool IsServerMachine() {
    const cSystemServices* services = GetSystemServices();
    // Missing services count as not hosting, so a network game without them makes this machine a
    // client.
    return services != nullptr && services->IsServer();
}

}  // namespace

bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

bool IsNetworkServer() { return IsNetworkGame() && IsServerMachine(); }

bool IsNetworkClient() { return IsNetworkGame() && !IsServerMachine(); }
