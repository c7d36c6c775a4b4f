// A computer-played party member's choices in the AI turn: its action
// range, its best spell, melee against ranged weapon against spell, and its
// weapon attacks.
#include <algorithm>

#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/TurnPlanning.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace turn_planning;

namespace {

// Class ids as HasClass and GetClassLevel take them. Ranger, divine and paladin all draw on the
// divine spell list in ChooseAction, while the arcane id alone draws on the arcane one.
constexpr int32_t CLASS_RANGER = 2;
constexpr int32_t CLASS_ARCANE = 3;
constexpr int32_t CLASS_DIVINE = 4;
constexpr int32_t CLASS_PALADIN = 6;
constexpr int32_t CLASS_UNARMED = 7;
// Game effects read by GetTurnMovementBudget, which tests this one first, so it wins when a
// character carries both.
constexpr int32_t EFFECT_FULL_MOVE = 60;
constexpr int32_t EFFECT_NO_MOVE = 61;
// Floor in feet for melee reach: a record with a smaller reach, 0 included, counts as 9, and so do
// bare hands in MoveAndAttack.
constexpr int32_t SHORTEST_MELEE_REACH = 9;
// Modes of the spell choice.
constexpr int32_t MODE_ATTACK = 0;
// Exclusive upper bound of the mode, which indexes planWeights; ChooseAction refuses a mode
// outside 0-3 before it reads the row.
constexpr int32_t PLAN_MODES = 4;
// Area scoring: each enemy caught, each other living thing caught and the
// caster itself on top of that.
constexpr int32_t AREA_ENEMY = 50;
constexpr int32_t AREA_FRIEND = -150;
constexpr int32_t AREA_SELF = -100;
constexpr int32_t AREA_HELPED = 50;
// A caster at or below this many tenths of its hit points ignores friends
// caught in its area.
constexpr int32_t DESPERATE_TENTHS = 1;
// Taken from both the shooting and the spell score once for each threatening foe in reach, so two
// such foes cost 100.
constexpr int32_t THREAT_PENALTY = 50;
// Applied to melee and shooting only; a spell out of reach drops to 0 instead.
constexpr int32_t OUT_OF_REACH_PENALTY = 50;
// The reach trackers before a weapon is found.
constexpr int32_t NO_REACH = 5000;
// The reach is this large so that a missing weapon does not test as out of reach: its score then
// stays 0 and is not lifted to 1 as that of a distant melee weapon is.
constexpr int32_t TEXT_NOTHING_TO_DO = 760;
constexpr float MISSILE_WAIT = 1000.0f;
// A bit of the effect's diceFlags, not of rangeBits, although 0x08 there selects the very formula
// this one modifies.
constexpr uint8_t HALF_LEVEL_RANGE = 0x08;
// Fight commands to the game master.
constexpr int32_t FIGHT_ATTACK = 0;
constexpr int32_t FIGHT_FOLLOW_UP = 1;
constexpr int32_t FIGHT_RANGED = 2;
constexpr int32_t FIGHT_DEFEND = 4;
constexpr int32_t ARG_MELEE = 0;
constexpr int32_t ARG_RANGED = 1;
// Spell kinds of the choice: the action is ACTION_FIRST_SPELL + kind.
constexpr int32_t KIND_ARCANE = 0;
constexpr int32_t KIND_DIVINE = 1;

// The range in feet of a range class for the automatic choice: 10, then each
// set bit in this order overrides what the earlier gave.
int32_t PlannedRangeFeet(uint8_t rangeBits, int32_t casterLevel, bool halfLevelRange) {
    // At caster level 7, bit 0x08 gives 25 + 35 = 60 feet, or 25 + 15 = 40 with the halved level,
    // since 7 / 2 is cut to 3. With 0x10 set as well the result is 170, because the later test
    // overwrites the earlier one.
    int32_t range = 10;
    if (rangeBits & 0x02) range = 9;
    if (rangeBits & 0x04) range = 10;
    if (rangeBits & 0x08) range = 25 + 5 * (halfLevelRange ? casterLevel / 2 : casterLevel);
    if (rangeBits & 0x10) range = 100 + 10 * casterLevel;
    if (rangeBits & 0x20) range = 400 + 40 * casterLevel;
    return range;
}

// Serves as the loop condition of the walks over the thing list, so a walk stops at the first
// thing that is not a creature, not just at the end. The walks therefore depend on the creatures
// standing at the front of the list.
bool IsPlanningTarget(const cRenderedThing* thing) {
    return thing != nullptr && IsCreatureType(thing->thingType);
}

// The first equipped entry whose item is of one of the two kinds.
const sItemRecord* EquippedOfKind(const sInventory* entry, int32_t kind, int32_t otherKind) {
    // Pass the same kind twice to look for a single kind. Entries without a record are skipped,
    // and null comes back when nothing suitable is equipped.
    for (; entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped != 0 && record != nullptr && (record->kind == kind || record->kind == otherKind)) {
            return record;
        }
    }
    return nullptr;
}

// The index is the number of the attack within the turn: 0 for the opening one, then the count of
// actions already done.
ctx::Message Fight(int32_t subCode, int32_t target, int32_t index) {
    ctx::Message fight;
    fight.code = GAMEMESSAGE_FIGHT_COMMAND;
    fight.p1 = subCode;
    fight.p2 = target;
    fight.p3 = index;
    return fight;
}

}  // namespace

int32_t CPlayerCharacter::GetTurnMovementBudget() const {
    if (HasGameEffect(EFFECT_FULL_MOVE)) return GetMovementRate();
    if (HasGameEffect(EFFECT_NO_MOVE)) return 0;
    // Whole feet: a rate of 25 leaves 12.
    return GetMovementRate() / 2;
}

// Looks at every carried weapon, equipped or not, because ChooseAttack may take any melee weapon
// or launcher in hand later. A reach of 9, a best spell range of 40 and a budget of 15 give 40 +
// 15 = 55.
void CPlayerCharacter::ComputeActionRange() {
    int32_t reach = 0;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        // Relies on the weapon kinds being numbered consecutively from melee to thrown; a kind
        // inserted between them would count as a weapon here.
        if (record == nullptr || record->kind < ITEM_KIND_MELEE || record->kind > ITEM_KIND_THROWN) continue;
        reach = std::max(reach, std::max<int32_t>(record->reach, SHORTEST_MELEE_REACH));
    }
    int32_t kind = 0;
    int32_t spell = -1;
    int32_t score = 0;
    int32_t spellRange = 0;
    float speed = 0.0f;
    int32_t effect = -1;
    if (ChooseAction(MODE_ATTACK, kind, spell, score, spellRange, speed, effect)) reach = std::max(reach, spellRange);
    actionRange = reach + GetTurnMovementBudget();
}

// Returns only the change to the score. The target itself is left out, since the spell's own
// weight already stands for it, but the caster is counted when the area catches it.
int32_t CPlayerCharacter::ScoreSpellArea(int32_t mode, const sSpellEffect& effect, int32_t effectIndex,
                                         const CBrelActor& target, int32_t casterKind, int32_t casterLevel) const {
    cActorList* things = GetThings();
    CGameMaster* master = ctx::GetGameMaster();
    if (things == nullptr || master == nullptr) return 0;
    const Vector3 point = PositionOf(target);
    const bool desperate = IsHealthAtOrBelow(DESPERATE_TENTHS);
    int32_t change = 0;
    for (cRenderedThing* thing = things->GetFirst(); IsPlanningTarget(thing); thing = thing->next) {
        const auto* other = dynamic_cast<const CBrelActor*>(thing);
        if (other == nullptr || other == &target) continue;
        if (!master->IsInSpellArea(point, effectIndex, static_cast<int32_t>(thing->id), casterKind,
                                   static_cast<int32_t>(id), casterLevel)) {
            continue;
        }
        const bool enemy = ctx::AreEnemies(static_cast<int32_t>(id), static_cast<int32_t>(thing->id));
        // Someone already under the spell's game effect does not count as standing, so catching
        // them again earns nothing.
        const bool standing = other->GetHitPoints() > 0 && !other->IsDisabled() &&
                              !(effect.gameEffectType != -1 && other->HasGameEffect(effect.gameEffectType));
        if (mode == MODE_ATTACK) {
            // Two standing enemies and one friend give 100 - 150 = -50, and the caster alone costs
            // 250. A disabled enemy with hit points left fails the first test and is charged like
            // a friend; a desperate caster is charged for nobody.
            if (enemy && standing) {
                change += AREA_ENEMY;
            } else if (!desperate && other->GetHitPoints() > 0) {
                change += AREA_FRIEND;
                if (other == this) change += AREA_SELF;
            }
        } else if (!enemy && standing) {
            change += AREA_HELPED;
        }
    }
    return change;
}

// Only the score is written in every case. The other outputs keep the caller's values unless a
// spell scores above 0, so callers must initialise them.
bool CPlayerCharacter::ChooseAction(int32_t mode, int32_t& kind, int32_t& spellNumber, int32_t& score,
                                    int32_t& range, float& missileSpeed, int32_t& effectIndex) {
    score = 0;
    if (!CanUseSpells() || mode < 0 || mode >= PLAN_MODES) return false;
    const CBrelActor* target = nullptr;
    // At any other step no target is looked up, and spells are then ranked by weight and caster
    // level alone, without the area and the effect checks.
    if (aiStep == STEP_ATTACK_CHOICE && targetId != -1) {
        cActorList* things = GetThings();
        if (things != nullptr) {
            target = dynamic_cast<const CBrelActor*>(things->FindById(static_cast<ThingId>(targetId)));
        }
    }
    // Both passes share the outputs through the captured references, so the second must beat the
    // best of the first.
    const auto weigh = [&](int32_t casterKind, int32_t spellKind, int32_t casterLevel) {
        const std::array<uint8_t, SPELL_LEVELS>& cast =
            casterKind == CASTER_KIND_DIVINE ? divineSpellsCast : arcaneSpellsCast;
        for (int32_t number = 0; number < GetSpellCount(casterKind); ++number) {
            const sSpellRecord* row = GetSpellRecord(casterKind, number);
            // The level indexes the array of spells cast, so this bound has to come before the
            // next test.
            if (row == nullptr || row->level >= SPELL_LEVELS) continue;
            if (cast[row->level] >= GetSpellsPerDay(casterKind, row->level)) continue;
            const int32_t weight = row->planWeights[mode];
            if (weight == 0) continue;
            // A weight of 5 at caster level 4 scores 40.
            int32_t s = weight * 2 * casterLevel;
            const sSpellEffect* effect = GetSpellEffect(row->effectIndex);
            if (target != nullptr && effect != nullptr && effect->gameEffectType != -1 &&
                target->HasGameEffect(effect->gameEffectType)) {
                // Only the base score is lost. An area spell can still win through the others it
                // catches, for instance 0 + 50 with one more enemy.
                s = 0;
            }
            if (target != nullptr && effect != nullptr && effect->areaIndex != -1) {
                s += ScoreSpellArea(mode, *effect, row->effectIndex, *target, casterKind, casterLevel);
            }
            // As the score starts at 0, a spell with a zero or negative result is never chosen,
            // and of two equal spells the one found first stays.
            if (s <= score) continue;
            score = s;
            kind = spellKind;
            spellNumber = number;
            effectIndex = row->effectIndex;
            missileSpeed = 0.0f;
            const bool halfLevel = effect != nullptr && (effect->diceFlags & HALF_LEVEL_RANGE) != 0;
            range = PlannedRangeFeet(row->rangeBits, casterLevel, halfLevel);
        }
    };
    if (HasClass(CLASS_DIVINE) || HasClass(CLASS_RANGER) || HasClass(CLASS_PALADIN)) {
        // The highest of the three levels counts, not their sum: ranger 3 with divine 5 casts at
        // 5.
        const int32_t level =
            std::max({GetClassLevel(CLASS_RANGER), GetClassLevel(CLASS_PALADIN), GetClassLevel(CLASS_DIVINE)});
        weigh(CASTER_KIND_DIVINE, KIND_DIVINE, level);
    }
    if (HasClass(CLASS_ARCANE)) weigh(CASTER_KIND_ARCANE, KIND_ARCANE, GetClassLevel(CLASS_ARCANE));
    return score > 0;
}

// Puts melee, shooting and the best spell on one scale, corrects the scores for nearby foes and
// distance, and stores the winner as the pending action for the next step. Weapons are already
// swapped while the scores are being gathered.
void CPlayerCharacter::ChooseAttack() {
    int32_t kind = 0;
    int32_t spell = -1;
    int32_t spellScore = 0;
    int32_t spellRange = 0;
    float speed = 0.0f;
    int32_t effect = -1;
    // The result can be ignored: without a usable spell the score and range stay 0, and the spell
    // loses to any weapon with a positive score.
    ChooseAction(MODE_ATTACK, kind, spell, spellScore, spellRange, speed, effect);
    Vector3 own;
    GetPosition(own);
    const float distance = Distance3D(own, targetPosition);
    const int32_t attacks = GetNaturalAttackCount();

    // Each walk carries its running score from weapon to weapon; a weapon
    // whose running score is the best so far is taken in hand at once.
    int32_t melee = 0;
    int32_t meleeReach = NO_REACH;
    int32_t running = 0;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record == nullptr || record->kind != ITEM_KIND_MELEE) continue;
        const int32_t reach = std::max<int32_t>(record->reach, SHORTEST_MELEE_REACH);
        // With two attacks and the target in reach, a first weapon of one 8-sided die and
        // enhancement 1 scores (8 + 1) * 2 = 18. A second with one 6-sided die then scores (6 +
        // 18) * 2 = 48 and replaces it.
        running = record->damageDiceCount * record->damageDieSides + running + record->enhancement;
        if (static_cast<float>(reach) * FEET >= distance) running *= attacks;
        if (running <= melee) continue;
        melee = running;
        meleeReach = reach;
        SwapEquipment(static_cast<int32_t>(entry->item->id), record->slotMask, false, false);
    }
    int32_t ranged = 0;
    int32_t rangedReach = NO_REACH;
    running = 0;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record == nullptr || record->kind != ITEM_KIND_LAUNCHER) continue;
        const int32_t reach = record->reach;
        running = record->damageDiceCount * record->damageDieSides + running + record->enhancement;
        if (static_cast<float>(reach) * FEET >= distance) running *= attacks;
        if (running <= ranged) continue;
        ranged = running;
        rangedReach = reach;
        // Unlike a melee weapon, a launcher is taken in hand only when it beats both rivals, so
        // the melee walk has to be finished first. The scores compared here do not yet include the
        // penalties below.
        if (ranged > melee && ranged > spellScore) {
            SwapEquipment(static_cast<int32_t>(entry->item->id), record->slotMask, false, false);
        }
    }

    // Enemies standing next to the character spoil shooting and casting.
    cActorList* things = GetThings();
    for (cRenderedThing* thing = things != nullptr ? things->GetFirst() : nullptr; IsPlanningTarget(thing);
         thing = thing->next) {
        const auto* foe = dynamic_cast<const CBrelActor*>(thing);
        if (foe == nullptr || !ctx::IsEnemyInReach(static_cast<int32_t>(id), static_cast<int32_t>(thing->id))) continue;
        // A class-7 foe threatens without a melee weapon, unless it has a launcher equipped.
        const bool fistFighter = foe->HasClass(CLASS_UNARMED) &&
                                 EquippedOfKind(foe->inventory.get(), ITEM_KIND_LAUNCHER, ITEM_KIND_LAUNCHER) == nullptr;
        if (!foe->WieldsMeleeWeapon() && !fistFighter) continue;
        ranged -= THREAT_PENALTY;
        spellScore -= THREAT_PENALTY;
    }

    const int32_t budget = GetTurnMovementBudget();
    // Compares what a move plus the reach can cover with the distance: a budget of 15 and a reach
    // of 9 cover 24 feet.
    const auto outOfReach = [&](int32_t reach) { return static_cast<float>(budget + reach) * FEET < distance; };
    if (outOfReach(meleeReach)) {
        melee -= OUT_OF_REACH_PENALTY;
        // Keeps a distant melee weapon in the running, so the character does not fall into the
        // nothing-to-do case below merely because the target is far away.
        if (melee <= 0) melee = 1;
    }
    if (outOfReach(rangedReach)) ranged -= OUT_OF_REACH_PENALTY;
    if (outOfReach(spellRange)) spellScore = 0;

    // Defends only when nothing has been done this turn, and goes straight to the waiting step
    // instead of the next one.
    if (melee <= 0 && ranged <= 0 && spellScore <= 0 && actionsDone == 0) {
        ctx::FloatString(*this, TEXT_NOTHING_TO_DO, 0, 150, 255);
        PostToGameMaster(Fight(FIGHT_DEFEND, 0, 0));
        aiStep = STEP_WAIT;
        return;
    }
    // The comparisons are strict, so ties go to the later branch: melee 20 against shooting 20
    // shoots, and shooting level with the spell casts.
    if (melee > ranged && melee > spellScore) {
        pendingAction = ACTION_WEAPON;
        pendingActionArg = ARG_MELEE;
        plannedActionRange = meleeReach;
    } else if (ranged > spellScore) {
        pendingAction = ACTION_WEAPON;
        pendingActionArg = ARG_RANGED;
        plannedActionRange = rangedReach;
    } else {
        pendingAction = ACTION_FIRST_SPELL + kind;
        pendingActionArg = spell;
        plannedActionRange = spellRange;
        if (actionsDone == 0 && speed > 0.0f) waitTimer = distance / speed + MISSILE_WAIT;
    }
    ++aiStep;
}

// Meant to be called repeatedly: the first call opens the attack, later ones wait for the
// animation and then ask for the next attack, until the natural attack count is reached and the
// step moves on.
void CPlayerCharacter::MoveAndAttack(float elapsed) {
    if (IsInState(STATE_ATTACK)) return;
    // The attack state is over by now, so a set mark means an attack was started and has ended.
    const bool attackEnded = startedStates[STATE_ATTACK] != 0;
    if (attackEnded) {
        if (actionsDone >= GetNaturalAttackCount()) {
            waitTimer -= elapsed;
            ++aiStep;
            return;
        }
        const sItemRecord* weapon =
            pendingActionArg == ARG_RANGED
                ? EquippedOfKind(inventory.get(), ITEM_KIND_LAUNCHER, ITEM_KIND_THROWN)
                : EquippedOfKind(inventory.get(), ITEM_KIND_MELEE, ITEM_KIND_MELEE);
        if (weapon == nullptr) return;
        // Sent before the count goes up, so the indices run on from the opening attack: with three
        // attacks they are 0, 1 and 2.
        PostToGameMaster(Fight(FIGHT_FOLLOW_UP, targetId, actionsDone));
        ++actionsDone;
        return;
    }
    Vector3 own;
    GetPosition(own);
    const float distance = Distance3D(own, targetPosition);
    if (pendingActionArg == ARG_RANGED) {
        const sItemRecord* launcher = EquippedOfKind(inventory.get(), ITEM_KIND_LAUNCHER, ITEM_KIND_LAUNCHER);
        const float reach = launcher != nullptr ? static_cast<float>(launcher->reach) : 0.0f;
        const float speed = launcher != nullptr ? launcher->missileSpeed : 0.0f;
        // Opens the attack once only; out of reach, or with an action already done, the step ends
        // without a shot. With no launcher equipped the reach is 0.
        if (distance <= reach * FEET && actionsDone == 0) {
            PostToGameMaster(Fight(FIGHT_RANGED, targetId, 0));
            ++actionsDone;
            // A launcher without a missile speed adds no flight time.
            waitTimer = (speed > 0.0f ? distance / speed : 0.0f) + MISSILE_WAIT;
        } else {
            ++aiStep;
        }
        return;
    }
    if (pendingActionArg == ARG_MELEE) {
        const sItemRecord* weapon = EquippedOfKind(inventory.get(), ITEM_KIND_MELEE, ITEM_KIND_MELEE);
        // The weapon is looked up again from what is equipped now, not taken from
        // plannedActionRange.
        const int32_t reach = std::max<int32_t>(weapon != nullptr ? weapon->reach : 0, SHORTEST_MELEE_REACH);
        if (distance <= static_cast<float>(reach) * FEET && actionsDone == 0) {
            PostToGameMaster(Fight(FIGHT_ATTACK, targetId, 0));
            ++actionsDone;
        } else {
            ++aiStep;
        }
        return;
    }
    ++aiStep;
}
