/*
 * Runs the turn loop of a fight over parallel arrays in initiative order, with current as the
 * index of the combatant whose turn it is. Update watches the clocks, faded combatants and the end
 * of the fight each frame, while HandleCombatMove reacts to the player and to the acting
 * combatant. Both lead to NextTurn, which moves current on to a combatant that can act and starts
 * its turn, or calls NewRound once the order is used up. Orders and reports leave as posted
 * messages. A step may end the fight, so code that goes on after one tests active again.
 */
#include "gamemaster/CCombatSession.h"

#include <algorithm>
#include <cmath>

#include "core/GameMessageAddress.h"
#include "core/NetworkRole.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/cCombatantHolding.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/cDiceSource.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// Actions of a turn: one in a surprise round, two after.
constexpr int32_t SURPRISE_BUDGET = 1;
constexpr int32_t TURN_BUDGET = 2;
// Game effects that change the budget: one more action, or one fewer.
constexpr int32_t EFFECT_EXTRA_ACTION = 60;
constexpr int32_t EFFECTS_FEWER_ACTIONS[] = {61, 70, 66, 68};
// Combatants under this effect take no turn.
constexpr int32_t EFFECT_NO_TURN = 22;
// The flags a combatant keeps from one of its turns to the next.
constexpr uint16_t FLAGS_KEPT_BETWEEN_TURNS = COMBATANT_RAGED | COMBATANT_FLEEING | COMBATANT_AWARE;
// The turn is taken from an actor this long after its time limit ran out.
constexpr float TURN_GRACE_MS = 10000.0f;
// The animation state of a figure still falling.
constexpr int32_t FALLING_STATE = 5;
// A combatant outside the fight's area stays while an enemy stands nearer.
constexpr float FLIGHT_ENEMY_RANGE = 600.0f;
// World units in a foot: encounter radii are kept in feet, while positions and distances are in
// units.
constexpr float FEET = 12.0f;
// Strings shown with a combatant's turn and when one is sent out of a duel.
constexpr int32_t TEXT_INITIATIVE = 882;
constexpr int32_t TEXT_SENT_OUT = 296;
// The duel whose combatants must stay inside its area.
constexpr const char* DUEL_ENCOUNTER = "DW03014";
// The end-turn command of the key map.
constexpr int32_t KEY_COMMAND_END_TURN = 4;
// The debug key's damage to every monster of the fight.
constexpr int32_t DEBUG_DAMAGE = 200;

void PostFromSession(int32_t code, std::initializer_list<int32_t> words) {
    Post(ADDRESS_GAME_MASTER, 1, ADDRESS_GAME, 0, code, words);
}

}  // namespace

// The marker for "nothing here" is -1, not 0, so the arrays that hold ids or slots must be filled
// before a search reads them; the header gives them no initial value.
CCombatSession::CCombatSession(CGameMaster* owner) : owner_(owner) {
    ids.fill(-1);
    stripSlot.fill(-1);
    for (std::array<int32_t, MAX_COMBATANTS>& row : enemies) row.fill(-1);
    for (std::array<int32_t, MAX_COMBATANTS>& row : opportunityTargets) row.fill(-1);
}

CCombatSession::~CCombatSession() { Reset(); }

// Drops the encounter pointers without deleting them, as the session does not own them. The counts
// and the combatant arrays keep their last values, so active is what tells whether they mean
// anything. On an idle session this does nothing, which lets the destructor call it in either
// case.
void CCombatSession::Reset() {
    if (active == 0) return;
    active = 0;
    encounters.fill(nullptr);
}

// --- Things of the fight ---

cRenderedThing* CCombatSession::Thing(int32_t id) const {
    // The lookups below build on this null: Actor passes it through its cast, and ThingType and
    // Faction turn it into -1. Callers can therefore hand in the id of a removed combatant without
    // testing it first.
    if (world == nullptr || id == -1) return nullptr;
    return FindThing(*world, id);
}

CBrelActor* CCombatSession::Actor(int32_t id) const { return dynamic_cast<CBrelActor*>(Thing(id)); }

int32_t CCombatSession::ThingType(int32_t id) const {
    const cRenderedThing* thing = Thing(id);
    return thing != nullptr ? thing->thingType : -1;
}

int32_t CCombatSession::Faction(int32_t id) const {
    const CBrelActor* actor = Actor(id);
    return actor != nullptr ? actor->GetFaction() : -1;
}

const CParty* CCombatSession::FirstParty() const {
    if (parties == nullptr || partyCount == 0) return nullptr;
    return (*parties)[0].get();
}

bool CCombatSession::IsPartyMember(int32_t id) const {
    const CParty* party = FirstParty();
    return party != nullptr && party->IsMember(id);
}

int32_t CCombatSession::EncounterOf(int32_t id) const {
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounters[slot] != nullptr && encounters[slot]->HasMember(id)) return static_cast<int32_t>(slot);
    }
    return -1;
}

// --- Queries ---

int32_t CCombatSession::IndexOf(int32_t id) const {
    if (active == 0) return -1;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        // A combatant taken out of the fight is no longer found, because its entry now holds -1
        // instead of its id.
        if (ids[k] == id) return static_cast<int32_t>(k);
    }
    return -1;
}

int32_t CCombatSession::GetEncounterId(int32_t slot) const {
    if (slot < 0 || slot >= encounterCount || encounters[static_cast<size_t>(slot)] == nullptr) return -1;
    return encounters[static_cast<size_t>(slot)]->encounterNumber;
}

// Reads a's row only, so the answer for (a, b) can differ from the one for (b, a). The test for -1
// comes first because removed combatants and free row entries hold that value and would otherwise
// match each other.
bool CCombatSession::AreEnemies(int32_t a, int32_t b) const {
    if (a == -1 || b == -1) return false;
    const uint32_t count = combatantCount < MAX_COMBATANTS ? combatantCount : MAX_COMBATANTS;
    for (uint32_t index = 0; index < count; ++index) {
        if (ids[index] != a) continue;
        for (int32_t enemy : enemies[index]) {
            if (enemy == b) return true;
        }
        return false;
    }
    return false;
}

bool CCombatSession::Threatens(int32_t a, int32_t b) const {
    if (!AreEnemies(a, b)) return false;
    const cRenderedThing* first = Thing(a);
    const CBrelActor* second = Actor(b);
    if (first == nullptr || second == nullptr) return false;
    Vector3 from;
    Vector3 to;
    first->GetPosition(from);
    second->GetPosition(to);
    // Being up and not disabled is asked of b alone; a only has to exist. Swapping the arguments
    // can therefore change the answer. A distance of exactly 108 is already too far.
    return (to - from).Length() < THREAT_RANGE && IsUp(*second) && !second->IsDisabled();
}

bool CCombatSession::IsFlatFooted(int32_t id) const {
    if (active == 0 || round >= 1) return false;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        if (ids[k] != id) continue;
        // Places after current have not had their turn and are caught out unless they were aware;
        // the others only while they wait to join. With current 2 in round 0, place 4 is
        // flat-footed unless aware, and place 1 is not unless waiting. Before the first turn
        // current lies past the end, so the waiting flag alone decides.
        if (k > current) return (flags[k] & COMBATANT_AWARE) == 0;
        return (flags[k] & COMBATANT_WAITING) != 0;
    }
    return true;
}

bool CCombatSession::IsActionSpent() const { return IsTurnActionSpent(actionsUsed, actionBudget, distanceMoved); }

int32_t CCombatSession::GetCurrentCombatant() const {
    // Once the order is used up, current equals combatantCount and there is nobody to name. The
    // entry itself can also be -1 when the combatant was removed during its turn.
    if (current >= combatantCount || current >= MAX_COMBATANTS) return -1;
    return ids[current];
}

bool CCombatSession::CanAct(uint32_t index) const {
    if (index >= combatantCount || index >= MAX_COMBATANTS) return false;
    const int32_t id = ids[index];
    if (id == -1 || (flags[index] & COMBATANT_WAITING) != 0) return false;
    const CBrelActor* actor = Actor(id);
    return actor != nullptr && IsUp(*actor) && !actor->IsDisabled() && !actor->HasGameEffect(EFFECT_NO_TURN);
}

bool CCombatSession::KeepsFightGoing(uint32_t k, bool dyingKeepsFight) const {
    const CBrelActor* actor = Actor(ids[k]);
    if (actor == nullptr || !IsUp(*actor)) return false;
    for (int32_t enemyId : enemies[k]) {
        if (enemyId == -1) continue;
        const CBrelActor* enemy = Actor(enemyId);
        if (enemy == nullptr) continue;
        if (IsUp(*enemy) || (dyingKeepsFight && enemy->IsInState(FALLING_STATE))) return true;
    }
    // A combatant under a side change may have left this enemy row, yet the fight must stay open
    // while the effect lasts, even with no other enemy standing. This one is not asked to be up.
    for (uint32_t j = 0; j < combatantCount && j < MAX_COMBATANTS; ++j) {
        if (j == k || ids[j] == -1 || AreEnemies(ids[k], ids[j])) continue;
        const CBrelActor* other = Actor(ids[j]);
        if (other != nullptr && other->HasSideChangeEffect()) return true;
    }
    return false;
}

bool CCombatSession::IsFightGoingOn(bool dyingKeepsFight) const {
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        if (KeepsFightGoing(k, dyingKeepsFight)) return true;
    }
    return false;
}

// True also comes back after reinforcements were called in, so that the caller drops the rest of
// its step. False can only come from EndCombat, when the fight goes on after all.
bool CCombatSession::ResolveFightOver() {
    if (reinforcementPending != 0) {
        AddReinforcements(0);
        return true;
    }
    return EndCombat();
}

// --- Messages of the turn ---

void CCombatSession::NotifyTurn(int32_t id, bool begin) {
    // The flag is taken from the combatant at current, whichever id the notice goes to. A
    // follow-up attack still pending would otherwise hold the turn open.
    if (current < combatantCount && current < MAX_COMBATANTS) flags[current] &= ~COMBATANT_FOLLOW_UP;
    if (begin) {
        if (const cRenderedThing* thing = Thing(id)) {
            Vector3 position;
            thing->GetPosition(position);
            PostToGame(GAMEMESSAGE_CAMERA_FOCUS, {TruncateToWord(position.x), TruncateToWord(position.y),
                                                  TruncateToWord(position.z), 1});
        }
    }
    PostToThing(id, GAMEMESSAGE_ACTOR_STATUS, {begin ? 1 : 0});
}

void CCombatSession::PostTurnState(uint16_t combatantFlags) {
    PostFromSession(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TURN_STATE, actionsUsed, static_cast<int32_t>(attacksThisTurn),
                                                TruncateToWord(distanceMoved), combatantFlags});
}

void CCombatSession::ChangeActionsUsed(bool increase, bool keepTurn) {
    actionsUsed += increase ? 1 : -1;
    const uint16_t currentFlags = current < MAX_COMBATANTS ? flags[current] : 0;
    PostTurnState(currentFlags);
    // The notice does not move current. The turn passes on when the combatant's own report reaches
    // HandleCombatMove, or when Update loses patience. With a budget of 2 the first action brings
    // the count to 1 and sends nothing; the second sends the notice.
    if (actionsUsed >= actionBudget && !keepTurn) NotifyTurn(GetCurrentCombatant(), false);
}

// --- Order ---

void CCombatSession::RollInitiative() {
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        // An entry without an actor still gets a roll, with a modifier of 0, so each place in the
        // order has a value to sort by.
        const CBrelActor* actor = ids[k] >= 0 ? Actor(ids[k]) : nullptr;
        const int32_t modifier = actor != nullptr ? actor->GetInitiative() : 0;
        // The modifier is kept beside the total because SortByInitiative needs it to settle ties.
        initiativeModifier[k] = static_cast<int16_t>(modifier);
        initiative[k] = static_cast<int16_t>(RollDice(20, 1) + modifier);
    }
    SortByInitiative();
}

// Rows hold ids and not places, so moving two whole rows keeps the enemy links right without
// touching the other rows. An array added to this parallel set must be swapped here too, unless it
// is rebuilt after sorting, as stripSlot is. Both indices must be below MAX_COMBATANTS.
void CCombatSession::SwapCombatants(uint32_t a, uint32_t b) {
    std::swap(ids[a], ids[b]);
    std::swap(flags[a], flags[b]);
    std::swap(initiative[a], initiative[b]);
    std::swap(initiativeModifier[a], initiativeModifier[b]);
    for (uint32_t e = 0; e < combatantCount && e < MAX_COMBATANTS; ++e) {
        std::swap(enemies[a][e], enemies[b][e]);
        std::swap(opportunityTargets[a][e], opportunityTargets[b][e]);
    }
}

// Swaps neighbours until a pass changes nothing. The index current is not adjusted, so sorting in
// the middle of a round can change whose turn it names.
void CCombatSession::SortByInitiative() {
    const uint32_t count = combatantCount < MAX_COMBATANTS ? combatantCount : MAX_COMBATANTS;
    if (count <= 1) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (uint32_t j = 0; j + 1 < count; ++j) {
            // Both comparisons are strict: two equal entries are never swapped, which keeps their
            // order and lets the loop end. A 15 with modifier 2 ahead of a 15 with modifier 4 is
            // swapped once and then stays.
            const bool later = initiative[j] < initiative[j + 1] ||
                               (initiative[j] == initiative[j + 1] && initiativeModifier[j] < initiativeModifier[j + 1]);
            if (!later) continue;
            SwapCombatants(j, j + 1);
            swapped = true;
        }
    }
}

void CCombatSession::SetInitiative(int32_t id, int32_t kind) {
    const int32_t k = IndexOf(id);
    if (k < 0) return;
    if (kind == 5) {
        // One less than the last entry puts the combatant behind it at the next sort: a last value
        // of 4 gives 3. This relies on the order being sorted at the time, so that the last entry
        // is the lowest.
        initiative[static_cast<size_t>(k)] = static_cast<int16_t>(initiative[combatantCount - 1] - 1);
        return;
    }
    const CBrelActor* actor = Actor(id);
    initiative[static_cast<size_t>(k)] = static_cast<int16_t>((actor != nullptr ? actor->GetInitiative() : 0) + 20);
}

void CCombatSession::RebuildInitiativeStrip(bool highlight) {
    int32_t slots = 0;
    // Whether the last entry given a slot was no player character.
    bool lastWasOther = false;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        stripSlot[k] = -1;
        const CBrelActor* actor = Actor(ids[k]);
        // Entries skipped here and below leave lastWasOther as it is, so monsters on both sides of
        // a fallen player character still share one slot.
        if (actor == nullptr || !IsUp(*actor)) continue;
        if ((flags[k] & COMBATANT_WAITING) != 0) {
            PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_INITIATIVE_STRIP, 2, ids[k]});
            continue;
        }
        int32_t slot = slots;
        if (actor->thingType == THING_TYPE_PLAYER_CHARACTER) {
            // The member's own colour: a target's pulse or a highlight may
            // tint it for the moment.
            const auto colour = static_cast<int32_t>(actor->packedTint);
            PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_INITIATIVE_STRIP, 0, slot, 0, colour, ids[k]});
            lastWasOther = false;
        } else {
            // Neighbouring combatants that are not player characters share a slot. Player,
            // monster, monster, player get the slots 0, 1, 1 and 2, and the closing message
            // reports 3 slots.
            if (lastWasOther) slot = slots - 1;
            PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_INITIATIVE_STRIP, 0, slot, 1, 0, ids[k]});
            lastWasOther = true;
        }
        stripSlot[k] = static_cast<int8_t>(slot);
        slots = slot + 1;
    }
    PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_INITIATIVE_STRIP, 0, -1, slots});
    if (highlight && current < MAX_COMBATANTS) {
        PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_INITIATIVE_STRIP, 1, stripSlot[current]});
    }
}

// --- Turns and rounds ---

void CCombatSession::SkipUnableCombatants() {
    while (current < combatantCount && !CanAct(current)) {
        // Those who are passed over get the same round of time as those who act, so effects on
        // them keep running although they take no turn. Removed entries have nobody to send it to.
        if (ids[current] != -1) PostToThing(ids[current], GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ROUND_TICK, ROUND_MS});
        ++current;
    }
}

void CCombatSession::NextTurn(bool advance) {
    for (;;) {
        // The start mark goes to place 0 whatever advance says; counting up from it would run
        // further past the end and the first turn would never be given.
        if (current == combatantCount + 1) {
            current = 0;
        } else if (advance) {
            ++current;
        }
        SkipUnableCombatants();
        if (current >= combatantCount) {
            // NewRound starts the first turn of the new round itself, so nothing more may be done
            // here.
            NewRound();
            return;
        }
        const int32_t id = ids[current];
        PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ROUND_TICK, ROUND_MS});
        PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_INITIATIVE_STRIP, 1, stripSlot[current]});
        if (!IsFightGoingOn(false)) {
            if (reinforcementPending != 0) {
                AddReinforcements(0);
                return;
            }
            // When EndCombat refuses, the fight goes on with the same combatant, provided it can
            // still act after what that call changed.
            if (EndCombat()) return;
        }
        if (CanAct(current)) {
            NotifyTurn(id, true);
            BeginTurn();
            RebuildInitiativeStrip(true);
            return;
        }
        // The next pass has to leave this combatant behind even if the caller asked to stay on it.
        advance = true;
    }
}

void CCombatSession::BeginTurn() {
    turnTimerRunning = 1;
    turnTimer = 0.0f;
    turnElapsed = 0.0f;
    distanceMoved = 0.0f;
    actionsUsed = 0;
    attacksThisTurn = 0;
    const int32_t id = ids[current];
    PostTurnState(flags[current]);
    lastTargetId = -1;
    PostFromSession(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_CURRENT_COMBATANT, id});
    if (owner_ != nullptr) owner_->CancelTargetSelection();
    // Choices such as the defensive stance last through the others' turns and lapse only here,
    // when the combatant's own next turn begins.
    flags[current] &= FLAGS_KEPT_BETWEEN_TURNS;
    actionBudget = round < 0 ? SURPRISE_BUDGET : TURN_BUDGET;
    PostFromSession(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ACTION_BUDGET, actionBudget});
    const CBrelActor* actor = Actor(id);
    if (actor != nullptr) {
        actor->GetPosition(moveStartPosition);
        int32_t change = 0;
        if (actor->HasGameEffect(EFFECT_EXTRA_ACTION)) {
            change = 1;
        } else {
            // The change is set and not counted, so several of these effects together still cost
            // one action. The extra action is tested first and hides them. A normal turn thus has
            // 1 to 3 actions.
            for (int32_t effect : EFFECTS_FEWER_ACTIONS) {
                if (actor->HasGameEffect(effect)) change = -1;
            }
        }
        if (change != 0) {
            actionBudget += change;
            PostFromSession(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ACTION_BUDGET, actionBudget});
        }
    }
    // Only the number shown is raised to 1; an initiative of -2 keeps its value for sorting.
    PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_INITIATIVE, id, initiative[current] < 1 ? 1 : initiative[current]});
}

int32_t CCombatSession::LargestEncounterRadius() const {
    int32_t largest = 0;
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounters[slot] == nullptr) continue;
        const int32_t radius = encounters[slot]->record.GetRadiusFeet();
        if (radius > largest) largest = radius;
    }
    return largest;
}

void CCombatSession::CheckFlight() {
    const bool duel = encounterCount > 0 && encounters[0] != nullptr &&
                      encounters[0]->record.GetName() == DUEL_ENCOUNTER;
    // A largest radius of 30 feet gives a range of 360 units around the centre.
    const float areaRange = static_cast<float>(LargestEncounterRadius()) * FEET;
    bool duellistInside = false;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        const int32_t id = ids[k];
        const CBrelActor* actor = Actor(id);
        if (actor == nullptr || actor->thingType == THING_TYPE_MONSTER) continue;
        // Outside a duel, a combatant that has not properly entered the fight yet is not judged by
        // where it stands. NewRound raises round only after this check, so the test still sees the
        // round that has just ended.
        if (!duel && IsFlatFooted(id)) continue;
        if (!IsUp(*actor) || actor->IsDisabled()) continue;
        Vector3 position;
        actor->GetPosition(position);
        bool sendOut = false;
        bool flee = false;
        if ((position - centre).Length() < areaRange) {
            if (duel) {
                // The first one found inside, in initiative order, keeps the duel; any further one
                // is sent out, as are those standing outside the area.
                sendOut = duellistInside;
                duellistInside = true;
            }
        } else if (duel) {
            sendOut = true;
        } else {
            flee = true;
            for (int32_t enemyId : enemies[k]) {
                const CBrelActor* enemy = enemyId != -1 ? Actor(enemyId) : nullptr;
                if (enemy == nullptr || !IsUp(*enemy) || enemy->IsDisabled()) continue;
                Vector3 enemyPosition;
                enemy->GetPosition(enemyPosition);
                // One able enemy nearer than 600 units, which is 50 feet, is enough to cancel the
                // flight. With none that near the combatant flees, though it keeps its place in
                // the order.
                if ((enemyPosition - position).Length() < FLIGHT_ENEMY_RANGE) flee = false;
            }
        }
        if (sendOut) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_SENT_OUT, id});
            RemoveCombatant(static_cast<int32_t>(k));
        } else if (flee) {
            flags[k] |= COMBATANT_FLEEING;
            PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_FLEE});
        }
    }
}

// Closes the old round and opens the next. The order of steps matters: sorting comes while no turn
// depends on current, and the flight check comes before round and the waiting flags change.
void CCombatSession::NewRound() {
    SortByInitiative();
    if (!IsFightGoingOn(false) && ResolveFightOver()) return;
    const int32_t trigger = round + 1;
    // The trigger is the number of the round about to begin. After a surprise round, -1, it would
    // be 0, which AddReinforcements takes to mean that the fight was won, so that case is left
    // out.
    if (trigger != 0) AddReinforcements(trigger);
    if (active == 0) return;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        for (uint32_t e = 0; e < combatantCount && e < MAX_COMBATANTS; ++e) opportunityTargets[k][e] = -1;
    }
    CheckFlight();
    ++round;
    current = 0;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        // Those who joined or were surprised enter the order now. Awareness has to outlast round
        // 0, where IsFlatFooted still asks for it, and goes when round 1 begins.
        flags[k] &= ~COMBATANT_WAITING;
        if (round > 0) flags[k] &= ~COMBATANT_AWARE;
    }
    SkipUnableCombatants();
    // Nobody was able to take a turn, so another round would find nobody either.
    if (current >= combatantCount) {
        EndCombat();
        return;
    }
    const int32_t id = ids[current];
    NotifyTurn(id, true);
    PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ROUND_TICK, ROUND_MS});
    BeginTurn();
    RebuildInitiativeStrip(true);
    if (world != nullptr) {
        // The walk stops at the first thing of another type, so it counts on the list keeping
        // things of one type together.
        for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
             thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
            PostToThing(static_cast<int32_t>(thing->id), GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ROUND_TICK, ROUND_MS});
        }
    }
    opportunityCount.fill(0);
}

void CCombatSession::RemoveCombatant(int32_t index) {
    if (index < 0 || static_cast<uint32_t>(index) >= combatantCount || index >= MAX_COMBATANTS) return;
    const int32_t id = ids[static_cast<size_t>(index)];
    if (id == -1) return;
    cCombatantHolding* holding = GetCombatantHolding();
    if (holding != nullptr && world != nullptr) holding->Add(world->GetActorList(), id);
    PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBATANT_REMOVED, id, 1});
    // The entry is blanked and not closed up, so current and the index of a loop that calls this
    // still point at the right places. combatantCount does not fall, and a second call for the
    // same index returns early.
    ids[static_cast<size_t>(index)] = -1;
}

bool CCombatSession::IsPlayerReadingAMenu() const {
    // In a network game the clock keeps running, since other players would have to wait for the
    // reader.
    if (IsNetworkGame()) return false;
    const auto* member = dynamic_cast<const CPlayerCharacter*>(Actor(GetCurrentCombatant()));
    return member != nullptr && member->playerControlled != 0 && member->IsActionMenuOpen();
}

void CCombatSession::Update(float dt) {
    if (active == 0) return;
    if (!IsPlayerReadingAMenu()) {
        if (turnTimerRunning != 0) turnTimer += dt;
        turnElapsed += dt;
    }
    const float limit = GetCombatTurnTimeLimit();
    // Two clocks run against the limit. With a combat speed of 4 it is 30000 ms: the first clock
    // then sends the turn-end notice, and if the turn has not passed on by 40000 ms on the second,
    // it is taken away.
    if (limit != -1.0f) {
        if (limit < turnTimer) {
            // Stopping and clearing this clock keeps the notice from going out again each frame;
            // turnElapsed runs on for the grace time.
            turnTimerRunning = 0;
            turnTimer = 0.0f;
            NotifyTurn(GetCurrentCombatant(), false);
        } else if (limit + TURN_GRACE_MS < turnElapsed) {
            NotifyTurn(GetCurrentCombatant(), false);
            NextTurn(true);
            if (active == 0) return;
        }
    }
    if (const CBrelActor* actor = Actor(GetCurrentCombatant()); actor != nullptr && actor->fadedOut != 0) {
        RemoveCombatant(static_cast<int32_t>(current));
        NextTurn(true);
        if (active == 0) return;
    }
    bool goingOn = false;
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS && !goingOn; ++k) {
        const CBrelActor* actor = Actor(ids[k]);
        if (actor != nullptr && actor->fadedOut != 0) {
            RemoveCombatant(static_cast<int32_t>(k));
            continue;
        }
        // An enemy still falling counts here, so the fight does not close before the fall is over.
        // NextTurn and NewRound ask the stricter question.
        goingOn = KeepsFightGoing(k, true);
    }
    bool partyStands = false;
    if (const CParty* party = FirstParty()) {
        for (int32_t m = 0; m < party->GetMemberCount() && !partyStands; ++m) {
            const CBrelActor* member = Actor(party->GetMember(m));
            partyStands = member != nullptr && IsUp(*member);
        }
    }
    // The loss is tested before the win, so a fight in which both sides are down goes to EndCombat
    // without calling reinforcements. Having no party at all counts as nobody standing.
    if (!partyStands && EndCombat()) return;
    if (!goingOn && ResolveFightOver()) return;
    // The debug key counts while it is down and when it was pressed since the
    // last frame, so that a quick tap between two frames is not lost. A
    // monster already down takes nothing from it.
    const sGameState* state = GetGameState();
    if (state != nullptr && state->cheatKeys != 0 && platform::GetKeyState().Query(platform::KEY_BACK) != 0) {
        for (uint32_t slot = 0; slot < encounterCount; ++slot) {
            const CEncounter* encounter = encounters[slot];
            if (encounter == nullptr) continue;
            for (int32_t memberId : encounter->memberIds) {
                const CBrelActor* monster = memberId != -1 ? Actor(memberId) : nullptr;
                if (monster == nullptr || monster->thingType != THING_TYPE_MONSTER || !IsUp(*monster)) continue;
                PostToThing(memberId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, DEBUG_DAMAGE, -1});
            }
        }
    }
}

bool CCombatSession::HandleCombatMove(const sGameMessage& message) {
    if (message.code == GAMEMESSAGE_KEY_COMMAND && message.p1 == KEY_COMMAND_END_TURN) {
        // The key does not wait for the combatant's report: the notice goes out and the turn
        // passes on at once.
        NotifyTurn(GetCurrentCombatant(), false);
        NextTurn(true);
        return false;
    }
    // Only the combatant whose turn it is may end it, move or act. A late report from the one
    // before would otherwise cost the next combatant its turn.
    const bool fromCurrent = message.senderId == GetCurrentCombatant();
    if (message.code == GAMEMESSAGE_ACTOR_STATUS && fromCurrent) {
        NextTurn(true);
        return true;
    }
    if (message.code == GAMEMESSAGE_MOVE_TO && fromCurrent) return HandleMoveRequest(message);
    if (message.code == GAMEMESSAGE_FIGHT_COMMAND && fromCurrent) return HandleActionRequest(message);
    return false;
}

float GetCombatTurnTimeLimit() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->combatSpeed == 0.0f) return -1.0f;
    // A speed of 9 leaves 5000 ms and a speed of 1 leaves 45000 ms.
    return (10.0f - state->combatSpeed) * 5000.0f;
}

bool GetSelectedTurnTimeUsed(float& used) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return false;
    const cActorList& things = state->world->GetActorList();
    const int32_t selected = things.GetSelectedId();
    // The test comes before the cast to unsigned, which would turn -1 into a huge id.
    if (selected == -1) return false;
    const auto* actor = dynamic_cast<const CBrelActor*>(things.FindById(static_cast<uint32_t>(selected)));
    if (actor == nullptr || actor->IsInState(STATE_HIT) || GetCombatTurnTimeLimit() <= -1.0f) return false;
    // The fraction is read from the actor and not from a combat session, so the bar needs no
    // access to the fight. Clamping keeps the share within the bar when the fraction runs over.
    used = actor->turnActive != 0 ? std::clamp(actor->turnTimeFraction, 0.0f, 1.0f) : 1.0f;
    return true;
}
