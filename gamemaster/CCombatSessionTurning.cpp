/*
 * Resolves an attempt to turn undead during a fight. It gathers the living, not yet turned undead
 * of the encounters in the fight, sorts them by distance and rolls twice: one roll caps the hit
 * dice that can be affected, the other sets a budget. The candidates are then decided in order,
 * each outcome drawing on what the nearer ones left. The results go out as messages to the
 * monsters, while the text over the actor shows both rolls.
 */
#include "gamemaster/CCombatSession.h"

#include <utility>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "gamemaster/TurnUndeadRules.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "rules/cDiceSource.h"
#include "things/ThingTypes.h"

namespace {

constexpr int32_t TYPE_UNDEAD = 26;
constexpr int32_t QUALITY_UNTURNABLE = 8;
constexpr int32_t TEXT_UNTURNABLE = 816;
constexpr int32_t TEXT_TURNING_CHECK = 899;
constexpr int32_t TEXT_TURNING_BUDGET = 900;
constexpr int32_t TEXT_NOTHING_TURNED = 901;
constexpr int32_t CLASS_CLERIC = 4;
constexpr int32_t CLASS_PALADIN = 6;
// The destroyed undead shows this visual effect; the blow lands after the
// gesture.
constexpr int32_t DESTROYED_VISUAL = 241;
constexpr uint32_t DESTROY_DELAY = 500;
// The monster's handler of this fight command takes the turned effect.
constexpr int32_t TURNED_SUB_CODE = 8;

// The pointer is borrowed from the session and used only within one TurnUndead call.
struct Candidate {
    CBrelActor* undead = nullptr;
    float distance = 0.0f;
};

}  // namespace

bool CCombatSession::TurnUndead(CBrelActor& actor) {
    // Spent before the search for undead, so an attempt that finds none costs the action too.
    actionsUsed += 1;
    const int32_t index = CurrentIndex();
    // Posted after the action is counted; an actor without a combatant slot (index -1) sends flags
    // of 0.
    PostTurnState(index >= 0 ? flags[static_cast<size_t>(index)] : 0);
    const int32_t actorId = IdOf(actor);

    std::vector<Candidate> candidates;
    for (uint32_t slot = 0; slot < encounterCount && slot < MAX_ENCOUNTERS; ++slot) {
        const CEncounter* encounter = encounters[slot];
        if (encounter == nullptr) continue;
        for (int32_t memberId : encounter->memberIds) {
            CBrelActor* member = Actor(memberId);
            if (member == nullptr || member->thingType != THING_TYPE_MONSTER ||
                !HasCreatureType(*member, TYPE_UNDEAD) || member->HasGameEffect(EFFECT_TURNED) ||
                member->GetHitPoints() <= 0) {
                continue;
            }
            // Tested after the other conditions, so the text appears only over living, unturned
            // undead that would otherwise have been candidates.
            if (HasMonsterQuality(*member, QUALITY_UNTURNABLE)) {
                PostToThing(memberId, GAMEMESSAGE_SHOW_TEXT, {TEXT_UNTURNABLE, 0, 255});
                continue;
            }
            // The distance is measured once and serves both the sorting and the decision below.
            candidates.push_back({member, DistanceBetween(actor, *member)});
        }
    }
    // Nearest first; equal distances keep their order.
    for (size_t pass = 0; pass + 1 < candidates.size(); ++pass) {
        // Each pass moves the farthest remaining candidate to the end: 30, 10, 20 becomes 10, 20,
        // 30 after the first. Writing the bounds as additions keeps the unsigned size from
        // wrapping when the list is empty.
        for (size_t j = 0; j + 1 < candidates.size() - pass; ++j) {
            if (candidates[j].distance > candidates[j + 1].distance) std::swap(candidates[j], candidates[j + 1]);
        }
    }

    const int32_t charisma = actor.GetAbilityModifier(5);
    const int32_t check = RollDice(20, 1) + charisma;
    const int32_t level = GetTurningLevel(GetClassLevelOf(actor, CLASS_CLERIC), GetClassLevelOf(actor, CLASS_PALADIN));
    // The check does not affect the budget; it only shifts the highest hit dice that the turning
    // level can reach.
    const int32_t highest = GetHighestHitDiceTurned(level, GetTurningLevelModifier(check));
    ShowCombatText(TEXT_TURNING_CHECK, actorId, {highest});
    // With 7 on the two dice, level 5 and charisma modifier 2, the budget starts at 14.
    const int32_t start = RollDice(6, 2) + level + charisma;
    ShowCombatText(TEXT_TURNING_BUDGET, actorId, {start});

    int32_t budget = start;
    for (const Candidate& candidate : candidates) {
        CBrelActor& undead = *candidate.undead;
        // Hit dice feed both the decision and the cost, so the two must use the same value.
        const int32_t hitDice = GetMonsterHitDice(undead);
        const int32_t undeadId = IdOf(undead);
        const TurningOutcome outcome =
            DecideTurning(hitDice, candidate.distance, budget, highest, level, undead.HasGameEffect(EFFECT_TURNED));
        // The damage is the maximum hit points, not the current ones, and names no attacker (-1).
        if (outcome == TURNING_DESTROYED) {
            PostToThing(undeadId, GAMEMESSAGE_FIGHT_COMMAND,
                        {FIGHT_TAKE_DAMAGE, 0, undead.GetMaxHitPoints(true), -1, 1, DESTROYED_VISUAL}, DESTROY_DELAY);
        } else if (outcome == TURNING_TURNED) {
            Post(ADDRESS_GAME_MASTER, actorId, ADDRESS_THING, undeadId, GAMEMESSAGE_FIGHT_COMMAND, {TURNED_SUB_CODE});
        }
        // Charged after the decision, so a candidate is judged by the budget before its own cost.
        // From 14, a cost of 4 leaves 10 for the next one.
        budget -= GetTurningCost(outcome, hitDice);
    }
    // An untouched budget stands for no effect, which covers an empty candidate list as well.
    if (budget == start) ShowCombatText(TEXT_NOTHING_TURNED, actorId);
    return true;
}
