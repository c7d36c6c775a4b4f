/*
 * Resolves one touch attack in a fight, melee or ranged, from the attack bonus to the command
 * posted to the target. The bonus and the question whether the target keeps its dexterity are
 * gathered first; then the d20, the armour class and the miss rolls decide the outcome. The result
 * leaves by two ways: the optional hit flag for the caller and a delayed fight command for the
 * target. A sure touch takes the same path but counts as a natural twenty and deals no damage of
 * its own.
 */
#include "gamemaster/CCombatSession.h"

#include <algorithm>

#include "core/GameMessageCode.h"
#include "gamemaster/AttackRules.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/detail/OpponentMaskScope.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CBrelActor.h"
#include "rules/ItemTables.h"
#include "rules/cDiceSource.h"

namespace {

constexpr int32_t TEXT_BODILESS = 945;
constexpr int32_t QUALITY_GUARDED = 0;
constexpr int32_t CLASS_RANGER = 2;
constexpr int32_t BONUS_CRITICAL = 43;
constexpr int32_t BONUS_DAMAGE = 19;
// The spell whose touch finds metal armour easier, and the icons of the
// plate and chain armours it finds.
constexpr int32_t SPELL_EFFECT_SHOCKING = 47;
// Both ends count: icons 28, 29, 30 and 31 pass.
constexpr int32_t METAL_ARMOUR_ICONS_FROM = 28;
constexpr int32_t METAL_ARMOUR_ICONS_TO = 31;
// Attackers below this size category strike for a d2, others a d3.
constexpr int32_t SMALL_TOUCH_BELOW = 4;
constexpr uint32_t TOUCH_DELAY = 400;
constexpr int32_t DAMAGE_NON_LETHAL = 1;

bool WearsMetalArmour(const CBrelActor& target) {
    for (const sInventory* entry = target.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        // Carried but unequipped entries get no record here, so armour in the pack never counts.
        const sItemRecord* record = entry->equipped ? GetEntryRecord(*entry) : nullptr;
        if (record != nullptr && record->iconIndex >= METAL_ARMOUR_ICONS_FROM &&
            record->iconIndex <= METAL_ARMOUR_ICONS_TO) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns true on hits and misses alike, so a caller that needs the outcome has to pass hit; null
// is accepted.
bool CCombatSession::ResolveTouchAttack(CBrelActor& attacker, CBrelActor& target, bool sure, bool* hit, bool ranged,
                                        int32_t spellEffect) {
    // Lives until the method returns, so the early returns for misses end the scope too.
    OpponentMaskScope masks(attacker, target);
    const int32_t attackerId = IdOf(attacker);
    const int32_t targetId = IdOf(target);
    const uint16_t targetFlags = FlagsOf(targetId);
    const bool disabled = target.IsDisabled();
    bool keepsDex = sure ? !IsFlatFooted(targetId) : !LosesDexterity(target, true);
    const bool flanked = !sure && IsFlankedBy(attacker, target);
    // Comes after both ways of choosing keepsDex, so having run or being disabled overrides either
    // answer.
    if ((targetFlags & COMBATANT_RAN) != 0 || disabled) keepsDex = false;

    int32_t bonus = attacker.GetAttackBonus(static_cast<int32_t>(attacksThisTurn), true, true) +
                    GetSizeAttackModifier(attacker.GetSizeCategory());
    if (HoldsEffectFromSpell(target, EFFECT_MARKED, SPELL_EFFECT_MARKING)) {
        bonus += 2;
        keepsDex = false;
    }
    // Ability 1 drives a ranged touch, ability 0 a melee one; the damage below uses ability 0 for
    // both.
    bonus += attacker.GetAbilityModifier(ranged ? 1 : 0);
    if (flanked) bonus += 2;
    if (disabled) bonus += 4;
    if (IsLightSensitiveNow(attacker)) bonus -= 1;
    if (spellEffect == SPELL_EFFECT_SHOCKING && WearsMetalArmour(target)) bonus += 3;

    int32_t roll = RollDice(20, 1);
    ApplySightConditions(attacker, target, true, bonus, keepsDex);
    const int32_t armourClass = GetAttackedArmourClass(attacker, target, keepsDex, targetFlags, ranged, ranged);
    const int32_t missChance = RollMissChance(attacker, target, IsConcealed(target, attacker), false, bonus);
    const int32_t bodilessMiss = ranged ? 1 : RollBodilessMiss(attacker, target, HoldsGhostTouch(attacker));
    // Reports the die as it fell. The fumble rule and the forced twenty change roll only
    // afterwards, and the log line gets the fumbled value.
    ReportRoll(attackerId, missChance, roll, bonus, armourClass, sure);
    roll = ApplyFumble(attacker, roll);
    if (sure) {
        roll = NATURAL_TWENTY;
    } else {
        LogRoll(roll, bonus, armourClass, missChance);
    }

    if (!IsAttackHit(roll, bonus, armourClass, missChance)) {
        if (hit != nullptr) *hit = false;
        // A miss still sends the target a damage command, with 0 damage and -1 in the attacker's
        // place.
        PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, 0, -1}, TOUCH_DELAY);
        return true;
    }
    if (hit != nullptr) *hit = true;
    // Withdraws the hit set just above and posts nothing to the target. Ranged touches hold 1 here
    // and cannot end this way, but a sure melee touch can.
    if (bodilessMiss == 2) {
        if (hit != nullptr) *hit = false;
        ShowCombatText(TEXT_BODILESS, attackerId);
        return true;
    }
    int32_t multiplier = 1;
    // The second d20 is thrown only after a twenty. With bonus 6 against armour class 18 it must
    // show 12 or more to double.
    if (roll == NATURAL_TWENTY && RollDice(20, 1) + bonus >= armourClass) multiplier = 2;
    multiplier = GetCriticalRepetitions(multiplier, attacker.GetBonus(BONUS_CRITICAL));
    const bool favouredCounts = !ranged && !HasMonsterQuality(target, QUALITY_GUARDED);
    const int32_t favoured =
        favouredCounts ? GetFavouredEnemyDamage(GetClassLevelOf(attacker, CLASS_RANGER), target.GetTypeMask()) : 0;
    const int32_t die = attacker.GetSizeCategory() < SMALL_TOUCH_BELOW ? 2 : 3;
    int32_t damage = 0;
    for (int32_t repetition = 0; repetition < multiplier; ++repetition) {
        // Each repetition throws its own die. A 2 on the d2 with modifier 3, bonus 1 and no
        // favoured damage gives 6.
        damage += RollDice(die, 1) + attacker.GetAbilityModifier(0) + attacker.GetBonus(BONUS_DAMAGE) + favoured;
    }
    // As the turn's first action, a touch on a disabled target takes at least half its current hit
    // points, rounded down: 31 gives a minimum of 15.
    if (disabled && actionsUsed == 0) damage = std::max(damage, target.GetHitPoints() / 2);
    // Has to follow the minimum above, which would otherwise give a sure touch damage again.
    if (sure) damage = 0;
    PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, DAMAGE_NON_LETHAL, damage, attackerId},
                TOUCH_DELAY);
    return true;
}
