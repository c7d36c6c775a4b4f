/*
 * Works out the numbers of an attack from arguments and constants alone: no state is kept and no
 * dice are rolled here, so the functions can be called in any order.
 */
#include "gamemaster/AttackRules.h"

#include <cmath>

namespace {

constexpr int32_t SIZE_MODIFIERS[] = {8, 4, 2, 1, 0, -1, -2, -4, -8};
constexpr int32_t SIZE_CATEGORIES = sizeof(SIZE_MODIFIERS) / sizeof(SIZE_MODIFIERS[0]);

constexpr uint64_t Bit(int bit) { return uint64_t{1} << bit; }

}  // namespace

int32_t GetSizeAttackModifier(int32_t sizeCategory) {
    if (sizeCategory < 0 || sizeCategory >= SIZE_CATEGORIES) return 0;
    return SIZE_MODIFIERS[sizeCategory];
}

int32_t WidenThreatRange(int32_t threatLow) {
    // The span counts the rolls from the low end to 20: 18 gives 3, doubled to 6, so 15; 17 gives
    // 4 and gains only 2, so 15 again.
    const int32_t span = 21 - threatLow;
    return span < 4 ? 21 - 2 * span : 21 - (span + 2);
}

bool IsAttackHit(int32_t naturalRoll, int32_t attackBonus, int32_t armourClass, int32_t missChance) {
    if (naturalRoll == NATURAL_ONE || missChance != NO_MISS) return false;
    return naturalRoll + attackBonus >= armourClass || naturalRoll == NATURAL_TWENTY;
}

int32_t GetCriticalRepetitions(int32_t multiplier, int32_t criticalBonus) {
    if (criticalBonus <= 1) return multiplier;
    return multiplier > 1 ? multiplier + criticalBonus : criticalBonus;
}

int32_t GetRangePenalty(float distance, int32_t incrementFeet) {
    if (incrementFeet <= 0) return 0;
    // Distance is in units, 12 to the foot: 700 units at 20 feet are 2.9 increments, cut to 2, a
    // penalty of -4.
    return -2 * static_cast<int32_t>(std::trunc(distance / (static_cast<float>(incrementFeet) * 12.0f)));
}

int32_t GetFavouredEnemyDamage(int32_t classLevel, uint64_t targetTypeMask) {
    const int32_t fifth = classLevel / 5;
    // The first match returns, so bonuses against several types never add up.
    if (classLevel >= 1 && (targetTypeMask & Bit(12)) != 0) return fifth + 1;
    if (classLevel > 4 && (targetTypeMask & Bit(23)) != 0) return fifth;
    const uint64_t all = Bit(13) | Bit(28) | Bit(29);
    if (classLevel > 9 && (targetTypeMask & all) == all) return fifth - 1;
    if (classLevel > 14 && (targetTypeMask & Bit(7)) != 0) return fifth - 2;
    return 0;
}

int32_t GetPrecisionDiceCount(int32_t classLevel) { return (classLevel - 1) / 2 + 1; }
