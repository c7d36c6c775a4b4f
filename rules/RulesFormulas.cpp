/*
 * Computes ability modifiers, bonus spells and base spells per day from the arguments and constant
 * tables alone, keeping no state between calls. Both spell functions use -1 as an answer distinct
 * from 0, so a caller has to test for it before adding results together.
 */
#include "rules/RulesFormulas.h"

#include <algorithm>

namespace {

// One row more than the highest class level, because row 0 stands for level 0.
constexpr int32_t ROWS = SPELLS_PER_DAY_MAX_LEVEL + 1;
constexpr int32_t FULL_COLUMNS = 10;
// Spell levels 0 to 4 only, so this table needs its own column limit in the lookup.
constexpr int32_t HOLY_WARRIOR_COLUMNS = 5;

// Rows by class level, columns by spell level; -1 no spells of that level.
constexpr int8_t ARCANE_SPELLS_PER_DAY[ROWS][FULL_COLUMNS] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 0
    {5, 3, -1, -1, -1, -1, -1, -1, -1, -1},  // 1
    {6, 4, -1, -1, -1, -1, -1, -1, -1, -1},  // 2
    {6, 5, -1, -1, -1, -1, -1, -1, -1, -1},  // 3
    {6, 6, 3, -1, -1, -1, -1, -1, -1, -1},  // 4
    {6, 6, 4, -1, -1, -1, -1, -1, -1, -1},  // 5
    {6, 6, 5, 3, -1, -1, -1, -1, -1, -1},  // 6
    {6, 6, 6, 4, -1, -1, -1, -1, -1, -1},  // 7
    {6, 6, 6, 5, 3, -1, -1, -1, -1, -1},  // 8
    {6, 6, 6, 6, 4, -1, -1, -1, -1, -1},  // 9
    {6, 6, 6, 6, 5, 3, -1, -1, -1, -1},  // 10
    {6, 6, 6, 6, 6, 4, -1, -1, -1, -1},  // 11
    {6, 6, 6, 6, 6, 5, 3, -1, -1, -1},  // 12
    {6, 6, 6, 6, 6, 6, 4, -1, -1, -1},  // 13
    {6, 6, 6, 6, 6, 6, 5, 3, -1, -1},  // 14
    {6, 6, 6, 6, 6, 6, 6, 4, -1, -1},  // 15
    {6, 6, 6, 6, 6, 6, 6, 5, 3, -1},  // 16
    {6, 6, 6, 6, 6, 6, 6, 6, 4, -1},  // 17
    {6, 6, 6, 6, 6, 6, 6, 6, 5, 3},  // 18
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 4},  // 19
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},  // 20
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},  // 21
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},  // 22
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},  // 23
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},  // 24
};

// Same layout as the arcane table. At class level 3 spell level 2 gives 2, and spell level 3 is
// still -1.
constexpr int8_t DIVINE_SPELLS_PER_DAY[ROWS][FULL_COLUMNS] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 0
    {3, 2, -1, -1, -1, -1, -1, -1, -1, -1},  // 1
    {4, 3, -1, -1, -1, -1, -1, -1, -1, -1},  // 2
    {4, 3, 2, -1, -1, -1, -1, -1, -1, -1},  // 3
    {5, 4, 3, -1, -1, -1, -1, -1, -1, -1},  // 4
    {5, 4, 3, 2, -1, -1, -1, -1, -1, -1},  // 5
    {5, 4, 4, 3, -1, -1, -1, -1, -1, -1},  // 6
    {6, 5, 4, 3, 2, -1, -1, -1, -1, -1},  // 7
    {6, 5, 4, 4, 3, -1, -1, -1, -1, -1},  // 8
    {6, 5, 5, 4, 3, 2, -1, -1, -1, -1},  // 9
    {6, 5, 5, 4, 4, 3, -1, -1, -1, -1},  // 10
    {6, 6, 5, 5, 4, 3, 2, -1, -1, -1},  // 11
    {6, 6, 5, 5, 4, 4, 3, -1, -1, -1},  // 12
    {6, 6, 6, 5, 5, 4, 3, 2, -1, -1},  // 13
    {6, 6, 6, 5, 5, 4, 4, 3, -1, -1},  // 14
    {6, 6, 6, 6, 5, 5, 4, 3, 2, -1},  // 15
    {6, 6, 6, 6, 5, 5, 4, 4, 3, -1},  // 16
    {6, 6, 6, 6, 6, 5, 5, 4, 3, 2},  // 17
    {6, 6, 6, 6, 6, 5, 5, 4, 4, 3},  // 18
    {6, 6, 6, 6, 6, 6, 5, 5, 4, 4},  // 19
    {6, 6, 6, 6, 6, 6, 5, 5, 5, 5},  // 20
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 21
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 22
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 23
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 24
};

// Here 0 and -1 differ within a row: at class level 4, spell level 1 holds 0, no base spells,
// while spell level 2 holds -1, not available.
constexpr int8_t HOLY_WARRIOR_SPELLS_PER_DAY[ROWS][HOLY_WARRIOR_COLUMNS] = {
    {-1, -1, -1, -1, -1},  // 0
    {-1, -1, -1, -1, -1},  // 1
    {-1, -1, -1, -1, -1},  // 2
    {-1, -1, -1, -1, -1},  // 3
    {1, 0, -1, -1, -1},  // 4
    {1, 0, -1, -1, -1},  // 5
    {1, 1, -1, -1, -1},  // 6
    {1, 1, -1, -1, -1},  // 7
    {2, 1, 0, -1, -1},  // 8
    {2, 1, 0, -1, -1},  // 9
    {2, 1, 1, -1, -1},  // 10
    {2, 1, 1, 0, -1},  // 11
    {2, 1, 1, 1, -1},  // 12
    {2, 1, 1, 1, -1},  // 13
    {3, 2, 1, 1, 0},  // 14
    {3, 2, 1, 1, 1},  // 15
    {3, 2, 2, 1, 1},  // 16
    {3, 2, 2, 2, 1},  // 17
    {3, 3, 2, 2, 1},  // 18
    {3, 3, 3, 3, 2},  // 19
    {3, 3, 3, 3, 3},  // 20
    {0, 0, 0, 0, 0},  // 21
    {0, 0, 0, 0, 0},  // 22
    {0, 0, 0, 0, 0},  // 23
    {0, 0, 0, 0, 0},  // 24
};

}  // namespace

// Integer division drops the fraction toward zero, so low scores need their own branch to round
// down. Score 15 gives 5 / 2 = 2, 10 gives -1 / 2 = 0, 9 gives -2 / 2 = -1 and 7 gives -4 / 2 =
// -2. With the first formula alone, 9 would come out as 0.
int32_t AbilityModifier(int32_t score) { return score >= 11 ? (score - 10) / 2 : (score - 11) / 2; }

int32_t BonusSpellsForAbility(int32_t score, int32_t spellLevel) {
    // Tested before the spell level, so a score below 10 gives -1 even for level 0.
    if (score < 10) return -1;
    // Without this line the formula would grant level 0 bonuses too: score 18 would give (9 + 7) /
    // 8 = 2.
    if (spellLevel == 0) return 0;
    // The first bonus spell comes at score 10 + 2 * spellLevel and another with every 8 points
    // more; adding 7 rounds the division up. Score 18 at spell level 1 has excess 7 and gives 14 /
    // 8 = 1, score 20 has excess 9 and gives 2. At spell level 5, score 18 has excess -1 and gives
    // 0.
    const int32_t excess = score - 2 * spellLevel - 9;
    return excess > 0 ? (excess + 7) / 8 : 0;
}

int32_t SpellsPerDayEntry(SpellsPerDayTable table, int32_t classLevel, int32_t spellLevel) {
    // Class levels are pulled into the table: a negative one reads row 0, which is -1 throughout,
    // and one above the maximum reads the last row. Spell levels are not clamped; outside the
    // columns the answer is -1.
    const int32_t row = std::clamp(classLevel, 0, SPELLS_PER_DAY_MAX_LEVEL);
    switch (table) {
        case SPELLS_PER_DAY_ARCANE:
            if (spellLevel < 0 || spellLevel >= FULL_COLUMNS) return -1;
            return ARCANE_SPELLS_PER_DAY[row][spellLevel];
        case SPELLS_PER_DAY_DIVINE:
            if (spellLevel < 0 || spellLevel >= FULL_COLUMNS) return -1;
            return DIVINE_SPELLS_PER_DAY[row][spellLevel];
        case SPELLS_PER_DAY_HOLY_WARRIOR:
            // Spell level 5 is refused here though the other two tables have a column for it.
            if (spellLevel < 0 || spellLevel >= HOLY_WARRIOR_COLUMNS) return -1;
            return HOLY_WARRIOR_SPELLS_PER_DAY[row][spellLevel];
    }
    // Reached only with a table value that none of the cases names.
    return -1;
}
