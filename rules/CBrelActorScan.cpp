// The rules actor's AI turn: the incremental scan for a target and, when no
// foe can be reached, for the door that leads toward the party.
#include <algorithm>

#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CObstructionItem.h"
#include "rules/CParty.h"
#include "rules/SpellTables.h"
#include "rules/cItem.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/TurnPlanning.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace turn_planning;

namespace {

// Below this Intelligence an actor is dull: it keeps to the nearest foe and
// opens no doors.
constexpr int32_t DULL_BELOW = 8;
// Within this distance a candidate is taken without planning a path, and an open door is no longer
// worth walking to.
constexpr float CLOSE = 108.0f;
// Beyond this a candidate is no target for an attack from a chosen side.
constexpr float SIDE_ATTACK_REACH = 216.0f;
constexpr float IN_RANGE_BONUS = 50.0f;
// Large enough to lift a nearer foe over the usual level, class and distance bonuses.
constexpr float DULL_BONUS = 5000.0f;
// Raises both ends of the sight test from a waypoint by the same height.
constexpr float WAYPOINT_LIFT = 24.0f;
constexpr float NO_DOOR_DISTANCE = 4.0e9f;
// The best distance a fresh scan starts from.
constexpr float NO_CANDIDATE_DISTANCE = 1.0e13f;
constexpr int32_t DOOR_RANGE_FEET = 9;
// Models of door leaves.
constexpr int32_t FIRST_DOOR_MODEL = 67;
constexpr int32_t LAST_DOOR_MODEL = 79;

// The length of the walk from the start along the path up to and with
// waypoint last (-1: the whole path).
float WalkLength(const Vector3& start, const CPath& way, int32_t last) {
    float length = 0.0f;
    Vector3 from = start;
    const int32_t count = way.GetWaypointCount();
    // A waypoint index past the end is treated like -1. An empty path gives end = -1, so the loop
    // does not run and the length is 0.
    const int32_t end = last < 0 || last >= count ? count - 1 : last;
    for (int32_t n = 0; n <= end; ++n) {
        const sPathWaypoint* point = way.GetWaypoint(n);
        if (point == nullptr) break;
        length += Distance3D(from, point->position);
        from = point->position;
    }
    return length;
}

// Doors on levels whose door flag is set can be opened by monsters; the
// level table keeps that flag in the byte after the level name.
bool LevelHasDoors(const CWorld* world) { return world != nullptr && world->GetLevel().outdoorFlag != 0; }

// An obstruction that counts as a door: no trap marker, a door model and a
// clear blocking byte.
const CObstructionItem* AsDoor(const cRenderedThing* thing) {
    // The cast also turns a null thing into a null door, so the test below covers both cases.
    const auto* door = dynamic_cast<const CObstructionItem*>(thing);
    if (door == nullptr || door->interactiveType != INTERACTIVE_ITEM_OBSTRUCTION || door->trapMarker != 0) {
        return nullptr;
    }
    if (door->modelId < FIRST_DOOR_MODEL || door->modelId > LAST_DOOR_MODEL || door->blocking != 0) return nullptr;
    return door;
}

}  // namespace

// Prepares a fresh scan and has to run before its first ScanTargets call, because the scan keeps
// its progress in these fields between calls. A null cursor means the start of the thing list.
void CBrelActor::ResetScan() {
    scanCursor = nullptr;
    scanBest = nullptr;
    scanBestScore = 0.0f;
    scanBestDistance = NO_CANDIDATE_DISTANCE;
    hasPlannedPosition = 0;
    scanFirstPass = 1;
    scanDisabledSeen = 0;
    scanSecondPass = 0;
}

// Does a small piece of work per call: one candidate or one door. False asks the caller to call
// again with the same mode; true means the scan is over, with the outcome in aiStep and the target
// fields.
bool CBrelActor::ScanTargets(int32_t mode, int32_t ignored) {
    static_cast<void>(ignored);
    cActorList* things = GetThings();
    if (things == nullptr) return EndDoorScan(mode);
    if (scanFirstPass == 0) return ScanNextDoor(mode, *things);
    if (CBrelActor* candidate = NextScanCandidate(*things)) {
        WeighCandidate(mode, *candidate);
        return false;
    }
    return EndTargetPass();
}

// Resumes after the thing seen last and returns the next enemy worth weighing, or null at the end
// of the list. Disabled enemies are held back for a second pass, unless the party is already
// defeated.
CBrelActor* CBrelActor::NextScanCandidate(cActorList& things) {
    CGameMaster* master = ctx::GetGameMaster();
    cRenderedThing* thing = scanCursor == nullptr ? things.GetFirst() : scanCursor->next;
    for (; thing != nullptr; thing = thing->next) {
        // The cursor moves before the filters run, so things that are skipped are not looked at
        // again on the next call.
        scanCursor = thing;
        if (!IsCreatureType(thing->thingType)) continue;
        auto* other = dynamic_cast<CBrelActor*>(thing);
        if (other == nullptr || other->IsDown()) continue;
        if (!ctx::AreEnemies(static_cast<int32_t>(id), static_cast<int32_t>(thing->id))) continue;
        if (!other->IsDisabled() || scanSecondPass != 0) return other;
        // This count is what lets EndTargetPass decide whether a second pass could find anything.
        ++scanDisabledSeen;
        if (master != nullptr && IsPartyDefeated(master->GetParty())) return other;
    }
    return nullptr;
}

// Keeps a spell from being aimed at a target the game master refuses or, for some spells with
// several targets, at one already picked. Actions that are neither arcane nor divine skip the
// first test.
bool CBrelActor::IsSpellTargetAllowed(const CBrelActor& candidate) const {
    CGameMaster* master = ctx::GetGameMaster();
    if (master == nullptr) return true;
    const int32_t candidateId = static_cast<int32_t>(candidate.id);
    const int32_t casterKind = CasterKindOfAction(pendingAction);
    if ((casterKind == CASTER_KIND_ARCANE || casterKind == CASTER_KIND_DIVINE) &&
        !master->CanAddSpellTarget(pendingActionArg, casterKind, static_cast<int32_t>(id), candidateId)) {
        return false;
    }
    if (multiTargetCast == 0) return true;
    const sSpellRecord* spell = GetSpellRecord(casterKind, pendingActionArg);
    const sSpellEffect* effect = spell != nullptr ? GetSpellEffect(spell->effectIndex) : nullptr;
    const sSpellSpread* spread = effect != nullptr ? GetSpellSpread(effect->spreadIndex) : nullptr;
    // Repeated targets are refused for a spread whose countDieSides is 0; with any other value the
    // same creature may be picked again.
    if (spread == nullptr || spread->countDieSides != 0) return true;
    // The clamp keeps the loop inside the pendingTargets array whatever the stored count is.
    const int32_t chosen = std::clamp<int32_t>(master->pendingTargetCount, 0, CGameMaster::MAX_PENDING_TARGETS);
    for (int32_t n = 0; n < chosen; ++n) {
        if (master->pendingTargets[static_cast<size_t>(n)] == candidateId) return false;
    }
    return true;
}

// Compares one enemy with the best so far and records it if it scores higher and can be attacked
// or approached. Every early return leaves the previous best untouched.
void CBrelActor::WeighCandidate(int32_t mode, CBrelActor& candidate) {
    if (!IsSpellTargetAllowed(candidate)) return;
    const int32_t candidateId = static_cast<int32_t>(candidate.id);
    const bool inSight =
        world != nullptr && world->LineOfSight(static_cast<int32_t>(id), candidateId, 0, EYE_HEIGHT, 0) != 0;
    Vector3 own;
    GetPosition(own);
    const Vector3 at = PositionOf(candidate);
    // In a side attack the actor must already stand on the requested side of the candidate, as
    // judged by the candidate's facing.
    if (mode != SCAN_ANY_SIDE && GetRelativeFacing(own, at, candidate.facing) != mode) return;

    const float d = Distance3D(own, at);
    float score = ScoreTarget(aiPreferences[PREFERENCE_WEIGHT], candidate);
    if (score != 0.0f) {
        if (d <= static_cast<float>(actionRange) * FEET && inSight) score += IN_RANGE_BONUS;
        if (GetAbilityScore(ABILITY_INTELLIGENCE) < DULL_BELOW && d < scanBestDistance) {
            // Makes the nearest foe win for a dull actor. With a best of 120 at 300 units, a foe
            // at 200 units worth 60 gets 60 + 120 + 5000 = 5180. The first candidate gets the
            // bonus as well, since the starting distance is huge.
            score += scanBestScore + DULL_BONUS;
        }
        if (mode != SCAN_ANY_SIDE && d > SIDE_ATTACK_REACH) score = 0.0f;
    }
    // The best starts at 0, so a score zeroed above is dropped here, and on a tie the earlier
    // candidate stays.
    if (score <= scanBestScore) return;

    float counted = d;
    bool planned = false;
    Vector3 point;
    if (d > CLOSE) {
        // The action counts as ranged when it reaches farther than half the movement rate plus 9:
        // at a rate of 30, from 25 up. A ranged actor with a clear view keeps the straight
        // distance and needs no path.
        const bool ranged = actionRange > GetMovementRate() / 2 + 9;
        if (ranged && !inSight) {
            // While targets for a multiple cast are being gathered, no walk to a firing point is
            // planned, so an unseen candidate is dropped.
            if (multiTargetCast != 0) return;
            if (!FindFiringPoint(candidate, point, counted)) return;
            planned = true;
        } else if (!ranged) {
            CPath way(static_cast<int32_t>(id));
            if (PlanPathTo(at, candidateId, way)) {
                counted = WalkLength(own, way, -1);
            } else {
                const sPathWaypoint* last = way.GetLastWaypoint();
                // A path that was cut short is still useful on a level without the door flag: the
                // actor heads for its last waypoint. With the flag set the candidate is rejected,
                // which leaves the door scan to find a way.
                if (way.outcome != CPath::OUTCOME_CUT_SHORT || last == nullptr || LevelHasDoors(world)) return;
                counted = WalkLength(own, way, -1);
                point = last->position;
                planned = true;
            }
        }
    }
    scanBest = &candidate;
    // The straight distance is kept for the dull actor's comparison, while targetDistance holds
    // the length of the walk where one was measured.
    scanBestDistance = d;
    scanBestScore = score;
    targetDistance = counted;
    hasPlannedPosition = planned ? 1 : 0;
    if (planned) plannedPosition = point;
}

// Walks the planned path from its start and takes the first waypoint from which the candidate is
// in range and visible, which keeps the walk short. point and counted are written on success
// alone.
bool CBrelActor::FindFiringPoint(const CBrelActor& candidate, Vector3& point, float& counted) {
    CPath way(static_cast<int32_t>(id));
    const Vector3 at = PositionOf(candidate);
    PlanPathTo(at, static_cast<int32_t>(candidate.id), way);
    // The outcome is tested instead of the planner's return value, so a path that stops short can
    // still offer a firing point.
    if (way.outcome == CPath::OUTCOME_NONE || world == nullptr) return false;
    Vector3 own;
    GetPosition(own);
    const float reach = static_cast<float>(actionRange) * FEET;
    const Vector3 lift(0.0f, 0.0f, WAYPOINT_LIFT);
    for (int32_t n = 0; n < way.GetWaypointCount(); ++n) {
        const sPathWaypoint* waypoint = way.GetWaypoint(n);
        if (waypoint == nullptr) break;
        const float fromTarget = Distance3D(waypoint->position, at);
        // Waypoints within 108 units of the target are skipped as too near, those beyond the
        // action's range as too far.
        if (fromTarget <= CLOSE || fromTarget > reach) continue;
        if (world->LineOfSightFromPoint(static_cast<int32_t>(id), waypoint->position + lift, at + lift, 0) == 0) {
            continue;
        }
        point = waypoint->position;
        counted = WalkLength(own, way, n);
        return true;
    }
    return false;
}

// Closes a pass over the creatures in one of three ways: with a target, with a second pass that
// admits disabled enemies, or with the switch to doors.
bool CBrelActor::EndTargetPass() {
    if (scanBest != nullptr) {
        targetPosition = PositionOf(*scanBest);
        targetId = static_cast<int32_t>(scanBest->id);
        ++aiStep;
        return true;
    }
    if (scanDisabledSeen != 0 && scanSecondPass == 0) {
        // Restarting the cursor is enough here, as no candidate was accepted and the best score is
        // still 0.
        scanSecondPass = 1;
        scanCursor = nullptr;
        return false;
    }
    // The door scan reports its find through targetId, so it must be -1 before the first door is
    // weighed.
    targetId = -1;
    targetDistance = 0.0f;
    multiTargetDone = 1;
    doorBestDistance = NO_DOOR_DISTANCE;
    doorOpen = 1;
    // From now on ScanTargets goes to the doors instead of the creatures.
    scanFirstPass = 0;
    scanCursor = nullptr;
    // Doors are no use to a multiple cast, so it finishes with the targets it has.
    if (multiTargetCast != 0) {
        aiStep = STEP_FINISH;
        return true;
    }
    return false;
}

bool CBrelActor::ScanNextDoor(int32_t mode, cActorList& things) {
    if (GetAbilityScore(ABILITY_INTELLIGENCE) < DULL_BELOW || HasSideChangeEffect() || !LevelHasDoors(world)) {
        return EndDoorScan(mode);
    }
    cRenderedThing* thing = scanCursor == nullptr ? things.GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM) : scanCursor->next;
    // The loop ends at the first thing of another type, so it relies on interactive items standing
    // next to each other in the list.
    for (; thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
        scanCursor = thing;
        const CObstructionItem* door = AsDoor(thing);
        if (door == nullptr) continue;
        WeighDoor(*door);
        return false;
    }
    return EndDoorScan(mode);
}

// Rates a door by the straight distance to it plus the distance from it to a party member, and
// keeps the smallest sum. A door 200 units away with a member 300 beyond it counts 500.
void CBrelActor::WeighDoor(const CObstructionItem& door) {
    Vector3 own;
    GetPosition(own);
    const Vector3 at = PositionOf(door);
    const float d = Distance3D(own, at);
    // The sum can't be less than its first part, so a door this far off is dropped before the
    // costlier path planning.
    if (d >= doorBestDistance) return;
    const bool open = door.StandsOpen();
    // Standing at an open door already, the actor would gain nothing by choosing it.
    if (d <= CLOSE && open) return;
    CPath way(static_cast<int32_t>(id));
    if (!PlanPathTo(at, static_cast<int32_t>(door.id), way)) return;
    CGameMaster* master = ctx::GetGameMaster();
    cActorList* things = GetThings();
    if (master == nullptr || things == nullptr) return;
    const CParty& party = master->GetParty();
    for (int32_t slot = 0; slot < party.GetMemberCount(); ++slot) {
        const cRenderedThing* member = things->FindById(static_cast<ThingId>(party.GetMember(slot)));
        if (member == nullptr) continue;
        const float sum = d + Distance3D(at, PositionOf(*member));
        if (sum >= doorBestDistance) continue;
        targetId = static_cast<int32_t>(door.id);
        targetPosition = at;
        doorOpen = open ? 1 : 0;
        doorBestDistance = sum;
    }
}

bool CBrelActor::EndDoorScan(int32_t mode) {
    if (targetId != -1) {
        // A closed door has to be opened on arrival; for an open one the pending action stays as
        // it was and the actor just walks there.
        if (doorOpen == 0) pendingAction = ACTION_INTERACT;
        aiStep = STEP_APPROACH;
        plannedActionRange = DOOR_RANGE_FEET;
        return true;
    }
    // After a scan for a chosen side aiStep is left alone, so the caller can tell that nothing was
    // found.
    if (mode == SCAN_ANY_SIDE) aiStep = STEP_APPROACH_CHOICE;
    return true;
}
