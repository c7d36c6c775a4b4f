/*
 * Switches the world from one level to another and places the player characters at a start point.
 * LoadLevel saves the old level's marker states, unloads, loads the new file, then reconnects
 * camera, backdrop and collision map, reporting progress on the way. When the level cannot be
 * initialised or its file cannot be loaded, it returns false with the level unloaded and the
 * cameraman without a camera. PlaceThing is a separate step that needs the new level's markers,
 * which it reads through FindStartPoint, and spreads the characters with FormationOffset.
 */
#include <cmath>

#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/cWindowService.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CScene.h"
#include "engine/textures/CBackdropTiles.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sMarkerRecord.h"

namespace {

// The backdrop's unit size in tiles and the streamer's memory setting.
constexpr int BACKDROP_UNIT_COLUMNS = 13;
constexpr int BACKDROP_UNIT_ROWS = 10;
constexpr int BACKDROP_MEMORY = 14;

// Formation slots in the starting point's frame.
constexpr float FORMATION[CWorld::FORMATION_SLOTS][3] = {{0.0f, -42.0f, 0.0f},  {-42.0f, 0.0f, 0.0f},
                                                         {42.0f, 0.0f, 0.0f},   {0.0f, 42.0f, 0.0f},
                                                         {-60.0f, 52.0f, 0.0f}, {60.0f, 52.0f, 0.0f}};

void Progress(float fraction) { GetWindowService().AdvanceLoadingProgress(fraction); }

}  // namespace

bool CWorld::LoadLevel(int32_t id, int32_t startMarker) {
    const bool network = IsNetworkGame();
    const int32_t old = GetLevelId();
    // The cameraman lets go of the camera first, because the scene that holds it may be unloaded
    // below.
    if (cameraman_) cameraman_->SetCamera(nullptr);
    CMarkerManager* markers = level_->GetMarkerManager();
    // The states must be stored before either branch below unloads the markers.
    if (cMarkerStateStorage::KeepsStatesOf(old) && markers != nullptr) markers->StoreMarkerStates(old, markerStates_);
    Progress(0.1f);
    cSystemServices* services = GetSystemServices();
    // Reloading the same level outside a network game keeps the initialised level object and
    // clears only the tiles and markers. All other cases go through a full unload and Init.
    if (id == old && !network && level_->IsInitialised()) {
        if (CBackdropTiles* tiles = GetBackdropTiles()) tiles->UnloadLevel();
        markers->Unload();
        // This branch skips Init, so the marker manager is given its partition manager and actor
        // list here.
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
        // The streamer has to be set before LoadFile: map data that loads while this pointer is
        // null hands nothing to the backdrop.
        level_->GetWorldMapData()->backdropTiles = GetBackdropTiles();
    }
    if (!level_->LoadFile(id)) {
        DebugLog("CGame::LoadFile : Can't load the level");
        UnloadLevel();
        return false;
    }
    Progress(0.45f);
    // Fetched again because the pointer from the top of the method dates from before the unload
    // and Init.
    markers = level_->GetMarkerManager();
    if (cMarkerStateStorage::RestoresStatesOf(id, old)) markers->RestoreMarkerStates(id, markerStates_);
    Progress(0.46f);
    // The cast yields null when the node found is not a camera, which leaves the cameraman as
    // detached as it was during the load.
    if (cameraman_) cameraman_->SetCamera(dynamic_cast<CCamera*>(level_->GetScene()->GetNodeByKind(1, 0)));
    // A plain reload of the same level skips the camera setup.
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
    // Clearing the lowest bit rounds down to an even pixel before half the screen is taken off. A
    // view point x of 1001.7 on a display 800 wide becomes 1001, then 1000, then a left edge of
    // 600.
    const int32_t x0 = (static_cast<int32_t>(map.mapViewPoint.x) & ~1) - halfWidth;
    const int32_t y0 = (static_cast<int32_t>(map.mapViewPoint.y) & ~1) - halfHeight;
    if (CBackdropTiles* tiles = GetBackdropTiles()) {
        tiles->LoadLevel(static_cast<float>(x0), static_cast<float>(y0), map.GetTilesAcross(),
                                  map.GetTilesDown(), BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS, BACKDROP_MEMORY);
    }
    // UnloadLevel set this to null, and a same-level reload did not touch it; both paths get the
    // map of the file just loaded.
    actorList_->SetCollisionMap(level_->GetCollisionMap());

    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, CCameraman::MODE_PARTY, 0,
                           0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
    }
    return true;
}

// Also the clean-up for a failed LoadLevel, so it has to cope with a level that is only partly set
// up. The actor list's collision map is cleared because it belongs to the level being unloaded.
void CWorld::UnloadLevel() {
    if (CBackdropTiles* tiles = GetBackdropTiles()) tiles->UnloadLevel();
    Progress(0.15f);
    level_->Unload();
    actorList_->SetCollisionMap(nullptr);
    Progress(0.2f);
}

// Writes position and degrees only on success. The search works on a local copy, so a caller's
// default point and heading survive a missing marker.
bool CWorld::FindStartPoint(int32_t number, Vector3& position, float& degrees) {
    CMarkerManager* markers = GetMarkerManager();
    if (markers == nullptr) return false;
    Vector3 found = position;
    const uint8_t* record = markers->FindMarkerOfType(MARKER_TYPE_ACTOR_START, found, false, number);
    if (record == nullptr) return false;
    position = found;
    degrees = static_cast<float>(sMarkerRecord(record).GetStartHeading());
    return true;
}

// Turns the slot's offset about the vertical axis; heading is in radians. Slot 0, (0, -42), at a
// quarter turn becomes (42, 0). A slot outside the table gives no offset.
Vector3 CWorld::FormationOffset(int slot, float heading) {
    if (slot < 0 || slot >= FORMATION_SLOTS) return Vector3(0.0f, 0.0f, 0.0f);
    const float* o = FORMATION[slot];
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    return Vector3(o[0] * c - o[1] * s, o[0] * s + o[1] * c, o[2]);
}

bool CWorld::PlaceThing(int32_t startNumber, const Vector3& point) {
    Vector3 p = point;
    float degrees = 0.0f;
    // Numbers from -1 upward look for a start marker. With -2 or below, or when no marker is
    // found, the given point is used with heading 0.
    if (startNumber > -2) FindStartPoint(startNumber, p, degrees);
    const float heading = degrees * DEGREES_TO_RADIANS;
    const int32_t focus = actorList_->GetFocusThingId();
    int slot = 0;
    // Like the marker walk, this expects the player characters to stand in one unbroken run of the
    // list.
    for (cRenderedThing* thing = actorList_->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        // The focus thing stays where it is and uses up no formation slot.
        if (static_cast<int32_t>(thing->id) == focus) continue;
        // A member past the six slots stands on the point itself.
        const Vector3 q = p + FormationOffset(slot, heading);
        ++slot;
        // Characters without hit points are moved along with the rest, but they are neither told
        // to stop nor put into the turn state.
        const bool standing = thing->GetHitPoints() > 0;
        auto* actor = dynamic_cast<cActor*>(thing);
        if (standing && actor != nullptr) actor->StopMoving();
        // Moved together with the thing, so that it does not keep naming a place from before the
        // jump.
        if (actor != nullptr) actor->lastGoodPosition = q;
        thing->SetPosition(q);
        auto* animating = dynamic_cast<cAnimatingThing*>(thing);
        if (animating != nullptr && animating->figure && animating->figure->GetFigure() != nullptr) {
            // The figure takes degrees, while the formation rotation above uses the same angle in
            // radians.
            animating->figure->GetFigure()->SetHeading(degrees);
        }
        if (actor != nullptr) {
            actor->SetStartPosition(q);
            actor->ClearMessages();
        }
        thing->Update(PLACEMENT_UPDATE_MS);
        if (standing && animating != nullptr) animating->SetState(STATE_TURN, true);
        // The height comes from the start point, not from the member's own slot, and is set after
        // the update so that it is the value that remains.
        thing->SetGroundHeight(p.z);
        if (actor != nullptr) actor->nextCheckTime = 0;
    }
    return true;
}
