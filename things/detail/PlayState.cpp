/*
 * Both checks fetch the game state anew on each call and test it before reading.
 */
#include "things/detail/PlayState.h"

#include "core/sGameState.h"

bool InCombat() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_COMBAT;
}

bool InPlay() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameMode == GAME_MODE_PLAY;
}
