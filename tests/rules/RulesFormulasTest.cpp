/*
 * Checks the rules formulas with values on both sides of each step: the ability modifier, the
 * bonus spells it brings and the spells-per-day tables.
 */
#include "rules/RulesFormulas.h"

#include <gtest/gtest.h>

namespace {

TEST(RulesFormulasTest, AbilityModifier) {
    struct Case {
        int32_t score;
        int32_t modifier;
    };
    // The modifier is (score - 10) / 2 rounded down. The odd scores below 10 matter: 9 gives -0.5
    // and so -1, where plain integer division would give 0.
    for (const Case& c : {Case{18, 4}, Case{12, 1}, Case{11, 0}, Case{10, 0}, Case{9, -1}, Case{8, -1}, Case{7, -2},
                          Case{3, -4}, Case{0, -5}}) {
        EXPECT_EQ(AbilityModifier(c.score), c.modifier) << c.score;
    }
}

TEST(RulesFormulasTest, BonusSpellsForAbility) {
    struct Case {
        int32_t score;
        int32_t level;
        int32_t bonus;
    };
    // With a modifier of at least the spell level the bonus is (modifier - level) / 4 + 1: score
    // 26 has modifier 8, so level 4 gets 4 / 4 + 1 = 2. A negative modifier gives -1 even at level
    // 0, and level 0 otherwise gets no bonus.
    for (const Case& c : {Case{12, 1, 1}, Case{18, 1, 1}, Case{20, 1, 2}, Case{11, 1, 0}, Case{9, 1, -1},
                          Case{9, 0, -1}, Case{10, 0, 0}, Case{30, 0, 0}, Case{18, 4, 1}, Case{17, 4, 0},
                          Case{25, 4, 1}, Case{26, 4, 2}}) {
        EXPECT_EQ(BonusSpellsForAbility(c.score, c.level), c.bonus) << c.score << " " << c.level;
    }
}

TEST(RulesFormulasTest, SpellsPerDayTables) {
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 0, 0), -1);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 1, 0), 5);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 18, 9), 3);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_DIVINE, 17, 9), 2);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_DIVINE, 16, 9), -1);
    // 0 and -1 differ: here the entry exists with a count of 0, while -1 means there is no entry
    // to use.
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_HOLY_WARRIOR, 4, 1), 0);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_HOLY_WARRIOR, 20, 4), 3);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_HOLY_WARRIOR, 20, 5), -1);
    // Beyond level 20 the arcane table holds 6 up to level 24 and the others
    // 0; higher levels read row 24.
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 24, 9), 6);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 60, 0), 6);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_DIVINE, 21, 0), 0);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_DIVINE, 99, 3), 0);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_HOLY_WARRIOR, 22, 0), 0);
    // Levels below 0 read as row 0, and spell levels outside 0 to 9 give -1.
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, -4, 0), -1);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 5, 10), -1);
    EXPECT_EQ(SpellsPerDayEntry(SPELLS_PER_DAY_ARCANE, 5, -1), -1);
}

}  // namespace
