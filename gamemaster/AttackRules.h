#pragma once

#include <cstdint>

// The small rules of an attack roll that the melee, ranged and touch
// attacks share: size modifiers, threat ranges, the hit decision, critical
// repetitions, range penalties and the class additions to damage.

// Attack modifier of a size category 0-8 (8, 4, 2, 1, 0, -1, -2, -4, -8);
// 0 for a category outside the table.
int32_t GetSizeAttackModifier(int32_t sizeCategory);

// The threat range widened by the feat that does so: 20 becomes 19, 19
// becomes 17, 18 and 17 become 15.
int32_t WidenThreatRange(int32_t threatLow);

// Miss-chance rolls: 1 no miss, 2 the attack is lost.
constexpr int32_t NO_MISS = 1;
// Whether an attack hits: the natural roll plus the bonus reaches the armour
// class or is a natural 20, never on a natural 1, and no miss chance took
// it.
bool IsAttackHit(int32_t naturalRoll, int32_t attackBonus, int32_t armourClass, int32_t missChance);

// Damage rolls of a hit: the critical multiplier (1 without a confirmed
// critical) widened by the typed critical bonus: added to a multiplier
// above 1, replacing one of 1, when the bonus is 2 or more.
int32_t GetCriticalRepetitions(int32_t multiplier, int32_t criticalBonus);

// Penalty of a ranged attack for the range increments passed: -2 for each
// complete increment (in feet) between the two. An increment of 0 (a
// natural ranged attack has none) gives no penalty.
int32_t GetRangePenalty(float distance, int32_t incrementFeet);

// Favoured-enemy damage of a class-2 level against a target's creature-type
// mask, 0 when none applies: level/5 + 1 against type 12, level/5 against
// type 23 from level 5, level/5 - 1 against types 13, 28 and 29 together
// from level 10, level/5 - 2 against type 7 from level 15.
int32_t GetFavouredEnemyDamage(int32_t classLevel, uint64_t targetTypeMask);

// Dice (d6) of the precision damage of a class-5 level.
int32_t GetPrecisionDiceCount(int32_t classLevel);

// Natural 20 and the helpless target's sure roll.
constexpr int32_t NATURAL_TWENTY = 20;
constexpr int32_t NATURAL_ONE = 1;
