#pragma once

#include <array>
#include <cstdint>

// The turn-based fight the game master runs: the combatants in initiative
// order, whose turn it is and who is the enemy of whom. Starting and running
// a fight is not built yet, so a session stays idle; its queries answer from
// the records as they stand.
class CCombatSession {
public:
    static constexpr int MAX_COMBATANTS = 30;

    CCombatSession();

    // Whether b is on a's enemy list (a a combatant, neither id -1).
    bool AreEnemies(int32_t a, int32_t b) const;
    // The id of the combatant whose turn it is, -1 when no turn was given.
    int32_t GetCurrentCombatant() const;
    // Adjusts the enemy rows when actor a changes sides (b its source, or a
    // itself; changed says whether a now stands against its old side). The
    // sides of the fight are not kept yet: the rows stay as they are and one
    // log line names the change.
    void UpdateHostility(int32_t a, int32_t b, bool changed);

    // Combat is running.
    uint8_t active = 0;
    uint32_t combatantCount = 0;
    // Thing ids in initiative order; -1 marks one taken out of the fight.
    std::array<int32_t, MAX_COMBATANTS> ids;
    // Index of the combatant whose turn it is; combatantCount + 1 before the
    // first turn.
    uint32_t current = 1;
    // Attacks the current combatant made this turn.
    uint32_t attacksThisTurn = 0;
    // Per combatant the ids of its enemies; free entries -1.
    std::array<std::array<int32_t, MAX_COMBATANTS>, MAX_COMBATANTS> enemies;
};

// The time limit of a combat turn in milliseconds from the game state's
// combat speed v: (10 - v) × 5000, or -1 (no limit) when v is 0 or there is
// no game state.
float GetCombatTurnTimeLimit();
