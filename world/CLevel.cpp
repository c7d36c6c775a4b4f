#include "world/CLevel.h"

#include "core/LevelInfo.h"
#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "world/CCollisionMap.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

bool WithinTolerance(float found, float z) {
    const int difference = static_cast<int>(found) - static_cast<int>(z);
    return difference < CLevel::GROUND_HEIGHT_TOLERANCE && -difference < CLevel::GROUND_HEIGHT_TOLERANCE;
}

}  // namespace

CLevel::CLevel() = default;

bool CLevel::Init(CWorld* world) {
    if (world == nullptr) return false;
    world_ = world;
    return true;
}

float CLevel::GetGroundHeight(float x, float y, float z) const {
    bool hit = false;
    return GetGroundHeightEx(x, y, z, hit);
}

float CLevel::GetGroundHeightEx(float x, float y, float z, bool& hit) const {
    hit = false;
    if (world_ == nullptr) return 0.0f;
    const CWorldMapData* map = world_->GetWorldMapData();
    const sGameState* state = GetGameState();
    const int32_t mainLevel = state != nullptr && state->world != nullptr ? state->world->GetLevelId() : 0;
    if (map != nullptr && map->GetDungeonFlag() != 0 && mainLevel != DUNGEON_LEVEL_WITH_OWN_FLOOR) {
        hit = true;
        return DUNGEON_FLOOR_HEIGHT;
    }
    // Without a level record (no level loaded) both bounds are 0.
    const LevelInfo* info = GetLevelInfo(world_->GetLevelId());
    const float lower = info != nullptr ? info->lowHeight : 0.0f;
    const float upper = info != nullptr ? info->highHeight : 0.0f;
    CCollisionMap* collision = world_->GetCollisionMap();
    if (collision == nullptr) return lower;
    Vector3 down;
    if (!collision->IntersectSegment(x, y, upper, x, y, lower, down, false)) return lower;
    hit = true;
    const float h1 = down.z;
    if (WithinTolerance(h1, z)) return h1;
    Vector3 up(x, y, h1);
    collision->IntersectSegment(x, y, lower, x, y, upper, up, false);
    const float h2 = up.z;
    if (h2 == h1) return h1;
    return WithinTolerance(h2, z) ? h2 : h1;
}
