/*
 * Each call looks up the main world afresh through the game state and caches nothing, so every
 * query handles a missing state or world itself and returns a neutral value.
 */
#include "world/paths/detail/PlannerWorld.h"

#include "core/sGameState.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace planner_world {

CWorld* MainWorld() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

cActorList* Things() {
    CWorld* world = MainWorld();
    return world != nullptr ? &world->GetActorList() : nullptr;
}

cRenderedThing* FindThing(int32_t id) {
    cActorList* things = Things();
    // Reverses the cast in IdOf(), so both must change together.
    return things != nullptr ? things->FindById(static_cast<ThingId>(id)) : nullptr;
}

int32_t IdOf(const cRenderedThing& thing) { return static_cast<int32_t>(thing.id); }

float GroundHeight(float x, float y, float z) {
    CWorld* world = MainWorld();
    // Falling back to z, not 0, leaves a point asked at height 50 at 50.
    return world != nullptr ? world->GetLevel().GetGroundHeight(x, y, z) : z;
}

Vector3 WallPush(const Vector3& p, float r) {
    Vector3 push(0.0f, 0.0f, 0.0f);
    // Skipped without a registry, which leaves the zero vector set above as the answer.
    if (cActorList* things = Things()) things->CollideWithWorld(push, p, r);
    return push;
}

int32_t LevelId() {
    CWorld* world = MainWorld();
    return world != nullptr ? world->GetLevelId() : 0;
}

}  // namespace planner_world
