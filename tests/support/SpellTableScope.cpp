/*
 * Installs a test's spell and effect rows for the lifetime of an object, and builds plain rows to
 * fill them with. The destructor installs empty lists, not the rows that were there before, so an
 * inner scope that ends also takes away the rows of an outer one.
 */
#include "tests/support/SpellTableScope.h"

#include <utility>

namespace testsupport {

SpellTableScope::SpellTableScope(std::vector<sSpellRecord> arcane, std::vector<sSpellRecord> divine,
                                 std::vector<sSpellEffect> effects)
    : arcane_(std::move(arcane)), divine_(std::move(divine)), effects_(std::move(effects)) {
    // The members are passed on because the parameters have already been moved from.
    InstallSpellRows(CASTER_KIND_ARCANE, arcane_);
    InstallSpellRows(CASTER_KIND_DIVINE, divine_);
    InstallSpellEffectRows(effects_);
}

SpellTableScope::~SpellTableScope() {
    InstallSpellRows(CASTER_KIND_ARCANE, {});
    InstallSpellRows(CASTER_KIND_DIVINE, {});
    InstallSpellEffectRows({});
}

sSpellRecord MakeSpellRecord(uint8_t level, uint16_t effectIndex, uint32_t nameText, uint8_t attack, uint8_t help,
                             uint8_t heal) {
    // Fields not set below keep their value-initialised state, so a test changes only what it
    // cares about.
    sSpellRecord spell{};
    spell.nameTextId = nameText;
    spell.descriptionTextId = nameText;
    spell.level = level;
    spell.rangeBits = 0x08;
    spell.targetFlags = 4;
    spell.missileRow = -1;
    spell.effectIndex = effectIndex;
    spell.castVisual = NO_SPELL_VISUAL;
    spell.travelVisual = NO_SPELL_VISUAL;
    spell.impactVisual = NO_SPELL_VISUAL;
    spell.planWeights[0] = attack;
    spell.planWeights[1] = help;
    spell.planWeights[2] = heal;
    return spell;
}

sSpellEffect MakeSpellEffect() {
    sSpellEffect effect{};
    // Value-initialisation alone would leave index 0 here, so a missing area or spread is marked
    // with -1.
    effect.areaIndex = -1;
    effect.spreadIndex = -1;
    effect.category = SPELL_CATEGORY_NO_AMOUNT;
    effect.levelCap = -1;
    effect.levelDivisor = -1;
    effect.gameEffectType = -1;
    effect.targetVisual = -1;
    return effect;
}

}  // namespace testsupport
