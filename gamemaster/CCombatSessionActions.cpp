/*
 * Carries out the action that the current combatant has chosen. ResolveAction takes a target, an
 * action kind and an extra index, finds the attacker through the turn order, checks what the kind
 * demands, and then either performs it or refuses, often with a text. Attacks go through
 * ResolveAttack or ResolveRangedAttack and then HostilityStep; delaying and refocusing go through
 * MoveInOrder. The cases share the combatant's flag row and the turn counters, and the attack code
 * reads those flags, so a flag that shapes an attack has to be set before the strike.
 */
#include "gamemaster/CCombatSession.h"

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CombatMoveRules.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "rules/cDiceSource.h"
#include "things/ThingTypes.h"

namespace {

// The combat action kinds.
enum CombatActionKind : int32_t {
    ACTION_PLAIN_ATTACK = 0,
    ACTION_WEAPON_ATTACK = 1,
    ACTION_RANGED_ATTACK = 2,
    ACTION_LEAVE_COMBAT = 3,
    ACTION_DEFENSIVE = 4,
    ACTION_DELAY = 5,
    ACTION_REFOCUS = 6,
    ACTION_SURE_TOUCH = 7,
    ACTION_TURN_UNDEAD = 8,
    ACTION_RAGE = 9,
    ACTION_FULL_TRADE = 10,
    ACTION_HALF_TRADE = 11,
    ACTION_SPECIAL_ATTACK = 12,
    ACTION_UNARMED_SPECIAL_FIRST = 13,
    ACTION_UNARMED_SPECIAL_SECOND = 14,
};
// Texts of the actions.
constexpr int32_t TEXT_NO_ACTION_LEFT = 259;
constexpr int32_t TEXT_OUT_OF_RANGE = 279;
constexpr int32_t TEXT_NO_FRIENDLY_FIRE = 291;
constexpr int32_t TEXT_MOVED_TOO_FAR = 292;
constexpr int32_t TEXT_SPECIAL_FAILED = 343;
constexpr int32_t TEXT_NO_USES_LEFT = 360;
constexpr int32_t TEXT_HANDS_NEEDED = 407;
constexpr int32_t TEXT_NO_REFOCUS = 813;
constexpr int32_t TEXT_SECOND_SPECIAL = 937;
constexpr int32_t TEXT_RAGE_USED = 946;
constexpr int32_t TEXT_ENEMY_NEAR = 952;
// Class features whose uses the actions spend.
constexpr int32_t FEATURE_RAGE = 1;
constexpr int32_t FEATURE_TURNING = 4;
constexpr int32_t FEATURE_SPECIAL_ATTACK = 5;
constexpr int32_t FEATURE_UNARMED_FIRST = 7;
constexpr int32_t FEATURE_UNARMED_SECOND = 9;
// Rage effects under which the combatant cannot refocus.
constexpr int32_t EFFECT_RAGE = 1;
constexpr int32_t EFFECT_FRENZY = 77;
constexpr int32_t EFFECT_PARALYSED = 22;
// A weapon attack needs a walk of no more than 5 feet with a budget below
// 3, and no more than a single move.
constexpr float STEP_LENGTH = 60.0f;
// Reach of a touch, and the distance within which an able enemy stops a
// combatant from leaving.
constexpr float TOUCH_REACH = 108.0f;
constexpr float LEAVING_ENEMY_RANGE = 600.0f;
// Hand slots the unarmed special attacks need free.
constexpr uint16_t HAND_SLOTS = 0x60;
// The spell-table rows of the unarmed special attacks: kind + 2.
constexpr int32_t SPECIAL_ROW_OFFSET = 2;
constexpr int32_t SPELL_TARGET_ACTOR = 4;

void ShowText(int32_t text, int32_t about) { PostToGame(GAMEMESSAGE_SHOW_TEXT, {text, about}); }

void Notice(int32_t actorId, std::initializer_list<int32_t> words) {
    PostToThing(actorId, GAMEMESSAGE_FIGHT_COMMAND, words);
}

// Uses of a class feature left before the next rest; 0 for anyone but a
// player character.
int32_t UsesLeft(const CBrelActor& actor, int32_t feature) {
    const CPlayerCharacter* character = dynamic_cast<const CPlayerCharacter*>(&actor);
    if (character == nullptr) return 0;
    return character->GetClassFeatureUses(feature) - character->GetClassFeatureUsed(feature);
}

// The percent chance of the equipped items that a special attack fails.
int32_t EquippedFailureChance(const CBrelActor& actor) {
    int32_t chance = 0;
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (!entry->equipped) continue;
        // Percentages are simply added: items of 10 and 15 give 25. An entry without a record adds
        // nothing, and the sum is not capped.
        if (const sItemRecord* record = GetEntryRecord(*entry)) chance += record->spellFailure;
    }
    return chance;
}

}  // namespace

// Lists the texts that mean an action or move was turned down or failed. TEXT_SECOND_SPECIAL is
// left out because it accompanies a special attack that goes ahead. A new refusal text has to be
// added here too.
bool IsCombatRefusalText(int32_t text) {
    switch (text) {
        case TEXT_NO_ACTION_LEFT:
        case TEXT_OUT_OF_RANGE:
        case TEXT_NO_FRIENDLY_FIRE:
        case TEXT_MOVED_TOO_FAR:
        case TEXT_SPECIAL_FAILED:
        case TEXT_NO_USES_LEFT:
        case TEXT_HANDS_NEEDED:
        case TEXT_NO_REFOCUS:
        case TEXT_RAGE_USED:
        case TEXT_ENEMY_NEAR:
        case TEXT_MOVE_TOO_FAR:
            return true;
        default:
            return false;
    }
}

void CCombatSession::HostilityStep(int32_t targetId, int32_t attackerId) {
    // Nothing happens if the two are enemies already, the target is gone or either is a creature.
    // Otherwise the attack itself turns the target hostile.
    if (AreEnemies(targetId, attackerId) || Actor(targetId) == nullptr) return;
    if (ThingType(targetId) == THING_TYPE_CREATURE || ThingType(attackerId) == THING_TYPE_CREATURE) return;
    MakeHostile(targetId, attackerId);
    PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_END_SIDE_CHANGE});
}

// Gives the combatant a new initiative and sorts the order again. The successor is remembered by
// id, because the sort can move the rows. With A, B, C in order and A acting, nextId is B, and
// after the sort current is set to wherever B now stands. If A was last, nextId stays -1 and
// NextTurn(true) runs instead.
void CCombatSession::MoveInOrder(int32_t id, int32_t kind) {
    int32_t nextId = -1;
    for (uint32_t k = current; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        const CBrelActor* actor = Actor(ids[k]);
        // Starts at the acting row and stops at the first combatant able to act; the id in the row
        // after it becomes the successor, without a test of its own.
        if (ids[k] == -1 || (flags[k] & COMBATANT_WAITING) != 0 || actor == nullptr || !IsUp(*actor) ||
            actor->IsDisabled() || actor->HasGameEffect(EFFECT_PARALYSED)) {
            continue;
        }
        if (k + 1 < combatantCount) nextId = ids[k + 1];
        break;
    }
    NotifyTurn(id, false);
    SetInitiative(id, kind);
    SortByInitiative();
    const int32_t nextIndex = nextId != -1 ? IndexOf(nextId) : -1;
    if (nextIndex >= 0) {
        current = static_cast<uint32_t>(nextIndex);
        NextTurn(false);
    } else {
        NextTurn(true);
    }
    RebuildInitiativeStrip(true);
}

void CCombatSession::FollowUnarmedSpecial(CBrelActor& attacker, CBrelActor& target, int32_t kind, int32_t damage) {
    // The effect follows only a blow that did damage. A miss and a refused attack both arrive as 0
    // and end here.
    if (damage <= 0 || HasMonsterQuality(target, 0)) return;
    if (RollDice(100, 1) < EquippedFailureChance(attacker)) {
        ShowText(TEXT_SPECIAL_FAILED, IdOf(attacker));
        return;
    }
    if (kind == ACTION_UNARMED_SPECIAL_SECOND) ShowText(TEXT_SECOND_SPECIAL, IdOf(attacker));
    // The effect is sent as a power cast by the attacker. Kind 13 uses row 15 and kind 14 uses row
    // 16, so renumbering the actions would also shift the rows.
    Post(ADDRESS_GAME_MASTER, IdOf(attacker), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPELL,
         {CASTER_KIND_POWER, kind + SPECIAL_ROW_OFFSET, SPELL_TARGET_ACTOR, IdOf(target)});
}

// Acts for whoever holds the turn; the caller does not name the attacker. extra is the natural
// attack index for melee and the attack index for a shot, and kinds without an attack ignore it.
void CCombatSession::ResolveAction(int32_t targetId, int32_t kind, int32_t extra) {
    if (kind < ACTION_PLAIN_ATTACK || kind > ACTION_UNARMED_SPECIAL_SECOND) {
        DebugLog("WARNING: CCombatSession::ResolveAction : action kind %d is none, dropped\n", kind);
        return;
    }
    const int32_t currentId = GetCurrentCombatant();
    const int32_t index = CurrentIndex();
    CBrelActor* attacker = Actor(currentId);
    if (attacker == nullptr || index < 0) return;
    // A reference into the flag array, so changes to own take effect at once. It stands for a
    // position in the order: after MoveInOrder or RemoveCombatant the row may belong to somebody
    // else, and those cases return without touching it again.
    uint16_t& own = flags[static_cast<size_t>(index)];
    CBrelActor* target = Actor(targetId);

    // The preconditions of the attacks: another actor, not a fellow player
    // character (unless a side changed), a combatant.
    const auto canAttack = [&](bool needsCombatant) {
        // The null test also covers meleeAttack and rangedAttack, which dereference target
        // unchecked, so canAttack has to come before either.
        if (targetId == currentId || target == nullptr) return false;
        if (attacker->thingType == THING_TYPE_PLAYER_CHARACTER && target->thingType == THING_TYPE_PLAYER_CHARACTER &&
            !attacker->HasSideChangeEffect() && !target->HasSideChangeEffect()) {
            ShowText(TEXT_NO_FRIENDLY_FIRE, currentId);
            return false;
        }
        return !needsCombatant || IndexOf(targetId) >= 0;
    };
    // A melee attack with its notice of the sub-code; the damage dealt.
    const auto meleeAttack = [&](int32_t subCode) {
        int32_t damage = 0;
        bool precision = false;
        // ResolveAttack returns true for a miss too, so that also sends the notice. When it
        // refuses, for instance out of reach, damage stays 0 and lastTargetId is kept.
        if (ResolveAttack(*attacker, *target, extra, &damage, &precision, false)) {
            lastTargetId = targetId;
            Notice(currentId, {subCode, targetId, extra, precision ? 1 : 0});
        }
        return damage;
    };
    const auto rangedAttack = [&](int32_t subCode) {
        ProvokeCastingAttacks(-1, 0);
        int32_t attackIndex = extra;
        bool precision = false;
        if (ResolveRangedAttack(*attacker, *target, &attackIndex, &precision)) {
            lastTargetId = targetId;
            Notice(currentId, {subCode, targetId, attackIndex, precision ? 1 : 0});
        }
    };

    switch (kind) {
        case ACTION_PLAIN_ATTACK:
            if (!canAttack(true)) return;
            meleeAttack(ACTION_PLAIN_ATTACK);
            HostilityStep(targetId, currentId);
            return;
        case ACTION_WEAPON_ATTACK: {
            if (!canAttack(true)) return;
            // A pending follow-up is exempt from the distance limits. Otherwise, at a movement
            // rate of 60, the single move is 30 * 12 = 360 units: after a walk of 100 the attack
            // is refused with a budget of 2 and allowed with 3, and after 400 it is refused with
            // either.
            if ((own & COMBATANT_FOLLOW_UP) == 0) {
                const float singleMove = static_cast<float>(attacker->GetMovementRate() >> 1) * 12.0f;
                if ((distanceMoved > STEP_LENGTH && actionBudget < 3) || distanceMoved > singleMove) {
                    ShowText(TEXT_MOVED_TOO_FAR, currentId);
                    return;
                }
            }
            // With the natural attacks made, the budget decides: of 2 actions, one used shows the
            // refusal, and two used call NotifyTurn instead.
            if (static_cast<int64_t>(attacksThisTurn) >= attacker->GetNaturalAttackCount()) {
                if (actionBudget > actionsUsed) {
                    ShowText(TEXT_NO_ACTION_LEFT, currentId);
                } else {
                    NotifyTurn(currentId, false);
                }
                return;
            }
            const sInventory* weapon = FindEquippedWeapon(*attacker, WEAPON_KINDS_ANY);
            const sItemRecord* record = weapon != nullptr ? GetEntryRecord(*weapon) : nullptr;
            if (record != nullptr && record->kind == ITEM_KIND_LAUNCHER) {
                rangedAttack(ACTION_WEAPON_ATTACK);
            } else {
                meleeAttack(ACTION_WEAPON_ATTACK);
            }
            HostilityStep(targetId, currentId);
            return;
        }
        case ACTION_RANGED_ATTACK:
            if (targetId == currentId || !canAttack(false)) return;
            // A shot gives up a pending follow-up. ResolveAttack holds back the attack count while
            // COMBATANT_FOLLOW_UP is set, so the count is made up here, and if the budget is spent
            // there is no shot.
            if ((own & COMBATANT_FOLLOW_UP) != 0) {
                own &= ~COMBATANT_FOLLOW_UP;
                attacksThisTurn += 1;
                if (actionsUsed >= actionBudget) {
                    NotifyTurn(currentId, false);
                    return;
                }
            }
            if (IndexOf(targetId) < 0) return;
            rangedAttack(ACTION_RANGED_ATTACK);
            HostilityStep(targetId, currentId);
            return;
        case ACTION_LEAVE_COMBAT:
            // Leaving needs the fleeing flag and no able enemy nearer than 600 units; one at
            // exactly 600 does not hold the combatant back.
            if ((own & COMBATANT_FLEEING) == 0) return;
            for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
                const CBrelActor* enemy = Actor(ids[k]);
                if (enemy == nullptr || !AreEnemies(currentId, ids[k]) || !IsUp(*enemy) || enemy->IsDisabled()) {
                    continue;
                }
                if (DistanceBetween(*attacker, *enemy) < LEAVING_ENEMY_RANGE) {
                    ShowText(TEXT_ENEMY_NEAR, currentId);
                    return;
                }
            }
            RemoveCombatant(index);
            NextTurn(true);
            return;
        case ACTION_DEFENSIVE:
            own |= COMBATANT_DEFENSIVE;
            actionsUsed += 1;
            PostTurnState(own);
            Notice(currentId, {ACTION_DEFENSIVE});
            return;
        case ACTION_REFOCUS:
            // Refocusing is delaying with one more condition. Both need a turn in which no action
            // has been used, and kind tells them apart in SetInitiative.
            if (attacker->HasGameEffect(EFFECT_RAGE) || attacker->HasGameEffect(EFFECT_FRENZY)) {
                ShowText(TEXT_NO_REFOCUS, currentId);
                return;
            }
            [[fallthrough]];
        case ACTION_DELAY:
            if (actionsUsed != 0) {
                ShowText(TEXT_NO_ACTION_LEFT, currentId);
                return;
            }
            MoveInOrder(currentId, kind);
            return;
        case ACTION_SURE_TOUCH: {
            if (targetId == currentId || target == nullptr) return;
            if (DistanceBetween(*attacker, *target) > TOUCH_REACH) {
                ShowText(TEXT_OUT_OF_RANGE, 0);
                return;
            }
            bool hit = false;
            if (ResolveTouchAttack(*attacker, *target, true, &hit, false, -1)) {
                lastTargetId = targetId;
                Notice(currentId, {ACTION_SURE_TOUCH, targetId});
                actionsUsed += 1;
                PostTurnState(own);
            }
            return;
        }
        case ACTION_TURN_UNDEAD:
            if (UsesLeft(*attacker, FEATURE_TURNING) <= 0) {
                ShowText(TEXT_NO_USES_LEFT, currentId);
                return;
            }
            TurnUndead(*attacker);
            Notice(currentId, {ACTION_TURN_UNDEAD});
            return;
        case ACTION_RAGE:
            if ((own & COMBATANT_RAGED) != 0) {
                ShowText(TEXT_RAGE_USED, currentId);
                return;
            }
            // Set before the uses are looked at, so an attempt with none left also counts, and the
            // next is answered with TEXT_RAGE_USED while the flag stands.
            own |= COMBATANT_RAGED;
            if (UsesLeft(*attacker, FEATURE_RAGE) > 0) {
                Notice(currentId, {ACTION_RAGE});
            } else {
                ShowText(TEXT_NO_USES_LEFT, currentId);
            }
            return;
        case ACTION_FULL_TRADE:
        case ACTION_HALF_TRADE:
            // The trades exclude each other, and neither can be set twice. ResolveAttack reads the
            // flag and moves attack bonus into damage.
            if ((own & (COMBATANT_POWER_TRADE | COMBATANT_EXPERTISE_TRADE)) != 0) return;
            own |= kind == ACTION_FULL_TRADE ? COMBATANT_EXPERTISE_TRADE : COMBATANT_POWER_TRADE;
            Notice(currentId, {kind});
            return;
        case ACTION_SPECIAL_ATTACK:
            if (!canAttack(true)) return;
            if (UsesLeft(*attacker, FEATURE_SPECIAL_ATTACK) <= 0) {
                ShowText(TEXT_NO_USES_LEFT, currentId);
                return;
            }
            Notice(currentId, {ACTION_SPECIAL_ATTACK});
            // ResolveAttack picks this flag up from the row and clears it at its end, so it has to
            // be set before the strike.
            own |= COMBATANT_SPECIAL_ATTACK;
            meleeAttack(ACTION_PLAIN_ATTACK);
            HostilityStep(targetId, currentId);
            return;
        case ACTION_UNARMED_SPECIAL_FIRST:
        case ACTION_UNARMED_SPECIAL_SECOND: {
            if (!canAttack(true)) return;
            if (HasEquippedSlot(*attacker, HAND_SLOTS)) {
                ShowText(TEXT_HANDS_NEEDED, currentId);
                return;
            }
            const int32_t feature =
                kind == ACTION_UNARMED_SPECIAL_FIRST ? FEATURE_UNARMED_FIRST : FEATURE_UNARMED_SECOND;
            if (UsesLeft(*attacker, feature) <= 0) {
                ShowText(TEXT_NO_USES_LEFT, currentId);
                return;
            }
            Notice(currentId, {kind});
            // The strike comes first because its damage decides whether the special effect
            // follows.
            const int32_t damage = meleeAttack(ACTION_PLAIN_ATTACK);
            FollowUnarmedSpecial(*attacker, *target, kind, damage);
            HostilityStep(targetId, currentId);
            return;
        }
        default:
            return;
    }
}
