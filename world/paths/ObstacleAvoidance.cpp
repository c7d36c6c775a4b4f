/*
 * Builds the points that lead a mover round the things between it and its end, going one fixed way
 * round. FindAvoidMove takes one obstacle per pass, computes two points beside it, tests the walks
 * to them with the clear-walk test and goes on to whatever thing blocked, until nothing does or a
 * limit is met. Round things give vertices of a hexagon, boxed ones the corners of the side that
 * faces the mover. When an end lies inside a thing, NewAdjustStuck pulls it back along the walk.
 * Start, end, direction and obstacle id are both read and changed, so callers see them altered
 * even after a failure.
 */
#include "world/paths/ObstacleAvoidance.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/math/CBoundingBox.h"
#include "things/cRenderedThing.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"
#include "world/paths/RecentObstacleRing.h"
#include "world/paths/detail/PlannerWorld.h"

namespace {

// Detour points keep this far from the obstacle's edge.
constexpr float CLEARANCE = 4.0f;
// A hexagon of this size times the clearance radius stays clear of a round
// thing between its vertices.
constexpr float HEXAGON_FACTOR = 1.16f;
// Steepest slope from the ground under an obstacle to a detour point.
constexpr float LEDGE_SLOPE = 1.7f;
// Pushed and approach points stand this far above the ground.
constexpr float STANDING_HEIGHT = 2.0f;
// Growth of a boxed thing's box when a point is pushed out of it.
constexpr float BOX_PUSH_GROWTH = 12.0f;
// Least radius of the circle a point is pushed onto around a round thing.
constexpr float LEAST_PUSH_RADIUS = 80.0f;
constexpr float PUSH_RADIUS_MARGIN = 2.0f;
// How far behind the detour point the box approach starts.
constexpr float APPROACH_REACH = 10.0f;
// Bounds of one detour search.
constexpr int MOST_PASSES = 20;
// Checked before a pass, and one pass adds at most two points, so the count can still end slightly
// above this.
constexpr int32_t MOST_POINTS = 27;
constexpr int MOST_PUSHES = 3;

// The hexagon's vertex directions, from east round anticlockwise.
constexpr float HEXAGON[6][2] = {{1.0f, 0.0f},  {0.5f, 0.87f},  {-0.5f, 0.87f},
                                 {-1.0f, 0.0f}, {-0.5f, -0.87f}, {0.5f, -0.87f}};

// A direction of 0 also counts as anticlockwise, here and in the point functions that ask this.
bool IsClockwise(int8_t direction) { return direction > 0; }
// Round for the detour points: a collision radius above -1.
bool AvoidsAsRound(const cRenderedThing& thing) { return thing.collisionRadius > -1.0f; }

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

// One straight-walk test of the mover between two ground points.
struct WalkResult {
    // True only when wall is false and thing is -1, so a blocked walk without a thing is always a
    // wall hit.
    bool clear = false;
    bool wall = false;
    int32_t thing = -1;
    bool WallOnly() const { return IsWallOnlyHit(wall, thing); }
};

// Holds the arguments that stay the same through one search, so that its tests differ only in
// their ends and in wallsOnly.
struct Walker {
    int32_t moverId;
    float radius;
    int32_t legTarget;
    bool passParty;

    WalkResult Test(const Vector3& a, const Vector3& b, bool wallsOnly) const {
        CPathOptions options;
        options.partyPasses = passParty ? 1 : 0;
        options.wallsOnly = wallsOnly ? 1 : 0;
        // The leg's target must be reported like other things, because the search compares the
        // blocking id with it.
        options.targetBlocks = 1;
        WalkResult result;
        result.clear = HasClearLOSPath(moverId, a + planner_world::LIFT, b + planner_world::LIFT, radius, result.wall,
                                       result.thing, legTarget, options);
        return result;
    }
};

void Append(AvoidPoints& points, int32_t& count, const Vector3& point) {
    // A full array drops the point without a sign; count then stays at the array's size.
    if (count < static_cast<int32_t>(points.size())) points[static_cast<size_t>(count++)] = point;
}

// The box's rectangle in the frame turned by minus the facing, with the
// corner pairs of the side that faces the origin.
struct FacingSide {
    // Inward normal of the side, and the corner pair for each way round.
    float inward[2];
    // The first corner lies on the side facing the origin, the second is the one behind it along
    // the adjacent side.
    float clockwise[2][2];
    float anticlockwise[2][2];
};

// Turns anticlockwise for a positive angle in radians: (1, 0) turned by a quarter circle becomes
// (0, 1).
void Turn(float x, float y, float angle, float out[2]) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    out[0] = x * c - y * s;
    out[1] = x * s + y * c;
}

void Unit2(float x, float y, float out[2]) {
    const float length = std::sqrt(x * x + y * y);
    // A vector of almost no length is returned as it is, which avoids a division by zero.
    out[0] = length > 1e-10f ? x / length : x;
    out[1] = length > 1e-10f ? y / length : y;
}

FacingSide BoxSideCorners(const CBoundingBox& box, const Vector3& centre, float facing, const Vector3& origin) {
    float minX = 1000.0f, minY = 1000.0f, maxX = -1000.0f, maxY = -1000.0f;
    for (const Vector3& corner : box.corners) {
        float local[2];
        // Turning by minus the facing lines the box up with the axes, so plain minima and maxima
        // give its true rectangle.
        Turn(corner.x - centre.x, corner.y - centre.y, -facing, local);
        minX = std::min(minX, local[0]);
        maxX = std::max(maxX, local[0]);
        minY = std::min(minY, local[1]);
        maxY = std::max(maxY, local[1]);
    }
    float toOrigin[2];
    Turn(origin.x - centre.x, origin.y - centre.y, -facing, toOrigin);
    float u[2];
    Unit2(toOrigin[0], toOrigin[1], u);
    float plusPlus[2];
    float minusMinus[2];
    Unit2(maxX, maxY, plusPlus);
    Unit2(minX, minY, minusMinus);

    // The origin's direction is compared with the directions of the corners. For a rectangle of
    // ±30 by ±10 the corner direction is about (0.95, 0.32). An origin at (50, 5) has x 0.995 and
    // faces the +x side; one at (20, 40) has (0.45, 0.89), fails both x tests and faces the +y
    // side.
    if (u[0] > plusPlus[0]) {
        return {{-1.0f, 0.0f}, {{maxX, minY}, {minX, minY}}, {{maxX, maxY}, {minX, maxY}}};
    }
    if (u[0] < minusMinus[0]) {
        return {{1.0f, 0.0f}, {{minX, maxY}, {maxX, maxY}}, {{minX, minY}, {maxX, minY}}};
    }
    if (u[1] >= plusPlus[1]) {
        return {{0.0f, -1.0f}, {{maxX, maxY}, {maxX, minY}}, {{minX, maxY}, {minX, minY}}};
    }
    return {{0.0f, 1.0f}, {{minX, minY}, {minX, maxY}}, {{maxX, minY}, {maxX, maxY}}};
}

// The allowed height difference grows with the distance: over a run of 10 it is 17, up or down.
bool WithinSlope(float ground, float centreGround, float run) {
    return std::fabs(ground - centreGround) <= LEDGE_SLOPE * run;
}

bool BoxAvoidPointsFrom(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                        const Vector3& origin, float moverRadius, bool retried) {
    CBoundingBox box;
    // Growing the box by the mover's radius lets the mover be treated as a point from here on.
    obstacle.GetExpandedBounds(box, moverRadius);
    Vector3 centre;
    box.GetCentre(centre);
    const float facing = obstacle.GetFacing();
    const FacingSide side = BoxSideCorners(box, centre, facing, origin);
    // The adjacent side's outward normal: the edge direction (inward normal
    // x up) taken against the turn clockwise, with it anticlockwise.
    const float edge[2] = {side.inward[1], -side.inward[0]};
    const float sign = IsClockwise(direction) ? -1.0f : 1.0f;
    const float adjacent[2] = {sign * edge[0], sign * edge[1]};
    const auto& pair = IsClockwise(direction) ? side.clockwise : side.anticlockwise;
    // The first point is moved outward from both the facing and the adjacent side, the second from
    // the adjacent and the far side. For the rectangle of ±30 by ±10 seen from +x, inward is (-1,
    // 0). Going clockwise, adjacent is (0, -1), the corners (30, -10) and (-30, -10), and the
    // points (34, -14) and (-34, -14).
    const float local[2][2] = {
        {pair[0][0] - CLEARANCE * side.inward[0] + CLEARANCE * adjacent[0],
         pair[0][1] - CLEARANCE * side.inward[1] + CLEARANCE * adjacent[1]},
        {pair[1][0] + CLEARANCE * adjacent[0] + CLEARANCE * side.inward[0],
         pair[1][1] + CLEARANCE * adjacent[1] + CLEARANCE * side.inward[1]},
    };
    Vector3* outputs[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        float world[2];
        Turn(local[i][0], local[i][1], facing, world);
        Vector3& point = *outputs[i];
        point = Vector3(centre.x + world[0], centre.y + world[1], centre.z);
        // The centre's height, put in z just before, serves as the height near which the ground is
        // looked up.
        point.z = planner_world::GroundHeight(point.x, point.y, point.z);
    }
    const float centreGround = planner_world::GroundHeight(centre.x, centre.y, obstacle.GetFootHeight());
    const bool valid = WithinSlope(first.z, centreGround, Distance2D(first, centre)) &&
                       WithinSlope(second.z, centreGround, Distance2D(second, centre));
    // The mover already stands on the first point, so that point would bring no progress. Asking
    // again from the middle between both points makes the adjacent side the facing one, and the
    // former second corner becomes the first. The flag limits this to one repetition.
    if (!retried && first == origin) {
        const Vector3 middle = (first + second) * 0.5f;
        return BoxAvoidPointsFrom(first, second, direction, obstacle, middle, moverRadius, true);
    }
    return valid;
}

}  // namespace

// Expects a unit direction. Sector n spans the 60 degrees between hexagon vertices n and n + 1,
// since x = 0.5 and x = -0.5 are the cosines of 60 and 120 degrees.
int HexSector(const Vector3& d) {
    if (d.y >= 0.0f) {
        if (d.x > 0.5f) return 0;
        return d.x > -0.5f ? 1 : 2;
    }
    if (d.x < -0.5f) return 3;
    return d.x < 0.5f ? 4 : 5;
}

bool RoundAvoidPoints(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                      const Vector3& origin, float moverRadius) {
    const float clearance = obstacle.collisionRadius + CLEARANCE + moverRadius;
    // Thing radius 20 and mover radius 10 give a clearance of 34 and a vertex distance of 39.44.
    // The middle of a hexagon edge is 0.866 times that from the centre, about 34.16, so walking
    // along an edge keeps the clearance.
    const float r = HEXAGON_FACTOR * clearance;
    Vector3 centre = PositionOf(obstacle);
    Vector3 d(origin.x - centre.x, origin.y - centre.y, 0.0f);
    ScaleToUnitLength(d);
    const int sector = HexSector(d);
    // An origin at 30 degrees lies in sector 0. Clockwise it gets vertex 0 and then 5,
    // anticlockwise vertex 1 and then 2. Adding 5 steps back by one without a negative remainder.
    const int k = IsClockwise(direction) ? sector : (sector + 1) % 6;
    const int next = IsClockwise(direction) ? (k + 5) % 6 : (k + 1) % 6;
    const float foot = obstacle.GetFootHeight();
    first = Vector3(centre.x + r * HEXAGON[k][0], centre.y + r * HEXAGON[k][1], centre.z);
    second = Vector3(centre.x + r * HEXAGON[next][0], centre.y + r * HEXAGON[next][1], centre.z);
    first.z = planner_world::GroundHeight(first.x, first.y, foot);
    second.z = planner_world::GroundHeight(second.x, second.y, foot);
    centre.z = planner_world::GroundHeight(centre.x, centre.y, foot);
    return std::fabs(first.z - centre.z) <= LEDGE_SLOPE * r && std::fabs(second.z - centre.z) <= LEDGE_SLOPE * r;
}

bool BoxAvoidPoints(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                    const Vector3& origin, float moverRadius) {
    return BoxAvoidPointsFrom(first, second, direction, obstacle, origin, moverRadius, false);
}

// Both points are written even when the result is false, which means that the ground at one of
// them is too far above or below the obstacle's.
bool ComputeAvoidPoints(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                        const Vector3& origin, float moverRadius) {
    if (AvoidsAsRound(obstacle)) return RoundAvoidPoints(first, second, direction, obstacle, origin, moverRadius);
    return BoxAvoidPoints(first, second, direction, obstacle, origin, moverRadius);
}

bool StillBlocks(const Vector3& point, const Vector3& end, const cRenderedThing& mover, cRenderedThing* thing) {
    // A point inside the thing does not count as blocked by it, since walking on from there leads
    // out.
    if (thing == nullptr || thing->IntersectsSphere(point.x, point.y, point.z, 0.0f)) return false;
    if (thing->collisionRadius >= 0.0f) {
        const Vector3 centre = PositionOf(*thing);
        Vector3 nearest;
        // Heights are set to zero so that the nearest point is found in the plane alone.
        ClosestPointOnSegment(nearest, Vector3(centre.x, centre.y, 0.0f), Vector3(point.x, point.y, 0.0f),
                              Vector3(end.x, end.y, 0.0f));
        return Distance2D(nearest, centre) < thing->collisionRadius + mover.collisionRadius;
    }
    CBoundingBox box;
    thing->GetExpandedBounds(box, mover.collisionRadius);
    return box.SegmentHits(point, end, false);
}

bool RoundApproachPoint(const Vector3& from, const Vector3& toward, Vector3& out, cRenderedThing& thing,
                        float moverRadius) {
    const float clearance = thing.collisionRadius + CLEARANCE + moverRadius;
    const Vector3 centre = PositionOf(thing);
    float tNear = 0.0f;
    float tFar = 0.0f;
    if (SegmentCircleParams(centre, from, toward, clearance, tNear, tFar)) {
        // The near crossing of the line with the clearance circle.
        out = Vector3(from.x + tNear * (toward.x - from.x), from.y + tNear * (toward.y - from.y), centre.z);
    } else {
        Vector3 away(from.x - centre.x, from.y - centre.y, 0.0f);
        ScaleToUnitLength(away);
        // The line misses the circle, so the point on the circle in the direction of from is
        // taken.
        out = Vector3(centre.x + clearance * away.x, centre.y + clearance * away.y, centre.z);
    }
    out.z = planner_world::GroundHeight(out.x, out.y, centre.z) + STANDING_HEIGHT;
    return std::fabs(out.z - thing.GetFootHeight()) <= LEDGE_SLOPE * clearance;
}

bool BoxApproachPoint(const Vector3& from, const Vector3& toward, Vector3& out, cRenderedThing& thing,
                      float moverRadius) {
    CBoundingBox box;
    thing.GetExpandedBounds(box, moverRadius + CLEARANCE);
    // Extends the line backwards to ten times its length: from (0, 0) toward (10, 0) it starts at
    // (-90, 0). The box can then be entered from outside even when from already lies within its
    // grown margin.
    const Vector3 behind(toward.x + APPROACH_REACH * (from.x - toward.x),
                         toward.y + APPROACH_REACH * (from.y - toward.y), toward.z);
    Vector3 hit;
    Vector3 normal;
    bool crossed = false;
    // A segment that meets the box without crossing its surface gives no usable point, so a real
    // crossing is demanded.
    if (!box.IntersectSegment(behind, toward, hit, normal, crossed, false, true) || !crossed) return false;
    out = hit;
    out.z = planner_world::GroundHeight(hit.x, hit.y, hit.z) + STANDING_HEIGHT;
    return std::fabs(out.z - thing.GetFootHeight()) <= LEDGE_SLOPE * Distance2D(out, PositionOf(thing));
}

bool DirectApproachPoint(const Vector3& from, const Vector3& toward, Vector3& out, cRenderedThing& thing,
                         float moverRadius) {
    if (AvoidsAsRound(thing)) return RoundApproachPoint(from, toward, out, thing, moverRadius);
    return BoxApproachPoint(from, toward, out, thing, moverRadius);
}

// Moves the point back to where the walk from start to current enters the obstacle's surroundings.
// The point may be changed even when the result is false, so the result does not tell whether it
// moved.
bool AdjustPathPoint(Vector3& point, cRenderedThing& mover, cRenderedThing& obstacle, const Vector3& start,
                     const Vector3& current) {
    if (obstacle.collisionRadius >= 0.0f) {
        const float reach = obstacle.collisionRadius + mover.collisionRadius;
        // Radii 30 and 20 reach 50, which is raised to 80; a reach of 100 gives 102.
        const float radius = reach < LEAST_PUSH_RADIUS ? LEAST_PUSH_RADIUS : reach + PUSH_RADIUS_MARGIN;
        float tNear = 0.0f;
        float tFar = 0.0f;
        // Past 1 the circle is met only beyond current, and the point stays as it was.
        if (!SegmentCircleParams(PositionOf(obstacle), start, current, radius, tNear, tFar) || tNear > 1.0f) {
            return false;
        }
        const Vector3 crossing = start + (current - start) * tNear;
        point = crossing;
        point.z = planner_world::GroundHeight(crossing.x, crossing.y, crossing.z) + STANDING_HEIGHT;
        // A negative value puts the crossing behind start. The point has been moved there all the
        // same, but the result is false.
        return tNear >= 0.0f;
    }
    // A mover with a negative radius has no circle of its own, so a margin of 1 stands in for it.
    const float margin = mover.collisionRadius < 0.0f ? 1.0f : mover.collisionRadius;
    CBoundingBox box;
    obstacle.GetExpandedBounds(box, margin + BOX_PUSH_GROWTH);
    // Mirrors current through start, so the tested line begins one walk length behind start: with
    // start (0, 0) and current (10, 0) it begins at (-10, 0).
    const Vector3 far(start.x + (start.x - current.x), start.y + (start.y - current.y),
                      current.z + 2.0f * (point.z - current.z));
    Vector3 hit;
    Vector3 normal;
    bool crossed = false;
    if (!box.IntersectSegment(far, current, hit, normal, crossed, false, false)) return false;
    if (crossed) {
        point = hit;
        point.z = planner_world::GroundHeight(hit.x, hit.y, hit.z) + STANDING_HEIGHT;
        // True only when the crossing lies in the rectangle spanned by start and current, so not
        // in the part added behind start.
        return hit.x >= std::min(start.x, current.x) && hit.x <= std::max(start.x, current.x) &&
               hit.y >= std::min(start.y, current.y) && hit.y <= std::max(start.y, current.y);
    }
    Vector3 push;
    // The whole line lies inside the box, so no crossing can be used and the thing's own push
    // moves the point.
    obstacle.ComputePushOut(push, mover, point);
    point = point + push;
    DebugLog("AdjustPathPoint: got weird inside case\n");
    return false;
}

// Pushes the end out of the thing that holds it, up to three times, as each push may bring it into
// another thing. True means that it is still held. obstacleId is replaced by the thing that blocks
// the walk to the latest position.
bool NewAdjustStuck(Vector3& end, cRenderedThing& mover, int32_t& obstacleId, const Vector3& start, Vector3 current,
                    float moverRadius, int32_t legTarget, int32_t moverId, bool passParty) {
    const Walker walker{moverId, moverRadius, legTarget, passParty};
    // On a leg to some other thing the end is only held when it lies in the obstacle itself;
    // otherwise touching it with the mover's radius is enough.
    float insideRadius = legTarget != -1 && legTarget != obstacleId ? 0.0f : moverRadius;
    bool giveUp = false;
    for (int pass = 0; pass < MOST_PUSHES; ++pass) {
        cRenderedThing* obstacle = planner_world::FindThing(obstacleId);
        if (obstacle == nullptr || !obstacle->IntersectsSphere(end.x, end.y, end.z, insideRadius)) break;
        const Vector3 before = end;
        AdjustPathPoint(end, mover, *obstacle, start, current);
        // Compared by position, because AdjustPathPoint can move the point and still return false.
        const bool moved = !(end == before);
        // The next push must run back along the shortened walk and not along the original one.
        if (moved) current = end;
        if ((obstacleId == legTarget || legTarget == -1) && !moved) giveUp = true;
        const WalkResult walk = walker.Test(start, current, false);
        obstacleId = walk.thing;
        if (walk.thing != -1 && giveUp) {
            // The end cannot be freed, so the walk shrinks to its start. With the id cleared the
            // check after the loop finds no thing and reports the end as free.
            end = start;
            obstacleId = -1;
        }
        if (legTarget != -1 && legTarget != obstacleId) insideRadius = 0.0f;
        if (!moved) break;
    }
    cRenderedThing* obstacle = planner_world::FindThing(obstacleId);
    return obstacle != nullptr && obstacle->IntersectsSphere(end.x, end.y, end.z, insideRadius);
}

int32_t FindAvoidMove(Vector3& start, Vector3& end, int8_t& direction, cRenderedThing& obstacle,
                      cRenderedThing& mover, int32_t legTarget, int32_t& count, AvoidPoints& points,
                      int32_t& obstacleId, bool& wallOnly, bool passParty, bool turnedBack) {
    const float radius = mover.collisionRadius;
    const Walker walker{planner_world::IdOf(mover), radius, legTarget, passParty};
    // The ring is this search's own, so that searches cannot disturb each
    // other.
    RecentObstacleRing ring;
    count = 0;
    wallOnly = false;
    // An alias of the caller's start: committing to a point further down moves the start itself.
    Vector3& location = start;
    Vector3 origin = location;
    cRenderedThing* current = &obstacle;
    // The id passed in belongs to the caller's previous obstacle. It has to be saved, because
    // obstacleId is overwritten at the top of each pass.
    int32_t oldObstacle = obstacleId;
    bool restart = false;
    bool revisit = false;
    bool carriedRevisit = false;
    bool stuckCheck = false;
    int32_t lastStuckId = -1;
    int passes = 0;
    // Setting count to zero is enough to discard the points. Changes to start, end and direction
    // remain.
    const auto fail = [&count]() {
        count = 0;
        return 0;
    };

    for (;;) {
        obstacleId = planner_world::IdOf(*current);
        // The last pass committed to a point, so the search begins anew from there: what was met
        // before no longer counts, apart from a repeat that is carried over.
        if (restart) {
            ring.Clear();
            oldObstacle = -1;
            origin = location;
            carriedRevisit = revisit;
        }
        // The way round has just been reversed and the same thing is in the way again; going on
        // would lead back and forth.
        if (obstacleId == oldObstacle && turnedBack) return fail();
        restart = false;
        revisit = false;
        // Not reset by a restart, so the loop ends after 20 passes whatever the things do.
        if (++passes > MOST_PASSES) {
            DebugLog("FindAvoidMove: got confused -- failing out num %i\n", 0);
            return fail();
        }
        if (count >= MOST_POINTS) {
            DebugLog("FindAvoidMove: got too many spots\n");
            return fail();
        }
        // The first repeated obstacle is tolerated and marked; another repeat while the mark is
        // carried ends the search.
        if (!ring.Add(obstacleId)) {
            if (carriedRevisit) return fail();
            revisit = true;
            carriedRevisit = true;
        }
        Vector3 p1;
        Vector3 p2;
        if (!ComputeAvoidPoints(p1, p2, direction, *current, origin, radius)) return fail();
        stuckCheck = true;
        const WalkResult toFirst = walker.Test(location, p1, true);
        if (toFirst.WallOnly()) {
            wallOnly = true;
            return fail();
        }
        // The end of the last walk tested, from which NewAdjustStuck traces back when the end is
        // held.
        Vector3 lastEnd = p1;
        int32_t next = -1;
        if (toFirst.clear) {
            // The first point is enough when neither this obstacle nor the original one stands
            // between it and the end, or when the obstacle is the thing being walked to. next then
            // stays -1 and the search finishes below.
            if ((!StillBlocks(p1, end, mover, current) && !StillBlocks(p1, end, mover, &obstacle)) ||
                obstacleId == legTarget) {
                Append(points, count, p1);
            } else {
                const WalkResult across = walker.Test(p1, p2, true);
                lastEnd = p2;
                if (across.WallOnly()) {
                    wallOnly = true;
                    return fail();
                }
                if (across.clear) {
                    Append(points, count, p1);
                    Append(points, count, p2);
                } else {
                    // A second thing stands between the two points: go round
                    // it from the first point.
                    stuckCheck = false;
                    origin = p1;
                    // These defaults lead to the commit below when the second thing is not found
                    // or yields no valid points.
                    bool wallHit = true;
                    int32_t hitId = -1;
                    Vector3 q1;
                    Vector3 q2;
                    cRenderedThing* second = planner_world::FindThing(across.thing);
                    if (second != nullptr && ComputeAvoidPoints(q1, q2, direction, *second, p1, radius)) {
                        const WalkResult toQ1 = walker.Test(location, q1, true);
                        wallHit = toQ1.wall;
                        hitId = toQ1.thing;
                    }
                    // If the point beside the second thing can be reached straight from the
                    // present location, p1 is left out. Otherwise the search commits to p1 and
                    // restarts there.
                    if (revisit || wallHit || hitId == obstacleId) {
                        Append(points, count, p1);
                        location = p1;
                        restart = true;
                        stuckCheck = true;
                    }
                    next = across.thing;
                }
            }
        } else {
            next = toFirst.thing;
            cRenderedThing* hit = planner_world::FindThing(toFirst.thing);
            // An approach makes sense only if the blocking thing leaves room at p1 and a gap to
            // the current obstacle. Without them it is handled as the next obstacle.
            if (hit != nullptr && !hit->IntersectsSphere(p1.x, p1.y, p1.z, radius) &&
                !hit->OverlapsWithMargin(*current, radius)) {
                Vector3 approach;
                bool valid = false;
                // The blocking thing is the one the caller came from, so it is passed the opposite
                // way round; another thing is simply walked up to.
                if (toFirst.thing == oldObstacle) {
                    Vector3 unused;
                    const int8_t otherWay = static_cast<int8_t>(-direction);
                    valid = ComputeAvoidPoints(approach, unused, otherWay, *hit, location, radius);
                } else {
                    valid = DirectApproachPoint(location, p1, approach, *hit, radius);
                }
                if (valid && !(approach == location)) {
                    const WalkResult toApproach = walker.Test(location, approach, true);
                    lastEnd = approach;
                    if (toApproach.clear) {
                        Append(points, count, approach);
                        obstacleId = toFirst.thing;
                        // The search ends beside the blocking thing with no way round chosen yet,
                        // and obstacleId names that thing for the caller.
                        direction = 0;
                        return count;
                    }
                    next = toApproach.thing;
                }
            }
        }

        // The same thing blocks again from the same place, so another pass would change nothing.
        if (next == obstacleId && !restart) return fail();
        if (next != -1 && revisit && !restart) return fail();
        // Each newly blocking thing is checked once against the end. The call may replace next,
        // even with -1, which then ends the search.
        if (next != lastStuckId && next != -1) {
            lastStuckId = next;
            if (stuckCheck &&
                NewAdjustStuck(end, mover, next, location, lastEnd, radius, legTarget, walker.moverId, passParty)) {
                return fail();
            }
        }
        current = planner_world::FindThing(next);
        // No thing is left in the way, so the points collected so far are the result.
        if (current == nullptr) return count;
    }
}

int32_t FindAvoidMoveClockwise(Vector3& start, Vector3& end, int8_t& direction, cRenderedThing& obstacle,
                               cRenderedThing& mover, int32_t legTarget, int32_t& count, AvoidPoints& points,
                               int32_t& obstacleId, bool& wallOnly, bool passParty, bool& turnedBack) {
    // Must be read before direction is overwritten. A previous direction of 0 does not count as
    // turning back.
    turnedBack = direction == -1;
    direction = 1;
    return FindAvoidMove(start, end, direction, obstacle, mover, legTarget, count, points, obstacleId, wallOnly,
                         passParty, turnedBack);
}

int32_t FindAvoidMoveAnticlockwise(Vector3& start, Vector3& end, int8_t& direction, cRenderedThing& obstacle,
                                   cRenderedThing& mover, int32_t legTarget, int32_t& count, AvoidPoints& points,
                                   int32_t& obstacleId, bool& wallOnly, bool passParty, bool& turnedBack) {
    // The mirror of the clockwise case: only a previous clockwise pass counts as turning back.
    turnedBack = direction == 1;
    direction = -1;
    return FindAvoidMove(start, end, direction, obstacle, mover, legTarget, count, points, obstacleId, wallOnly,
                         passParty, turnedBack);
}
