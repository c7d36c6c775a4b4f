#include "rules/SpellTables.h"

#include <span>

#include "rules/cDiceSource.h"
#include "rules/detail/RowOrNull.h"
#include "rules/detail/SpellTableRows.h"

namespace {

// The effect whose duration roll gains four rounds.
constexpr int32_t LONGER_DURATION_EFFECT = 64;

// Installed stand-in rows; empty while the built-in rows serve.
std::span<const sSpellRecord> arcaneStandIns;
std::span<const sSpellRecord> divineStandIns;
std::span<const sSpellRecord> powerStandIns;
std::span<const sSpellEffect> effectStandIns;

// Returns a reference so that InstallSpellRows can assign through it.
std::span<const sSpellRecord>& StandInsOf(int32_t casterKind) {
    if (casterKind == CASTER_KIND_ARCANE) return arcaneStandIns;
    if (casterKind == CASTER_KIND_DIVINE) return divineStandIns;
    return powerStandIns;
}

std::span<const sSpellRecord> RowsOf(int32_t casterKind) {
    const std::span<const sSpellRecord> standIns = StandInsOf(casterKind);
    if (!standIns.empty()) return standIns;
    if (casterKind == CASTER_KIND_ARCANE) return ARCANE_SPELLS;
    if (casterKind == CASTER_KIND_DIVINE) return DIVINE_SPELLS;
    return POWER_SPELLS;
}

}  // namespace

void InstallSpellRows(int32_t casterKind, std::span<const sSpellRecord> rows) { StandInsOf(casterKind) = rows; }

void InstallSpellEffectRows(std::span<const sSpellEffect> rows) { effectStandIns = rows; }

const sSpellRecord* GetSpellRecord(int32_t casterKind, int32_t spellNumber) {
    return RowOrNull(RowsOf(casterKind), spellNumber);
}

int8_t CasterKindOfAction(int32_t action) {
    constexpr int32_t ACTION_CAST_ARCANE = 4;
    constexpr int32_t ACTION_CAST_DIVINE = 5;
    if (action == ACTION_CAST_ARCANE) return CASTER_KIND_ARCANE;
    if (action == ACTION_CAST_DIVINE) return CASTER_KIND_DIVINE;
    return CASTER_KIND_POWER;
}

int32_t GetSpellCount(int32_t casterKind) { return static_cast<int32_t>(RowsOf(casterKind).size()); }

const sSpellEffect* GetSpellEffect(int32_t effectIndex) {
    if (!effectStandIns.empty()) return RowOrNull(effectStandIns, effectIndex);
    return RowOrNull(SPELL_EFFECTS, effectIndex);
}

const sSpellArea* GetSpellArea(int32_t areaIndex) { return RowOrNull(SPELL_AREAS, areaIndex); }

const sSpellSpread* GetSpellSpread(int32_t spreadIndex) {
    return RowOrNull(SPELL_SPREADS, spreadIndex);
}

// The cap applies before the division: level 12 with cap 10 and divisor 2 gives 5, where dividing
// first would give 6.
int32_t ScaleSpellLevel(int32_t casterLevel, int32_t levelCap, int32_t levelDivisor) {
    int32_t level = casterLevel;
    if (levelCap != -1 && level > levelCap) level = levelCap;
    if (levelDivisor != -1 && levelDivisor != 0) level /= levelDivisor;
    return level;
}

float SpellRangeFeet(uint8_t rangeBits, bool halfLevelRange, int32_t casterLevel) {
    const float level = static_cast<float>(casterLevel);
    if (rangeBits & 0x40) return 5.0f * level;
    if (rangeBits & 0x01) return 60.0f;
    if (rangeBits & 0x80) return 100.0f;
    if (rangeBits & 0x04) return 10.0f;
    if (rangeBits & 0x08) {
        // Halved as an integer, so odd levels round down: level 5 reaches 25 + 5 x 2 = 35 feet,
        // against 50 without halving.
        const int32_t closeLevel = halfLevelRange ? casterLevel / 2 : casterLevel;
        return 25.0f + 5.0f * static_cast<float>(closeLevel);
    }
    if (rangeBits & 0x10) return 100.0f + 10.0f * level;
    if (rangeBits & 0x20) return 400.0f + 40.0f * level;
    if (rangeBits & 0x02) return 9.0f;
    return 0.0f;
}

float GetSpellRangeFeet(int32_t casterKind, int32_t spellNumber, int32_t casterLevel) {
    const sSpellRecord* spell = GetSpellRecord(casterKind, spellNumber);
    if (spell == nullptr) return 0.0f;
    // A spell whose effect row is missing still has a range; its close range then grows by the
    // full level.
    const sSpellEffect* effect = GetSpellEffect(spell->effectIndex);
    const bool halfLevelRange = effect != nullptr && (effect->diceFlags & SPELL_HALF_LEVEL_RANGE) != 0;
    return SpellRangeFeet(spell->rangeBits, halfLevelRange, casterLevel);
}

int32_t RollSpellAmount(const sSpellEffect& effect, int32_t casterLevel) {
    const int32_t level = ScaleSpellLevel(casterLevel, effect.levelCap, effect.levelDivisor);
    int32_t total = RollDice(effect.dieSides, effect.diceCount);
    // The first roll is made even when this one replaces it, so dropping it would shift every
    // later result drawn from the same dice source.
    if (effect.diceFlags & SPELL_DICE_PER_LEVEL) total = RollDice(effect.dieSides, level);
    if (effect.diceFlags & SPELL_BONUS_PER_LEVEL) total += effect.bonus * level;
    // Tests the whole flag byte: a flag unrelated to the amount, such as SPELL_AREA_PER_LEVEL,
    // also keeps the flat bonus out.
    if (effect.diceFlags == 0) total += effect.bonus;
    return total;
}

int32_t RollSpellDuration(int32_t effectIndex) {
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    if (effect == nullptr) return 0;
    int32_t rounds = RollDice(effect->durationDieSides, effect->durationDiceCount);
    if (effectIndex == LONGER_DURATION_EFFECT) rounds += 4;
    return rounds;
}
