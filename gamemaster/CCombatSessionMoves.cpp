/*
 * Carries out what the combatant whose turn it is asks for, a walk or an action, and works out the
 * attacks this draws from others. A walk is tested against holds, fear and the area of the fight,
 * then routed, priced by the length of its path, ordered by message and charged to the turn, after
 * which those left behind may strike. An action is filtered by the remaining budget and handed to
 * ResolveAction. The handlers share actionsUsed, attacksThisTurn, distanceMoved and the flags of
 * the combatants, and close a turn through NotifyTurn with false. Blows leave as posted messages,
 * so a target's hit points are not changed here.
 */
#include "gamemaster/CCombatSession.h"

#include <algorithm>
#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/CombatMoveRules.h"
#include "gamemaster/detail/ActionSupport.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/detail/OpponentMaskScope.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CBrelActor.h"
#include "rules/CGameEffect.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/cDiceSource.h"
#include "rules/cItem.h"
#include "rules/sEffectType.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/paths/CPathPlanner.h"

namespace {

// Moves are refused this long after the fight began.
constexpr uint32_t MOVE_GRACE_MS = 500;
// Effects of the moves: held (66, 68; 66 lets a strong actor lurch), fear
// of its source (type 64), no running (2), no action at all (70), unseen
// (37, 38) and those that see the unseen (43, 39), paralysed (22), and the
// darkness that conceals those near its holder (35).
constexpr int32_t EFFECT_HELD = 66;
constexpr int32_t EFFECT_ENTANGLED = 68;
constexpr int32_t EFFECT_FEAR = 64;
constexpr int32_t EFFECT_NO_RUN = 2;
constexpr int32_t EFFECT_NO_ACTION = 70;
constexpr int32_t EFFECT_UNSEEN_A = 37;
constexpr int32_t EFFECT_UNSEEN_B = 38;
constexpr int32_t EFFECT_PARALYSED = 22;
// A held actor breaks free on this Strength roll; lurching goes this far.
constexpr int32_t STRUGGLE_DC = 20;
// Five feet, at the 12 units per foot that the range tests below use.
constexpr float LURCH_LENGTH = 60.0f;
constexpr double MIN_DIRECTION_LENGTH = 1e-10;
// Eye height of the sight tests of the fight.
constexpr float EYE_HEIGHT = 60.0f;
// Things near a holder of effect 35 are concealed (20 feet).
constexpr float DARKNESS_REACH = 240.0f;
// Figures above this kind run when a walk is run.
constexpr int32_t RUNNING_FIGURES_FROM = 15;
// Texts of the moves and the casting.
constexpr int32_t TEXT_STRUGGLE = 280;
constexpr int32_t TEXT_AFRAID = 1055;
constexpr int32_t TEXT_OUTSIDE_AREA = 1010;
constexpr int32_t TEXT_NO_ACTION_LEFT = 259;
constexpr int32_t TEXT_CONCENTRATION_KEPT = 297;
constexpr int32_t TEXT_SPELL_LOST = 299;
constexpr int32_t TEXT_COMBAT_CASTING = 319;
constexpr int32_t TEXT_NOTHING_TO_STRIKE = 831;
// The action a refused request makes its actor drop.
constexpr int32_t ACTION_DROP_PENDING = 8;
// Action kinds the request rules name.
constexpr int32_t KIND_PLAIN = 0;
constexpr int32_t KIND_WEAPON = 1;
constexpr int32_t KIND_RANGED = 2;
constexpr int32_t KIND_DEFENSIVE = 4;
constexpr int32_t KIND_RAGE = 9;
// The value 4 is also KIND_DEFENSIVE. This name is compared with the actionKind given to
// ProvokeCastingAttacks, the other with the kind in an action request, so the two must not be
// merged.
constexpr int32_t KIND_ARCANE_CAST = 4;
constexpr int32_t KIND_DIVINE_CAST = 5;
// The feat that helps a caster keep a spell, and the skill that checks it.
constexpr uint32_t FEAT_COMBAT_CASTING = 0x400;
constexpr int32_t SKILL_CONCENTRATION = 5;
// The boulder that only a blunt blow moves.
constexpr const char* BOULDER_TAG = "jboulder";
// A mask of two slot bits, 0x100 and 0x80, tested when the boulder is struck.
constexpr uint16_t BLUNT_SLOTS = 0x180;
constexpr uint16_t HAND_SLOTS_BUSY_A = 0x20;
constexpr uint16_t HAND_SLOTS_BUSY_B = 0x40;
constexpr uint8_t HEAVY_STANCE = 8;
constexpr int32_t BONUS_CRITICAL = 43;
constexpr int32_t BONUS_DAMAGE = 19;

// Either unseen effect hides the mover, and either sight effect of the watcher defeats both.
// IsConcealed judges by effect category instead, so a new kind of invisibility has to be
// considered in both places.
bool IsUnseenBy(const CBrelActor& mover, const CBrelActor& watcher) {
    const bool unseen = mover.HasGameEffect(EFFECT_UNSEEN_A) || mover.HasGameEffect(EFFECT_UNSEEN_B);
    return unseen && !watcher.HasGameEffect(EFFECT_TRUE_SIGHT) && !watcher.HasGameEffect(EFFECT_SEE_INVISIBLE);
}

// Able to take an attack out of turn: up, not disabled, not paralysed.
bool CanStrikeBack(const CBrelActor& actor) {
    return IsUp(actor) && !actor.IsDisabled() && !actor.HasGameEffect(EFFECT_PARALYSED);
}

// Compares the tag without regard to case by lowering the target's letters only, so BOULDER_TAG
// must stay in lower case. The loop stops at the first difference or at a shared terminator, which
// keeps it from reading past the end of the shorter constant.
bool IsBoulder(const CBrelActor& target) {
    for (int i = 0; i < CBrelActor::UNIQUE_TAG_LENGTH; ++i) {
        const char a = target.uniqueTag[i];
        const char b = BOULDER_TAG[i];
        const char lowerA = a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a;
        if (lowerA != b) return false;
        if (a == '\0') return true;
    }
    return true;
}

}  // namespace

void CCombatSession::OrderWalk(const CBrelActor& actor, const Vector3& to, bool run) const {
    // A request to run is honoured for player characters and for figures numbered 15 or more;
    // figure 14 is sent walking. This affects the order alone, since the price and the
    // COMBATANT_RAN flag are settled by the caller.
    const bool runs =
        run && (actor.thingType == THING_TYPE_PLAYER_CHARACTER || actor.GetModelNumber() >= RUNNING_FIGURES_FROM);
    PostToThing(IdOf(actor), GAMEMESSAGE_MOVE_TO,
                {TruncateToWord(to.x), TruncateToWord(to.y), TruncateToWord(to.z), runs ? 1 : 0});
}

// Returns true once a walk has been ordered and priced, and false for a refusal. The checks run
// from cheap to costly, with the path search last, and a refusal may still have spent an action or
// closed the turn.
bool CCombatSession::HandleMoveRequest(const sGameMessage& message) {
    const int32_t id = GetCurrentCombatant();
    CBrelActor* actor = Actor(id);
    if (actor == nullptr || GetSystemTime() - combatStartTime < MOVE_GRACE_MS) return false;
    const size_t index = current;
    // A pending follow-up is given up by asking to move and counts as an attack made. This happens
    // before the budget is looked at, so it holds even if the move is then refused.
    if ((flags[index] & COMBATANT_FOLLOW_UP) != 0) {
        flags[index] &= ~COMBATANT_FOLLOW_UP;
        attacksThisTurn += 1;
    }
    // With a budget of 2 and 2 actions used nothing is left, and the request closes the turn
    // instead of moving.
    const int32_t left = actionBudget - actionsUsed;
    if (left <= 0) {
        NotifyTurn(id, false);
        ShowCombatMoveLine("Combat move aborted -- out of actions.");
        return false;
    }
    const Vector3 destination(static_cast<float>(message.p1), static_cast<float>(message.p2),
                              static_cast<float>(message.p3));
    const Vector3 start = PositionOf(*actor);

    if (actor->HasGameEffect(EFFECT_HELD) || actor->HasGameEffect(EFFECT_ENTANGLED)) {
        // The total must reach 20, so a modifier of +3 needs a 17 or better on the die.
        const int32_t roll = RollDice(20, 1) + actor->GetAbilityModifier(0);
        // The figure is made fully opaque and its fade is cancelled, whatever the roll gave, so a
        // struggling actor is not removed at the end of a fade.
        actor->fadeOpacity = 1.0f;
        actor->alpha = 1.0f;
        actor->removeWhenFaded = 0;
        actor->fadeActive = 0;
        PostToThing(id, GAMEMESSAGE_SHOW_TEXT, {TEXT_STRUGGLE, 0, 150, 255});
        // A failed struggle costs one action and closes the turn, even if the budget had more to
        // give.
        if (roll < STRUGGLE_DC) {
            actionsUsed += 1;
            PostTurnState(flags[index]);
            NotifyTurn(id, false);
            return false;
        }
        // The last digit of the total decides the lurch, and effect 66 is required: 27 leaves 7
        // and lurches, 22 leaves 2 and does not.
        if (actor->HasGameEffect(EFFECT_HELD) && roll % 10 >= 5) {
            Vector3 direction = destination - start;
            const float length = direction.Length();
            // The vector is scaled to length one so that the lurch is the same for near and far
            // destinations. A destination on the actor's own spot is left unscaled, which avoids a
            // division by zero.
            if (length > MIN_DIRECTION_LENGTH) direction = direction * (1.0f / length);
            OrderWalk(*actor, start + direction * LURCH_LENGTH, false);
            actionsUsed += 1;
            PostTurnState(flags[index]);
            NotifyTurn(id, false);
        }
    }

    // The sign of the dot product tells whether the destination lies on the side of the feared
    // source. With the source at (100, 0, 0) from the actor, a step to (50, 50, 0) gives 5000 and
    // is refused, while (-50, 50, 0) gives -5000 and passes. A step exactly sideways gives 0 and
    // passes too. Effects whose source can no longer be found are skipped.
    for (const std::unique_ptr<CGameEffect>& effect : actor->gameEffects) {
        if (!effect || effect->type != EFFECT_FEAR) continue;
        const CBrelActor* source = Actor(effect->casterId);
        if (source == nullptr) continue;
        const Vector3 away = destination - start;
        const Vector3 toward = PositionOf(*source) - start;
        if (away.x * toward.x + away.y * toward.y + away.z * toward.z > 0.0f) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_AFRAID, id});
            return false;
        }
    }

    // The limit binds player characters under a player's control. It is measured from the centre
    // of the fight to the destination, not along the path, so a radius of 50 feet allows 600
    // units.
    if (actor->thingType == THING_TYPE_PLAYER_CHARACTER && actor->playerControlled != 0 &&
        (destination - centre).Length() > static_cast<float>(radiusFeet) * 12.0f) {
        PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_OUTSIDE_AREA, id});
        return false;
    }

    // Taken before distanceMoved is raised below, because the price depends on whether this is the
    // first movement of the turn.
    const bool first = distanceMoved == 0.0f;
    const float before = distanceMoved;
    CPathNodeList* nodes = world != nullptr ? world->GetPathNodeList(0) : nullptr;
    CPath path(id);
    // A p5 that is zero or negative means no goal, which the path search is told as -1.
    const int32_t goal = message.p5 > 0 ? message.p5 : -1;
    if (nodes == nullptr || !FindPath(start, destination.x, destination.y, destination.z, *nodes, path, true, goal)) {
        // An actor that no player controls gives up its turn when no path exists, so that the
        // fight goes on. A player keeps the turn and may choose another place.
        if (actor->playerControlled == 0) NotifyTurn(id, false);
        ShowCombatMoveLine("Combat move aborted -- no path to target.");
        return false;
    }

    // The length follows the path around obstacles, so a near point behind a wall can cost more
    // than the straight distance suggests.
    const float length = path.GetLength();
    sMoveRequest request;
    request.length = length;
    request.before = before;
    request.first = first;
    request.left = left;
    request.playerControlled = actor->playerControlled != 0;
    request.runBarred = actor->HasGameEffect(EFFECT_NO_RUN);
    const sMovePrice price = PriceCombatMove(request, GetMoveAllowance(actor->GetMovementRate(), actionBudget));
    // A refused price leaves actionsUsed, distanceMoved and the flags as they are, so the same
    // turn can take a shorter request.
    if (price.kind == MOVE_PRICE_REFUSED) {
        if (price.refusalText != 0) {
            Post(ADDRESS_GAME_MASTER, 1, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, {price.refusalText});
        }
        if (price.debugLine != nullptr) ShowCombatMoveLine(price.debugLine);
        return false;
    }
    if (price.clipped) path.ClipToLength(price.walkLength);
    // Read after the clipping, since the last waypoint is then the place where the shortened walk
    // stops. An unclipped walk goes to the exact destination asked for.
    const sPathWaypoint* last = path.GetLastWaypoint();
    const Vector3 end = price.clipped && last != nullptr ? last->position : destination;
    OrderWalk(*actor, end, price.run);
    distanceMoved = before + length;
    actionsUsed += price.actions;
    // ResolveRangedAttack reads this flag on its target and denies a runner its Dexterity.
    if (price.kind == MOVE_PRICE_RUN) flags[index] |= COMBATANT_RAN;
    PostTurnState(flags[index]);
    if (price.endTurn) NotifyTurn(id, false);
    // A free step provokes nobody, so it leaves before the attacks are worked out.
    if (price.kind == MOVE_PRICE_FREE_STEP) return true;
    ProvokeMovementAttacks(*actor, last != nullptr ? last->position : end);
    return true;
}

// Finds those who threaten the mover at its start but no longer at its end, by placing it at each
// point and asking Threatens. An opponent who still reaches the end point gets no attack, nor does
// one who is flat-footed, cannot see the mover or cannot strike back. The mover is a real actor
// and not a copy, so its position has to be put back before returning.
void CCombatSession::ProvokeMovementAttacks(CBrelActor& mover, const Vector3& end) {
    const int32_t moverId = IdOf(mover);
    moveStartPosition = PositionOf(mover);
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        const int32_t attackerId = ids[k];
        if (attackerId == -1 || attackerId == moverId) continue;
        // The previous round may have left the mover at the end point through its continue, so
        // each test starts by setting it back.
        mover.SetPosition(moveStartPosition);
        if (!Threatens(attackerId, moverId)) continue;
        mover.SetPosition(end);
        if (Threatens(attackerId, moverId) || IsFlatFooted(attackerId)) continue;
        // The line of sight and the attack itself are judged from the place being left, not from
        // the destination.
        mover.SetPosition(moveStartPosition);
        CBrelActor* attacker = Actor(attackerId);
        if (attacker == nullptr || IsUnseenBy(mover, *attacker) || !CanStrikeBack(*attacker)) continue;
        if (world == nullptr || !world->LineOfSight(attackerId, moverId, 0, EYE_HEIGHT, 0)) continue;
        int32_t damage = 0;
        bool precision = false;
        if (ResolveAttack(*attacker, mover, 0, &damage, &precision, true)) {
            PostToThing(attackerId, GAMEMESSAGE_FIGHT_COMMAND, {0, moverId, 0, precision ? 1 : 0});
        }
    }
    // Covers a last round that ended with the mover at its end point. The walk already ordered
    // must begin from the true start.
    mover.SetPosition(moveStartPosition);
}

// Returns false on each path, so the result does not tell whether the action took place.
bool CCombatSession::HandleActionRequest(const sGameMessage& message) {
    const int32_t id = GetCurrentCombatant();
    CBrelActor* actor = Actor(id);
    if (actor == nullptr || actor->HasGameEffect(EFFECT_NO_ACTION)) return false;
    int32_t kind = message.p1;
    const int32_t targetId = message.p2;
    // Actors without a player must see their target unless the action is defensive. A player's
    // request is not stopped here for lack of sight.
    if (actor->playerControlled == 0 && kind != KIND_DEFENSIVE &&
        (world == nullptr || !world->LineOfSight(id, targetId, 0, EYE_HEIGHT, 0))) {
        return false;
    }
    // With the action spent, a plain or ranged request becomes a weapon attack if an attack was
    // made or a follow-up is pending. A weapon request needs an attack already made, and rage
    // passes regardless. The rest are refused and the actor is told to drop what it had pending.
    if (IsActionSpent()) {
        const bool attacked = attacksThisTurn > 0;
        const bool followUp = (flags[current] & COMBATANT_FOLLOW_UP) != 0;
        if ((kind == KIND_PLAIN || kind == KIND_RANGED) && (attacked || followUp)) {
            kind = KIND_WEAPON;
        } else if (!(kind == KIND_WEAPON && attacked) && kind != KIND_RAGE) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_NO_ACTION_LEFT, id});
            PostToThing(id, GAMEMESSAGE_ACTION, {ACTION_DROP_PENDING});
            return false;
        }
    }
    ResolveAction(targetId, kind, message.p3);
    // Resolving the action can end the fight, so active is tested and the index looked up afresh
    // before the flags are used.
    if (active == 0) return false;
    const int32_t index = CurrentIndex();
    if (index >= 0 && (flags[static_cast<size_t>(index)] & COMBATANT_FOLLOW_UP) != 0) return false;
    // A weapon attack does not close the turn by spending the budget, because more attacks of the
    // round may follow. It closes when the count is reached: with three attacks per round, after
    // the third. A count of one does not close it by this second test.
    const bool budgetSpent = actionsUsed >= actionBudget && kind != KIND_WEAPON;
    const uint32_t attacksPerRound = static_cast<uint32_t>(actor->GetNaturalAttackCount() & 0xFF);
    if (budgetSpent || (attacksThisTurn > 1 && attacksThisTurn == attacksPerRound)) NotifyTurn(id, false);
    return false;
}

// Lets those in reach strike at the caster and returns true if the spell is lost. It is enough
// that either side threatens the other, and flat-footed, unseeing or disabled opponents are passed
// over.
bool CCombatSession::ProvokeCastingAttacks(int32_t actionKind, int32_t spellLevel) {
    const int32_t casterId = GetCurrentCombatant();
    CBrelActor* caster = Actor(casterId);
    if (caster == nullptr) return false;
    bool lost = false;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        const int32_t attackerId = ids[k];
        if (attackerId == -1 || attackerId == casterId) continue;
        if (!Threatens(casterId, attackerId) && !Threatens(attackerId, casterId)) continue;
        CBrelActor* attacker = Actor(attackerId);
        if (attacker == nullptr || IsFlatFooted(attackerId) || IsUnseenBy(*caster, *attacker) ||
            !CanStrikeBack(*attacker)) {
            continue;
        }
        if (world == nullptr || !world->LineOfSight(casterId, attackerId, 0, EYE_HEIGHT, 0)) continue;
        int32_t damage = 0;
        bool precision = false;
        if (ResolveAttack(*attacker, *caster, 0, &damage, &precision, false)) {
            PostToThing(attackerId, GAMEMESSAGE_FIGHT_COMMAND, {0, casterId, 0, precision ? 1 : 0});
        }
        // Later opponents still get their blow after the spell is lost, but no further check is
        // rolled. Checks are made for the two casting kinds and only for a blow that did damage.
        if (lost || damage <= 0 || (actionKind != KIND_ARCANE_CAST && actionKind != KIND_DIVINE_CAST)) continue;
        const bool feat = caster->HasFeat(FEAT_COMBAT_CASTING);
        if (feat) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_COMBAT_CASTING, casterId});
            ShowCombatLogLine("+4 bonus for combat casting feat");
        }
        // Without an owner to roll the skill the check counts as 0.
        const int32_t check = owner_ != nullptr ? owner_->SkillCheck(*caster, SKILL_CONCENTRATION) : 0;
        if (!IsConcentrationKept(check, feat, spellLevel, damage)) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_SPELL_LOST, casterId});
            lost = true;
        } else {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_CONCENTRATION_KEPT, casterId});
        }
        // Damage above the caster's hit points loses the spell even if the check succeeded: 13
        // against 12 hit points does, 12 does not.
        if (damage > caster->GetHitPoints()) lost = true;
    }
    return lost;
}

// Looks first at effects on the defender, then at darkness around it. One hiding effect that the
// attacker cannot pierce settles the answer, whatever the others are.
bool CCombatSession::IsConcealed(const CBrelActor& defender, const CBrelActor& attacker) const {
    for (const std::unique_ptr<CGameEffect>& effect : defender.gameEffects) {
        if (!effect) continue;
        const sEffectType* row = GetEffectType(effect->type);
        if (row == nullptr) continue;
        if (row->category != EFFECT_CATEGORY_INVISIBLE && row->category != EFFECT_CATEGORY_CONCEALED) continue;
        // Effect 43 or 39 sees through the hiding effect, except that true sight does not help
        // against a blurred defender.
        const bool seen = attacker.HasGameEffect(EFFECT_SEE_INVISIBLE) ||
                          (attacker.HasGameEffect(EFFECT_TRUE_SIGHT) && effect->type != EFFECT_BLURRED);
        if (!seen) return true;
    }
    const cActorList* things = world != nullptr ? &world->GetActorList() : defender.GetThings();
    if (things == nullptr) return false;
    const Vector3 at = PositionOf(defender);
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE, THING_TYPE_MONSTER,
                         THING_TYPE_INTERACTIVE_ITEM}) {
        // Stepping on while the type stays the same relies on things of one type standing next to
        // each other in the list.
        for (cRenderedThing* thing = things->GetFirstOfType(type); thing != nullptr && thing->thingType == type;
             thing = thing->next) {
            const CBrelActor* other = dynamic_cast<const CBrelActor*>(thing);
            if (other == nullptr || other == &defender || !other->HasGameEffect(EFFECT_DARKNESS)) continue;
            // The attacker's sight effects do not matter here. A holder 239 units away conceals
            // the defender, one at exactly 240 does not, and the defender's own darkness is
            // skipped.
            if ((PositionOf(*other) - at).Length() < DARKNESS_REACH) return true;
        }
    }
    return false;
}

// Makes a strike without an attack roll: once a means of striking and the reach are settled,
// damage follows. On a false return outDamage is left unwritten, so the caller must set it
// beforehand.
bool CCombatSession::StrikeObject(CBrelActor& attacker, CBrelActor& target, int32_t attackIndex, int32_t* outDamage) {
    OpponentMaskScope masks(attacker, target);

    sAttackProfile profile;
    bool hasProfile = false;
    // The index matters for monsters and creatures alone. An entry of the weapon kind, or none,
    // falls through to the equipment search below.
    if (attacker.thingType == THING_TYPE_MONSTER || attacker.thingType == THING_TYPE_CREATURE) {
        if (attackIndex < 0 || attackIndex >= attacker.GetNaturalAttackCount()) return false;
        const sNaturalAttack* entry = GetNaturalAttackEntry(attacker, attackIndex);
        if (entry != nullptr && entry->kind != NATURAL_ATTACK_WEAPON) {
            FillNaturalProfile(*entry, profile);
            hasProfile = true;
        }
    }
    const bool boulder = IsBoulder(target);
    bool handsBusy = false;
    for (const sInventory* entry = attacker.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped && (entry->slotMask == HAND_SLOTS_BUSY_A || entry->slotMask == HAND_SLOTS_BUSY_B)) {
            handsBusy = true;
        }
    }
    // A melee weapon comes first, then bare hands for the unarmed class. A boulder may still be
    // struck with free hands and no profile, while other targets are refused.
    if (!hasProfile) {
        profile = sAttackProfile{};
        if (const sInventory* entry = FindEquippedWeapon(attacker, WEAPON_KINDS_MELEE)) {
            FillWeaponProfile(attacker, *GetEntryRecord(*entry), attacker.opponentTypeMask, profile);
            hasProfile = true;
        } else if (attacker.HasClass(CLASS_UNARMED) && !handsBusy) {
            FillUnarmedProfile(attacker.GetClassLevel(CLASS_UNARMED), attacker.GetSizeCategory(), profile);
            hasProfile = true;
        } else if (!boulder || handsBusy) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_NOTHING_TO_STRIKE, -1});
            return false;
        }
    }
    if (boulder) profile.reach = LEAST_MELEE_REACH;

    cItem* item = dynamic_cast<cItem*>(&target);
    // An item judges its own reach. Other targets use the profile's reach in feet, so 5 allows 60
    // units.
    if (item != nullptr) {
        if (!item->IsWithinReach(PositionOf(attacker))) return false;
    } else if (DistanceBetween(attacker, target) > static_cast<float>(profile.reach) * 12.0f) {
        return false;
    }

    int32_t damage = 0;
    if (hasProfile) {
        // A bonus of 0 still gives one roll. With a bonus of 2 and 1d8+3, rolls of 4 and 6 give 7
        // + 9 = 16 before other additions.
        const int32_t repetitions = std::max<int32_t>(attacker.GetBonus(BONUS_CRITICAL), 1);
        const bool oversized = profile.weapon != nullptr && profile.weapon->size > attacker.GetSizeCategory();
        for (int32_t n = 0; n < repetitions; ++n) {
            damage += RollDice(profile.dieSides, profile.dieCount) + profile.dieBonus;
            if (oversized) damage += attacker.GetAbilityModifier(0);
            damage += attacker.GetBonus(BONUS_DAMAGE);
        }
    }
    // Replaces the rolled damage: a boulder takes 1 if one of the blunt slots is equipped and
    // otherwise 0.
    if (boulder) damage = HasEquippedSlot(attacker, BLUNT_SLOTS) ? 1 : 0;
    // A strike for 0 posts nothing yet still counts as made, and the caller receives the 0. The
    // heavy stance delays the blow longer.
    if (damage > 0) {
        PostToThing(IdOf(target), GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, damage, -1},
                    attacker.stance == HEAVY_STANCE ? 600 : 400);
    }
    if (outDamage != nullptr) *outDamage = damage;
    return true;
}
