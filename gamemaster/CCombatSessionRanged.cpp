/*
 * Resolves one missile attack from choice of weapon to posted damage. A Shot is filled from a
 * natural attack or from the equipped launcher and its ammunition, then range, bonuses and armour
 * class are gathered before the hit is judged. Damage passes through multiplication, class
 * bonuses, the target's defences and a possible deflection, in that order, and is posted with a
 * delay matching the missile's flight. The attack relies on the turn counters and flags of the
 * session and advances them at the end, whether it hit or missed.
 */
#include "gamemaster/CCombatSession.h"

#include <cmath>

#include "core/GameMessageCode.h"
#include "gamemaster/AttackRules.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/detail/OpponentMaskScope.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/cDiceSource.h"
#include "things/ThingTypes.h"

namespace {

constexpr uint32_t FEAT_CLOSE_SHOT = 0x4;
constexpr uint32_t FEAT_PRECISE_SHOT = 0x8;
constexpr int32_t TEXT_OUT_OF_RANGE = 279;
constexpr int32_t TEXT_CLOSE_SHOT = 290;
constexpr int32_t TEXT_PRECISE_SHOT = 289;
constexpr int32_t TEXT_BODILESS = 945;
constexpr int32_t TEXT_FAVOURED_ENEMY = 408;
constexpr int32_t TEXT_PRECISION = 344;
constexpr int32_t TEXT_DEFLECTING = 884;
constexpr int32_t TEXT_DEFLECTION_FAILED = 980;
constexpr int32_t QUALITY_GUARDED = 0;
constexpr int32_t QUALITY_BYPASSES_PROPERTY = 12;
constexpr int32_t CLASS_RANGER = 2;
constexpr int32_t CLASS_ROGUE = 5;
constexpr int32_t CLASS_UNARMED_FIGHTER = 7;
constexpr int32_t BONUS_DAMAGE = 19;
constexpr int32_t HARMLESS_FIGURE = 9;
// Rage effects under which the shot into melee cannot be placed.
constexpr int32_t EFFECT_RAGE = 1;
constexpr int32_t EFFECT_FRENZY = 77;
// The shooter's close range (30 feet) and the range within which class
// damage still applies (30 feet).
constexpr float CLOSE_RANGE_FEET = 30.0f;
constexpr float CLASS_DAMAGE_RANGE = 360.0f;
// A natural ranged attack's missile speed, units per millisecond.
constexpr float NATURAL_MISSILE_SPEED = 0.3f;
// The missile leaves this long after the shot starts.
constexpr uint32_t SHOT_DELAY = 500;
// Ammunition slot, and the hand slots of the deflection test.
constexpr uint16_t SLOT_AMMUNITION = 0x08;
constexpr uint16_t SLOT_MAIN_HAND = 0x20;
constexpr uint16_t SLOT_OFF_HAND = 0x40;
// The deflection beats this plus the weapon's property attack bonus.
constexpr int32_t DEFLECTION_DC = 20;
constexpr int32_t DEFLECT_SUB_CODE = 19;

// The shot: its profile, increment and range in units, missile speed and
// the bonuses of the launcher's and the ammunition's properties.
struct Shot {
    sAttackProfile profile;
    // Stays 0 for natural attacks, which have a maximum range but no increments.
    int32_t incrementFeet = 0;
    float maxRange = 0.0f;
    float speed = NATURAL_MISSILE_SPEED;
    int32_t ammunitionAttack = 0;
    int32_t ammunitionDamage = 0;
};

// Returns false without an equipped ranged weapon. Missing ammunition is no failure here: the
// launcher's own speed and bonuses of 0 then stand.
bool FillLauncherShot(const CBrelActor& attacker, Shot& shot) {
    const sInventory* entry = FindEquippedWeapon(attacker, WEAPON_KINDS_RANGED);
    if (entry == nullptr) return false;
    const sItemRecord& record = *GetEntryRecord(*entry);
    FillWeaponProfile(attacker, record, attacker.opponentTypeMask, shot.profile);
    shot.incrementFeet = record.reach;
    // Ten increments is the farthest shot, turned from feet into units: a reach of 60 gives 7200.
    shot.maxRange = static_cast<float>(record.reach) * 10.0f * 12.0f;
    shot.speed = record.missileSpeed;
    // A sling leaves before the ammunition search and so keeps the speed of its own record.
    if (record.iconIndex == SLING_ICON) return true;
    // The first equipped stack with charges left is used and the search ends there. Its speed
    // replaces that of the launcher.
    for (const sInventory* ammo = attacker.inventory.get(); ammo != nullptr; ammo = ammo->next.get()) {
        if (!ammo->equipped || (ammo->slotMask & SLOT_AMMUNITION) == 0 || ammo->item == nullptr ||
            ammo->item->charges == 0) {
            continue;
        }
        const sItemRecord* ammoRecord = GetEntryRecord(*ammo);
        if (ammoRecord == nullptr) break;
        FindApplyingProperty(*ammoRecord, attacker.opponentTypeMask, shot.ammunitionAttack, shot.ammunitionDamage);
        shot.speed = ammoRecord->missileSpeed;
        break;
    }
    return true;
}

// Whether the target has a hand free to deflect a missile.
bool HasFreeHand(const CBrelActor& target) {
    // A hand counts as free unless both marks are set. A sword in the main hand sets handsFull
    // alone and a shield in the off hand sets handsHeld alone, so either by itself leaves a hand;
    // together they do not. A launcher in the main hand sets both marks, as does an off-hand item
    // larger than its holder.
    bool handsHeld = false;
    bool handsFull = false;
    for (const sInventory* entry = target.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (!entry->equipped) continue;
        const sItemRecord* record = GetEntryRecord(*entry);
        if ((entry->slotMask & SLOT_OFF_HAND) != 0 ||
            ((entry->slotMask & SLOT_MAIN_HAND) != 0 && record != nullptr && record->kind == ITEM_KIND_LAUNCHER)) {
            handsHeld = true;
        }
        if ((entry->slotMask & SLOT_MAIN_HAND) != 0 ||
            ((entry->slotMask & SLOT_OFF_HAND) != 0 && record != nullptr && record->size > target.GetSizeCategory())) {
            handsFull = true;
        }
    }
    return !(handsHeld && handsFull);
}

}  // namespace

// Returns false, with the turn counters untouched, when there is nothing to shoot with or the
// target is out of range. A miss returns true and uses up the attack.
bool CCombatSession::ResolveRangedAttack(CBrelActor& attacker, CBrelActor& target, int32_t* naturalAttackIndex,
                                         bool* outSneak) {
    OpponentMaskScope masks(attacker, target);
    const int32_t attackerId = IdOf(attacker);
    const int32_t targetId = IdOf(target);

    Shot shot;
    const bool natural = attacker.thingType == THING_TYPE_MONSTER || attacker.thingType == THING_TYPE_CREATURE;
    const sNaturalAttack* entry = nullptr;
    if (natural) {
        // A missing index is passed on as -1, and an attacker of these types without an entry
        // cannot shoot.
        entry = GetNaturalAttackEntry(attacker, naturalAttackIndex != nullptr ? *naturalAttackIndex : -1);
        if (entry == nullptr) return false;
    }
    if (entry != nullptr && entry->kind != NATURAL_ATTACK_WEAPON) {
        shot.profile.dieSides = entry->damageDieSides;
        shot.profile.dieCount = entry->damageDiceCount;
        shot.profile.dieBonus = static_cast<int8_t>(entry->damageBonus);
        shot.maxRange = static_cast<float>(entry->reach) * 12.0f;
    } else {
        // An entry of the weapon kind shoots with the equipped launcher, and the caller's index is
        // overwritten with 1.
        if (entry != nullptr && naturalAttackIndex != nullptr) *naturalAttackIndex = 1;
        if (!FillLauncherShot(attacker, shot)) return false;
    }
    const sAttackProfile& profile = shot.profile;

    const float distance = DistanceBetween(attacker, target);
    if (distance > shot.maxRange) {
        ShowCombatText(TEXT_OUT_OF_RANGE, 0);
        return false;
    }
    // A speed of 0 would divide by zero, so it counts as an instant flight. At 0.5 units per
    // millisecond 360 units take 720, and the hit arrives after 1220.
    const uint32_t flight = shot.speed > 0.0f ? static_cast<uint32_t>(std::trunc(distance / shot.speed)) : 0;
    const uint32_t hitDelay = flight + SHOT_DELAY;

    const uint16_t targetFlags = FlagsOf(targetId);
    const bool disabled = target.IsDisabled();
    // Losing Dexterity matters twice: it goes into the armour class and it opens the target to the
    // rogue's extra damage.
    bool keepsDex = !LosesDexterity(target, true);
    if ((targetFlags & COMBATANT_RAN) != 0 || disabled) keepsDex = false;

    int32_t bonus = attacker.GetAttackBonus(static_cast<int32_t>(attacksThisTurn), false, true) +
                    attacker.GetAbilityModifier(1) + GetSizeAttackModifier(attacker.GetSizeCategory());
    if (HoldsEffectFromSpell(target, EFFECT_MARKED, SPELL_EFFECT_MARKING)) {
        bonus += 2;
        keepsDex = false;
    }
    bonus += GetRangePenalty(distance, shot.incrementFeet);
    // Exactly 30 feet is no longer close, whereas the class damage further down still applies at
    // that distance.
    const bool closeShot = attacker.HasFeat(FEAT_CLOSE_SHOT) && distance / 12.0f < CLOSE_RANGE_FEET;
    if (closeShot) {
        ShowCombatText(TEXT_CLOSE_SHOT, attackerId);
        bonus += 1;
    }
    const bool precise = attacker.HasFeat(FEAT_PRECISE_SHOT) && !attacker.HasGameEffect(EFFECT_RAGE) &&
                         !attacker.HasGameEffect(EFFECT_FRENZY);
    bool intoMelee = false;
    // Looks for combatants the target threatens who are not enemies of the shooter, leaving out
    // the shooter. The precise shot feat avoids the penalty, but not during rage or frenzy.
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        if (k == current || !Threatens(targetId, ids[k]) || AreEnemies(attackerId, ids[k])) continue;
        if (precise) {
            ShowCombatText(TEXT_PRECISE_SHOT, attackerId);
        } else {
            intoMelee = true;
        }
    }
    // Taken once, however many friends stand near the target.
    if (intoMelee) bonus -= 4;
    const bool bypassesProperty = HasMonsterQuality(target, QUALITY_BYPASSES_PROPERTY);
    if (bypassesProperty) bonus -= profile.propAttack + shot.ammunitionAttack;
    if (IsLightSensitiveNow(attacker)) bonus -= 1;

    int32_t roll = RollDice(20, 1);
    ApplySightConditions(attacker, target, false, bonus, keepsDex);
    // Uses keepsDex as the steps above left it, so anything that denies Dexterity has to come
    // before this line.
    const int32_t armourClass = GetAttackedArmourClass(attacker, target, keepsDex, targetFlags, false, false);
    const int32_t missChance = RollMissChance(attacker, target, IsConcealed(target, attacker), false, bonus);
    const int32_t bodilessMiss = RollBodilessMiss(attacker, target, false);
    ReportRoll(attackerId, missChance, roll, bonus, armourClass, false);
    // A disabled or helpless target turns the first action's roll into a natural twenty.
    // ReportRoll has already been given the die as it fell, while LogRoll and the hit test use the
    // changed value, after ApplyFumble.
    if ((disabled || target.HasEffectOfCategory(EFFECT_CATEGORY_HELPLESS)) && actionsUsed == 0) roll = NATURAL_TWENTY;
    roll = ApplyFumble(attacker, roll);
    LogRoll(roll, bonus, armourClass, missChance);

    // A miss is posted too, as a blow of 0 with no attacker, timed for the arrival of the missile.
    if (!IsAttackHit(roll, bonus, armourClass, missChance)) {
        PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, 0, -1}, hitDelay);
    } else if (bodilessMiss == 2) {
        ShowCombatText(TEXT_BODILESS, attackerId);
    } else {
        PostRetaliation(attacker, target);
        PostMonsterHitPowers(attacker, targetId);
        const bool guarded = HasMonsterQuality(target, QUALITY_GUARDED);
        const int32_t multiplier = RollDamageRepetitions(attacker, profile, roll, bonus, armourClass, guarded);
        const int32_t strength = attacker.GetAbilityModifier(0);
        const bool near = distance <= CLASS_DAMAGE_RANGE;
        // Guarded targets and those beyond 30 feet take no favoured enemy damage.
        const int32_t favoured =
            guarded || !near ? 0
                             : GetFavouredEnemyDamage(GetClassLevelOf(attacker, CLASS_RANGER), target.GetTypeMask());
        int32_t damage = 0;
        // The lower limit of 1 guards the running total, not each roll. With Strength -2 and no
        // other bonus, a first roll of 1 gives -1 and is raised to 1; a second roll of 4 makes 1 +
        // 4 - 2 = 3. A positive Strength is not added in this loop.
        for (int32_t repetition = 0; repetition < multiplier; ++repetition) {
            damage += RollDice(profile.dieSides, profile.dieCount) + profile.dieBonus;
            if (strength < 0) damage += strength;
            if (damage < 1) damage = 1;
            damage += attacker.GetBonus(BONUS_DAMAGE);
            if (closeShot) damage += 1;
            if (bypassesProperty) damage -= profile.propDamage + shot.ammunitionDamage;
            if (damage < 1) damage = 1;
            damage += favoured;
            if (favoured > 0 && repetition == 0) ShowCombatText(TEXT_FAVOURED_ENEMY, attackerId);
        }
        // Rolled after the loop, so a multiplied hit does not multiply these dice. The caller's
        // outSneak is set here and stays set even if the damage later falls to 0.
        if (!guarded && !keepsDex && near && attacker.HasClass(CLASS_ROGUE)) {
            if (outSneak != nullptr) *outSneak = true;
            ShowCombatText(TEXT_PRECISION, attackerId);
            damage += RollDice(6, GetPrecisionDiceCount(GetClassLevelOf(attacker, CLASS_ROGUE)));
        }
        const int32_t threshold = GetMonsterDamageThreshold(target);
        // It is enough that either the launcher or the ammunition meets the target's threshold.
        const bool thresholdPassed = profile.propAttack >= threshold || shot.ammunitionAttack >= threshold;
        damage =
            FinishDamage(attacker, target, damage, profile.damageType, thresholdPassed, disabled && actionsUsed == 0);
        const int32_t targetIndex = IndexOf(targetId);
        // Deflecting needs a second level in the class, a place in this fight, a free hand and an
        // alert target. The flag is set on the attempt, not on success, so a failed try also bars
        // another while the flag stands.
        if (GetClassLevelOf(target, CLASS_UNARMED_FIGHTER) > 1 && !IsFlatFooted(targetId) && targetIndex >= 0 &&
            (flags[static_cast<size_t>(targetIndex)] & COMBATANT_RANGED) == 0 && HasFreeHand(target)) {
            flags[static_cast<size_t>(targetIndex)] |= COMBATANT_RANGED;
            const uint64_t types = attacker.GetTypeMask();
            const int32_t roll = RollDice(20, 1);
            const int32_t deflection = roll + target.GetSavingThrow(1, static_cast<uint32_t>(types),
                                                                    static_cast<uint32_t>(types >> 32));
            ShowCombatText(TEXT_DEFLECTING, targetId, {roll});
            // A tie deflects. With a property bonus of 1 the total must be 21, so a die of 14 and
            // a save of +7 just suffice.
            if (deflection >= DEFLECTION_DC + profile.propAttack) {
                damage = 0;
                // Without SHOT_DELAY this is the bare flight time, so the deflection comes 500
                // ahead of the moment the hit would land.
                PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {DEFLECT_SUB_CODE, attackerId}, hitDelay - SHOT_DELAY);
            } else {
                ShowCombatText(TEXT_DEFLECTION_FAILED, targetId);
            }
        }
        // Comes last so that no earlier bonus or minimum can restore damage for this figure.
        if (attacker.GetModelNumber() == HARMLESS_FIGURE) damage = 0;
        if (damage > 0) {
            PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, damage, attackerId}, hitDelay);
        }
        LogDamage(damage, target);
    }

    if (active != 0) {
        // Tested before the count is raised: the first and second attacks cost an action each and
        // later ones are free, so three shots use 2 actions.
        if (attacksThisTurn <= 1) actionsUsed += 1;
        attacksThisTurn += 1;
        const int32_t currentIndex = CurrentIndex();
        PostTurnState(currentIndex >= 0 ? flags[static_cast<size_t>(currentIndex)] : 0);
    }
    // The index is looked up again and may be negative, in which case no flag is touched. The
    // special attack mark is spent by a miss as well as by a hit.
    const int32_t currentIndex = CurrentIndex();
    if (currentIndex >= 0) flags[static_cast<size_t>(currentIndex)] &= ~COMBATANT_SPECIAL_ATTACK;
    return true;
}
