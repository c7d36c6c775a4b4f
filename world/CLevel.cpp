/*
 * Holds one level's painted map, scene, collision map, path nodes, markers and sounds, and answers
 * height, picking and camera questions about it. Init makes the objects and must run before
 * LoadFile, which reads the level's files; Unload frees them, and the destructor calls it. Update
 * takes the level's messages, then advances markers, sounds and lights. The last steps of a full
 * load copy the scene's first camera into levelCamera, and from both cameras come the focus range
 * and the limit planes.
 */
#include "world/CLevel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/LevelInfo.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/cWindowService.h"
#include "core/sGameState.h"
#include "dialogue/cConversationStarter.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/scene/CScene.h"
#include "platform/config/Config.h"
#include "platform/memory/PhysicalMemory.h"
#include "platform/rand/GameSeed.h"
#include "platform/rand/Random.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/CCollisionMap.h"
#include "world/CLevelStrings.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/markers/CMarkerManager.h"
#include "world/paths/CPathNodeList.h"

namespace {

// The ray of a pick is tested this far along its direction.
constexpr float PICK_RAY_LENGTH = 100000.0f;
// The size of a painted unit: 2 x 2908.272 x tan(0.44017166 / 2) world
// units wide; its depth follows from the unit image's 1664 / 1280 ratio and
// the camera's tilt of 1.0471967 radians.
constexpr double UNIT_CAMERA_DISTANCE = 2908.272;
constexpr double UNIT_FIELD_OF_VIEW = 0.44017166;
constexpr double UNIT_IMAGE_RATIO = 1.3;
constexpr double UNIT_CAMERA_TILT = 1.0471967;

// The map files of the multiplayer levels 42 to 45 are those of these
// levels.
constexpr int32_t MAP_LEVELS[4] = {37, 33, 36, 39};
constexpr int32_t FIRST_MULTIPLAYER_LEVEL = 42;
// The painted units are 1664 pixels wide: the scene's cameras are scaled to
// the screen's share of that.
constexpr float UNIT_IMAGE_WIDTH = 1664.0f;
constexpr char LEVEL_CAMERA_NAME[] = "UnitCamera";
// The scene's camera for the levels made of tiles: the one their painted
// units assume, taken by a generated level in place of the first camera.
constexpr char DUNGEON_CAMERA_NAME[] = "DungeonCamera";
// Cache things kept per 64,000,000 bytes of physical memory.
constexpr double CACHE_THINGS_PER_BYTE = 1.5625e-8 * 15.0;

void Progress(float fraction) { GetWindowService().AdvanceLoadingProgress(fraction); }

const CD3DDisplay* Display() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetDisplay() : nullptr;
}

// Heights are compared in whole units, each cut toward zero. The asked
// height may come from a hostile file or another machine, so the cut is made
// in double precision: a height beyond the range of an int, or not a number,
// is never within the tolerance.
bool WithinTolerance(float found, float z) {
    // After the cut, 12.1 and 12.9 are 0 apart while 12.9 and 13.1 are 1 apart.
    const double difference = std::trunc(static_cast<double>(found)) - std::trunc(static_cast<double>(z));
    return difference < CLevel::GROUND_HEIGHT_TOLERANCE && -difference < CLevel::GROUND_HEIGHT_TOLERANCE;
}

// The lens of a camera: its kind, field of view, distance and clip planes.
void CopyLens(const CCamera& from, CCamera& to) {
    to.cameraWord = from.cameraWord;
    to.fieldOfView = from.fieldOfView;
    to.distance = from.distance;
    to.nearPlane = from.nearPlane;
    to.farPlane = from.farPlane;
}

// On a generated level the scene's first camera becomes a copy of the
// scene's dungeon camera, when the scene has one: the levels of their own
// keep the first camera as the scene gives it.
void TakeDungeonCamera(const CScene& scene, CCamera& first) {
    // The search starts at 1 because camera 0 is the one to be overwritten. The first match ends
    // it; when the numbers run out without one, first stays as it was.
    for (int n = 1;; ++n) {
        auto* camera = dynamic_cast<CCamera*>(scene.GetNodeByKind(1, n));
        if (camera == nullptr) return;
        if (camera->GetName() != DUNGEON_CAMERA_NAME) continue;
        first.SetLocalMatrix(camera->GetLocalMatrix());
        CopyLens(*camera, first);
        // This comes last because the projection depends on the field of view and clip planes just
        // copied.
        first.UpdateProjection();
        return;
    }
}

}  // namespace

CLevel::CLevel() {
    ambientColour.Set(0.0f, 0.0f, 0.0f, 0.0f);
    mapViewMatrix.Identity();
    inverseMapViewMatrix.Identity();
    ResetSoundHandles();
    ResetMusicHandles();
    stingHandles.fill(-1);
    combatHandles.fill(-1);
}

CLevel::~CLevel() { Unload(); }

bool CLevel::Init(CWorld* world) {
    if (world == nullptr) return false;
    world_ = world;
    // A level already initialised keeps its objects and takes only the new world pointer.
    if (initialised_ != 0) return true;
    levelId = 0;
    ResetMusicHandles();
    DebugLog("CLevel::Init : create scene\n");
    scene_ = std::make_unique<CScene>();
    DebugLog("CLevel::Init : init scene\n");
    scene_->Init();
    DebugLog("CLevel::Init : create map\n");
    worldMapData_ = std::make_unique<CWorldMapData>();
    collisionMap_ = std::make_unique<CCollisionMap>();
    pathNodes_[0] = std::make_unique<CPathNodeList>();
    pathNodes_[1] = std::make_unique<CPathNodeList>();
    cSystemServices* services = GetSystemServices();
    markerManager_ = std::make_unique<CMarkerManager>();
    markerManager_->SetPartitionManager(services != nullptr ? services->GetMarkerPartitionManager() : nullptr);
    markerManager_->SetActorList(&world->GetActorList());
    markerManager_->SetHost(this);
    cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
    // Without a sound system the package stays null, and Update then skips the ambience.
    if (sound != nullptr) soundPackage_ = sound->CreatePackage();
    ResetSoundHandles();
    conversationRetry.fill(0);
    initialised_ = 1;
    return true;
}

// May be called on a level never initialised or already unloaded: pointers are tested or simply
// reset. world_ keeps its value.
void CLevel::Unload() {
    levelId = 0;
    // Only an initialised level loads the game's level strings.
    if (initialised_ != 0) GetLevelStrings().Free();
    if (scene_) scene_->Clear();
    scene_.reset();
    worldMapData_.reset();
    collisionMap_.reset();
    initialised_ = 0;
    pathNodes_[0].reset();
    pathNodes_[1].reset();
    markerManager_.reset();
    if (soundPackage_ != nullptr) {
        cSystemServices* services = GetSystemServices();
        cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
        if (sound != nullptr) soundPackage_ = sound->DestroyPackage(soundPackage_);
        soundPackage_ = nullptr;
    }
    ResetMusicHandles();
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    const sGameState* state = GetGameState();
    sGameMessage message;
    // Messages left for the level are used up here. Unlike ProcessMessages, this asks for the
    // conversation whatever the combat state and reposts nothing; a set mainMenuReturnGuard drops
    // it instead.
    while (queue->GetMessage(message, ADDRESS_LEVEL, 0) != 0) {
        if (message.code != GAMEMESSAGE_LEVEL_SOUND) continue;
        if (state != nullptr && state->mainMenuReturnGuard != 0) continue;
        if (message.p1 < 0 || message.p1 >= CONVERSATION_COUNT) continue;
        GetConversationStarter().PlayConversation(message.p1, 0);
    }
}

// The markers get t cut to a whole number and the lights a thousandth of it: 1500.7 gives 1500 and
// about 1.5.
void CLevel::Update(float t) {
    ProcessMessages();
    if (markerManager_ != nullptr) markerManager_->Update(std::trunc(t), false);
    if (soundPackage_ != nullptr) {
        UpdateAmbience(t);
        soundPackage_->Update();
    }
    if (scene_) scene_->UpdateLights(t * 0.001f);
}

void CLevel::ProcessMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    const sGameState* state = GetGameState();
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_LEVEL, 0) != 0) {
        if (message.code != GAMEMESSAGE_LEVEL_SOUND) continue;
        // The number indexes the retry flags and the conversations, and the
        // message may come from another machine.
        if (message.p1 < 0 || message.p1 >= CONVERSATION_COUNT) {
            DebugLog("CLevel::ProcessMessages : (WARNING) : conversation %d is outside the table; dropped.\n",
                     static_cast<int>(message.p1));
            continue;
        }
        const size_t slot = static_cast<size_t>(message.p1);
        // Without a game state the level counts as busy, so the conversation is put off rather
        // than played.
        const bool free = state != nullptr && state->combatState == COMBAT_STATE_NONE &&
                          state->gameMode == GAME_MODE_PLAY;
        if (free) {
            GetConversationStarter().PlayConversation(message.p1, 0);
            conversationRetry[slot] = 0;
        } else if (conversationRetry[slot] == 0) {
            // A conversation gets one retry: the first busy message sets the flag and is posted
            // again with a delay. If the level is still busy when it returns, the flag is found
            // set and the message is dropped. In this method only playing the conversation clears
            // the flag.
            conversationRetry[slot] = 1;
            queue->PostMessage(message.senderType, message.senderId, ADDRESS_LEVEL, 0, GAMEMESSAGE_LEVEL_SOUND,
                               message.p1, message.p2, message.p3, message.p4, message.p5, message.p6,
                               CONVERSATION_RETRY_MS, true, 0, 0, 0, 0, 0);
        }
    }
}

const LevelInfo* CLevel::Info() const { return GetLevelInfo(levelId); }

// The steps run in order and the first failure returns false without undoing those before it, so
// after a failure the level may hold a mixture of old and new data.
bool CLevel::LoadFile(int32_t id) {
    cSystemServices* services = GetSystemServices();
    const bool network = IsNetworkGame();
    const cNetworkSession* session = services != nullptr ? services->GetNetworkSession() : nullptr;
    // Seeding comes before anything is read. Machines of a network game that hold the same world
    // seed start the same random sequence; otherwise the seed comes from the system time.
    platform::SeedRandom(network && session != nullptr ? session->GetWorldSeed() : platform::GameSeed(GetSystemTime()));

    const LevelInfo* info = GetLevelInfo(id);
    if (info == nullptr || info->name == nullptr || info->name[0] == '\0') {
        DebugLog("CLevel::LoadFile : (ERROR) : level %d is not a level.\n", static_cast<int>(id));
        return false;
    }
    if (!initialised_) {
        DebugLog("CLevel::LoadFile : (ERROR) : the level is not initialised.\n");
        return false;
    }
    const std::string name = info->name;
    // Loading the current level again outside a network game keeps its strings, map, scene and
    // collision data, and reads only markers and sounds. It returns before the camera steps, so
    // the camera distance is not scaled a second time.
    const bool reload = id == levelId && !network;
    if (!reload) {
        if (!GetLevelStrings().LoadFile((name + ".str").c_str())) {
            DebugLog("Couldn't load level string file.\n");
            return false;
        }
        Progress(0.225f);
        // Level 43, for example, takes entry 1 and so the \".wmd\" and \".lcm\" files of level 33,
        // while its strings and markers still come from its own name.
        const LevelInfo* mapInfo = id >= FIRST_MULTIPLAYER_LEVEL && id < FIRST_MULTIPLAYER_LEVEL + 4
                                       ? GetLevelInfo(MAP_LEVELS[id - FIRST_MULTIPLAYER_LEVEL])
                                       : info;
        const std::string mapName = mapInfo != nullptr && mapInfo->name != nullptr ? mapInfo->name : name;
        if (!worldMapData_->Load((mapName + ".wmd").c_str())) return false;
        Progress(0.25f);
        if (!scene_->LoadWSD("scene.wsd")) return false;
        Progress(0.28f);
        if (!collisionMap_->LoadFile((mapName + ".lcm").c_str())) return false;
        Progress(0.33f);
    }
    if (CMarkerPartitionManager* partitions = services != nullptr ? services->GetMarkerPartitionManager() : nullptr) {
        partitions->ClearNodeMarkers();
    }
    if (!markerManager_->LoadLmm((name + ".lmm").c_str())) return false;
    Progress(0.37f);
    cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
    if (sound != nullptr) {
        // The old package is destroyed before the new one is made, and the music handles are reset
        // before LoadLevelSounds runs.
        if (soundPackage_ != nullptr) soundPackage_ = sound->DestroyPackage(soundPackage_);
        soundPackage_ = sound->CreatePackage();
    }
    ResetMusicHandles();
    if (!LoadLevelSounds(id)) return false;
    Progress(0.42f);
    if (reload) return true;

    auto* camera = dynamic_cast<CCamera*>(scene_->GetNodeByKind(1, 0));
    // With a dungeon flag of 1 the marker file's camera position is not used; the first camera may
    // take over the scene's dungeon camera instead.
    if (camera != nullptr && worldMapData_->GetDungeonFlag() != 1) {
        const Vector3& at = markerManager_->GetCameraPosition();
        camera->SetPosition(at.x, at.y, at.z);
    } else if (camera != nullptr) {
        TakeDungeonCamera(*scene_, *camera);
    }
    // The copy must be made before ScaleCameraDistance: levelCamera keeps the lens of the full
    // painted width, while the scene's camera is fitted to the screen. ComputeCameraLimits needs
    // both. A screen 832 pixels wide gives a scale of 0.5.
    CopySceneCamera();
    const CD3DDisplay* display = Display();
    // Without a display both sizes are 1664, which gives a scale of 1 and an aspect of 1.
    const float screenWidth = display != nullptr ? static_cast<float>(display->GetWidth()) : UNIT_IMAGE_WIDTH;
    const float screenHeight = display != nullptr ? static_cast<float>(display->GetHeight()) : UNIT_IMAGE_WIDTH;
    scene_->ScaleCameraDistance(screenWidth / UNIT_IMAGE_WIDTH);
    ComputeCameraLimits(screenWidth, screenHeight);
    levelId = id;
    ColorFromARGB(ambientColour, info->color);
    outdoorFlag = info->indoor;
    markerManager_->CreateCacheThings(CacheThingCount());
    return true;
}

int32_t CLevel::CacheThingCount() {
    const std::string setting = platform::GetConfig().GetPlatformSetting("cachethings", "");
    int32_t count = 0;
    if (!setting.empty()) {
        // The whole text must be a number: \"12x\" stops before the end, and a value too large for
        // 32 bits sets the error. Both give 0, as does a negative count.
        const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), count);
        if (error != std::errc() || end != setting.data() + setting.size() || count < 0) {
            DebugLog("CLevel::CacheThingCount : (WARNING) : cachethings = \"%s\" is not a count; none are kept.\n",
                     setting.c_str());
            count = 0;
        }
    } else {
        // The limit is applied in double precision before the cast, so a large memory size cannot
        // overflow the 32-bit count. 1,024,000,000 bytes give about 240 things, if
        // MAX_CACHE_THINGS allows that many.
        count = static_cast<int32_t>(
            std::min(static_cast<double>(platform::PhysicalMemoryBytes()) * CACHE_THINGS_PER_BYTE,
                     static_cast<double>(MAX_CACHE_THINGS)));
    }
    return std::min(count, MAX_CACHE_THINGS);
}

void CLevel::CopySceneCamera() {
    auto* camera = scene_ ? dynamic_cast<CCamera*>(scene_->GetNodeByKind(1, 0)) : nullptr;
    if (camera == nullptr) return;
    float world[16];
    camera->GetWorldMatrix(world);
    // The world matrix becomes the copy's local one, so the copy keeps the camera's place without
    // needing the scene node's parents.
    levelCamera.SetLocalMatrix(world);
    CopyLens(*camera, levelCamera);
    // CopyLens leaves out the view window, so it is copied here field by field.
    levelCamera.viewX = camera->viewX;
    levelCamera.viewWidth = camera->viewWidth;
    levelCamera.viewY = camera->viewY;
    levelCamera.viewHeight = camera->viewHeight;
    levelCamera.SetName(LEVEL_CAMERA_NAME);
}

// Drops the hit flag, so a caller cannot tell the lower bound returned for a miss from a real
// floor at that height.
float CLevel::GetGroundHeight(float x, float y, float z) {
    bool hit = false;
    return GetGroundHeightEx(x, y, z, hit);
}

// Finds the surface at (x, y) that best fits z, trying the highest one and then the lowest;
// surfaces between them are not considered. Although const, it changes the column cache and the
// collision map's candidate list, so calls must not overlap.
float CLevel::GetGroundHeightEx(float x, float y, float z, bool& hit) const {
    hit = false;
    const sGameState* state = GetGameState();
    const int32_t mainLevel = state != nullptr && state->world != nullptr ? state->world->GetLevelId() : 0;
    // The flat floor ignores x, y and z. The exception is tested against the level of the game
    // state's world, not against this object's levelId.
    if (worldMapData_ && worldMapData_->GetDungeonFlag() != 0 && mainLevel != DUNGEON_LEVEL_WITH_OWN_FLOOR) {
        hit = true;
        return DUNGEON_FLOOR_HEIGHT;
    }
    // Without a level record (no level loaded) both bounds are 0.
    const LevelInfo* info = Info();
    const float lower = info != nullptr ? info->lowHeight : 0.0f;
    const float upper = info != nullptr ? info->highHeight : 0.0f;
    if (!collisionMap_) return lower;
    float h1 = lower;
    // Going down from the upper bound, the nearest hit is the highest surface.
    if (!groundColumns_.Drop(*collisionMap_, x, y, upper, lower, h1)) return lower;
    hit = true;
    if (WithinTolerance(h1, z)) return h1;
    float h2 = h1;
    // Going up from the lower bound, the nearest hit is the lowest surface. With surfaces at 0 and
    // 5000 and z at 0, the first search finds 5000 and this one 0, which is returned if 5000 is
    // outside the tolerance. If neither fits, the highest wins.
    groundColumns_.Drop(*collisionMap_, x, y, lower, upper, h2);
    if (h2 == h1) return h1;
    return WithinTolerance(h2, z) ? h2 : h1;
}

// ray[0] is the start and ray[1] the direction, whose length scales the reach. Walls do not stop
// the ray, and a miss leaves point untouched.
bool CLevel::IntersectRay(const Vector3 ray[2], Vector3& point) const {
    if (!collisionMap_) return false;
    const Vector3 end = ray[0] + ray[1] * PICK_RAY_LENGTH;
    return collisionMap_->IntersectRay(ray[0].x, ray[0].y, ray[0].z, end.x, end.y, end.z, point);
}

bool CLevel::SaveFile(cFileHandle* file) const {
    if (file == nullptr) return false;
    ByteWriter writer;
    writer.I32(levelId);
    if (file->Write(writer.Data().data(), writer.Data().size(), 1) < 1) {
        DebugLog("CLevel::SaveFile : Unable to write out levelID to file.");
        return false;
    }
    return true;
}

// The origin is kept outside the matrix, so a point taken back through inverseMapViewMatrix is
// still relative to it. The scales sx and sy must not be zero, and a, b and c must be independent,
// or the matrix has no inverse.
void CLevel::SetMapViewFrame(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& origin, float u,
                             float v, float sx, float sy) {
    const Matrix4 basis(Vector4(a, 0.0f), Vector4(-b, 0.0f), Vector4(c, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    Matrix4 scale;
    scale.Identity();
    scale[0].x = sx;
    scale[1].y = sy;
    Matrix4 move;
    move.Identity();
    move[3].x = u;
    move[3].y = v;
    Matrix4 scaled;
    basis.Multiply(scaled, scale);
    scaled.Multiply(mapViewMatrix, move);
    inverseMapViewMatrix = mapViewMatrix.Inverse();
    mapViewOrigin = origin;
}

void CLevel::WorldToMapView(const Vector3& p, Vector3& out) const {
    // The origin must come off first, since mapViewMatrix does not contain it.
    const Vector3 relative = p - mapViewOrigin;
    mapViewMatrix.TransformPoint(out, relative.x, relative.y, relative.z);
}

// Expects levelCamera to be filled already. Its window gives the map's left edge, and the scene
// camera's window gives the margin to keep from the edges; without a scene camera, levelCamera
// serves for both.
void CLevel::ComputeCameraLimits(float screenWidth, float screenHeight) {
    float world[16];
    levelCamera.GetWorldMatrix(world);
    const Vector3 position(world[12], world[13], world[14]);
    const Vector3 direction(world[4], world[5], world[6]);
    float x0 = 0.0f;
    float width = 0.0f;
    float y0 = 0.0f;
    float height = 0.0f;
    levelCamera.GetViewWindow(x0, width, y0, height);
    const float hx = (width - x0) * 0.5f;
    float sceneHalfWidth = hx;
    float sceneHalfHeight = (height - y0) * 0.5f;
    if (scene_) {
        if (auto* camera = dynamic_cast<CCamera*>(scene_->GetNodeByKind(1, 0))) {
            camera->GetViewWindow(x0, width, y0, height);
            sceneHalfWidth = (width - x0) * 0.5f;
            sceneHalfHeight = (height - y0) * 0.5f;
        }
    }
    const float aspect = screenWidth / screenHeight;
    const float unitsAcross = worldMapData_ ? static_cast<float>(worldMapData_->GetUnitsAcross()) : 0.0f;
    const float unitsDown = worldMapData_ ? static_cast<float>(worldMapData_->GetUnitsDown()) : 0.0f;
    // This gives a unit about 1301 wide. Its depth is about 2002: 1301 / 1.3 is about 1001, and
    // dividing by the cosine of the tilt, about 0.5, doubles it.
    const float unitWidth = static_cast<float>(2.0 * UNIT_CAMERA_DISTANCE * std::tan(UNIT_FIELD_OF_VIEW / 2.0));
    const float unitDepth =
        static_cast<float>((static_cast<double>(unitWidth) / UNIT_IMAGE_RATIO) / std::cos(UNIT_CAMERA_TILT));

    // The camera stands over the middle of the first unit column, so the map begins half a window
    // to its left. With position.x 0, hx 650, a scene half width of 325 and 3 units across, the
    // map runs from -650 to about 3254 and the focus from -325 to about 2929.
    const float minX = position.x - hx;
    const float maxX = minX + unitsAcross * unitWidth;
    focusMinX = minX + sceneHalfWidth;
    focusMaxX = maxX - sceneHalfWidth;

    // The map's depth starts half a unit before the camera's y and runs unitsDown units from
    // there. Both ends are then moved inward along the camera's direction.
    const Vector3 a(position.x, position.y - unitDepth / 2.0f, position.z);
    const Vector3 b = a + Vector3(0.0f, unitsDown * unitDepth, 0.0f);
    const Vector3 c = a + direction * (sceneHalfHeight / aspect);
    const Vector3 d = b - direction * (sceneHalfHeight / aspect);
    // The two normals are opposite, so swapping a sign or a point would turn one limit round.
    nearLimitPlane.SetNormalAndPoint(-direction, c);
    farLimitPlane.SetNormalAndPoint(direction, d);
}

// Index 0 or 1 gives null too before Init and after Unload. The level keeps ownership, so the
// pointer must not be used after Unload.
CPathNodeList* CLevel::GetPathNodeList(int index) {
    if (index < 0 || index > 1) return nullptr;
    return pathNodes_[index].get();
}

float CLevel::GetWorldClockHours() const { return world_ != nullptr ? world_->clock : 0.0f; }

// Only records the slot and name; nothing is played here. A null name is stored as an empty one.
void CLevel::SetMusic(int32_t slot, const char* name) {
    musicHandle = slot;
    musicName = name != nullptr ? name : "";
}
