#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

class cRenderedThing;
struct CPathOptions;

// The clear-walk test: whether a mover of a radius can walk straight from one
// point to another in the main world. The level's walls must leave room on
// the centre line and on both sides, the mover must be able to stand at the
// end, and no thing may stand in the way. Callers raise both ends 24.0 above
// the ground points they walk between. A mover id or target id that names no
// thing means no mover or no target.

// True when the way is clear. hitWall: level geometry (or a thing that
// stands like a wall) blocks. hitThingId: the nearest thing in the way, -1
// for none. hitPoint: where the blocking was found (the nearest thing's hit,
// a wall hit, or the end point). targetId is the thing walked to, -1 for
// none: walls met inside it are excused, and unless targetBlocks is set it
// never blocks.
bool HasClearLOSPath2(const int32_t& moverId, const Vector3& from, const Vector3& to, const float& radius,
                      bool& hitWall, int32_t& hitThingId, const int32_t& targetId, Vector3& hitPoint,
                      const CPathOptions& options);
// The same without the hit point.
bool HasClearLOSPath(int32_t moverId, const Vector3& from, const Vector3& to, float radius, bool& hitWall,
                     int32_t& hitThingId, int32_t targetId, const CPathOptions& options);
// The same with the first four options as flags and the others off.
bool HasClearLOSPathEx(int32_t moverId, const Vector3& from, const Vector3& to, float radius, bool& hitWall,
                       int32_t& hitThingId, int32_t targetId, bool creaturesPass, bool skipLevel, bool partyPasses,
                       bool wallsOnly);

// A wall hit with no thing in the way.
bool IsWallOnlyHit(bool hitWall, int32_t hitThingId);
// False only when the target names a thing that contains the point, taken
// at the target's centre height.
bool HitPointOutsideTarget(const Vector3& point, int32_t targetId);
// Scenery of the wall figures, and obstructions (doors) that are not open.
bool IsWallThing(const cRenderedThing& thing);
// Whether the thing stands in the way at the height: with a mover, the
// mover's height-overlap test; without one, a thing at least 5.0 tall whose
// bottom is at most 66.0 above its foot, its foot within 66.0 of the height.
bool BlocksAtHeight(cRenderedThing& thing, cRenderedThing* mover, float height);
// An end of the segment is more than 24.0 above the ground (+ 2.0) under
// it, the ground taken near the other end's height.
bool IsElevatedSegment(const Vector3& from, const Vector3& to);
