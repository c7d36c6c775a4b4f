#include <cmath>
#include <cstddef>
#include <memory>

#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/math/ColorValue.h"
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
#include "rules/CPlayerCharacter.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sMarkerRecord.h"

namespace {

// The overland map, whose automap is loaded beside every level.
constexpr int32_t OVERLAND_LEVEL = 4;
// The backdrop's unit size in tiles and the streamer's memory setting.
constexpr int BACKDROP_UNIT_COLUMNS = 13;
constexpr int BACKDROP_UNIT_ROWS = 10;
constexpr int BACKDROP_MEMORY = 14;

// Whole degrees of a starting point's heading to radians.
constexpr float DEGREES_TO_RADIANS = 0.01745328f;
// A placed member runs one update of this many ms so that it stands posed.
constexpr float PLACEMENT_UPDATE_MS = 1000.0f;
// Formation slots in the starting point's frame.
constexpr float FORMATION[CWorld::FORMATION_SLOTS][3] = {{0.0f, -42.0f, 0.0f},  {-42.0f, 0.0f, 0.0f},
                                                         {42.0f, 0.0f, 0.0f},   {0.0f, 42.0f, 0.0f},
                                                         {-60.0f, 52.0f, 0.0f}, {60.0f, 52.0f, 0.0f}};

// A ready-made party member.
struct PartyTemplate {
    int32_t nameText;
    uint8_t race;
    uint8_t bodyType;
    uint8_t alignment;
    uint8_t characterClass;
    int32_t hitPoints;
    uint8_t abilities[6];
    int32_t figureTypeId;
    uint32_t skinVariant;
};
constexpr PartyTemplate PARTY_TEMPLATES[CWorld::FORMATION_SLOTS] = {
    {962, 0, 0, 8, 6, 12, {18, 10, 14, 7, 14, 14}, 40, 4}, {960, 1, 0, 3, 0, 14, {17, 11, 18, 7, 8, 12}, 42, 1},
    {963, 0, 1, 4, 5, 6, {12, 17, 11, 14, 11, 8}, 41, 2},  {961, 5, 1, 6, 3, 5, {8, 13, 13, 13, 9, 17}, 55, 2},
    {965, 3, 0, 5, 7, 9, {13, 16, 12, 11, 13, 8}, 62, 1},  {966, 5, 1, 4, 4, 8, {15, 9, 10, 9, 15, 15}, 54, 2}};
// The ready-made party's spell ids added to the fourth template.
constexpr int32_t TEMPLATE_4_IDS[] = {0, 1, 2, 3, 4, 10, 15};
constexpr int TEMPLATE_WITH_IDS = 3;
constexpr int ALWAYS_MADE = 4;
constexpr float TEMPLATE_PROGRESS[] = {0.93f, 0.94f, 0.95f, 0.96f, 0.97f};
// The ready-made party's selection ring, packed ARGB.
constexpr uint32_t TEMPLATE_RING = 0xff0000b7u;
constexpr int NAME_SIZE = 1024;

// The actor starting point of the number (-1 any): its position and its
// heading in whole degrees. False, both left as they were, when the level
// has none.
bool FindStartPoint(CMarkerManager* markers, int32_t number, Vector3& position, float& degrees) {
    if (markers == nullptr) return false;
    Vector3 found = position;
    const uint8_t* record = markers->FindMarkerOfType(MARKER_TYPE_ACTOR_START, found, false, number);
    if (record == nullptr) return false;
    position = found;
    degrees = static_cast<float>(sMarkerRecord(record).GetStartHeading());
    return true;
}

void Progress(float fraction) { GetWindowService().AdvanceLoadingProgress(fraction); }

}  // namespace

bool CWorld::LoadLevel(int32_t id, int32_t startMarker) {
    const bool network = IsNetworkGame();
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

    cWindowService& windows = GetWindowService();
    if (!windows.CreateAutomap(OVERLAND_LEVEL)) {
        DebugLog("CWorld::LoadLevel : Unable to load world map\n");
    }
    Progress(0.48f);
    if (!windows.CreateAutomap(id)) {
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
    if (startNumber > -2) FindStartPoint(level_->GetMarkerManager(), startNumber, p, degrees);
    const float heading = degrees * DEGREES_TO_RADIANS;
    const int32_t focus = actorList_->GetFocusThingId();
    int slot = 0;
    for (cRenderedThing* thing = actorList_->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        if (static_cast<int32_t>(thing->id) == focus) continue;
        // A member past the six slots stands on the point itself.
        const Vector3 q = p + FormationOffset(slot, heading);
        ++slot;
        const auto* rules = dynamic_cast<const CBrelActor*>(thing);
        const bool standing = rules == nullptr || rules->GetHitPoints() > 0;
        auto* actor = dynamic_cast<cActor*>(thing);
        if (standing && actor != nullptr) actor->StopMoving();
        if (actor != nullptr) actor->lastGoodPosition = q;
        thing->SetPosition(q);
        auto* animating = dynamic_cast<cAnimatingThing*>(thing);
        if (animating != nullptr && animating->figure && animating->figure->GetFigure() != nullptr) {
            animating->figure->GetFigure()->SetHeading(degrees);
        }
        if (actor != nullptr) {
            actor->SetStartPosition(q);
            actor->ClearMessages();
        }
        thing->Update(PLACEMENT_UPDATE_MS);
        if (standing && animating != nullptr) animating->SetState(STATE_TURN, true);
        thing->SetGroundHeight(p.z);
        if (actor != nullptr) actor->nextCheckTime = 0;
    }
    return true;
}

bool CWorld::PlacePartyAtStart(int32_t startMarker, float x, float y, float z, uint8_t /*value*/, bool sixMembers) {
    Vector3 p(x, y, z);
    float degrees = 0.0f;
    CMarkerManager* markers = level_->GetMarkerManager();
    if (startMarker > -2 && markers != nullptr && !FindStartPoint(markers, startMarker, p, degrees)) {
        DebugLog("Could not find actor starting point.\n");
        // Any starting point will do; the party then faces 0.
        float ignored = 0.0f;
        if (!FindStartPoint(markers, -1, p, ignored)) {
            DebugLog("Level does not contain any actor starting points.\n");
        }
    }
    const float heading = degrees * DEGREES_TO_RADIANS;
    const int count = sixMembers ? FORMATION_SLOTS : ALWAYS_MADE;
    for (int k = 0; k < count; ++k) {
        const PartyTemplate& t = PARTY_TEMPLATES[k];
        auto character = std::unique_ptr<CPlayerCharacter>(new (std::nothrow) CPlayerCharacter);
        if (!character) return false;
        character->race = t.race;
        character->creationChoice = t.bodyType;
        character->alignment = t.alignment;
        character->classCount = 1;
        character->classOrder[0] = t.characterClass;
        character->classLevel[t.characterClass] = 1;
        for (size_t a = 0; a < character->abilityScore.size(); ++a) character->abilityScore[a] = t.abilities[a];
        character->experience = 0;
        character->rosterBacked = 1;
        character->lobbyFlag = 1;
        character->isTemplate = 1;
        if (k == TEMPLATE_WITH_IDS) {
            for (int32_t spell : TEMPLATE_4_IDS) character->AddUniqueId(spell);
        }
        character->SetHitPoints(t.hitPoints);
        character->SetMaxHitPoints(t.hitPoints);
        char name[NAME_SIZE] = {};
        GetString(t.nameText, name, NAME_SIZE);
        if (!character->Spawn(name, THING_TYPE_PLAYER_CHARACTER, t.figureTypeId, this,
                              p + FormationOffset(k, heading))) {
            DebugLog("CWorld::PlacePartyAtStart : (ERROR) : can't make party member %d of figure type %d.\n", k + 1,
                     static_cast<int>(t.figureTypeId));
            return false;
        }
        character->textureVariant = t.skinVariant;
        if (character->figure) {
            character->figure->SetTextureVariant(0, static_cast<int>(t.skinVariant));
            if (NmFigureSkin* figure = character->figure->GetFigure()) {
                figure->SetHeading(degrees);
                figure->SetCurrentHeading(degrees);
            }
            character->figure->AdvanceTime(PLACEMENT_UPDATE_MS);
            character->figure->Update();
        }
        ColorFromARGB(character->ringColour, TEMPLATE_RING);
        CPlayerCharacter* added = character.get();
        if (!actorList_->Add(std::move(character))) return false;
        if (k == 0) actorList_->SelectById(static_cast<int32_t>(added->id));
        if (k < static_cast<int>(std::size(TEMPLATE_PROGRESS))) Progress(TEMPLATE_PROGRESS[k]);
    }
    return true;
}
