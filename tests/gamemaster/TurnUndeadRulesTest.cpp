/*
 * Checks the arithmetic of a turning attempt stage by stage: a check gives a level modifier, the
 * modifier shifts the highest hit dice that can be turned, each creature then gets an outcome, and
 * the outcome sets what it costs. The functions take plain numbers, so no dice, world or actors
 * are set up.
 */
#include "gamemaster/TurnUndeadRules.h"

#include <gtest/gtest.h>

namespace {

TEST(TurnUndeadRulesTest, LevelModifierByCheck) {
    struct Case {
        int32_t check, modifier;
    };
    // The modifier moves in steps and stops at both ends: -3 and 0 both give -4, 22 and 30 both
    // give 4.
    const Case cases[] = {{-3, -4}, {0, -4}, {1, -3}, {3, -3}, {4, -2}, {9, -1}, {10, 0},
                          {12, 0},  {13, 1}, {18, 2}, {19, 3}, {21, 3}, {22, 4}, {30, 4}};
    for (const Case& c : cases) EXPECT_EQ(GetTurningLevelModifier(c.check), c.modifier) << c.check;
}

TEST(TurnUndeadRulesTest, TurningLevelAndHighestHitDice) {
    EXPECT_EQ(GetTurningLevel(5, 0), 5);
    EXPECT_EQ(GetTurningLevel(0, 2), 0);
    // The second argument counts less two, but never below zero: 3 + (6 - 2) = 7, while 5 with 0
    // stays 5.
    EXPECT_EQ(GetTurningLevel(3, 6), 7);
    // 4 - 4 would be 0, yet the result does not drop below 1.
    EXPECT_EQ(GetHighestHitDiceTurned(4, -4), 1);
    EXPECT_EQ(GetHighestHitDiceTurned(4, 2), 6);
}

TEST(TurnUndeadRulesTest, OutcomeBoundaries) {
    struct Case {
        const char* name;
        int32_t hitDice;
        float distance;
        int32_t budget, highest, level;
        bool alreadyTurned;
        TurningOutcome outcome;
    };
    // The budget is a strict limit (3 hit dice need a budget of 4), while the highest hit dice and
    // the reach of 720 still count as within. Destroying is tested before the already-turned
    // state: with 2 hit dice, level 3 leaves the creature turned and level 4 destroys it.
    const Case cases[] = {
        {"hit dice equal to the budget are not affected", 3, 100.0f, 3, 10, 4, false, TURNING_UNAFFECTED},
        {"below the budget it is turned", 3, 100.0f, 4, 10, 4, false, TURNING_TURNED},
        {"level exactly twice the hit dice destroys", 3, 100.0f, 4, 10, 6, false, TURNING_DESTROYED},
        {"above the highest hit dice", 5, 100.0f, 20, 4, 4, false, TURNING_UNAFFECTED},
        {"at the highest hit dice", 4, 100.0f, 20, 4, 4, false, TURNING_TURNED},
        {"at the edge of reach", 1, 720.0f, 20, 4, 1, false, TURNING_TURNED},
        {"out of reach", 1, 720.5f, 20, 4, 1, false, TURNING_UNAFFECTED},
        {"already turned", 2, 100.0f, 20, 4, 3, true, TURNING_ALREADY_TURNED},
        {"already turned, destroyed", 2, 100.0f, 20, 4, 4, true, TURNING_DESTROYED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideTurning(c.hitDice, c.distance, c.budget, c.highest, c.level, c.alreadyTurned), c.outcome)
            << c.name;
    }
    EXPECT_EQ(GetTurningCost(TURNING_TURNED, 3), 3);
    EXPECT_EQ(GetTurningCost(TURNING_DESTROYED, 2), 2);
    EXPECT_EQ(GetTurningCost(TURNING_ALREADY_TURNED, 2), 0);
    EXPECT_EQ(GetTurningCost(TURNING_UNAFFECTED, 2), 0);
}

}  // namespace
