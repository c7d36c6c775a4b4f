#pragma once

#include <cstdint>

class CPath;
class cRenderedThing;
struct sPathWaypoint;

// Path adjustment: makes every leg of a planned path walkable for its mover
// (the thing with the path's owner id) among the things standing about. A
// leg blocked by a thing gets a chain of detour waypoints, found by a
// breadth-first search over detour points; a leg ending inside a thing has
// its end moved out; when no detour exists the path is cut and re-aimed at
// the nearest thing in the way, so that the mover walks up to it.
//
// Each search keeps its own queue, so adjustments cannot disturb each other.

// True when every leg is walkable (detour waypoints may have been added and
// waypoints moved). False when the path had to be cut (outcome 1; it then
// ends where the mover can get to), or reduced to its start (outcome 0);
// also false at once, unchanged, for a full path or a path whose owner is
// gone. targetId is the thing the whole path leads to (the last leg's
// target), -1 for none. blockedByLevel is set when a search met level
// geometry alone.
bool AdjustPath(CPath& path, int32_t targetId, bool& blockedByLevel);
// Makes the leg from cur to next walkable: true when it is clear or a detour
// was put in between; false when none was found (next may have been moved
// out of a thing). nearestObstacle is the thing in the way nearest the leg's
// end; movingObstacle the thing out of which next was pushed (-1 for none).
bool NewAdjust(CPath& path, int32_t legTarget, bool& blockedByLevel, bool skipPlayerCharacters, sPathWaypoint* cur,
               sPathWaypoint* next, cRenderedThing& mover, float moverRadius, int32_t& nearestObstacle,
               int32_t& movingObstacle);
// The nearest thing on the leg (walls not tested), -1 for none.
int32_t FirstObstacleOnLeg(const CPath& path, const sPathWaypoint* legStart, const sPathWaypoint* legEnd,
                           int32_t legTarget);
// Ends the path after the waypoint (outcome 1) and, when the obstacle names a
// thing, walks on up to it; when even that walk cannot be made the path
// keeps only its start (outcome 0).
void CutPathAtObstacle(CPath& path, sPathWaypoint* waypoint, cRenderedThing& mover, int32_t obstacleId);
