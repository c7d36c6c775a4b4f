#include "rules/cDiceSource.h"

#include <gtest/gtest.h>

#include "platform/rand/Random.h"
#include "tests/support/ScriptedDice.h"

namespace {

using testsupport::ScriptedDice;

TEST(cDiceSourceTest, RollDiceSumsOneDrawPerDie) {
    ScriptedDice dice{0, 5, 32767, 11, 6, 7};
    // (r mod sides) + 1 for each draw.
    EXPECT_EQ(RollDice(6, 3), 1 + 6 + (32767 % 6 + 1));
    EXPECT_EQ(RollDice(12, 1), 12);
    EXPECT_EQ(RollDice(1, 2), 2);
    EXPECT_EQ(dice.Drawn(), 6);
    EXPECT_EQ(dice.Overruns(), 0);
}

TEST(cDiceSourceTest, RollDiceWithoutDiceDrawsNothing) {
    ScriptedDice dice{4};
    EXPECT_EQ(RollDice(6, 0), 0);
    EXPECT_EQ(RollDice(6, -2), 0);
    // A die without faces (a row with 0 sides) rolls 0 instead of dividing
    // by zero.
    EXPECT_EQ(RollDice(0, 3), 0);
    EXPECT_EQ(RollDice(-4, 1), 0);
    EXPECT_EQ(dice.Drawn(), 0);
}

TEST(cDiceSourceTest, WithoutAScriptTheDiceFollowTheSharedGenerator) {
    platform::SeedRandom(77);
    const int first = platform::Random();
    const int second = platform::Random();
    platform::SeedRandom(77);
    EXPECT_EQ(RollDice(20, 1), first % 20 + 1);
    EXPECT_EQ(RollDice(8, 1), second % 8 + 1);
    {
        ScriptedDice dice{9};
        EXPECT_EQ(RollDice(20, 1), 10);
    }
    // The script's removal hands the draws back to the generator.
    const int third = platform::Random();
    platform::SeedRandom(77);
    platform::Random();
    platform::Random();
    EXPECT_EQ(platform::Random(), third);
}

}  // namespace
