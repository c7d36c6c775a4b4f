/*
 * Makes a path's legs walkable by changing its waypoint list in place. AdjustPath goes from head
 * to tail and hands each leg to NewAdjust, which tests it for things, searches detour points on
 * both sides of whatever is in the way, and splices the chain it finds between the leg's two
 * waypoints. The end waypoint may be pushed out of a thing on the way, and a negative mark then
 * tells AdjustPath to test the following leg against walls. When a leg fails, CutPathAtObstacle
 * shortens the path and calls NewAdjust once more for the walk up to the obstacle.
 */
#include "world/paths/PathAdjustment.h"

#include "core/DebugLog.h"
#include "things/ThingTypes.h"
#include "things/cRenderedThing.h"
#include "world/CPath.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"
#include "world/paths/DetourQueue.h"
#include "world/paths/ObstacleAvoidance.h"
#include "world/paths/detail/PlannerWorld.h"

namespace {

// Passes of either search loop after which each further pass is logged, and
// after which the search gives up: a search that keeps re-testing its node
// while the end moves would otherwise never end.
constexpr int LOGGED_PASSES = 100;
// Both limits count per NewAdjust call: passes 101 to 200 are logged and carry on, pass 201
// returns false.
constexpr int MOST_PASSES = 200;

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

// The straight walk a -> b meets the level's walls (things not tested).
bool LevelBlocks(const CPath& path, const Vector3& a, const Vector3& b, float radius) {
    CPathOptions options;
    options.skipThings = 1;
    bool hitWall = false;
    int32_t hitThing = -1;
    HasClearLOSPath(path.ownerId, a + planner_world::LIFT, b + planner_world::LIFT, radius, hitWall, hitThing, -1,
                    options);
    return hitWall;
}

// The end waypoint takes the moved end point: it is off its path node now,
// and both segments around it change.
void MoveEnd(CPath& path, sPathWaypoint* cur, sPathWaypoint* next, const Vector3& end, bool markMoved) {
    // A positive mark turns negative to record the move, for example 7 becomes -7. A second move
    // leaves -7 alone instead of flipping it back, and a mark of 0 stays 0, so such a waypoint
    // never reads as moved. AdjustPath relies on this sign.
    next->position = end;
    if (markMoved && next->mark > 0) next->mark = -next->mark;
    path.UpdateSegmentLength(cur);
    path.UpdateSegmentLength(next);
}

}  // namespace

// Level geometry is left out so that the answer names a thing to go round. An owner that no longer
// exists is tested with radius 0.
int32_t FirstObstacleOnLeg(const CPath& path, const sPathWaypoint* legStart, const sPathWaypoint* legEnd,
                           int32_t legTarget) {
    cRenderedThing* mover = planner_world::FindThing(path.ownerId);
    CPathOptions options;
    options.skipLevel = 1;
    options.partyPasses = path.passParty;
    options.wallsOnly = 1;
    options.targetBlocks = 1;
    bool hitWall = false;
    int32_t hitThing = -1;
    HasClearLOSPath(path.ownerId, legStart->position + planner_world::LIFT, legEnd->position + planner_world::LIFT,
                    mover != nullptr ? mover->collisionRadius : 0.0f, hitWall, hitThing, legTarget, options);
    return hitThing;
}

// blockedByLevel is set here but never cleared, so it gathers over several legs and the caller
// must reset it first.
bool NewAdjust(CPath& path, int32_t legTarget, bool& blockedByLevel, bool skipPlayerCharacters, sPathWaypoint* cur,
               sPathWaypoint* next, cRenderedThing& mover, float moverRadius, int32_t& nearestObstacle,
               int32_t& movingObstacle) {
    const int32_t moverId = planner_world::IdOf(mover);
    const bool passParty = path.passParty != 0;
    movingObstacle = -1;
    Vector3 s = cur->position;
    int32_t obstacleId = FirstObstacleOnLeg(path, cur, next, legTarget);
    nearestObstacle = obstacleId;
    if (obstacleId == -1 || obstacleId == moverId) return true;
    cRenderedThing* obstacle = planner_world::FindThing(obstacleId);
    if (obstacle == nullptr) return true;
    float nearestDistance = DistanceSquared3D(PositionOf(*obstacle), s);
    const int32_t type = obstacle->thingType;
    // This exemption covers just the first thing met on the leg: the leg counts as walkable
    // although nearestObstacle already names the thing. Things met later in the search are not
    // filtered by type.
    if ((skipPlayerCharacters && type == THING_TYPE_PLAYER_CHARACTER) || type == THING_TYPE_EQUIPMENT ||
        type == THING_TYPE_CACHE) {
        return true;
    }

    Vector3 end = next->position;
    // The search's own queue: nested searches cannot disturb it.
    DetourQueue queue;
    // The leg's start is the root. Its parent of -1 is what ends the walk back when the detour is
    // built.
    queue.Add(s, -1, 0);
    int32_t node = queue.Pop(s);

    if (NewAdjustStuck(end, mover, obstacleId, s, end, moverRadius, legTarget, moverId, passParty)) return false;
    if (!(end == next->position)) {
        MoveEnd(path, cur, next, end, true);
        // Must be recorded before obstacle is looked up again below, because NewAdjustStuck may
        // have switched obstacleId to another thing or to -1.
        movingObstacle = planner_world::IdOf(*obstacle);
    }
    obstacle = planner_world::FindThing(obstacleId);
    int32_t lastObstacle = -1;
    int8_t direction = 0;
    bool useCurrent = false;
    int searchPasses = 0;
    int choicePasses = 0;
    enum class Step { SEARCH, CHOOSE, BUILD };
    // With nothing left in the way the node is still the root, so the build step inserts no
    // waypoint and the leg stays direct.
    Step step = obstacle != nullptr ? Step::SEARCH : Step::BUILD;

    while (step != Step::BUILD) {
        if (step == Step::SEARCH) {
            // Go round the obstacle from s both ways; the sides' last points
            // join the queue to be tried.
            if (++searchPasses > LOGGED_PASSES) DebugLog("NewAdjustStuck: avoid obj loop\n");
            if (searchPasses > MOST_PASSES) return false;
            bool sideWallOnly[2] = {false, false};
            int32_t sideObstacle[2] = {-1, -1};
            // Each side works on its own copies of the start, direction and last obstacle, but
            // both share end: an end moved by the clockwise side is the one the anticlockwise side
            // aims at.
            for (int side = 0; side < 2; ++side) {
                Vector3 start = s;
                int8_t sideDirection = direction;
                sideObstacle[side] = lastObstacle;
                AvoidPoints points;
                int32_t count = 0;
                bool turnedBack = false;
                if (side == 0) {
                    FindAvoidMoveClockwise(start, end, sideDirection, *obstacle, mover, legTarget, count, points,
                                           sideObstacle[side], sideWallOnly[side], passParty, turnedBack);
                } else {
                    FindAvoidMoveAnticlockwise(start, end, sideDirection, *obstacle, mover, legTarget, count, points,
                                               sideObstacle[side], sideWallOnly[side], passParty, turnedBack);
                }
                if (!(end == next->position)) {
                    DebugLog("NewAdjust: new end x %f y %f z %f\n", static_cast<double>(end.x),
                             static_cast<double>(end.y), static_cast<double>(end.z));
                    DebugLog("NewAdjust: old end x %f y %f z %f\n", static_cast<double>(next->position.x),
                             static_cast<double>(next->position.y), static_cast<double>(next->position.z));
                    // The mark is left as it is here, so a move made by a side search does not by
                    // itself trigger the wall test in AdjustPath.
                    MoveEnd(path, cur, next, end, false);
                    useCurrent = count == 0;
                }
                int32_t parent = node;
                // With count 3, points 0 and 1 become links in the parent chain and point 2 is the
                // one to be tried. With count 1 the loop does not run and the single point hangs
                // directly on the current node.
                for (int32_t i = 0; i + 1 < count; ++i) {
                    parent = queue.Add(points[static_cast<size_t>(i)], parent, 1);
                }
                if (count > 0) {
                    DetourCandidate& last = queue.Entry(queue.Add(points[static_cast<size_t>(count - 1)], parent, 0));
                    // Read back when this candidate is taken, so that a further search from it
                    // knows which obstacle it was made around and which way it was turning.
                    last.obstacle = sideObstacle[side];
                    last.direction = sideDirection;
                }
            }
            if (sideWallOnly[0] && sideWallOnly[1] && sideObstacle[0] == sideObstacle[1]) blockedByLevel = true;
        }

        // Take the next detour point (or the current one again when its end
        // moved) and try the way from it to the end.
        if (++choicePasses > LOGGED_PASSES) DebugLog("NewAdjustStuck: get new target loop\n");
        if (choicePasses > MOST_PASSES) return false;
        if (useCurrent) {
            useCurrent = false;
        } else {
            node = queue.Pop(s);
            // No candidate is left, so neither side offers a way round.
            if (node == -1) return false;
        }
        lastObstacle = queue.Entry(node).obstacle;
        direction = queue.Entry(node).direction;
        CPathOptions options;
        options.partyPasses = path.passParty;
        options.wallsOnly = 1;
        options.targetBlocks = 1;
        bool hitWall = false;
        int32_t hitThing = -1;
        // Unlike the first test of the leg, this one includes level geometry: a detour point is no
        // use if a wall stands between it and the end.
        HasClearLOSPath(moverId, s + planner_world::LIFT, end + planner_world::LIFT, moverRadius, hitWall, hitThing,
                        legTarget, options);
        obstacleId = hitThing;
        const bool wallOnly = IsWallOnlyHit(hitWall, hitThing);
        if (wallOnly) blockedByLevel = true;
        end = next->position;
        if (cRenderedThing* hit = planner_world::FindThing(hitThing)) {
            const float distance = DistanceSquared3D(PositionOf(*hit), end);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearestObstacle = hitThing;
            }
        }
        if (NewAdjustStuck(end, mover, obstacleId, s, end, moverRadius, legTarget, moverId, passParty)) return false;
        if (!(end == next->position)) {
            MoveEnd(path, cur, next, end, true);
            movingObstacle = hitThing;
        }
        obstacle = planner_world::FindThing(obstacleId);
        // A wall alone gives no thing to go round, so this candidate is dropped and the next one
        // taken. Without this case the null obstacle would be read as a clear way and lead
        // straight to the build step.
        if (wallOnly) {
            step = Step::CHOOSE;
        } else {
            step = obstacle != nullptr ? Step::SEARCH : Step::BUILD;
        }
    }

    // Walk the parents back to the root: each insertion goes right after
    // cur, so the detour stands in walking order.
    for (int32_t parent = queue.Entry(node).parent; parent != -1; parent = queue.Entry(parent).parent) {
        // Points already inserted stay in the path on failure; the cut that AdjustPath then makes
        // after cur drops them.
        if (!path.InsertAfter(cur, s, false)) return false;
        s = queue.Entry(parent).point;
    }
    return true;
}

void CutPathAtObstacle(CPath& path, sPathWaypoint* waypoint, cRenderedThing& mover, int32_t obstacleId) {
    path.outcome = CPath::OUTCOME_CUT_SHORT;
    int32_t index = 0;
    // Counts the steps from the head, so the waypoint itself is kept: for the third waypoint the
    // index is 2.
    for (const sPathWaypoint* w = path.head; w != nullptr && w != waypoint; w = w->next) ++index;
    path.TruncateAfter(index);
    cRenderedThing* obstacle = planner_world::FindThing(obstacleId);
    if (obstacle == nullptr) return;
    path.AddWaypoint(PositionOf(*obstacle));
    // A full path takes no further waypoint: it ends where it was cut.
    if (path.GetLastWaypoint() == waypoint) return;
    bool blocked = false;
    int32_t nearest = -1;
    int32_t moving = -1;
    // The new last waypoint is the obstacle's own position, so the obstacle is passed as the leg
    // target and NewAdjust can move the end out of it.
    if (!NewAdjust(path, obstacleId, blocked, path.passParty != 0, waypoint, path.GetLastWaypoint(), mover,
                   mover.collisionRadius, nearest, moving)) {
        path.ResetToStart();
    }
}

bool AdjustPath(CPath& path, int32_t targetId, bool& blockedByLevel) {
    if (path.GetWaypointCount() >= CPath::MAX_WAYPOINTS) return false;
    cRenderedThing* mover = planner_world::FindThing(path.ownerId);
    if (mover == nullptr) return false;
    blockedByLevel = false;
    int32_t nearestObstacle = -1;
    int32_t movingObstacle = -1;
    const float radius = mover->collisionRadius;

    sPathWaypoint* cur = path.head;
    // A path of one waypoint has no leg and passes at once. The tail is compared afresh on each
    // pass because waypoints may be inserted meanwhile.
    while (cur != nullptr && cur != path.tail) {
        sPathWaypoint* next = cur->next;
        const int32_t legTarget = next == path.tail ? targetId : -1;
        const Vector3 oldPosition = next->position;
        if (!NewAdjust(path, legTarget, blockedByLevel, false, cur, next, *mover, radius, nearestObstacle,
                       movingObstacle)) {
            CutPathAtObstacle(path, cur, *mover, nearestObstacle);
            return false;
        }
        // next was taken before the leg was adjusted, so this steps over the detour points just
        // inserted.
        cur = next;
        if (cur->mark >= 0 || cur->next == nullptr) continue;
        // The waypoint was moved off its path node: the way on from it may
        // now cross a wall that the graph's leg went round.
        if (!LevelBlocks(path, cur->position, cur->next->position, radius)) continue;
        const Vector3 successor = cur->next->position + planner_world::LIFT;
        // Mirrors the successor through the old position, so that the push runs along the line of
        // the old leg. Leaving the lift aside, an old x of 10 and a successor x of 30 give -10.
        const Vector3 behind = oldPosition + (oldPosition - successor);
        Vector3 back = oldPosition;
        if (NewAdjustStuck(back, *mover, movingObstacle, behind, oldPosition, radius, -1,
                           planner_world::IdOf(*mover), path.passParty != 0)) {
            CutPathAtObstacle(path, cur, *mover, -1);
            return false;
        }
        // Leads the mover back to the old node before going on. The following pass treats cur to
        // this point as a leg of its own, so things on it are still gone round.
        path.InsertAfter(cur, back, false);
        if (LevelBlocks(path, cur->position, cur->next->position, radius)) {
            CutPathAtObstacle(path, cur, *mover, -1);
            return false;
        }
    }
    return true;
}
