/*
 * Walks an actor along planned paths, checks its steps against the ground, walls and other things,
 * and saves, loads and reports its position. Update drives a frame: the base class advances the
 * figure, queued messages may start a walk through RequestPath, and FollowPath steers along the
 * path or waits for a planning turn. After that the step is either validated or, on a periodic
 * check frame, reported to the network. ValidateStep leaves its verdict in blockReason, bumped and
 * stuck, which MoveTo and Traverse read in the next frame to count stalls and plan again.
 * lastGoodPosition is the last accepted point, and it serves as the planning start after a check
 * frame.
 */
#include "things/cActor.h"

#include <cmath>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "core/WholeUnits.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/math/ColorValue.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/FigureTypeTable.h"
#include "engine/figure/NmFigureSkin.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cPlanScheduler.h"
#include "things/cThingRelations.h"
#include "things/detail/PlayState.h"
#include "world/CCollisionMap.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/CPathPlanner.h"
#include "world/paths/ClearWalk.h"
#include "world/sRandomDungeonState.h"

namespace {

// Straight walks are tested this far above the ground points.
constexpr float WALK_HEIGHT = 24.0f;
// Accepted steps stand this far above the ground.
constexpr float GROUND_CLEARANCE = 2.0f;
// Height differences up to this value are not steep, and a waypoint further above or below than
// this is not skipped to.
constexpr float STEEP_HEIGHT = 24.0f;
// Rise over horizontal run from which a step is refused: a climb of 30 over 15 units gives 2.0 and
// is steep, over 20 units it gives 1.5 and is not.
constexpr float STEEP_SLOPE = 1.7f;
// Degrees per second. At this rate a half turn takes 18 ms, so the figure faces its waypoint
// practically at once.
constexpr float INSTANT_TURN_RATE = 10000.0f;
constexpr float NORMAL_TURN_RATE = 360.0f;
// Waypoints of a precise arrival: at least this radius, wider in single file.
constexpr float PRECISE_RADIUS = 8.0f;
// Replaces PRECISE_RADIUS as the lower limit while the group walks in single file.
constexpr float SINGLE_FILE_RADIUS = 36.0f;
// Widens the radius of a move order for a runner, and for an actor in combat that was not told to
// run.
constexpr float RUN_RADIUS_FACTOR = 1.5f;
// After arriving the actor looks this far ahead along its facing.
constexpr float LOOK_AHEAD = 48.0f;
// Added to the body radius when a shortcut is tested, so a skipped waypoint needs a little more
// room than the body itself.
constexpr float SKIP_BODY_MARGIN = 3.0f;
// The count has to exceed this, so the third frame without progress marks the actor stuck.
constexpr int32_t STALLS_BEFORE_STUCK = 2;
// The floating text of a spell-caster that cannot get through.
constexpr int32_t STRING_BLOCKED = 279;
// The pending actions of a rules actor that cast arcane and divine spells.
constexpr int32_t ACTION_ARCANE_SPELL = 4;
constexpr int32_t ACTION_DIVINE_SPELL = 5;
// Positions cross the network as whole hundredths of a unit: 12.5 travels as 1250.
constexpr int32_t HUNDREDTHS = 100;
constexpr float SAVED_FIGURE_ADVANCE = 1000.0f;

// Leaves the height out, so two points straight above each other have distance 0.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

Vector3 Raised(const Vector3& p, float height) { return Vector3(p.x, p.y, p.z + height); }

cPlanScheduler& Scheduler() { return cPlanScheduler::GetGlobal(); }

// The current level of the random campaign's current site, or nothing when
// the party is outside every site (or no campaign runs).
bool CurrentSiteLevel(int32_t& level) {
    // The site index is checked before it is used on the array, and level is left untouched when
    // the answer is false.
    const sRandomDungeonState* campaign = spRandomWorld.get();
    if (campaign == nullptr || campaign->currentSite < 0 || campaign->currentSite >= sRandomDungeonState::SITE_COUNT) {
        return false;
    }
    level = campaign->sites[static_cast<size_t>(campaign->currentSite)].currentLevel;
    return true;
}

}  // namespace

// The order and widths here must match Read field by field, and the three zero bytes fill the
// place after the one-byte flag.
void cActorSaveData::Write(ByteWriter& out) const {
    // A long name is cut one byte short of the field, so it cannot fill the field completely.
    out.FixedString(kindName.substr(0, KIND_NAME_SIZE - 1), KIND_NAME_SIZE);
    out.I32(thingType);
    out.I32(id);
    out.I32(modelId);
    out.F32(position.x);
    out.F32(position.y);
    out.F32(position.z);
    out.F32(heading);
    out.I32(baseVariant);
    out.I32(firstOverlay);
    out.I32(secondOverlay);
    out.U32(ringColour);
    out.F32(generalValue);
    out.U8(generalFlag);
    out.Zeros(3);
}

// The whole record size is checked first, so input that is too short leaves the record unchanged.
bool cActorSaveData::Read(ByteReader& in) {
    if (!in.Has(SIZE)) return false;
    std::string name = in.FixedString(KIND_NAME_SIZE);
    // Applies the same length limit as Write, for a field that arrives filled to its last byte.
    if (name.size() >= KIND_NAME_SIZE) name.resize(KIND_NAME_SIZE - 1);
    kindName = std::move(name);
    thingType = in.I32();
    id = in.I32();
    modelId = in.I32();
    position.x = in.F32();
    position.y = in.F32();
    position.z = in.F32();
    heading = in.F32();
    baseVariant = in.I32();
    firstOverlay = in.I32();
    secondOverlay = in.I32();
    ringColour = in.U32();
    generalValue = in.F32();
    generalFlag = in.U8();
    in.Skip(3);
    return in.Ok();
}

cActor::cActor() = default;

cActor::~cActor() { cActor::Release(); }

// Resets the walking state before the base class sets up the figure, so nothing of an earlier walk
// survives a second spawn.
bool cActor::Spawn(const char* kindName, int32_t type, int32_t figureType, CWorld* owner, const Vector3& position) {
    const FigureTypeRecord* record = FindFigureType(figureType);
    // An unknown figure type or one with radius 0 does not collide.
    collides = record != nullptr && record->radius != 0.0f ? 1 : 0;
    SetFlagC(true);
    // Goal and last good position both start at the spawn point, so there is no distance left to
    // walk.
    pathGoal = position;
    stopRadius = DEFAULT_STOP_RADIUS;
    path.reset();
    repathCount = 0;
    planFromLastGood = 0;
    awaitingPlan = 0;
    schedulerSlot = -1;
    walkTargetId = -1;
    lastGoodPosition = position;
    return cAnimatingThing::Spawn(kindName, type, figureType, owner, position);
}

void cActor::Release() {
    path.reset();
    // A queued actor that goes would hold its scheduler slot for good.
    if (awaitingPlan || schedulerSlot != -1) Scheduler().Remove(static_cast<int32_t>(id));
    awaitingPlan = 0;
    schedulerSlot = -1;
    ClearMessages();
}

// Drains the messages addressed to this id. Update calls it before FollowPath, so a move order
// takes effect in the same frame.
void cActor::ProcessMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_THING, static_cast<int32_t>(id)) != 0) HandleMessage(message);
}

void cActor::ClearMessages() {
    cMessageManager* queue = GetMessageManager();
    // An id that names no thing has no messages of its own to remove.
    if (queue == nullptr || IsNoThing(id)) return;
    queue->RemoveMessages(ADDRESS_THING, static_cast<int32_t>(id));
}

void cActor::LeaveScheduler() {
    if (schedulerSlot != -1) Scheduler().Remove(static_cast<int32_t>(id));
}

// Drops the path, the wait for a plan and the scheduler slot. It keeps requestedGoal and
// repathCount, which lets callers queue the same walk again afterwards; they must do so after this
// call, since it clears awaitingPlan.
void cActor::StopMoving() {
    path.reset();
    instantTurn = 0;
    awaitingPlan = 0;
    LeaveScheduler();
    stopRadius = DEFAULT_STOP_RADIUS;
    cAnimatingThing::StopMoving();
}

void cActor::ResetArrivalRadius() { arrivalRadius = DEFAULT_ARRIVAL_RADIUS; }

// Sets the bookkeeping only; the figure itself is not moved.
void cActor::SetStartPosition(const Vector3& point) {
    pathGoal = point;
    lastGoodPosition = point;
}

// Update sets planFromLastGood on a check frame, whose step is not validated. The next validation
// then starts from the last accepted point and covers the unchecked step too, and clears the flag.
Vector3 cActor::GetPlanningStart() const { return planFromLastGood ? lastGoodPosition : framePosition; }

// An id of 0 means that no target was given: the field goes back to -1 and the rules target is
// asked for instead.
void cActor::SetTargetId(int32_t targetThingId) {
    if (targetThingId != 0) {
        walkTargetId = targetThingId;
        return;
    }
    walkTargetId = -1;
    GetRulesTarget(walkTargetId);
}

// Brings the heading into the range -180 to 180 by one full turn, so 270 becomes -90. An actor
// without a figure reports 0.
float cActor::GetFigureHeading() const {
    const NmFigureSkin* skin = figure ? figure->GetFigure() : nullptr;
    if (skin == nullptr) return 0.0f;
    float heading = skin->GetCurrentHeading();
    if (heading > 180.0f) {
        heading -= 360.0f;
    } else if (heading < -180.0f) {
        heading += 360.0f;
    }
    return heading;
}

void cActor::SetFigureHeading(float degrees) {
    if (NmFigureSkin* skin = figure ? figure->GetFigure() : nullptr) skin->SetHeading(degrees);
}

void cActor::SetFigureTurnRate(float degreesPerSecond) {
    if (NmFigureSkin* skin = figure ? figure->GetFigure() : nullptr) skin->SetTurnRate(degreesPerSecond);
}

void cActor::FaceWaypoint(const Vector3& point) {
    Vector3 from;
    GetPosition(from);
    const float h = HeadingDegrees(from, point);
    const float turn = h - GetFigureHeading();
    // Differences up to one degree are ignored, so the heading is not set anew for tiny changes.
    // The difference is not wrapped: 179 against -179 counts as 358 and still sets the heading.
    if (turn * turn > 1.0f) SetFigureHeading(h);
}

// Climbs and drops count alike. The height test comes first, so the division is reached only with
// a real climb; with no horizontal distance it then gives infinity, which counts as steep.
bool cActor::IsSteepStep(const Vector3& a, const Vector3& b) {
    const float climb = std::fabs(a.z - b.z);
    if (!(climb > STEEP_HEIGHT)) return false;
    return climb / HorizontalDistance(a, b) >= STEEP_SLOPE;
}

// Plans a path from the planning start and makes it the current one. A dead actor or the front end
// is refused before anything changes; a later failure leaves no path, but requestedGoal stays for
// another attempt.
bool cActor::RequestPath(const Vector3& goal, int32_t targetThingId, float radius) {
    const sGameState* state = GetGameState();
    if (IsInState(STATE_DEATH) || (state != nullptr && state->gameMode == GAME_MODE_FRONT_END)) return false;
    pathGoal = goal;
    requestedGoal = goal;
    stopRadius = radius;
    path.reset();
    // Progress is measured afresh for the new path, otherwise old stalls would mark it stuck
    // early.
    stallCount = 0;
    bestDistance = START_BEST_DISTANCE;
    stuck = 0;
    CPathNodeList* nodes = world != nullptr ? world->GetPathNodeList(0) : nullptr;
    if (nodes == nullptr) return false;
    path = std::make_unique<CPath>(static_cast<int32_t>(id));
    path->owner = this;

    const Vector3 start = GetPlanningStart();
    int32_t target = targetThingId;
    // A target that is no longer registered must not reach the planner, so it becomes -1 and the
    // rules target is dropped with it.
    if (registry == nullptr || registry->FindById(static_cast<ThingId>(target)) == nullptr) {
        target = -1;
        ClearRulesTarget();
    }
    const bool found = FindPath(start, goal.x, goal.y, goal.z, *nodes, *path, true, target);
    // Turns the figure to the second waypoint within this call: the turn rate is raised, the
    // figure updated once, and the normal rate restored. A path with fewer than two waypoints
    // leaves the heading alone.
    if (instantTurn) {
        if (const sPathWaypoint* second = path->GetWaypoint(1)) {
            Vector3 from;
            GetPosition(from);
            SetFigureTurnRate(INSTANT_TURN_RATE);
            SetFigureHeading(HeadingDegrees(from, second->position));
            if (figure) figure->Update();
            SetFigureTurnRate(NORMAL_TURN_RATE);
        }
    }
    if (!found) {
        path.reset();
        return false;
    }
    // The path may end elsewhere than asked, so pathGoal follows its real end while requestedGoal
    // keeps the ordered point for retries.
    if (const sPathWaypoint* last = path->GetLastWaypoint()) pathGoal = last->position;
    if (world != nullptr) {
        cGroup& group = world->GetGroup();
        // Only the leader's path decides the group's formation: one with kind2Flag set switches to
        // single file, one without it restores the formation.
        if (group.IsActive() && group.GetLeaderId() == static_cast<int32_t>(id)) {
            if (path->kind2Flag && !group.IsSingleFile()) {
                group.UseSingleFile();
            } else if (!path->kind2Flag && group.IsSingleFile()) {
                group.RestoreFormation();
            }
        }
    }
    // An actor that already runs or pushes keeps that state, which is why a run order sets
    // STATE_RUN before asking for the path.
    if (!IsInState(STATE_PUSH) && !IsInState(STATE_RUN)) SetState(STATE_WALK, true);
    return true;
}

// Tests the whole stretch from the planning start to the present position, so a waypoint overshot
// in one step still counts. Going from (0,0) to (20,0) with radius 8, a waypoint at (10,3) is
// nearest to (10,0), 3 units away, and is passed.
bool cActor::PassedWaypoint(float x, float y, float z, float radius, bool noProgress) const {
    const Vector3 waypoint(x, y, z);
    const Vector3 start = GetPlanningStart();
    Vector3 end;
    GetPosition(end);
    Vector3 closest;
    ClosestPointOnSegment(closest, waypoint, start, end);
    if (HorizontalDistance(closest, waypoint) > radius) return false;
    // When the nearest point is the present position, the actor may still be closing in, so the
    // waypoint counts only once progress has ended.
    if (closest == end) return noProgress;
    return true;
}

// Steers toward a waypoint and returns true once it is reached. A precise move tests the distance
// to the point; the others use PassedWaypoint with the default radius, so the radius argument
// matters only when precise is set.
bool cActor::MoveTo(float x, float y, float z, bool precise, float radius) {
    if (!IsInState(STATE_IDLE)) SetState(STATE_WALK, true);
    const cGroup* group = world != nullptr ? &world->GetGroup() : nullptr;
    float r = DEFAULT_ARRIVAL_RADIUS;
    if (precise) {
        const bool singleFile = group != nullptr && group->IsSingleFile();
        // A given radius of 5 becomes 8, or 36 in single file; a larger given radius is kept.
        r = std::fmax(radius, singleFile ? SINGLE_FILE_RADIUS : PRECISE_RADIUS);
    }
    const Vector3 waypoint(x, y, z);
    Vector3 p;
    GetPosition(p);
    const float d = (waypoint - p).Length();
    bool noProgress = false;
    // A frame stalls only if the actor came no closer than its best distance and the last
    // validation blocked or pushed it. An unhindered actor may move away for a while, and its best
    // distance is then simply set anew.
    if (d < bestDistance || (blockReason == BLOCK_NONE && bumped == -1)) {
        bestDistance = d;
    } else {
        noProgress = true;
        ++stallCount;
        if (stallCount > STALLS_BEFORE_STUCK) stuck = 1;
    }
    if (precise) {
        if (d < r) {
            if (group != nullptr && group->IsActive()) world->GetGroup().OnFollowerReachedDest(static_cast<int32_t>(id), true);
            return true;
        }
    } else if (PassedWaypoint(x, y, z, r, noProgress)) {
        // Putting the actor on the waypoint makes the next leg start where the planner meant it
        // to. A stalled actor is not moved, because something is in its way.
        if (!noProgress) SetPosition(waypoint);
        return true;
    }
    SetFigureTurnRate(INSTANT_TURN_RATE);
    FaceWaypoint(waypoint);
    return false;
}

// Monsters may cut corners only in combat; player characters and creatures may do so at other
// times too.
bool cActor::MaySkipWaypoints() const {
    return thingType == THING_TYPE_PLAYER_CHARACTER || thingType == THING_TYPE_CREATURE || InCombat();
}

// Tells whether waypoint n can be walked to in a straight line. An index past the end gives false,
// so a caller may pass cursor plus one without checking.
bool cActor::CanSkipToWaypoint(int32_t n) {
    if (!path || n >= path->GetWaypointCount()) return false;
    const sPathWaypoint* waypoint = path->GetWaypoint(n);
    if (waypoint == nullptr) return false;
    const Vector3 start = GetPlanningStart();
    if (std::fabs(start.z - waypoint->position.z) > STEEP_HEIGHT) return false;
    CPathOptions options;
    options.noStartRelief = 1;
    bool hitWall = false;
    int32_t hitThing = -1;
    Vector3 hitPoint;
    return HasClearLOSPath2(static_cast<int32_t>(id), Raised(start, WALK_HEIGHT), Raised(waypoint->position, WALK_HEIGHT),
                            collisionRadius + SKIP_BODY_MARGIN, hitWall, hitThing, -1, hitPoint, options);
}

// Advances the walk by one frame and needs a path, which FollowPath makes sure of. A stuck actor
// is dealt with first, then the final waypoint with a precise arrival, then the ones in between.
void cActor::Traverse() {
    const int32_t self = static_cast<int32_t>(id);
    if (stuck) {
        int32_t action = -1;
        int32_t argument = -1;
        if (GetPendingAction(action, argument) && (action == ACTION_ARCANE_SPELL || action == ACTION_DIVINE_SPELL)) {
            if (cThingRelations* game = GetThingRelations()) game->ShowFloatingText(STRING_BLOCKED, -1);
        }
        const bool combat = InCombat();
        // In combat with retries left the actor is not stopped before planning again; otherwise
        // the walk ends here and goes on only after a turn at the scheduler.
        if (combat && repathCount < MAX_REPATHS) {
            Scheduler().Remove(self);
        } else {
            StopMoving();
        }
        // With the retries used up the actor gives up, and clearing awaitingPlan keeps FollowPath
        // from planning once more.
        if (repathCount >= MAX_REPATHS) {
            DebugLog("Actor::Traverse id %i to many repaths %i failing out %f %f %f \n", static_cast<int>(self),
                     static_cast<int>(repathCount), static_cast<double>(pathGoal.x), static_cast<double>(pathGoal.y),
                     static_cast<double>(pathGoal.z));
            awaitingPlan = 0;
            return;
        }
        // Outside combat the work ends with this queueing, and FollowPath plans when the turn
        // comes.
        ++repathCount;
        awaitingPlan = 1;
        schedulerSlot = Scheduler().Add(self);
        // Combat does not wait for a turn: the slot is given back and the path planned at once. On
        // failure the count jumps to its limit.
        if (combat) {
            Scheduler().Remove(self);
            if (!RequestPath(requestedGoal, walkTargetId, stopRadius)) {
                StopMoving();
                repathCount = MAX_REPATHS;
            }
        }
        return;
    }

    const sPathWaypoint* cursor = path->GetCursor();
    if (cursor == nullptr) {
        StopMoving();
        return;
    }
    const Vector3 waypoint = cursor->position;
    // The final waypoint uses the actor's own arrival radius. Reaching it clears repathCount, so
    // the next walk has its full number of retries.
    if (path->cursorIndex == path->GetWaypointCount() - 1) {
        if (!MoveTo(waypoint.x, waypoint.y, waypoint.z, true, arrivalRadius)) return;
        Vector3 p;
        GetPosition(p);
        StopMoving();
        Vector3 forward;
        GetForwardVector(forward);
        repathCount = 0;
        pathGoal = p + forward * LOOK_AHEAD;
        return;
    }
    // The shortcut test runs only when the waypoint has not been reached, and a clear way to the
    // following one lets the actor drop this one early.
    if (!MoveTo(waypoint.x, waypoint.y, waypoint.z, false, arrivalRadius) &&
        !(MaySkipWaypoints() && CanSkipToWaypoint(path->cursorIndex + 1))) {
        return;
    }
    path->AdvanceCursor();
    // The distance to the new waypoint has nothing to do with the old one, so keeping bestDistance
    // would make the next leg look like a stall.
    stallCount = 0;
    stuck = 0;
    bestDistance = START_BEST_DISTANCE;
    if (const sPathWaypoint* next = path->GetCursor()) FaceWaypoint(next->position);
}

// Handles three cases in order: a current path is followed, a waiting actor plans when its turn
// comes, and otherwise the actor heads straight for pathGoal until it is within stopRadius.
void cActor::FollowPath(float dt) {
    static_cast<void>(dt);
    Vector3 p;
    GetPosition(p);
    if (path) {
        Traverse();
        return;
    }
    const int32_t self = static_cast<int32_t>(id);
    // The slot is released before planning, so a failed plan does not hold up the others in the
    // queue.
    if (awaitingPlan && Scheduler().IsTurnOf(self)) {
        awaitingPlan = 0;
        Scheduler().Remove(self);
        schedulerSlot = -1;
        // A failed plan is ignored when the goal is already within the arrival radius. Otherwise
        // the actor stops and queues again until MAX_REPATHS; StopMoving has to come first, as it
        // would undo the queueing.
        if (!RequestPath(requestedGoal, walkTargetId, DEFAULT_ARRIVAL_RADIUS) &&
            (p - requestedGoal).Length() > DEFAULT_ARRIVAL_RADIUS) {
            StopMoving();
            if (repathCount < MAX_REPATHS) {
                schedulerSlot = Scheduler().Add(self);
                awaitingPlan = 1;
                ++repathCount;
            }
        }
        return;
    }
    const bool walking = IsInState(STATE_WALK) || IsInState(STATE_RUN);
    if (walking) {
        const float h = HeadingDegrees(p, pathGoal);
        const float turn = h - GetFigureHeading();
        if (turn * turn > 1.0f) SetFigureHeading(h);
    }
    if ((p - pathGoal).Length() < stopRadius && (walking || IsInState(STATE_PUSH))) {
        StopMoving();
        // Set after StopMoving, which puts the default radius back.
        stopRadius = ARRIVED_STOP_RADIUS;
    }
}

// Checks x and y against the collision map's box and z against the level's height range, limits
// included. A test whose data is absent is passed over, so without a world the answer is true.
bool cActor::IsOnMap(const Vector3& point) const {
    const CWorld* level = world;
    if (level == nullptr) return true;
    if (const CCollisionMap* map = level->GetCollisionMap()) {
        Vector3 maximum;
        Vector3 minimum;
        map->GetBox().GetExtents(maximum, minimum);
        if (point.x < minimum.x || point.x > maximum.x || point.y < minimum.y || point.y > maximum.y) return false;
    }
    if (const LevelInfo* info = GetLevelInfo(level->GetLevelId())) {
        if (point.z < info->lowHeight || point.z > info->highHeight) return false;
    }
    return true;
}

// Handles a move order and a network position update; other codes are ignored. An order carries
// the goal in p1 to p3, 1 in p4 for running, and the target in p5.
void cActor::HandleMessage(const sGameMessage& message) {
    if (message.code == GAMEMESSAGE_MOVE_TO) {
        const Vector3 goal(static_cast<float>(message.p1), static_cast<float>(message.p2),
                           static_cast<float>(message.p3));
        SetTargetId(message.p5);
        ResetArrivalRadius();
        float r = arrivalRadius;
        if (hasStances) {
            // A creature told to run does not enter the run state here and keeps the plain radius.
            if (message.p4 == 1 && thingType != THING_TYPE_CREATURE) {
                SetState(STATE_RUN, true);
                r *= RUN_RADIUS_FACTOR;
            } else if (message.p4 != 1 && InCombat()) {
                r *= RUN_RADIUS_FACTOR;
            }
        }
        // A new order starts with a full count of retries and leaves any queue place an earlier
        // walk held.
        repathCount = 0;
        LeaveScheduler();
        if (!RequestPath(goal, walkTargetId, r)) {
            SetState(STATE_IDLE, true);
            return;
        }
        if (world != nullptr && world->GetGroup().IsActive()) world->GetGroup().OnMoveStarted(static_cast<int32_t>(id));
        return;
    }
    if (message.code != GAMEMESSAGE_NET_ACTOR_UPDATE) return;
    if (message.senderType != ADDRESS_NETWORK || message.senderId != 0) return;
    int32_t siteLevel = -1;
    // A position means something only on the level it was sent from. Inside a campaign site the
    // site level in p5 has to match, elsewhere the level id in p4.
    if (CurrentSiteLevel(siteLevel)) {
        if (message.p5 != siteLevel) return;
    } else {
        const int32_t levelId = world != nullptr ? world->GetLevelId() : 0;
        if (message.p4 != levelId) return;
    }
    const Vector3 reported(static_cast<float>(message.p1) / HUNDREDTHS, static_cast<float>(message.p2) / HUNDREDTHS,
                           static_cast<float>(message.p3) / HUNDREDTHS);
    if (!IsOnMap(reported)) {
        DebugLog("cActor::HandleMessage : (WARNING) : id %i dropped a reported position off the map %f %f %f\n",
                 static_cast<int>(id), static_cast<double>(reported.x), static_cast<double>(reported.y),
                 static_cast<double>(reported.z));
        return;
    }
    // Both possible planning starts are set along with the position, otherwise the next validation
    // would measure a step from the old place and could pull the actor back.
    SetPosition(reported);
    lastGoodPosition = reported;
    framePosition = reported;
}

// The order matters: messages may set the path that FollowPath uses, and validation needs the
// position after the figure has advanced.
void cActor::Update(float dt) {
    cAnimatingThing::Update(dt);
    ProcessMessages();
    FollowPath(dt);
    Vector3 moved;
    GetPosition(moved);
    const uint32_t now = GetSystemTime();
    // The signed difference survives the wrap of the 32-bit clock: with the check due at
    // 0xFFFFFFF0 and the clock at 5 it is 21, so the check is due.
    if (static_cast<int32_t>(now - static_cast<uint32_t>(nextCheckTime)) > 0) {
        checkFrame = 1;
        planFromLastGood = 1;
        nextCheckTime = static_cast<int32_t>(now + CHECK_INTERVAL);
    } else {
        checkFrame = 0;
    }
    if (InPlay() && !checkFrame) ValidateStep(moved);
    InvalidateBounds();
    ReportPosition();
}

// Decides whether the frame's movement stands. Other things push the actor first, then slope,
// walls and things are tested in turn; the first failure sets blockReason and puts the actor back
// at the start of the step.
void cActor::ValidateStep(const Vector3& moved) {
    if (world == nullptr) return;
    const Vector3 start = GetPlanningStart();
    planFromLastGood = 0;
    const bool attackOrHit = IsInState(STATE_ATTACK) || IsInState(STATE_HIT);
    CLevel& level = world->GetLevel();
    cActorList& things = world->GetActorList();
    bool ground = false;
    float g = level.GetGroundHeightEx(moved.x, moved.y, moved.z, ground) + GROUND_CLEARANCE;
    // A downed actor other than a player character keeps its starting height instead of following
    // the ground.
    if (IsDown() && thingType != THING_TYPE_PLAYER_CHARACTER) g = start.z;

    Vector3 push;
    things.CollideThing(push, *this, Vector3(moved.x, moved.y, g - GROUND_CLEARANCE), attackOrHit);
    const Vector3 pushed = moved + push;
    blockReason = BLOCK_NONE;
    const bool wasPushed = !(pushed == moved);
    if (wasPushed && IsInState(STATE_ATTACK)) {
        // This wall query only feeds the log line, where valid 1 means that no wall pushes back.
        Vector3 wall;
        things.CollideWithWorld(wall, Raised(pushed, WALK_HEIGHT), collisionRadius);
        DebugLog("Update: bump id %i from x %f y %f to x %f y %f valid %d\n", static_cast<int>(id),
                 static_cast<double>(moved.x), static_cast<double>(moved.y), static_cast<double>(pushed.x),
                 static_cast<double>(pushed.y), IsZero(wall) ? 1 : 0);
    }
    float z = g;
    if (wasPushed) {
        // The push may have moved the actor over different ground, so the height is taken again
        // there.
        z = level.GetGroundHeight(pushed.x, pushed.y, pushed.z) + GROUND_CLEARANCE;
        bumped = 1;
    } else {
        bumped = -1;
    }
    const Vector3 candidate(pushed.x, pushed.y, z);
    SetGroundHeight(z);

    const int32_t self = static_cast<int32_t>(id);
    bool hitWall = false;
    int32_t hitThing = -1;
    if (IsSteepStep(candidate, start) || !ground) {
        blockReason = BLOCK_STEEP;
    } else {
        if (!(candidate == start)) {
            CPathOptions levelOnly;
            // The first test looks at the level alone; things are left to the two tests after it.
            levelOnly.skipThings = 1;
            if (!HasClearLOSPath(self, Raised(start, WALK_HEIGHT), Raised(candidate, WALK_HEIGHT), collisionRadius,
                                 hitWall, hitThing, -1, levelOnly)) {
                blockReason = BLOCK_WALLED;
            }
        }
        // A push away from one thing may end inside another, so the pushed place is tested once
        // more and refused if it would be pushed again.
        if (blockReason == BLOCK_NONE && !IsZero(push)) {
            Vector3 again;
            things.CollideThing(again, *this, candidate, attackOrHit);
            if (!IsZero(again)) blockReason = BLOCK_WALLED;
        }
        // Steps longer than one unit get a further clear-way test, and its failure is recorded as
        // BLOCK_THINGS.
        if (blockReason == BLOCK_NONE && (candidate - start).LengthSquared() > 1.0f &&
            !HasClearLOSPathEx(self, Raised(start, WALK_HEIGHT), Raised(candidate, WALK_HEIGHT), collisionRadius,
                               hitWall, hitThing, -1, true, true, false, false)) {
            blockReason = BLOCK_THINGS;
        }
    }
    if (blockReason == BLOCK_NONE) {
        lastGoodPosition = candidate;
        SetPosition(candidate);
    } else {
        // lastGoodPosition stays as it was, and stuck is set without waiting for stalls, so
        // Traverse replans or stops in the next frame.
        SetPosition(start);
        stuck = 1;
    }
}

// Writes id, position in hundredths, level id, site level (-1 outside a site) and the gathering
// marker, separated by spaces. Returns the length without the terminator, at most size - 1, so
// size must be at least 1.
size_t cActor::FormatPositionReport(char* text, size_t size) const {
    const int x = TruncateToWord(lastGoodPosition.x * HUNDREDTHS);
    const int y = TruncateToWord(lastGoodPosition.y * HUNDREDTHS);
    const int z = TruncateToWord(lastGoodPosition.z * HUNDREDTHS);
    const int levelId = world != nullptr ? world->GetLevelId() : 0;
    int32_t siteLevel = -1;
    const int written =
        CurrentSiteLevel(siteLevel)
            ? std::snprintf(text, size, "%d %d %d %d %d %d %d", static_cast<int>(id), x, y, z, levelId,
                            static_cast<int>(siteLevel), static_cast<int>(inGatheringMarker))
            : std::snprintf(text, size, "%d %d %d %d %d -1 %d", static_cast<int>(id), x, y, z, levelId,
                            static_cast<int>(inGatheringMarker));
    if (written < 0) return 0;
    return static_cast<size_t>(written) < size ? static_cast<size_t>(written) : size - 1;
}

// Sends only on check frames and only for an actor in play that has authority or is marked for
// remote reports. The position sent is the last accepted one, not the unchecked one of this frame.
void cActor::ReportPosition() {
    if (!checkFrame || !InPlay() || (authority == 0 && remoteReport == 0)) return;
    // A joining machine speaks only for the characters its player plays: a
    // busy report from the host marks another machine's character too.
    if (IsNetworkClient() && (thingType != THING_TYPE_PLAYER_CHARACTER || localControl == 0)) return;
    cSystemServices* services = GetSystemServices();
    cNetworkSession* network = services != nullptr ? services->GetNetworkSession() : nullptr;
    if (network == nullptr) return;
    // Seven numbers of at most 11 characters, six spaces and the terminator need 84 bytes, so the
    // report fits.
    char text[96];
    const size_t length = FormatPositionReport(text, sizeof text);
    network->Send(NETPACKET_ACTOR_STATE, 0, -1, text, static_cast<uint32_t>(length));
}

// Reads one record, spawns the actor from it, then restores what Spawn does not take: id, heading,
// colours, general values and texture variants.
bool cActor::LoadFile(cFileHandle* file, CWorld* owner) {
    if (file == nullptr) return false;
    uint8_t bytes[cActorSaveData::SIZE] = {};
    if (ReadGameFile(bytes, cActorSaveData::SIZE, 1, file) < 1) {
        DebugLog("cActor::LoadFile : Can't read cActorSaveData record");
        return false;
    }
    ByteReader reader(bytes, sizeof bytes);
    cActorSaveData record;
    record.Read(reader);
    // Comparisons with NaN are false, so later range tests would let such a position through; it
    // is refused here before the actor is spawned.
    if (!std::isfinite(record.position.x) || !std::isfinite(record.position.y) ||
        !std::isfinite(record.position.z)) {
        DebugLog("cActor::LoadFile : (ERROR) : the saved position of id %i is not a point.\n",
                 static_cast<int>(record.id));
        return false;
    }
    // The qualified call runs this class's own Spawn, even when the object is of a derived class.
    if (!cActor::Spawn(record.kindName.c_str(), record.thingType, record.modelId, owner, record.position)) {
        DebugLog("cActor::LoadFile : Can't init the actor");
        return false;
    }
    id = static_cast<ThingId>(record.id);
    if (figure && figure->GetFigure() != nullptr) {
        // Facing as saved at once, however far past a half turn: a turn
        // from the new figure's 0 would end in the same direction by another
        // number, and the next save would differ.
        figure->GetFigure()->SetCurrentHeading(record.heading);
        figure->AdvanceTime(SAVED_FIGURE_ADVANCE);
        figure->Update();
    }
    ColorFromARGB(ringColour, record.ringColour);
    generalValue = record.generalValue;
    generalFlag = record.generalFlag;
    if (figure) {
        // A base variant of 0 is not applied, while an overlay of 0 is, because a negative number
        // marks an absent overlay. The base comes first and the overlays follow.
        if (record.baseVariant > 0) figure->SetTextureVariant(0, record.baseVariant);
        if (record.firstOverlay >= 0) figure->SetTextureVariant(0, record.firstOverlay);
        if (record.secondOverlay >= 0) figure->SetTextureVariant(0, record.secondOverlay);
    }
    return true;
}

// Fills the record that LoadFile reads back. Without a figure the heading and the variants keep
// the record's defaults.
bool cActor::SaveFile(cFileHandle* file) {
    if (file == nullptr) return false;
    cActorSaveData record;
    record.kindName = name;
    record.thingType = thingType;
    record.id = static_cast<int32_t>(id);
    record.modelId = figure ? figure->GetModelId() : figureTypeId;
    GetPosition(record.position);
    if (figure && figure->GetFigure() != nullptr) {
        // The figure's own position replaces the one from GetPosition, and the heading is stored
        // unwrapped, so that loading can restore the same number.
        const NmVector3& at = figure->GetFigure()->GetPosition();
        record.position = Vector3(at.x, at.y, at.z);
        record.heading = figure->GetFigure()->GetCurrentHeading();
    }
    if (figure) {
        record.baseVariant = figure->GetBaseTextureVariant();
        record.firstOverlay = figure->GetOverlayVariant98();
        record.secondOverlay = figure->GetOverlayVariant99();
    }
    record.ringColour = ColorToARGB(ringColour);
    record.generalValue = generalValue;
    record.generalFlag = generalFlag;
    ByteWriter writer;
    record.Write(writer);
    if (file->Write(writer.Data().data(), writer.Size(), 1) < 1) {
        DebugLog("cActor::SaveFile : Unable to write out actorSaveData to file.");
        return false;
    }
    return true;
}
