/*
 * Tests a straight walk in two phases. The level phase asks the collision map about three parallel
 * lines and then whether the mover fits at the end; the things phase goes through the linked list
 * of things and keeps the hit with the smallest fraction along the walk. A wall that counts ends
 * the test before the things are looked at, so the thing id is then still -1, which is what the
 * wall-only check relies on. The shorter entry points only build options or drop the hit point
 * before they reach the one full test. Nothing is kept between calls; results leave through the
 * reference parameters.
 */
#include "world/paths/ClearWalk.h"

#include <algorithm>
#include <cmath>

#include "core/math/CBoundingBox.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "world/CCollisionMap.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/detail/PlannerWorld.h"

namespace {

// Start value of the nearest hit. Fractions along the walk end at 1, so the first real hit always
// replaces it.
constexpr float NO_FRACTION = 100000.0f;
// Creature-type mask bits of creatures that only creatures and their target
// block, and that block no walker.
constexpr uint64_t PASSING_CREATURE_BITS = (uint64_t{1} << 18) | (uint64_t{1} << 20);
// Scenery figures that stand like walls.
constexpr int32_t WALL_FIGURES[] = {66, 67, 71, 73, 77};
// Figures that never stand in the way: the range of floor markings, and the
// negative figure ids but one.
constexpr int32_t FIRST_FLAT_FIGURE = 134;
// Both ends belong to the range: 134 and 139 are flat, 133 and 140 are not.
constexpr int32_t LAST_FLAT_FIGURE = 139;
constexpr int32_t BLOCKING_NEGATIVE_FIGURE = -13;
// Height rules of a thing tested without a mover.
constexpr float LEAST_BLOCKING_HEIGHT = 5.0f;
// Measured from the thing's own foot, so a thing whose lowest part hangs higher than this is
// walked under.
constexpr float HIGHEST_BLOCKING_BOTTOM = 66.0f;
constexpr float BLOCKING_REACH = 66.0f;
// The ground test of elevated segments.
constexpr float GROUND_CLEARANCE = 2.0f;

// Zero and negative hit points both count as dead; a thing with 1 left is still alive.
bool IsDead(const cRenderedThing& thing) { return thing.GetHitPoints() < 1; }

// A thing that is not an animating thing fails the cast and counts as standing still.
bool IsWalkingOrRunning(const cRenderedThing& thing) {
    const auto* animating = dynamic_cast<const cAnimatingThing*>(&thing);
    return animating != nullptr && (animating->IsInState(STATE_RUN) || animating->IsInState(STATE_WALK));
}


bool IsFlatFigure(int32_t figure) {
    return (figure >= FIRST_FLAT_FIGURE && figure <= LAST_FLAT_FIGURE) ||
           (figure < 0 && figure != BLOCKING_NEGATIVE_FIGURE);
}

// The level phase: the centre line, both side lines and the end point. False
// when a wall outside the target blocks; walls inside the target are
// excused.
bool LevelLeavesRoom(const Vector3& from, const Vector3& to, float radius, bool& hitWall, int32_t targetId,
                     Vector3& hitPoint, const CPathOptions& options) {
    CWorld* world = planner_world::MainWorld();
    CCollisionMap* map = world != nullptr ? world->GetCollisionMap() : nullptr;
    // The walk direction turned a quarter left in the plane. A walk from (0, 0) to (10, 0) with
    // radius 5 gives (0, 10), scaled to (0, 1) and then (0, 5), so the side lines run at y = 5 and
    // y = -5.
    Vector3 side(-(to.y - from.y), to.x - from.x, 0.0f);
    ScaleToUnitLength(side);
    side = side * radius;
    struct Line {
        Vector3 a;
        Vector3 b;
        bool wallsOnly;
    };
    // The side lines ask for walls only whatever the options say; just the centre line follows the
    // caller's choice.
    const Line lines[] = {{from, to, options.wallsOnly != 0}, {from + side, to + side, true},
                          {from - side, to - side, true}};
    // Tests 0 to 2 are the lines and test 3 is the end point. The first hit that counts returns at
    // once, so hitPoint belongs to that test.
    for (int test = 0; test < 4; ++test) {
        bool hit = false;
        if (test < 3) {
            const Line& line = lines[test];
            // Without a world or map the lines meet nothing, but the end point is still tested.
            hit = map != nullptr &&
                  map->IntersectSegment(line.a.x, line.a.y, line.a.z, line.b.x, line.b.y, line.b.z, hitPoint,
                                        line.wallsOnly);
        } else {
            // A push of any size means that a wall reaches into the mover's circle at the end, so
            // it could not stand there.
            const Vector3 push = planner_world::WallPush(to, radius);
            hitPoint = to;
            hit = push.x != 0.0f || push.y != 0.0f || push.z != 0.0f;
        }
        if (!hit) continue;
        hitWall = true;
        if (HitPointOutsideTarget(hitPoint, targetId)) return false;
        // An excused hit must not leave the flag set, since the final result reads it. hitPoint
        // does keep the excused position.
        hitWall = false;
    }
    return true;
}

// Whether the things phase passes over the thing before any geometry.
bool SkipsThing(cRenderedThing& thing, cRenderedThing* mover, bool specialMover, int32_t targetId,
                const CPathOptions& options, cActorList& things) {
    const int32_t type = thing.thingType;
    // The lower bound keeps -1, no target, from matching a thing.
    const bool isTarget = targetId >= 0 && planner_world::IdOf(thing) == targetId;
    if (&thing == mover) return true;
    if (!things.IsInCurrentLevel(thing)) return true;
    // mover needs no null check here, because specialMover is only true for a mover that was
    // found.
    if (specialMover && !isTarget && (!IsCreatureType(type) || mover->thingType == THING_TYPE_CREATURE)) return true;
    if (isTarget && options.targetBlocks == 0) return true;
    if (IsCreatureType(type) && options.creaturesPass != 0) return true;
    if (options.partyPasses != 0 && mover != nullptr && mover->BothPlayerCharacters(&thing)) return true;
    // This makes no exception for the target, so a walking target is passed over even when
    // targetBlocks is set.
    if (IsCreatureType(type) && IsWalkingOrRunning(thing)) return true;
    if (type == THING_TYPE_EQUIPMENT || type == THING_TYPE_CACHE || type == THING_TYPE_TREASURE) return true;
    // Only a radius of exactly zero means no obstacle; a negative one marks a thing that is tested
    // by its box.
    if (thing.collisionRadius == 0.0f || thing.collides == 0) return true;
    if (type == THING_TYPE_CREATURE && !isTarget && (thing.GetTypeMask() & PASSING_CREATURE_BITS) != 0) return true;
    if (IsActorType(type) && IsDead(thing)) return true;
    if (IsFlatFigure(thing.figureTypeId)) return true;
    return thing.IsNonBlocking();
}

}  // namespace

bool IsWallOnlyHit(bool hitWall, int32_t hitThingId) { return hitWall && hitThingId == -1; }

bool HitPointOutsideTarget(const Vector3& point, int32_t targetId) {
    if (targetId == -1) return true;
    cRenderedThing* target = planner_world::FindThing(targetId);
    if (target == nullptr) return true;
    // The point's own z is ignored. Thing hits already lie at a centre height and wall hits on the
    // raised walk line, so the test compares positions in the plane.
    return !target->IntersectsSphere(point.x, point.y, target->GetCentreHeight(), 0.0f);
}

bool IsWallThing(const cRenderedThing& thing) {
    if (thing.thingType == THING_TYPE_SCENERY) {
        return std::find(std::begin(WALL_FIGURES), std::end(WALL_FIGURES), thing.figureTypeId) !=
               std::end(WALL_FIGURES);
    }
    // A state of -1 is excluded below, so an interactive item without an obstruction state is no
    // wall.
    const int32_t state = thing.GetObstructionState();
    return thing.thingType == THING_TYPE_INTERACTIVE_ITEM && state != -1 && state != cItem::STATE_ACTIVE;
}

// Example without a mover: foot and bottom at 100 and top at 180 give a height of 80 and a bottom
// offset of 0. At height 150 the foot is 50 away and the thing blocks; at 170 it is 70 away and
// does not.
bool BlocksAtHeight(cRenderedThing& thing, cRenderedThing* mover, float height) {
    if (mover != nullptr) return mover->OverlapsInHeight(thing, height);
    const float foot = thing.GetFootHeight();
    return thing.GetTopHeight() - foot >= LEAST_BLOCKING_HEIGHT &&
           thing.GetBottomHeight() - foot <= HIGHEST_BLOCKING_BOTTOM && std::fabs(foot - height) <= BLOCKING_REACH;
}

// With ground at 100 the reference is 102. An end raised by the usual 24 lies at 124, only 22
// above it, and is not elevated; an end at 150 is 48 above it and is.
bool IsElevatedSegment(const Vector3& from, const Vector3& to) {
    const float fromGround = planner_world::GroundHeight(from.x, from.y, to.z) + GROUND_CLEARANCE;
    if (from.z - fromGround > planner_world::WALK_LIFT) return true;
    const float toGround = planner_world::GroundHeight(to.x, to.y, from.z) + GROUND_CLEARANCE;
    return to.z - toGround > planner_world::WALK_LIFT;
}

// moverId, radius and targetId are references that are read after the outputs have been reset, so
// they must not refer to the caller's output variables.
bool HasClearLOSPath2(const int32_t& moverId, const Vector3& from, const Vector3& to, const float& radius,
                      bool& hitWall, int32_t& hitThingId, const int32_t& targetId, Vector3& hitPoint,
                      const CPathOptions& options) {
    hitThingId = -1;
    hitWall = false;
    float nearest = NO_FRACTION;
    const Vector3 d = to - from;
    const float length = d.Length();
    const float minX = std::min(from.x, to.x);
    const float maxX = std::max(from.x, to.x);
    const float minY = std::min(from.y, to.y);
    const float maxY = std::max(from.y, to.y);
    const bool elevated = IsElevatedSegment(from, to);

    cRenderedThing* mover = planner_world::FindThing(moverId);
    const bool specialMover =
        mover != nullptr && IsCreatureType(mover->thingType) && (mover->GetTypeMask() & PASSING_CREATURE_BITS) != 0;

    // Returning here leaves hitThingId at -1, so things behind or before the wall go unreported.
    if (options.skipLevel == 0 && !LevelLeavesRoom(from, to, radius, hitWall, targetId, hitPoint, options)) {
        return false;
    }
    cActorList* things = planner_world::Things();
    if (options.skipThings != 0 || things == nullptr) return !hitWall && hitThingId == -1;

    for (cRenderedThing* thing = things->GetFirst(); thing != nullptr; thing = thing->next) {
        if (SkipsThing(*thing, mover, specialMover, targetId, options, *things)) continue;
        Vector3 position;
        thing->GetPosition(position);
        // Cheap rejection by the rectangle around the walk, widened by the model radius and the
        // mover's. Only things inside it get the height and shape tests.
        const float reach = thing->modelRadius + radius;
        if (position.x < minX - reach || position.x > maxX + reach || position.y < minY - reach ||
            position.y > maxY + reach) {
            continue;
        }
        // Taking the lift off again undoes the raise that callers give both ends, so the ground is
        // looked up near the walked level.
        const float ground = planner_world::GroundHeight(position.x, position.y, from.z - planner_world::WALK_LIFT);
        bool blocking = BlocksAtHeight(*thing, mover, ground);
        // On an elevated walk the thing must also block at the ground found near the end's height;
        // failing either test lets the walk pass.
        if (elevated && blocking) {
            blocking = BlocksAtHeight(*thing, mover, planner_world::GroundHeight(position.x, position.y, to.z));
        }
        if (!blocking) continue;

        const float centre = thing->GetCentreHeight();
        const bool round = thing->collisionRadius >= 0.0f;
        float clearance = radius;
        if (!thing->IsOpen() && options.noStartRelief == 0 &&
            thing->IntersectsSphere(from.x, from.y, centre, radius)) {
            // The mover already stands in the thing's reach: it may walk out
            // of it, so the clearance shrinks to the present gap.
            if (thing->IntersectsSphere(from.x, from.y, centre, 0.0f)) continue;
            // Thing radius 20, mover radius 10, distance 25: the clearance becomes 5 and the reach
            // 25, exactly the present distance. Walking away never comes nearer than 25 and
            // passes, while walking inward is blocked. A box has no such simple gap, so half the
            // radius is used.
            clearance = round ? Distance2D(from, position) - thing->collisionRadius : radius * 0.5f;
        }

        const Vector3 start(from.x, from.y, centre);
        Vector3 hit;
        float fraction = 0.0f;
        if (round) {
            const float reachRound = thing->collisionRadius + clearance;
            const Vector3 a(from.x, from.y, 0.0f);
            const Vector3 b(to.x, to.y, 0.0f);
            const Vector3 c(position.x, position.y, 0.0f);
            Vector3 closest;
            ClosestPointOnSegment(closest, c, a, b);
            // Rejects a circle that only the endless line through both ends would cross. Touching
            // at exactly the reach does not block.
            if (!(Distance3D(closest, c) < reachRound)) continue;
            float tNear = 0.0f;
            float tFar = 0.0f;
            if (!SegmentCircleParams(c, a, b, reachRound, tNear, tFar)) continue;
            hit = Vector3(from.x + tNear * d.x, from.y + tNear * d.y, centre);
            fraction = tNear;
        } else {
            CBoundingBox box;
            thing->GetExpandedBounds(box, clearance);
            // If the start lies even in the grown box, the thing's own box is used, so that the
            // mover can leave the margin.
            if (options.noStartRelief == 0 && box.ContainsPoint(start.x, start.y, start.z)) thing->GetBoundingBox(box);
            Vector3 normal;
            bool crossed = false;
            if (!box.IntersectSegment(start, Vector3(to.x, to.y, centre), hit, normal, crossed, true, true)) continue;
            // Without a crossing the hit counts from the start itself, which gives fraction 0.
            if (!crossed) hit = start;
            // A walk of no length meets the box where it stands.
            fraction = length > 0.0f ? Distance3D(hit, start) / length : 0.0f;
        }
        // Set before the distance check, so a thing like a wall is flagged even when a nearer
        // thing is the one reported.
        if (IsWallThing(*thing)) hitWall = true;
        // Strictly nearer is required: of two things at the same fraction the earlier in the list
        // stays.
        if (!(fraction < nearest)) continue;
        // Skipping before nearest is lowered lets things farther along still be reported.
        if (options.targetBlocks == 0 && !HitPointOutsideTarget(hit, targetId)) continue;
        hitThingId = planner_world::IdOf(*thing);
        nearest = fraction;
        hitPoint = hit;
    }
    return !hitWall && hitThingId == -1;
}

bool HasClearLOSPath(int32_t moverId, const Vector3& from, const Vector3& to, float radius, bool& hitWall,
                     int32_t& hitThingId, int32_t targetId, const CPathOptions& options) {
    Vector3 hitPoint;
    return HasClearLOSPath2(moverId, from, to, radius, hitWall, hitThingId, targetId, hitPoint, options);
}

bool HasClearLOSPathEx(int32_t moverId, const Vector3& from, const Vector3& to, float radius, bool& hitWall,
                       int32_t& hitThingId, int32_t targetId, bool creaturesPass, bool skipLevel, bool partyPasses,
                       bool wallsOnly) {
    CPathOptions options;
    options.creaturesPass = creaturesPass ? 1 : 0;
    options.skipLevel = skipLevel ? 1 : 0;
    options.partyPasses = partyPasses ? 1 : 0;
    options.wallsOnly = wallsOnly ? 1 : 0;
    return HasClearLOSPath(moverId, from, to, radius, hitWall, hitThingId, targetId, options);
}
