/*
 * Resolves a single melee attack, from the checks on the attacker to the damage message, with the
 * position and class tests it depends on. ResolveAttack first refuses what is not possible, then
 * builds the attack bonus and the armour class, rolls, and on a hit works out damage, precision
 * dice and a possible follow-up. Attacks outside the attacker's own turn are limited by
 * opportunityCount and opportunityTargets, while those in turn advance attacksThisTurn and
 * actionsUsed. Trades and special attacks chosen as actions reach it through the combatant flags.
 */
#include "gamemaster/CCombatSession.h"

#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "gamemaster/AttackRules.h"
#include "gamemaster/CombatMoveRules.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/detail/OpponentMaskScope.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CBrelActor.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/cDiceSource.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace {

// Feats the attack reads.
constexpr uint32_t FEAT_COMBAT_REFLEXES = 0x2;
constexpr uint32_t FEAT_MOBILITY = 0x80;
constexpr uint32_t FEAT_CLEAVE = 0x1000;
// Texts of the attack.
constexpr int32_t TEXT_REFLEXES = 287;
constexpr int32_t TEXT_UNCANNY = 383;
constexpr int32_t TEXT_MOBILITY = 288;
constexpr int32_t TEXT_BODILESS = 945;
constexpr int32_t TEXT_FAVOURED_ENEMY = 408;
constexpr int32_t TEXT_PRECISION = 344;
constexpr int32_t TEXT_CLEAVE = 329;
// Creature types and monster qualities.
constexpr int32_t TYPE_LIGHT_SENSITIVE = 28;
constexpr int32_t OPPONENT_SPECIAL_FOE = 33;
constexpr int32_t QUALITY_GUARDED = 0;
constexpr int32_t QUALITY_BYPASSES_PROPERTY = 12;
// Classes of the class abilities.
constexpr int32_t CLASS_BARBARIAN = 1;
constexpr int32_t CLASS_RANGER = 2;
constexpr int32_t CLASS_ROGUE = 5;
constexpr int32_t CLASS_PALADIN = 6;
// Typed bonuses: critical repetitions and damage.
constexpr int32_t BONUS_DAMAGE = 19;
// The figure that deals no damage.
constexpr int32_t HARMLESS_FIGURE = 9;
// The hours of midday, when the light-sensitive see badly outdoors.
constexpr float MIDDAY_FROM = 10.0f;
constexpr float MIDDAY_UNTIL = 14.0f;
// The flag bit of a power row that strikes with every hit.
constexpr uint8_t POWER_ON_HIT = 0x1;
constexpr int32_t SPELL_TARGET_ACTOR = 4;

// Class levels that keep a flat-footed target's Dexterity, and the level
// that guards it against a flank.
bool DeniesFlatFooted(const CBrelActor& target) {
    return GetClassLevelOf(target, CLASS_BARBARIAN) > 1 || GetClassLevelOf(target, CLASS_ROGUE) > 2;
}
int32_t FlankGuardLevel(const CBrelActor& target) {
    // The barbarian level is taken first and the levels are not added: barbarian 5 with rogue 10
    // gives 5. Below barbarian 5 and rogue 6 the result is 0, meaning no guard.
    if (GetClassLevelOf(target, CLASS_BARBARIAN) > 4) return GetClassLevelOf(target, CLASS_BARBARIAN);
    if (GetClassLevelOf(target, CLASS_ROGUE) > 5) return GetClassLevelOf(target, CLASS_ROGUE);
    return 0;
}

}  // namespace

int32_t CCombatSession::CurrentIndex() const {
    return current < combatantCount && current < MAX_COMBATANTS ? static_cast<int32_t>(current) : -1;
}

uint16_t CCombatSession::FlagsOf(int32_t id) const {
    const int32_t index = IndexOf(id);
    return index >= 0 ? flags[static_cast<size_t>(index)] : 0;
}

// Looks for another combatant who threatens the target from a different relative side than the
// attacker; the first one found is enough. A guard can then cancel the flank: against a guard of
// 5, an attacker with 8 rogue levels gets none and one with 9 does. Cancelling shows a text, so
// ask once per attack and keep the answer.
bool CCombatSession::IsFlankedBy(const CBrelActor& attacker, const CBrelActor& target) const {
    Vector3 attackerPosition;
    Vector3 targetPosition;
    attacker.GetPosition(attackerPosition);
    target.GetPosition(targetPosition);
    const int32_t side = GetRelativeFacing(attackerPosition, targetPosition, target.facing);
    bool flanked = false;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS && !flanked; ++k) {
        const int32_t otherId = ids[k];
        if (otherId == IdOf(attacker) || !Threatens(IdOf(target), otherId)) continue;
        const CBrelActor* other = Actor(otherId);
        if (other == nullptr) continue;
        Vector3 otherPosition;
        other->GetPosition(otherPosition);
        flanked = GetRelativeFacing(otherPosition, targetPosition, target.facing) != side;
    }
    if (!flanked) return false;
    const int32_t guard = FlankGuardLevel(target);
    if (guard > 0 && GetClassLevelOf(attacker, CLASS_ROGUE) < guard + 4) {
        ShowCombatText(TEXT_UNCANNY, IdOf(target));
        return false;
    }
    return true;
}

bool CCombatSession::LosesDexterity(const CBrelActor& target, bool withClassGuard) const {
    if (!IsFlatFooted(IdOf(target))) return false;
    if (withClassGuard && DeniesFlatFooted(target)) {
        ShowCombatText(TEXT_UNCANNY, IdOf(target));
        return false;
    }
    return true;
}

bool CCombatSession::IsLightSensitiveNow(const CBrelActor& attacker) const {
    if (!HasCreatureType(attacker, TYPE_LIGHT_SENSITIVE) || attacker.HasGameEffect(EFFECT_DARKNESS)) {
        return false;
    }
    if (world == nullptr) return false;
    const LevelInfo* level = GetLevelInfo(world->GetLevelId());
    // Both limits are exclusive: a clock of exactly 10 or 14 is not midday. Without a level record
    // the answer is false.
    return level != nullptr && level->indoor == 0 && world->clock > MIDDAY_FROM && world->clock < MIDDAY_UNTIL;
}

void CCombatSession::PostMonsterHitPowers(const CBrelActor& attacker, int32_t targetId) const {
    if (attacker.thingType != THING_TYPE_MONSTER) return;
    const CMonster* monster = dynamic_cast<const CMonster*>(&attacker);
    const sMonsterRecord* record = monster != nullptr ? monster->GetRecord() : nullptr;
    if (record == nullptr) return;
    for (int8_t power : record->powers) {
        if (power < 0) continue;
        const sSpellRecord* row = GetSpellRecord(CASTER_KIND_POWER, power);
        if (row == nullptr || (row->targetFlags & POWER_ON_HIT) == 0) continue;
        Post(ADDRESS_GAME_MASTER, IdOf(attacker), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPELL,
             {CASTER_KIND_POWER, power, SPELL_TARGET_ACTOR, targetId});
    }
}

// Turns a pending follow-up into a used one. The used flag is what keeps a later felling blow in
// ResolveAttack from granting another. An index of -1, or no pending follow-up, changes nothing.
void CCombatSession::ConsumeFollowUp(int32_t index) {
    if (index < 0 || (flags[static_cast<size_t>(index)] & COMBATANT_FOLLOW_UP) == 0) return;
    flags[static_cast<size_t>(index)] &= ~COMBATANT_FOLLOW_UP;
    flags[static_cast<size_t>(index)] |= COMBATANT_FOLLOW_UP_USED;
}

// Returns false when the attack cannot be made, with no count changed, and true once it has been
// rolled, hit or miss. outDamage is written only on a hit and outSneak only when precision dice
// are added, so the caller has to preset both.
bool CCombatSession::ResolveAttack(CBrelActor& attacker, CBrelActor& target, int32_t naturalAttackIndex,
                                   int32_t* outDamage, bool* outSneak, bool provokedByMovement) {
    OpponentMaskScope masks(attacker, target);
    const int32_t attackerId = IdOf(attacker);
    const int32_t targetId = IdOf(target);
    const int32_t attackerIndex = IndexOf(attackerId);
    // Somebody in the order whose turn it is not makes an opportunity attack. An attacker outside
    // the order counts as in turn, with attack number 0.
    const bool outOfTurn = attackerIndex >= 0 && static_cast<uint32_t>(attackerIndex) != current;
    int32_t attackNumber = 0;
    if (outOfTurn) {
        const size_t row = static_cast<size_t>(attackerIndex);
        int32_t limit = GetOpportunityAttackLimit(false, 0);
        if (attacker.HasFeat(FEAT_COMBAT_REFLEXES)) {
            limit = GetOpportunityAttackLimit(true, attacker.GetAbilityModifier(1));
            ShowCombatText(TEXT_REFLEXES, attackerId);
        }
        // Opportunity attacks have two limits: a total for the attacker, and one for each target.
        // Both are only read here and written at the end, so an attack refused further down does
        // not use one up.
        if (opportunityCount[row] >= limit) return false;
        for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
            if (opportunityTargets[row][k] == targetId) return false;
        }
    } else if (attackerIndex >= 0) {
        attackNumber = static_cast<int32_t>(attacksThisTurn);
    }

    sAttackProfile profile;
    if (!BuildMeleeProfile(attacker, outOfTurn, naturalAttackIndex, attacker.opponentTypeMask, profile)) return false;
    if (DistanceBetween(attacker, target) > static_cast<float>(profile.reach) * 12.0f) return false;

    const uint16_t attackerFlags = FlagsOf(attackerId);
    const uint16_t targetFlags = FlagsOf(targetId);
    const bool disabled = target.IsDisabled();
    bool keepsDex = !LosesDexterity(target, true);
    const bool flanked = IsFlankedBy(attacker, target);
    // The class guard only answers being flat-footed; having run or being disabled takes the
    // Dexterity bonus away even from a guarded target.
    if ((targetFlags & COMBATANT_RAN) != 0 || disabled) keepsDex = false;

    int32_t bonus = attacker.GetAttackBonus(attackNumber, true, true) + attacker.GetAbilityModifier(0) +
                    GetSizeAttackModifier(attacker.GetSizeCategory());
    if (HoldsEffectFromSpell(target, EFFECT_MARKED, SPELL_EFFECT_MARKING)) {
        bonus += 2;
        keepsDex = false;
    }
    if (flanked) bonus += 2;
    const int32_t firstBonus = attacker.GetAttackBonus(0, true, false);
    if ((attackerFlags & COMBATANT_POWER_TRADE) != 0) {
        bonus -= firstBonus / 2;
    } else if ((attackerFlags & COMBATANT_EXPERTISE_TRADE) != 0) {
        bonus -= firstBonus;
    }
    // Needs both the special attack flag and bit 33 of the opponent mask. The 64-bit one is
    // required, as shifting a 32-bit value by 33 is undefined.
    const bool specialFoe = (attackerFlags & COMBATANT_SPECIAL_ATTACK) != 0 &&
                            (attacker.opponentTypeMask & (uint64_t{1} << OPPONENT_SPECIAL_FOE)) != 0;
    if (specialFoe) bonus += attacker.GetAbilityModifier(5);
    if (disabled) bonus += 4;
    if (IsLightSensitiveNow(attacker)) bonus -= 1;
    const bool bypassesProperty = HasMonsterQuality(target, QUALITY_BYPASSES_PROPERTY);
    if (bypassesProperty) bonus -= profile.propAttack;

    int32_t roll = RollDice(20, 1);
    ApplySightConditions(attacker, target, true, bonus, keepsDex);
    int32_t armourClass = GetAttackedArmourClass(attacker, target, keepsDex, targetFlags, false, false);
    if (outOfTurn && provokedByMovement && target.HasFeat(FEAT_MOBILITY) && (targetFlags & COMBATANT_RAN) == 0) {
        armourClass += 4;
        ShowCombatText(TEXT_MOBILITY, targetId);
    }
    const int32_t missChance = RollMissChance(attacker, target, IsConcealed(target, attacker), true, bonus);
    const int32_t bodilessMiss = RollBodilessMiss(attacker, target, profile.touchesAll || HoldsGhostTouch(attacker));
    const uint32_t hitDelay = GetHitDelay(attacker);
    // The report gets the die as rolled; the log below gets it after the helpless and fumble rules
    // have been applied.
    ReportRoll(attackerId, missChance, roll, bonus, armourClass, false);
    const bool helpless = disabled || target.HasEffectOfCategory(EFFECT_CATEGORY_HELPLESS);
    // A helpless target turns the roll into a natural twenty only while no action has been used.
    if (helpless && actionsUsed == 0) roll = NATURAL_TWENTY;
    roll = ApplyFumble(attacker, roll);
    LogRoll(roll, bonus, armourClass, missChance);

    const int32_t currentIndex = CurrentIndex();
    // A miss still posts a damage message, with 0 damage and -1 in place of the attacker, and it
    // ends a pending follow-up.
    if (!IsAttackHit(roll, bonus, armourClass, missChance)) {
        ConsumeFollowUp(currentIndex);
        PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, 0, -1}, hitDelay);
    } else if (bodilessMiss == 2) {
        ConsumeFollowUp(currentIndex);
        ShowCombatText(TEXT_BODILESS, attackerId);
    } else {
        PostRetaliation(attacker, target);
        PostMonsterHitPowers(attacker, targetId);

        const bool guarded = HasMonsterQuality(target, QUALITY_GUARDED);
        const int32_t multiplier = RollDamageRepetitions(attacker, profile, roll, bonus, armourClass, guarded);

        const int32_t strength = attacker.GetAbilityModifier(0);
        const bool oversized = profile.weapon != nullptr && profile.weapon->size > attacker.GetSizeCategory();
        const int32_t favoured =
            guarded ? 0 : GetFavouredEnemyDamage(GetClassLevelOf(attacker, CLASS_RANGER), target.GetTypeMask());
        int32_t damage = 0;
        // Each repetition rolls the dice anew instead of multiplying one result. The floor of 1
        // applies twice, before the typed bonus and after the property deduction: a die of 2 with
        // Strength -3 gives -1, which becomes 1. Favoured enemy and trade damage are added after
        // that floor.
        for (int32_t repetition = 0; repetition < multiplier; ++repetition) {
            damage += RollDice(profile.dieSides, profile.dieCount) + profile.dieBonus + strength;
            if (oversized) damage += strength / 2;
            if (damage < 1) damage = 1;
            damage += attacker.GetBonus(BONUS_DAMAGE);
            if (bypassesProperty) damage -= profile.propDamage;
            if (damage < 1) damage = 1;
            damage += favoured;
            if (favoured > 0 && repetition == 0) ShowCombatText(TEXT_FAVOURED_ENEMY, attackerId);
            // For a first bonus of 5, the half trade took 2 from the attack and adds 2 + 1 = 3
            // here, while the full trade took 5 and adds 5. Both are added once per repetition.
            if ((attackerFlags & COMBATANT_POWER_TRADE) != 0) {
                damage += firstBonus / 2 + firstBonus % 2;
            } else if ((attackerFlags & COMBATANT_EXPERTISE_TRADE) != 0) {
                damage += firstBonus;
            }
            if (specialFoe) damage += GetClassLevelOf(attacker, CLASS_PALADIN);
        }
        // Stands after the loop, so precision dice are rolled once however many repetitions there
        // were. It takes a rogue, an unguarded target, and either a lost Dexterity bonus or a
        // flank.
        if (!guarded && (!keepsDex || flanked) && attacker.HasClass(CLASS_ROGUE)) {
            if (outSneak != nullptr) *outSneak = true;
            ShowCombatText(TEXT_PRECISION, attackerId);
            damage += RollDice(6, GetPrecisionDiceCount(GetClassLevelOf(attacker, CLASS_ROGUE)));
        }
        const bool thresholdPassed = GetMonsterDamageThreshold(target) <= profile.propAttack;
        damage =
            FinishDamage(attacker, target, damage, profile.damageType, thresholdPassed, disabled && actionsUsed == 0);
        if (!outOfTurn && attacker.HasFeat(FEAT_CLEAVE)) {
            const bool pending =
                currentIndex >= 0 && (flags[static_cast<size_t>(currentIndex)] & COMBATANT_FOLLOW_UP) != 0;
            const bool used =
                currentIndex >= 0 && (flags[static_cast<size_t>(currentIndex)] & COMBATANT_FOLLOW_UP_USED) != 0;
            // The hit points are not yet reduced, since the damage is posted below. At 6 hit
            // points, 6 damage grants nothing and 7 grants a follow-up, unless one was used. A
            // strike that is itself the follow-up is consumed even if it fells the target.
            if (damage <= target.GetHitPoints() || pending) {
                ConsumeFollowUp(currentIndex);
            } else if (currentIndex >= 0 && !used) {
                flags[static_cast<size_t>(currentIndex)] |= COMBATANT_FOLLOW_UP;
                ShowCombatText(TEXT_CLEAVE, attackerId);
            }
        }
        if (attacker.GetModelNumber() == HARMLESS_FIGURE) damage = 0;
        if (damage > 0) {
            PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, damage, attackerId}, hitDelay);
        }
        LogDamage(damage, target);
        if (outDamage != nullptr) *outDamage = damage;
    }

    if (active != 0) {
        if (!outOfTurn) {
            // Attacks number 0 and 1 each cost an action and later ones none, so without
            // follow-ups five attacks use two actions. Striking an interactive item is free.
            if (attacksThisTurn <= 1 && target.thingType != THING_TYPE_INTERACTIVE_ITEM) actionsUsed += 1;
            const uint16_t currentFlags = currentIndex >= 0 ? flags[static_cast<size_t>(currentIndex)] : 0;
            // While a follow-up is pending the count stands still, so the extra strike is made
            // with the same attack number.
            if ((currentFlags & COMBATANT_FOLLOW_UP) == 0) attacksThisTurn += 1;
            PostTurnState(currentFlags);
        } else {
            const size_t row = static_cast<size_t>(attackerIndex);
            opportunityCount[row] = static_cast<int8_t>(opportunityCount[row] + 1);
            // The target goes into the first free slot, marked -1, where the check at the start
            // finds it next time.
            for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
                if (opportunityTargets[row][k] != -1) continue;
                opportunityTargets[row][k] = targetId;
                break;
            }
        }
    }
    if (currentIndex >= 0) flags[static_cast<size_t>(currentIndex)] &= ~COMBATANT_SPECIAL_ATTACK;
    return true;
}
