/*
 * Answers how far the current combat turn has been used up, from one of two sources. In a network
 * game the numbers come from the registered mirror, otherwise from the game master's combat
 * session. A missing source yields 0 or false instead of an error.
 */
#include "gamemaster/sCombatTurnMirror.h"

#include "core/NetworkRole.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"

namespace {

// Not owned: setting another mirror deletes nothing, so whoever registers one must keep it alive
// until it is replaced or cleared with null.
sCombatTurnMirror* theMirror = nullptr;
// A single step (5 feet) of movement leaves the last action spent.
constexpr float FREE_STEP = 60.0f;

const CCombatSession* Session() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameMaster != nullptr ? &state->gameMaster->combat : nullptr;
}

}  // namespace

sCombatTurnMirror* GetCombatTurnMirror() { return theMirror; }

void SetCombatTurnMirror(sCombatTurnMirror* mirror) { theMirror = mirror; }

bool IsTurnActionSpent(int32_t actionsUsed, int32_t actionBudget, float distanceMoved) {
    const int32_t left = actionBudget - actionsUsed;
    if (left >= 2) return false;
    if (left <= 0) return true;
    // Exactly one action is left here. With a budget of 2 and one used, a distance of 60 counts as
    // spent and 61 does not; with a budget of 1 the unused action is never spent.
    return !(distanceMoved > FREE_STEP || actionBudget == 1);
}

int32_t GetCombatActionsUsed() {
    if (IsNetworkGame()) return theMirror != nullptr ? theMirror->actionsUsed : 0;
    const CCombatSession* session = Session();
    return session != nullptr ? session->actionsUsed : 0;
}

int32_t GetCombatActionBudget() {
    if (IsNetworkGame()) return theMirror != nullptr ? theMirror->actionBudget : 0;
    const CCombatSession* session = Session();
    return session != nullptr ? session->actionBudget : 0;
}

int32_t GetCombatAttacksThisTurn() {
    if (IsNetworkGame()) return theMirror != nullptr ? theMirror->attacksThisTurn : 0;
    const CCombatSession* session = Session();
    return session != nullptr ? static_cast<int32_t>(session->attacksThisTurn) : 0;
}

bool IsCurrentTurnActionSpent() {
    // The mirror's counts go through IsTurnActionSpent, while a local session applies its own
    // test.
    if (IsNetworkGame()) {
        if (theMirror == nullptr) return false;
        return IsTurnActionSpent(theMirror->actionsUsed, theMirror->actionBudget,
                                 static_cast<float>(theMirror->distanceMoved));
    }
    const CCombatSession* session = Session();
    return session != nullptr && session->IsActionSpent();
}
