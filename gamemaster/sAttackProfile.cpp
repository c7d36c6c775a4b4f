/*
 * Builds the numbers one attack strikes with from a natural attack entry, an equipped weapon or
 * the unarmed strike. BuildMeleeProfile clears the profile, picks the source and lets one of the
 * fill functions write it. Monsters and creatures start from their natural entries and reach the
 * weapon path only through an entry of the weapon kind; everyone else goes there directly. The
 * fill functions for natural attacks and weapons leave some fields untouched, so they rely on a
 * profile that was reset first.
 */
#include "gamemaster/sAttackProfile.h"

#include <algorithm>
#include <span>

#include "core/DebugLog.h"
#include "gamemaster/AttackRules.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "things/ThingTypes.h"

namespace {

// Natural-attack entry kinds.
constexpr uint8_t NATURAL_MELEE = 0;
// The size category whose unarmed die comes from the second column.
constexpr int32_t SMALL_SIZE = 3;
// Class-7 levels from which the small fighter throws two half dice.
constexpr int32_t TWO_DICE_LEVEL = 15;

// The natural attacks a monster or creature uses: at most ten of its
// record's entries. Empty for anyone else.
std::span<const sNaturalAttack> NaturalAttacksOf(const CBrelActor& actor) {
    // Both the thing type and the class must fit: the cast gives access to the record and its
    // index, and an empty span stands for every failure.
    if (actor.thingType != THING_TYPE_MONSTER && actor.thingType != THING_TYPE_CREATURE) return {};
    const CMonster* monster = dynamic_cast<const CMonster*>(&actor);
    if (monster == nullptr) return {};
    const sMonsterRecord* record = monster->GetRecord();
    if (record == nullptr) return {};
    const std::span<const sNaturalAttack> attacks = GetNaturalAttacks(monster->recordIndex);
    // A negative count would become huge as size_t, so it is raised to 0 first. The smaller of the
    // two counts then wins, because first() must not exceed the span: 3 table entries with a
    // usable count of 5 give 3.
    const size_t usable = static_cast<size_t>(std::max(record->GetUsableAttackCount(), 0));
    return attacks.first(std::min(attacks.size(), usable));
}

bool FillWieldedOrUnarmed(const CBrelActor& attacker, uint64_t opponentMask, sAttackProfile& profile) {
    if (const sInventory* entry = FindEquippedWeapon(attacker, WEAPON_KINDS_MELEE)) {
        // The dereference relies on FindEquippedWeapon, which returns only entries whose record is
        // not null.
        FillWeaponProfile(attacker, *GetEntryRecord(*entry), opponentMask, profile);
        return true;
    }
    // Monsters sent here by a weapon entry need this class too; without a melee weapon and without
    // the class there is no attack, and the profile stays as it was.
    if (!attacker.HasClass(CLASS_UNARMED)) return false;
    FillUnarmedProfile(attacker.GetClassLevel(CLASS_UNARMED), attacker.GetSizeCategory(), profile);
    return true;
}

}  // namespace

// Writes reach and dice only. Threat range, multiplier, damage type and weapon keep what the
// profile held, which after a reset is 20, 1, 0 and null.
void FillNaturalProfile(const sNaturalAttack& attack, sAttackProfile& profile) {
    profile.reach = std::max(attack.reach, LEAST_MELEE_REACH);
    profile.dieSides = attack.damageDieSides;
    profile.dieCount = attack.damageDiceCount;
    profile.dieBonus = static_cast<int8_t>(attack.damageBonus);
}

const sNaturalAttack* GetNaturalAttackEntry(const CBrelActor& actor, int32_t index) {
    const std::span<const sNaturalAttack> attacks = NaturalAttacksOf(actor);
    // The sign is tested before the cast, since -1 as size_t would be a very large index. An empty
    // span rejects every index.
    if (index < 0 || static_cast<size_t>(index) >= attacks.size()) {
        DebugLog("WARNING: GetNaturalAttackEntry : attack %d is not among the %d attacks of thing %u, no attack\n",
                 static_cast<int>(index), static_cast<int>(attacks.size()), static_cast<unsigned>(actor.id));
        return nullptr;
    }
    // Points into the storage behind the span, not at a copy.
    return &attacks[static_cast<size_t>(index)];
}

const sItemRecord* GetEntryRecord(const sInventory& entry) {
    if (entry.item == nullptr) return nullptr;
    return entry.item->GetRecord();
}

const sInventory* FindEquippedWeapon(const CBrelActor& actor, uint32_t kindBits) {
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (!entry->equipped) continue;
        const sItemRecord* record = GetEntryRecord(*entry);
        // Kinds of 32 and more have no bit in the mask, and shifting a 32-bit value that far is
        // undefined, so they are passed over.
        if (record == nullptr || record->kind >= 32) continue;
        if ((kindBits & (1u << record->kind)) != 0) return entry;
    }
    return nullptr;
}

bool FindApplyingProperty(const sItemRecord& record, uint64_t opponentMask, int32_t& attack, int32_t& damage) {
    attack = 0;
    damage = 0;
    // The first match from the top slot ends the search, so bonuses of several properties never
    // add up.
    for (int slot = item_table_layout::ITEM_PROPERTY_SLOTS - 1; slot >= 0; --slot) {
        const sItemProperty* property = GetItemProperty(record.propertyIds[slot]);
        if (property == nullptr) continue;
        // A creature mask of 0 works against everyone. Otherwise one shared bit is enough: mask 6
        // applies to opponent mask 4 but not to 8.
        if (property->creatureMask != 0 && (property->creatureMask & opponentMask) == 0) continue;
        // A property without either bonus must not end the search, or it would hide a useful one
        // in a lower slot.
        if (property->attackBonus == 0 && property->damageBonus == 0) continue;
        attack = property->attackBonus;
        damage = property->damageBonus;
        return true;
    }
    return false;
}

void FillWeaponProfile(const CBrelActor& attacker, const sItemRecord& weapon, uint64_t opponentMask,
                       sAttackProfile& profile) {
    profile.weapon = &weapon;
    profile.reach = std::max(weapon.reach, LEAST_MELEE_REACH);
    profile.dieSides = weapon.damageDieSides;
    profile.dieCount = weapon.damageDiceCount;
    profile.dieBonus = weapon.enhancement;
    // A record that gives no threat range threatens on a natural 20 only, and
    // one that gives no multiplier deals a confirmed critical's damage once
    // (never none).
    profile.threatLow = weapon.criticalThreat != 0 ? weapon.criticalThreat : NATURAL_TWENTY;
    profile.critMultiplier = std::max<int32_t>(weapon.criticalMultiplier, 1);
    profile.damageType = weapon.damageTypes;
    profile.touchesAll = weapon.itemId == TOUCHING_WEAPON_ID;
    // The result can be ignored because both bonuses are set to 0 when no property applies.
    FindApplyingProperty(weapon, opponentMask, profile.propAttack, profile.propDamage);
    // Must follow the choice of threatLow above, as the widening starts from that value.
    if (attacker.HasFeat(FEAT_WIDENED_THREAT)) profile.threatLow = WidenThreatRange(profile.threatLow);
}

// Sets every field of the profile, so unlike the other fill functions it doesn't depend on an
// earlier reset.
void FillUnarmedProfile(int32_t classLevel, int32_t sizeCategory, sAttackProfile& profile) {
    const sUnarmedDamageRecord& row = GetUnarmedDamageRecord(classLevel);
    profile.weapon = nullptr;
    profile.reach = LEAST_MELEE_REACH;
    profile.dieCount = 1;
    profile.dieBonus = 0;
    profile.threatLow = 20;
    profile.critMultiplier = 2;
    profile.damageType = 4;
    profile.touchesAll = false;
    profile.propDamage = 0;
    if (sizeCategory == SMALL_SIZE) {
        profile.dieSides = row.dieSize3;
        // At level 16 a dieSize3 of 8 becomes two dice of 4 sides; the division drops a remainder.
        // At level 15 it is still one die of 8.
        if (classLevel > TWO_DICE_LEVEL) {
            profile.dieSides = static_cast<uint8_t>(row.dieSize3 / 2);
            profile.dieCount = 2;
        }
    } else {
        profile.dieSides = row.dieSize4;
    }
    // The attack bonus grows with the level: 0 up to 10, 1 for 11 and 12, 2 for 13 to 15, 3 from
    // 16.
    profile.propAttack = classLevel > 15 ? 3 : classLevel > 12 ? 2 : classLevel > 10 ? 1 : 0;
}

bool BuildMeleeProfile(const CBrelActor& attacker, bool outOfTurn, int32_t naturalAttackIndex, uint64_t opponentMask,
                       sAttackProfile& profile) {
    // Clears leftovers of an earlier attack. When the function returns false the caller is left
    // with these defaults.
    profile = sAttackProfile{};
    const bool natural = attacker.thingType == THING_TYPE_MONSTER || attacker.thingType == THING_TYPE_CREATURE;
    if (!natural) return FillWieldedOrUnarmed(attacker, opponentMask, profile);
    const std::span<const sNaturalAttack> attacks = NaturalAttacksOf(attacker);
    // An out-of-turn attack ignores naturalAttackIndex and chooses for itself.
    if (outOfTurn) {
        const sNaturalAttack* lastMelee = nullptr;
        bool weaponEntry = false;
        for (const sNaturalAttack& attack : attacks) {
            // Later entries overwrite earlier ones: with kinds 0, 2, 0 the third entry is used,
            // and the weapon entry counts only if no melee entry exists.
            if (attack.kind == NATURAL_MELEE) lastMelee = &attack;
            if (attack.kind == NATURAL_ATTACK_WEAPON) weaponEntry = true;
        }
        if (lastMelee != nullptr) {
            FillNaturalProfile(*lastMelee, profile);
            return true;
        }
        return weaponEntry && FillWieldedOrUnarmed(attacker, opponentMask, profile);
    }
    const sNaturalAttack* attack = GetNaturalAttackEntry(attacker, naturalAttackIndex);
    if (attack == nullptr) return false;
    if (attack->kind == NATURAL_ATTACK_WEAPON) return FillWieldedOrUnarmed(attacker, opponentMask, profile);
    FillNaturalProfile(*attack, profile);
    return true;
}
