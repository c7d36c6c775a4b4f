// The monster's frame: its behaviour outside a fight (guarding, patrolling,
// hunting and noticing the party) and the turn plan inside one.
#include <cstdlib>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/cDiceSource.h"
#include "rules/CMonster.h"
#include "rules/CObstructionItem.h"
#include "rules/CParty.h"
#include "rules/cItem.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/TurnPlanning.h"
#include "rules/sSpellCast.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace turn_planning;

namespace {

// Outside a fight a network game leaves monsters this far from their
// target (or the party's leader) alone.
constexpr float FAR_MONSTER = 1440.0f;
// A guard walks home when it stands farther away than this.
constexpr float HOME_SLACK = 24.0f;
// Guards look at their post once in 6 frames, hunters re-plan once in 24
// (their id modulo 12 against the frame count modulo 24).
constexpr uint32_t GUARD_PERIOD = 6;
constexpr uint32_t HUNT_ID_PERIOD = 12;
constexpr uint32_t HUNT_FRAME_PERIOD = 24;
// Hunters walk up to this distance of their quarry.
constexpr float HUNT_CLOSE = 108.0f;
// A hunter this dull gives up a quarry it cannot walk to.
constexpr int32_t DULL_HUNTER = 7;
constexpr float NO_DOOR_COST = 4.0e9f;
// Noticing: a character this close (share of the awareness radius) is
// noticed outright; crossing the radius or half of it is an encounter event.
constexpr float NOTICE_SHARE = 0.25f;
constexpr int32_t NOTICED_CLOSE = 1;
constexpr int32_t CAME_WITHIN_REACH = 0;
// Patrols wait one to three seconds at each point.
constexpr int32_t PATROL_WAIT_STEPS = 3;
constexpr float PATROL_WAIT_STEP_MS = 1000.0f;
constexpr int32_t INTERACT_USE = 1;

// Null and things that are not actors count as not alive, since dynamic_cast yields null for both.
// Callers can pass a lookup result unchecked.
bool IsAlive(const cRenderedThing* thing) {
    const auto* actor = dynamic_cast<const CBrelActor*>(thing);
    return actor != nullptr && actor->GetHitPoints() > 0;
}

}  // namespace

// Runs in a fixed order: pending setup, early exits, the monster's own behaviour, the base class
// update, then the turn plan. The early exits differ: a far monster in a network game skips
// everything after them, while a conversation still lets the base class run.
void CMonster::Update(float dt) {
    const sGameState* state = GetGameState();
    // The stance change waits for its time, but is brought forward when an attack is set and has
    // not started, so the weapon stance is updated before the attack goes on.
    if (stancePending != 0 &&
        (GetSystemTime() >= stanceTime || (states[STATE_ATTACK] != 0 && startedStates[STATE_ATTACK] == 0))) {
        stancePending = 0;
        UpdateWeaponStance();
    }
    CGameMaster* master = ctx::GetGameMaster();
    // Behaviour setup is put off until the game master is ready; clearing the flag makes it happen
    // once.
    if (behaviourInitPending != 0 && master != nullptr && master->ready != 0) {
        InitBehaviour(0);
        behaviourInitPending = 0;
    }
    const int32_t combat = state != nullptr ? state->combatState : COMBAT_STATE_NONE;
    if (IsNetworkGame() && combat != COMBAT_STATE_COMBAT) {
        int32_t reference = targetId;
        // Without a target the distance is measured to the party's first member.
        if (reference == -1 && master != nullptr) reference = master->GetParty().GetMember(0);
        cActorList* things = GetThings();
        const cRenderedThing* thing =
            things != nullptr && reference != -1 ? things->FindById(static_cast<ThingId>(reference)) : nullptr;
        Vector3 own;
        GetPosition(own);
        // Leaves before frameCounter is raised, so the frame slots used by guards and hunters
        // stand still as well.
        if (thing != nullptr && Distance3D(own, PositionOf(*thing)) > FAR_MONSTER) return;
    }
    ++frameCounter;
    if (combat == COMBAT_STATE_CONVERSATION) {
        CBrelActor::Update(dt);
        return;
    }
    // Once the combat state is no longer none, a walking or running monster is stopped, except in
    // combat during its own turn.
    if ((IsInState(STATE_WALK) || IsInState(STATE_RUN)) && combat != COMBAT_STATE_NONE &&
        (combat != COMBAT_STATE_COMBAT || turnActive == 0)) {
        StopMoving();
    }
    // Read before the base class update and applied after it, so the answer describes the casts as
    // they stood at the start of the frame.
    const bool castCounts = CountsRunningCast();
    const bool standing = GetHitPoints() > 0 && !IsDisabled();
    if (state != nullptr && state->gameMode == GAME_MODE_PLAY && standing) NoticeParty();
    if (combat == COMBAT_STATE_NONE && standing) UpdateIdleBehaviour(dt);
    CBrelActor::Update(dt);
    // An instance without authority still animates through the base class, but plans no turn.
    if (authority == 0) return;
    if (castCounts) actionsDone = 1;
    if (aiStep > 0) PlanTurn(dt);
}

// Tells whether a spell not yet launched should count as the active monster's action, and ends one
// whose target no longer qualifies. Only the first such cast is judged, as every path after the
// state test returns.
bool CMonster::CountsRunningCast() {
    if (authority == 0 || aiStep != 0 || ctx::GetActiveActor() != static_cast<int32_t>(id)) return false;
    for (const std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast || cast->state >= sSpellCast::STATE_LAUNCHED) continue;
        // A cast that is not aimed at a thing has no target to lose, so it counts at once.
        if (cast->targetKind != ACTION_TARGET_THING) return true;
        cActorList* things = GetThings();
        const auto* target = things != nullptr && cast->targetId != -1
                                 ? dynamic_cast<const CBrelActor*>(things->FindById(static_cast<ThingId>(cast->targetId)))
                                 : nullptr;
        if (target == nullptr || target->IsDisabled() || target->GetHitPoints() <= 0) {
            cast->End();
            return false;
        }
        Vector3 own;
        GetPosition(own);
        // The planned range is in feet, so FEET converts it to world units before the comparison.
        if (Distance3D(own, PositionOf(*target)) > static_cast<float>(plannedActionRange) * FEET) {
            DebugLog("AI cancels spell due to target moving out of range.\n");
            // The method returns straight after End, so the loop over spellCasts does not go on
            // once a cast has been ended.
            cast->End();
            return false;
        }
        return true;
    }
    return false;
}

void CMonster::NoticeParty() {
    cActorList* things = GetThings();
    if (things == nullptr) return;
    const float r = awarenessRadius;
    Vector3 m;
    GetPosition(m);
    // The walk starts at the first player character and stops at the first thing of another type,
    // so it relies on the list keeping things of one type together.
    for (cRenderedThing* thing = things->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER && noticed == 0; thing = thing->next) {
        if (!IsAlive(thing) || GetHitPoints() <= 0) continue;
        const Vector3 a = PositionOf(*thing);
        Vector3 v;
        thing->GetVisualPosition(v);
        const float fromMonster = Distance3D(a, m);
        const auto characterId = static_cast<int32_t>(thing->id);
        // With an awareness radius of 400, a character closer than 100 is noticed. That sets
        // noticed, which ends this loop and keeps it from running in later frames.
        if (fromMonster < r * NOTICE_SHARE && r != 0.0f) {
            PostToGameMaster(GAMEMESSAGE_ENCOUNTER_EVENT, {characterId, NOTICED_CLOSE});
            noticed = 1;
            break;
        }
        // A radius of zero or less turns noticing off.
        if (r <= 0.0f) continue;
        const float half = r / 2.0f;
        const float fromSpawn = Distance3D(a, spawnPoint);
        // The visual position is compared with the actual one to detect a crossing. With a radius
        // of 400, a character seen at 205 but standing at 190 has crossed the half radius of 200,
        // and an event is posted. This does not set noticed, so further events can follow.
        const float seenFrom = Distance3D(v, m);
        const bool cameWithin = (fromSpawn > r && fromMonster <= r) || (fromSpawn > half && fromMonster <= half) ||
                                (seenFrom > r && fromMonster <= r) || (seenFrom > half && fromMonster <= half);
        if (cameWithin) PostToGameMaster(GAMEMESSAGE_ENCOUNTER_EVENT, {characterId, CAME_WITHIN_REACH});
    }
}

void CMonster::UpdateIdleBehaviour(float elapsed) {
    const bool busy = IsInState(STATE_IDLE);
    switch (behaviourMode) {
        case MODE_GUARD:
        case MODE_GUARD_THEN_HUNT: {
            // The id spreads guards over the frames: id 14 gives 14 % 6 = 2, so that guard checks
            // its post on frames 2, 8, 14 and so on.
            if (busy || id % GUARD_PERIOD != frameCounter % GUARD_PERIOD) return;
            Vector3 own;
            GetPosition(own);
            if (Distance3D(own, homePosition) > HOME_SLACK) PostMoveTo(homePosition);
            return;
        }
        case MODE_PATROL:
            if (busy) return;
            patrolWait -= elapsed;
            // The wait must fall below zero before the next move is posted. It is drawn anew after
            // each move, and runs down only in frames that get past the state test above.
            if (patrolPointCount == 0 || patrolWait >= 0.0f) return;
            PostMoveTo(patrolPoints[patrolIndex % PATROL_SLOTS]);
            if (++patrolIndex >= patrolPointCount) patrolIndex = 0;
            patrolWait = static_cast<float>(NextRulesRandom() % PATROL_WAIT_STEPS + 1) * PATROL_WAIT_STEP_MS;
            return;
        case MODE_HUNT: UpdateHunt(); return;
        default: return;
    }
}

// Walks toward the target. If no walk is possible, the hunter either gives up or takes a door as
// its target instead; close to an item it uses the item and then turns to the party.
void CMonster::UpdateHunt() {
    if (IsInState(STATE_IDLE)) return;
    if (targetId == -1) {
        // The quarry is taken over now and acted on in a later call.
        targetId = quarryId;
        return;
    }
    // The remainders differ on purpose: id 30 gives 6, so that hunter plans on frames 6, 30 and
    // 54. Hunters therefore all plan in the first 12 frames of each 24.
    if (id % HUNT_ID_PERIOD != frameCounter % HUNT_FRAME_PERIOD) return;
    cActorList* things = GetThings();
    cRenderedThing* target = things != nullptr ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    if (target == nullptr) return;
    Vector3 own;
    GetPosition(own);
    if (Distance3D(own, PositionOf(*target)) > HUNT_CLOSE) {
        if (world != nullptr &&
            world->WalkThingTo(static_cast<int32_t>(id), targetId, static_cast<int32_t>(HUNT_CLOSE))) {
            return;
        }
        if (target->thingType == THING_TYPE_INTERACTIVE_ITEM || GetAbilityScore(ABILITY_INTELLIGENCE) <= DULL_HUNTER) {
            targetId = -1;
            // The quarry has to be cleared too, or the next call would take it up again as the
            // target.
            quarryId = -1;
            return;
        }
        SeekDoorTowardParty(own);
        return;
    }
    const auto* item = dynamic_cast<const cItem*>(target);
    // A nearby target that is not an item, such as a character, needs nothing more here.
    if (item == nullptr) return;
    if (!item->StandsOpen() && item->trapMarker == 0) {
        PostToGameMaster(GAMEMESSAGE_ACTION, {ACTION_INTERACT, INTERACT_USE, static_cast<int32_t>(item->id)});
    }
    // With the item dealt with, the hunt turns to the nearest living party member. If there is
    // none, targetId becomes -1 and a later call falls back to quarryId.
    targetId = FindNearestPartyMember();
}

// Makes the reachable door with the shortest way to it and on to a party member the new target. If
// no door qualifies, targetId stays as it was.
void CMonster::SeekDoorTowardParty(const Vector3& own) {
    cActorList* things = GetThings();
    CGameMaster* master = ctx::GetGameMaster();
    if (things == nullptr || master == nullptr) return;
    const CParty& party = master->GetParty();
    float best = NO_DOOR_COST;
    for (cRenderedThing* thing = things->GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
         thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
        const auto* door = dynamic_cast<const cItem*>(thing);
        if (door == nullptr || door->interactiveType != INTERACTIVE_ITEM_OBSTRUCTION || door->trapMarker != 0) continue;
        const Vector3 at = PositionOf(*door);
        const float toDoor = Distance3D(own, at);
        // The full cost is never below the distance to the door, so a door at or beyond the best
        // cost cannot win, and no path is planned for it. An open door within HUNT_CLOSE is passed
        // over because the hunter is already there.
        if (toDoor >= best || (toDoor <= HUNT_CLOSE && door->StandsOpen())) continue;
        CPath way(static_cast<int32_t>(id));
        if (!PlanPathTo(at, static_cast<int32_t>(door->id), way)) continue;
        for (int32_t slot = 0; slot < party.GetMemberCount(); ++slot) {
            const cRenderedThing* member = things->FindById(static_cast<ThingId>(party.GetMember(slot)));
            if (member == nullptr) continue;
            // A door 200 away and 500 from a member costs 700; one at 300 and 250 costs 550 and
            // replaces it. A third door at 600 is then skipped before any planning. Both legs are
            // straight-line distances.
            const float cost = toDoor + Distance3D(at, PositionOf(*member));
            if (cost >= best) continue;
            best = cost;
            targetId = static_cast<int32_t>(door->id);
        }
    }
}

// Returns -1 when no living party member is found. Player characters outside the party are
// ignored.
int32_t CMonster::FindNearestPartyMember() const {
    cActorList* things = GetThings();
    CGameMaster* master = ctx::GetGameMaster();
    if (things == nullptr || master == nullptr) return -1;
    const CParty& party = master->GetParty();
    Vector3 own;
    GetPosition(own);
    int32_t nearest = -1;
    float best = NO_DOOR_COST;
    for (cRenderedThing* thing = things->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        const auto memberId = static_cast<int32_t>(thing->id);
        if (!IsAlive(thing) || !party.IsMember(memberId)) continue;
        // Squared distances order the same way as real ones and save the square root. The starting
        // value is thus a squared limit too, equal to about 63,245 units.
        const float squared = (PositionOf(*thing) - own).LengthSquared();
        if (squared >= best) continue;
        best = squared;
        nearest = memberId;
    }
    return nearest;
}

// Without authority nothing is sent, so callers need no check of their own. The values fill p1 to
// p5 in order; slots not given keep the message's defaults.
void CMonster::PostToGameMaster(int32_t code, std::initializer_list<int32_t> parameters) const {
    if (authority == 0) return;
    ctx::Message message;
    message.code = code;
    int32_t* slots[] = {&message.p1, &message.p2, &message.p3, &message.p4, &message.p5};
    size_t n = 0;
    for (int32_t value : parameters) {
        // Values beyond the fifth are dropped instead of being written past the array.
        if (n < std::size(slots)) *slots[n++] = value;
    }
    message.network = true;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, message);
}

// The casts cut fractions toward zero, so 12.9 is sent as 12 and -12.9 as -12. The move may
// therefore end up to a unit off on each axis.
void CMonster::PostMoveTo(const Vector3& point) const {
    PostToGameMaster(GAMEMESSAGE_MOVE_TO,
                     {static_cast<int32_t>(point.x), static_cast<int32_t>(point.y), static_cast<int32_t>(point.z), 0});
}
