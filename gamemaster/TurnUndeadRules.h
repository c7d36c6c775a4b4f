#pragma once

#include <cstdint>

// The tables of turning undead: how the turning check sets the strongest
// undead affected, and what becomes of each one in reach.

// Level modifier of a turning check total (d20 + Charisma modifier): -4
// below 0 and for 0, -3 to +3 in steps of three from 1, +4 above 21.
int32_t GetTurningLevelModifier(int32_t check);

// The turning level: the class-4 levels plus the class-6 levels beyond the
// second.
int32_t GetTurningLevel(int32_t classFourLevel, int32_t classSixLevel);

// Highest hit dice turned: turning level plus the check's modifier, at
// least 1.
int32_t GetHighestHitDiceTurned(int32_t turningLevel, int32_t levelModifier);

// Farthest an undead can stand from the turning actor and be affected.
constexpr float TURNING_REACH = 720.0f;

enum TurningOutcome : int32_t {
    TURNING_UNAFFECTED = 0,
    TURNING_TURNED,
    // Already turned: no change, and it costs nothing.
    TURNING_ALREADY_TURNED,
    TURNING_DESTROYED,
};

// What turning does to one undead of hit dice h at the distance with the
// hit-dice budget left: nothing unless it is within reach, h is below the
// budget and at most the highest hit dice turned; then destroyed when the
// turning level is at least 2h, else turned.
TurningOutcome DecideTurning(int32_t hitDice, float distance, int32_t budget, int32_t highestHitDice,
                             int32_t turningLevel, bool alreadyTurned);
// The hit dice an outcome takes from the budget.
int32_t GetTurningCost(TurningOutcome outcome, int32_t hitDice);
