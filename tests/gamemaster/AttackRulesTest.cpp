/*
 * Pins the arithmetic behind an attack roll at its boundaries, calling each rule as a plain
 * function with literal values, so no fight, dice or messages are involved.
 */
#include "gamemaster/AttackRules.h"

#include <gtest/gtest.h>

namespace {

TEST(AttackRulesTest, SizeModifiers) {
    const int32_t expected[] = {8, 4, 2, 1, 0, -1, -2, -4, -8};
    for (int32_t size = 0; size < 9; ++size) EXPECT_EQ(GetSizeAttackModifier(size), expected[size]) << size;
    EXPECT_EQ(GetSizeAttackModifier(-1), 0);
    EXPECT_EQ(GetSizeAttackModifier(9), 0);
}

TEST(AttackRulesTest, ThreatRangeWidening) {
    // A range starting at n covers 21 - n faces and widening doubles them: 19 covers two faces and
    // becomes 17, which covers four. Doubling 17 would reach 13, but the result stops at 15.
    EXPECT_EQ(WidenThreatRange(20), 19);
    EXPECT_EQ(WidenThreatRange(19), 17);
    EXPECT_EQ(WidenThreatRange(18), 15);
    EXPECT_EQ(WidenThreatRange(17), 15);
}

TEST(AttackRulesTest, NaturalRollsAgainstMissChances) {
    struct Case {
        int32_t roll, bonus, armour, miss;
        bool hit;
    };
    const Case cases[] = {
        {20, 0, 40, NO_MISS, true},   // a natural 20 hits whatever the armour
        {1, 30, 10, NO_MISS, false},  // a natural 1 misses whatever the bonus
        {20, 0, 10, 2, false},        // the miss chance takes even a natural 20
        {10, 5, 15, NO_MISS, true},   // reaching the armour class hits
        {10, 4, 15, NO_MISS, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAttackHit(c.roll, c.bonus, c.armour, c.miss), c.hit) << c.roll << " " << c.bonus << " " << c.miss;
    }
}

TEST(AttackRulesTest, CriticalRepetitionsWithTheTypedBonus) {
    EXPECT_EQ(GetCriticalRepetitions(1, 0), 1);
    EXPECT_EQ(GetCriticalRepetitions(3, 1), 3);
    // A bonus of 1 leaves the multiplier of 3 alone, while a bonus of 2 is added to it: 3 + 2 = 5.
    EXPECT_EQ(GetCriticalRepetitions(3, 2), 5);
    // Two or more multiply even without a critical.
    EXPECT_EQ(GetCriticalRepetitions(1, 2), 2);
}

TEST(AttackRulesTest, RangeIncrements) {
    // Increment 10 feet = 120 units: -0 below one, -2 from one, -4 from two.
    EXPECT_EQ(GetRangePenalty(119.0f, 10), 0);
    EXPECT_EQ(GetRangePenalty(120.0f, 10), -2);
    EXPECT_EQ(GetRangePenalty(239.0f, 10), -2);
    EXPECT_EQ(GetRangePenalty(240.0f, 10), -4);
    EXPECT_EQ(GetRangePenalty(359.0f, 10), -4);
    // An increment of 0 must give no penalty at any distance instead of being divided by.
    EXPECT_EQ(GetRangePenalty(500.0f, 0), 0);
}

TEST(AttackRulesTest, FavouredEnemyDamage) {
    constexpr uint64_t T7 = uint64_t{1} << 7, T12 = uint64_t{1} << 12, T13 = uint64_t{1} << 13,
                       T23 = uint64_t{1} << 23, T28 = uint64_t{1} << 28, T29 = uint64_t{1} << 29;
    struct Case {
        int32_t level;
        uint64_t mask;
        int32_t damage;
    };
    // Type bits start to count at certain levels: bit 12 at 1, bit 23 at 5, bits 13, 28 and 29 at
    // 10 but only together, bit 7 at 15. Matches add up, so level 7 with bits 12 and 23 gives 2.
    const Case cases[] = {
        {1, T12, 1},        {7, T12 | T23, 2}, {4, T23, 0},         {5, T23, 1},  {10, T13 | T28 | T29, 1},
        {10, T13 | T28, 0}, {9, T13 | T28 | T29, 0}, {15, T7, 1}, {14, T7, 0},  {20, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFavouredEnemyDamage(c.level, c.mask), c.damage) << c.level;
}

TEST(AttackRulesTest, PrecisionDice) {
    EXPECT_EQ(GetPrecisionDiceCount(1), 1);
    EXPECT_EQ(GetPrecisionDiceCount(2), 1);
    // One die for every two levels, rounded up: (3 + 1) / 2 = 2.
    EXPECT_EQ(GetPrecisionDiceCount(3), 2);
    EXPECT_EQ(GetPrecisionDiceCount(20), 10);
}

}  // namespace
