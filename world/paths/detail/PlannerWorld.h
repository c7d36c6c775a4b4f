#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

class CWorld;
class cActorList;
class cRenderedThing;

// What the path planner reads of the game's main world: its things, the
// ground of its level and the push of its walls. Without a main world there
// are no things, no walls, and the ground is where it was asked.
namespace planner_world {

// Both ends of every straight-walk test are raised this far above the ground
// points walked between.
inline constexpr float WALK_LIFT = 24.0f;
inline const Vector3 LIFT{0.0f, 0.0f, WALK_LIFT};

CWorld* MainWorld();
// The main world's registry, null without a main world.
cActorList* Things();
// The thing of a (signed) id, null for -1, 0 and ids that name nothing.
cRenderedThing* FindThing(int32_t id);
// The id of a thing as the planner passes it around.
int32_t IdOf(const cRenderedThing& thing);
// The level's ground under (x, y) near the height z.
float GroundHeight(float x, float y, float z);
// The push that keeps a body of radius r at p clear of the level's walls.
Vector3 WallPush(const Vector3& p, float r);
// The id of the main world's level, 0 when none.
int32_t LevelId();

}  // namespace planner_world
