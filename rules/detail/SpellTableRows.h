/*
 * Declares the spell, effect, area and spread rows as constant arrays whose lengths come from the
 * counts in SpellTables.h, so rows and counts must change together.
 */
#pragma once

#include <array>

#include "rules/SpellTables.h"

// The rows of the spell tables, defined in SpellTableRows.cpp.
extern const std::array<sSpellRecord, POWER_SPELL_COUNT> POWER_SPELLS;
extern const std::array<sSpellRecord, ARCANE_SPELL_COUNT> ARCANE_SPELLS;
extern const std::array<sSpellRecord, DIVINE_SPELL_COUNT> DIVINE_SPELLS;
extern const sSpellEffect SPELL_EFFECTS[SPELL_EFFECT_COUNT];
extern const sSpellArea SPELL_AREAS[SPELL_AREA_COUNT];
extern const sSpellSpread SPELL_SPREADS[SPELL_SPREAD_COUNT];
