/*
 * Works out turning undead as pure arithmetic: check and class levels give the turning level and
 * the highest hit dice, which then decide each undead's outcome and cost. The caller keeps the
 * budget and lowers it by each cost.
 */
#include "gamemaster/TurnUndeadRules.h"

#include <algorithm>

int32_t GetTurningLevelModifier(int32_t check) {
    if (check < 0) return -4;
    if (check > 21) return 4;
    // Needs its own case, since (0 - 1) / 3 truncates to 0 and would give -3.
    if (check == 0) return -4;
    // 1-3 -3, 4-6 -2, ... 19-21 +3.
    return (check - 1) / 3 - 3;
}

int32_t GetTurningLevel(int32_t classFourLevel, int32_t classSixLevel) {
    return classFourLevel + std::max(classSixLevel - 2, 0);
}

int32_t GetHighestHitDiceTurned(int32_t turningLevel, int32_t levelModifier) {
    return std::max(turningLevel + levelModifier, 1);
}

TurningOutcome DecideTurning(int32_t hitDice, float distance, int32_t budget, int32_t highestHitDice,
                             int32_t turningLevel, bool alreadyTurned) {
    if (distance > TURNING_REACH || hitDice >= budget || hitDice > highestHitDice) return TURNING_UNAFFECTED;
    // Tested before the already-turned flag, so a turned undead can still be destroyed: level 6
    // destroys up to 3 hit dice.
    if (turningLevel >= 2 * hitDice) return TURNING_DESTROYED;
    return alreadyTurned ? TURNING_ALREADY_TURNED : TURNING_TURNED;
}

int32_t GetTurningCost(TurningOutcome outcome, int32_t hitDice) {
    return outcome == TURNING_TURNED || outcome == TURNING_DESTROYED ? hitDice : 0;
}
