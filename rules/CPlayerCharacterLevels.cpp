// The player character's new levels (classes, hit points, feats, skill
// points and class abilities) and its night's rest.
#include <algorithm>
#include <memory>

#include "core/DebugLog.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"

namespace {

constexpr int32_t STRENGTH = 0;
constexpr int32_t CONSTITUTION = 2;
constexpr int32_t INTELLIGENCE = 3;

// A new feat every third character level; the first class's bonus feats
// come from the first entries of its row.
constexpr int32_t LEVELS_PER_FEAT = 3;
constexpr int32_t BONUS_FEAT_CLASS = 0;
constexpr int32_t BONUS_FEAT_ENTRIES = 15;
// Feats that need a Strength score above 12, and the feat that brings hit
// points with it.
constexpr uint32_t FEAT_STRONG_FIRST = 0x800;
constexpr uint32_t FEAT_STRONG_SECOND = 0x1000;
constexpr int32_t STRONG_FEAT_STRENGTH = 12;
constexpr uint32_t FEAT_TOUGHNESS = 0x8000;
constexpr int32_t TOUGHNESS_HIT_POINTS = 3;
// The race that gains a skill point more each level.
constexpr uint8_t RACE_VERSATILE = 0;

// Class abilities gained at a level of a class.
struct ClassAbility {
    int32_t classId;
    int32_t fromLevel;
    uint32_t bits;
};
constexpr ClassAbility CLASS_ABILITIES[] = {
    {1, 1, 0x410},     {1, 2, 0x20000},   {2, 1, 0x40000},   {2, 5, 0x80000},   {2, 10, 0x100000},
    {2, 15, 0x200000}, {4, 1, 0x8},       {5, 1, 0x20},      {5, 2, 0x100},     {5, 3, 0x20000},
    {6, 1, 0x3},       {6, 2, 0x400004},  {6, 3, 0x8},       {7, 1, 0x1C0},     {7, 2, 0x200},
    {7, 3, 0x800},     {7, 7, 0x1000},    {7, 10, 0x2000},   {7, 11, 0x4000},   {7, 13, 0x8000},
    {7, 15, 0x10000},
};
// The arcane caster learns the first spells with its first level.
constexpr int32_t ARCANE_CLASS = 3;
constexpr int32_t FIRST_SPELLS = 5;

// A rest ends timed effects by advancing them this far; the dying effect
// stays on a character that gets up.
constexpr float REST_MS = 48000000.0f;
constexpr int16_t TYPE_DYING = 0;
// Class features counted per rest, and the one used once in seven rests.
constexpr size_t DAILY_FEATURES = 9;
constexpr size_t WEEKLY_FEATURE = 9;
constexpr uint8_t RESTS_PER_WEEK = 7;

}  // namespace

void CPlayerCharacter::ApplyLevel(int32_t classId, int32_t ability, int32_t gained) {
    if (classId < 0 || classId >= CLASS_SLOTS || ability < -1 || ability >= ABILITIES) {
        DebugLog("WARNING: CPlayerCharacter::HandleMessage : level in class %d raising ability %d dropped.\n",
                 classId, ability);
        return;
    }
    const auto classSlot = static_cast<size_t>(classId);
    bool firstBonusLevel = false;
    if (!HasClass(classId) && classCount < CLASS_SLOTS) {
        classOrder[classCount++] = static_cast<uint8_t>(classId);
        firstBonusLevel = classId == BONUS_FEAT_CLASS;
    }
    ++classLevel[classSlot];
    if (ability != -1) ++abilityScore[static_cast<size_t>(ability)];

    const bool wasDown = GetHitPoints() < 1;
    SetMaxHitPoints(maxHitPoints + gained);
    SetHitPoints(hitPoints + gained);
    if (wasDown && GetHitPoints() > 0) {
        GetUp();
        UpdateHealthBand();
        fadeActive = 0;
    }

    int32_t levels = 0;
    for (const uint8_t level : classLevel) levels += level;
    if (levels % LEVELS_PER_FEAT == 0) AddPreferredFeat(classId, CLASS_FEAT_ROW);
    if (classId == BONUS_FEAT_CLASS && (classLevel[classSlot] % 2 == 0 || firstBonusLevel)) {
        AddPreferredFeat(BONUS_FEAT_CLASS, BONUS_FEAT_ENTRIES);
    }

    const sClassRecord* row = GetClassRecord(classId);
    int32_t points = std::max(GetAbilityModifier(INTELLIGENCE) + (row != nullptr ? row->skillPoints : 0), 1);
    if (race == RACE_VERSATILE) ++points;
    DistributeSkillPoints(classId, points);
    AddClassAbilities(classId);
}

void CPlayerCharacter::AddPreferredFeat(int32_t classId, int32_t entries) {
    for (int32_t entry = 0; entry < entries; ++entry) {
        const uint32_t feat = GetClassFeat(classId, entry);
        if (feat == 0 || HasFeat(feat)) continue;
        if ((feat == FEAT_STRONG_FIRST || feat == FEAT_STRONG_SECOND) &&
            abilityScore[STRENGTH] <= STRONG_FEAT_STRENGTH) {
            continue;
        }
        featBits |= feat;
        if (feat == FEAT_TOUGHNESS) {
            SetMaxHitPoints(maxHitPoints + TOUGHNESS_HIT_POINTS);
            SetHitPoints(hitPoints + TOUGHNESS_HIT_POINTS);
        }
        return;
    }
}

void CPlayerCharacter::AddClassAbilities(int32_t classId) {
    const int32_t level = classLevel[static_cast<size_t>(classId)];
    for (const ClassAbility& ability : CLASS_ABILITIES) {
        if (ability.classId == classId && level >= ability.fromLevel) classAbilityBits |= ability.bits;
    }
    if (classId == ARCANE_CLASS && level == 1) {
        for (int32_t spell = 0; spell < FIRST_SPELLS; ++spell) AddUniqueId(spell);
    }
}

void CPlayerCharacter::Rest(int32_t hitPointsLost, bool identify) {
    for (int32_t ability = 0; ability < ABILITIES; ++ability) {
        int8_t& damage = abilityDamage[static_cast<size_t>(ability)];
        if (damage <= 0) continue;
        const int32_t modifierBefore = GetAbilityModifier(ability);
        --damage;
        if (ability == CONSTITUTION && GetAbilityModifier(ability) > modifierBefore) {
            RegainConstitutionHitPoints(GetCharacterLevel());
        }
        while (damage > 0 && GetAbilityScore(ability, true) == 0) --damage;
    }

    EndSpellCasts();
    const bool fallen = GetHitPoints() < 1;
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (!effect) continue;
        if (effect->type == TYPE_DYING && fallen && maxHitPoints > hitPointsLost) continue;
        effect->Tick(REST_MS, false);
    }

    if (fallen && maxHitPoints > hitPointsLost) {
        GetUp();
        UpdateHealthBand();
    }
    if (GetHitPoints() < GetMaxHitPoints(true)) SetHitPoints(maxHitPoints - hitPointsLost);

    ResetSpellsCast();
    std::fill(featureUsesSpent.begin(), featureUsesSpent.begin() + DAILY_FEATURES, 0);
    uint8_t& weekly = featureUsesSpent[WEEKLY_FEATURE];
    if (weekly != 0) weekly = weekly >= RESTS_PER_WEEK ? 0 : static_cast<uint8_t>(weekly + 1);

    if (!identify) return;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record != nullptr && record->selfIdentifying != 0) entry->item->identified = 1;
    }
}
