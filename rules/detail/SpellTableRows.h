#pragma once

#include "rules/SpellTables.h"

// The rows of the spell tables, defined in SpellTableRows.cpp.
extern const sSpellRecord POWER_SPELLS[POWER_SPELL_COUNT];
extern const sSpellRecord ARCANE_SPELLS[ARCANE_SPELL_COUNT];
extern const sSpellRecord DIVINE_SPELLS[DIVINE_SPELL_COUNT];
extern const sSpellEffect SPELL_EFFECTS[SPELL_EFFECT_COUNT];
extern const sSpellArea SPELL_AREAS[SPELL_AREA_COUNT];
extern const sSpellSpread SPELL_SPREADS[SPELL_SPREAD_COUNT];
