#pragma once

#include <array>
#include <cstdint>

#include "core/math/Vector3.h"

class cRenderedThing;

// The point geometry with which a planned path is bent around the things in
// its way: detour points around one obstacle (a hexagon around round things,
// the corners of the grown box around boxed ones), chains of them around
// the things met while going round, points pushed out of a thing, and the
// point where a straight walk meets a thing. Nothing here changes a path.
//
// Every straight-walk test here raises both ends 24.0 and uses the mover's
// id and radius, the leg target and the path's pass-party flag; the target
// counts like any other thing. A thing id that names no thing is no
// obstacle. Directions: +1 clockwise (seen from above, the angle around the
// obstacle decreases), -1 anticlockwise.

// Room for the detour points of one side.
inline constexpr int AVOID_POINT_ROOM = 28;
using AvoidPoints = std::array<Vector3, AVOID_POINT_ROOM>;

// The chain of detour points from the start around the obstacle, turning the
// direction's way, until the things gone around no longer stand between the
// chain and the end. Returns the count (also written to count); 0 means no
// detour on this side. On entry obstacleId holds the obstacle the start was
// itself made around (or -1), on return the last obstacle gone around. The
// start may be moved on along the chain and the end pushed out of a thing;
// the direction comes back 0 when the chain ends at the approach to another
// thing. wallOnly is set when level geometry alone closed a leg; turnedBack
// says the start was reached turning the other way.
int32_t FindAvoidMove(Vector3& start, Vector3& end, int8_t& direction, cRenderedThing& obstacle,
                      cRenderedThing& mover, int32_t legTarget, int32_t& count, AvoidPoints& points,
                      int32_t& obstacleId, bool& wallOnly, bool passParty, bool turnedBack);
// FindAvoidMove turning clockwise or anticlockwise. The direction byte holds
// the way the start was reached; turnedBack is set when that was the other
// way.
int32_t FindAvoidMoveClockwise(Vector3& start, Vector3& end, int8_t& direction, cRenderedThing& obstacle,
                               cRenderedThing& mover, int32_t legTarget, int32_t& count, AvoidPoints& points,
                               int32_t& obstacleId, bool& wallOnly, bool passParty, bool& turnedBack);
int32_t FindAvoidMoveAnticlockwise(Vector3& start, Vector3& end, int8_t& direction, cRenderedThing& obstacle,
                                   cRenderedThing& mover, int32_t legTarget, int32_t& count, AvoidPoints& points,
                                   int32_t& obstacleId, bool& wallOnly, bool passParty, bool& turnedBack);

// Moves an end point that lies inside the obstacle out of it, at most three
// times, along the line from the start; the obstacle id follows the thing
// then in the way (-1 for none). True when the end still lies inside an
// obstacle (stuck).
bool NewAdjustStuck(Vector3& end, cRenderedThing& mover, int32_t& obstacleId, const Vector3& start, Vector3 current,
                    float moverRadius, int32_t legTarget, int32_t moverId, bool passParty);
// Pushes the point out of the obstacle along the line start -> current:
// onto a circle of at least 80.0 around a round thing, onto the box grown by
// 12.0 of a boxed one. True when it was moved to a valid spot outside.
bool AdjustPathPoint(Vector3& point, cRenderedThing& mover, cRenderedThing& obstacle, const Vector3& start,
                     const Vector3& current);

// The two detour points around an obstacle seen from the origin, turning the
// direction's way; false when one of them lies over a ledge.
bool ComputeAvoidPoints(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                        const Vector3& origin, float moverRadius);
// Round obstacles: two vertices of a hexagon around the thing.
bool RoundAvoidPoints(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                      const Vector3& origin, float moverRadius);
// Boxed obstacles: the corners of the grown box round the side facing the
// origin.
bool BoxAvoidPoints(Vector3& first, Vector3& second, int8_t direction, cRenderedThing& obstacle,
                    const Vector3& origin, float moverRadius);
// The hexagon sector (0..5) of a horizontal direction; sector 0 holds east.
int HexSector(const Vector3& direction);

// Where the straight walk from a point toward a detour point meets the thing
// (at 2.0 above the ground); false when it does not or the point lies over a
// ledge.
bool DirectApproachPoint(const Vector3& from, const Vector3& toward, Vector3& out, cRenderedThing& thing,
                         float moverRadius);
bool RoundApproachPoint(const Vector3& from, const Vector3& toward, Vector3& out, cRenderedThing& thing,
                        float moverRadius);
bool BoxApproachPoint(const Vector3& from, const Vector3& toward, Vector3& out, cRenderedThing& thing,
                      float moverRadius);

// Whether the thing stands across the straight way from the point to the end
// for the mover; false for no thing and for a point inside it.
bool StillBlocks(const Vector3& point, const Vector3& end, const cRenderedThing& mover, cRenderedThing* thing);
