#pragma once

#include <cstdint>

// Small rules formulas shared by every kind of rules actor.

// The modifier of an ability score: (score - 10) / 2 from 11 up, (score -
// 11) / 2 below, both truncated toward zero (10 and 11 give 0, 9 and 8 give
// -1, 7 gives -2).
int32_t AbilityModifier(int32_t score);

// Bonus spells of a spell level from a high casting ability: -1 when the
// score is below 10 (no spells at all), 0 for level 0, otherwise
// (score - 2 x level - 9) / 8 rounded up, and 0 when that is not positive.
int32_t BonusSpellsForAbility(int32_t score, int32_t spellLevel);

// The spells-per-day tables, by the casting class they serve.
enum SpellsPerDayTable {
    // Class 3; spell levels 0-9.
    SPELLS_PER_DAY_ARCANE = 0,
    // Class 4; spell levels 0-9.
    SPELLS_PER_DAY_DIVINE = 1,
    // Classes 2 and 6; spell levels 0-4.
    SPELLS_PER_DAY_HOLY_WARRIOR = 2,
};

// Class levels the tables have rows for; higher levels read the last row.
constexpr int32_t SPELLS_PER_DAY_MAX_LEVEL = 24;

// Spells per day at a class level and spell level: -1 when the level has
// none, 0 when it has none even with bonus spells. Class levels are clamped
// to 0-24; a spell level outside the table's columns gives -1.
int32_t SpellsPerDayEntry(SpellsPerDayTable table, int32_t classLevel, int32_t spellLevel);
