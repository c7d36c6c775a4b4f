#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CScene.h"
#include "engine/textures/CBackdropTiles.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "things/cActorList.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

// The overland map, whose automap is loaded beside every level.
constexpr int32_t OVERLAND_LEVEL = 4;
// The backdrop's unit size in tiles and the streamer's memory setting.
constexpr int BACKDROP_UNIT_COLUMNS = 13;
constexpr int BACKDROP_UNIT_ROWS = 10;
constexpr int BACKDROP_MEMORY = 14;

void Progress(float fraction) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->loadingScreen != nullptr) state->loadingScreen->AdvanceProgress(fraction);
}

}  // namespace

bool CWorld::LoadLevel(int32_t id, int32_t startMarker) {
    const sGameState* state = GetGameState();
    const bool network = state != nullptr && state->networkGame != 0;
    const int32_t old = GetLevelId();
    if (cameraman_) cameraman_->SetCamera(nullptr);
    CMarkerManager* markers = level_->GetMarkerManager();
    if (cMarkerStateStorage::KeepsStatesOf(old) && markers != nullptr) markers->StoreMarkerStates(old, markerStates_);
    Progress(0.1f);
    cSystemServices* services = GetSystemServices();
    if (id == old && !network && level_->IsInitialised()) {
        if (backdropTiles_ != nullptr) backdropTiles_->UnloadLevel();
        markers->Unload();
        markers->SetPartitionManager(services != nullptr ? services->GetMarkerPartitionManager() : nullptr);
        markers->SetActorList(actorList_.get());
    } else {
        UnloadLevel();
        if (!level_->Init(this)) {
            DebugLog("CGame::LoadFile : Can't init the level");
            UnloadLevel();
            return false;
        }
        level_->GetScene()->SetModelCache(services != nullptr ? services->GetModelCache() : nullptr);
        level_->GetWorldMapData()->backdropTiles = backdropTiles_;
    }
    if (!level_->LoadFile(id)) {
        DebugLog("CGame::LoadFile : Can't load the level");
        UnloadLevel();
        return false;
    }
    Progress(0.45f);
    markers = level_->GetMarkerManager();
    if (cMarkerStateStorage::RestoresStatesOf(id, old)) markers->RestoreMarkerStates(id, markerStates_);
    Progress(0.46f);
    if (cameraman_) cameraman_->SetCamera(dynamic_cast<CCamera*>(level_->GetScene()->GetNodeByKind(1, 0)));
    if (id != old || network) SetupCamera();

    // The backdrop opens around the start marker; without one, around the
    // map view's origin.
    Vector3 start(0.0f, 0.0f, 0.0f);
    if (markers->FindMarkerOfType(MARKER_TYPE_ACTOR_START, start, false, startMarker) == nullptr) {
        start = level_->mapViewOrigin;
    }
    CWorldMapData& map = *level_->GetWorldMapData();
    level_->WorldToMapView(start, map.mapViewPoint);
    const CD3DDisplay* display = services != nullptr ? services->GetDisplay() : nullptr;
    const int32_t halfWidth = display != nullptr ? static_cast<int32_t>(display->GetWidth() / 2) : SCREEN_WIDTH / 2;
    const int32_t halfHeight = display != nullptr ? static_cast<int32_t>(display->GetHeight() / 2) : SCREEN_HEIGHT / 2;
    const int32_t x0 = (static_cast<int32_t>(map.mapViewPoint.x) & ~1) - halfWidth;
    const int32_t y0 = (static_cast<int32_t>(map.mapViewPoint.y) & ~1) - halfHeight;
    if (backdropTiles_ != nullptr) {
        backdropTiles_->LoadLevel(static_cast<float>(x0), static_cast<float>(y0), map.GetTilesAcross(),
                                  map.GetTilesDown(), BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS, BACKDROP_MEMORY);
    }
    actorList_->SetCollisionMap(level_->GetCollisionMap());

    CMappingModeInterface* automap = state != nullptr ? state->automap : nullptr;
    if (automap == nullptr || !automap->CreateMap(OVERLAND_LEVEL)) {
        DebugLog("CWorld::LoadLevel : Unable to load world map\n");
    }
    Progress(0.48f);
    if (automap == nullptr || !automap->CreateMap(id)) {
        DebugLog("CWorld::LoadLevel : Unable to load current level map\n");
    }
    Progress(0.5f);
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, CCameraman::MODE_PARTY, 0,
                           0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
    }
    return true;
}

void CWorld::UnloadLevel() {
    if (backdropTiles_ != nullptr) backdropTiles_->UnloadLevel();
    Progress(0.15f);
    level_->Unload();
    actorList_->SetCollisionMap(nullptr);
    Progress(0.2f);
}
