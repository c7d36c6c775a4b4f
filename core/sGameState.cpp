/*
 * Keeps one process-wide state pointer; setting it frees nothing.
 */
#include "core/sGameState.h"

namespace {

sGameState* theGameState = nullptr;

}  // namespace

sGameState* GetGameState() { return theGameState; }

void SetGameState(sGameState* state) { theGameState = state; }
