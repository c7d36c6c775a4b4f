#pragma once

#include <cstdint>
#include <vector>

#include "rules/SpellTables.h"

namespace testsupport {

// Stand-in rows for the arcane and divine spell tables and the spell-effect
// table, served while the object lives; an empty list leaves that table's
// built-in rows.
class SpellTableScope {
public:
    SpellTableScope(std::vector<sSpellRecord> arcane, std::vector<sSpellRecord> divine,
                    std::vector<sSpellEffect> effects);
    ~SpellTableScope();
    SpellTableScope(const SpellTableScope&) = delete;
    SpellTableScope& operator=(const SpellTableScope&) = delete;

private:
    std::vector<sSpellRecord> arcane_;
    std::vector<sSpellRecord> divine_;
    std::vector<sSpellEffect> effects_;
};

// A spell of the level aimed at one creature (target kind 4), close range
// (0x08), with its effect row, name text and plan weights of the modes
// attack, help and heal.
sSpellRecord MakeSpellRecord(uint8_t level, uint16_t effectIndex, uint32_t nameText = 0, uint8_t attack = 0,
                             uint8_t help = 0, uint8_t heal = 0);
// An effect row without amount, area, spread or game effect.
sSpellEffect MakeSpellEffect();

}  // namespace testsupport
