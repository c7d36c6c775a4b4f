#pragma once

#include <cstdint>

// The game object's copy of the current combat turn, kept from the combat
// session's reports (fight command sub-codes 0, 6, 7 and 8) so that every
// machine of a network game knows whose turn it is and what it has spent.
struct sCombatTurnMirror {
    int32_t currentCombatant = -1;
    int32_t actionsUsed = 0;
    int32_t actionBudget = 0;
    int32_t distanceMoved = 0;
    int32_t attacksThisTurn = 0;
    int32_t combatantFlags = 0;

    // The fight starts: no turn given yet.
    void Clear() { *this = sCombatTurnMirror(); }
};

// The mirror the game object keeps (not owned), null when none is installed.
sCombatTurnMirror* GetCombatTurnMirror();
void SetCombatTurnMirror(sCombatTurnMirror* mirror);

// The current combatant's turn as the rules read it: from the game object's
// mirror while a network game runs, else from the game master's combat
// session (0 or false without either).
int32_t GetCombatActionsUsed();
int32_t GetCombatActionBudget();
int32_t GetCombatAttacksThisTurn();
// Whether the current combatant's actions are spent (the session's rule,
// applied to the mirror in a network game).
bool IsCurrentTurnActionSpent();
// The session's rule on a turn's counters: with one action left only a
// budget of 1 or a move of more than 60 units keeps it.
bool IsTurnActionSpent(int32_t actionsUsed, int32_t actionBudget, float distanceMoved);
