/*
 * Sets up, runs and tears down the game world, and turns the level's camera into the figures the
 * painted backdrop needs. Init prepares the level, the camera controller and two global callbacks,
 * and Release undoes this; both take a short path for the cache world. Each Update moves the clock
 * and the camera before it rebuilds the screen matrix, then runs level, things, group and
 * lighting, and last places the backdrop's view. SetupView reads the camera's axes and scale, and
 * SetupCamera builds the map-view frame and depth scale on them, so it calls SetupView first.
 */
#include "world/CWorld.h"

#include <array>
#include <cmath>
#include <limits>

#include "audio/cSound3DObject.h"
#include "core/DebugLog.h"
#include "core/WholeUnits.h"
#include "core/cInputManager.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "effects/ParticleEngine.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/figure/CFigureCache.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CScene.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/input/InputDevices.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "rules/TableFiles.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CWorldMapData.h"
#include "world/markers/CMarkerManager.h"

namespace {

constexpr float HOURS_PER_DAY = 24.0f;
constexpr float MS_PER_HOUR = 3600000.0f;
// The debug time key moves the clock on by this many hours a frame.
constexpr float DEBUG_TIME_STEP = 0.1f;
// Vectors no longer than this are left as they are, which avoids a division by zero.
constexpr float MIN_LENGTH = 1e-10f;
// The map view's origin sits this far into the painted map: half a unit
// image's width across, and this far above the bottom of the map.
constexpr float MAP_VIEW_OFFSET_X = 832.0f;
constexpr int32_t MAP_VIEW_OFFSET_FROM_BOTTOM = 640;
// A unit image is 1664 x 1280 pixels.
constexpr float UNIT_IMAGE_WIDTH = 1664.0f;
constexpr float UNIT_IMAGE_HEIGHT = 1280.0f;
constexpr float DEPTH_RANGE = 65535.0f;
// The quarter turn the camera's tilt is measured from.
constexpr float QUARTER_TURN = 1.570795f;

const CD3DDisplay* Display() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetDisplay() : nullptr;
}

// The display's size in pixels; the fixed screen without a display.
void DisplaySize(float& width, float& height) {
    const CD3DDisplay* display = Display();
    width = display != nullptr ? static_cast<float>(display->GetWidth()) : static_cast<float>(CWorld::SCREEN_WIDTH);
    height = display != nullptr ? static_cast<float>(display->GetHeight()) : static_cast<float>(CWorld::SCREEN_HEIGHT);
}

// A value converted to a 16-bit word as a 32-bit integer's low half, with
// what no 32-bit integer holds taken as 0.
uint16_t LowWord(float value) {
    // The test is negated so that NaN, which fails every comparison, also ends in 0. The largest
    // integer rounds up to 2147483648 as a float, so the strict comparison keeps the cast below in
    // range.
    if (!(value > static_cast<float>(std::numeric_limits<int32_t>::min()) &&
          value < static_cast<float>(std::numeric_limits<int32_t>::max()))) {
        return 0;
    }
    // The fraction is cut toward zero and the upper half dropped: 655.35 gives 655, 70000 gives
    // 4464 and -1 gives 65535.
    return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(value)));
}

// The ground particles snap to: that of the main world's level; the
// particle's own height while there is none.
float MainLevelGroundHeight(float x, float y, float z) {
    // The state is looked up on every call, since this plain function carries no world of its own
    // and may run while none exists.
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return z;
    return state->world->GetLevel().GetGroundHeight(x, y, z);
}

// Where a sound placed at a point of the main world is heard: the ground
// plane under the screen point the point maps to; the point itself while
// there is no main world.
std::array<float, 3> MainWorldSoundGround(float x, float y, float z) {
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    if (world == nullptr) return {x, y, z};
    Vector3 view;
    world->WorldToView(Vector3(x, y, z), view);
    Vector3 ground;
    world->ScreenToGround(ground, TruncateToWord(view.x), TruncateToWord(view.y));
    return {ground.x, ground.y, 0.0f};
}

}  // namespace

CWorld::CWorld()
    : level_(std::make_unique<CLevel>()),
      figureCache_(std::make_unique<CFigureCache>()),
      actorList_(std::make_unique<cActorList>()),
      group_(std::make_unique<cGroup>()) {
    // The group keeps a link back to its world, so every place that makes a new group must set it
    // again.
    group_->SetWorld(this);
    backdropLightColour.Set(0.0f, 1.0f, 1.0f, 1.0f);
    figureLightColour.Set(0.0f, 1.0f, 1.0f, 1.0f);
    screenMatrix.Identity();
}

CWorld::~CWorld() { Release(); }

bool CWorld::IsCacheWorld() const {
    // The answer follows the game state's pointer at the moment of the call. It must name this
    // world before Init and still do so in Release, or the two take different paths.
    const sGameState* state = GetGameState();
    return state != nullptr && state->cacheWorld == this;
}

bool CWorld::Init() {
    markerStates_.Clear();
    clock = 12.0f;
    lightingMode = LIGHTING_NATURAL;
    if (Display() == nullptr) {
        DebugLog("CWorld::Init : (ERROR) : the system has no display.\n");
        return false;
    }
    if (IsCacheWorld()) return true;
    if (!level_->Init(this)) return false;
    cSystemServices* services = GetSystemServices();
    // The scene exists only once the level is initialised, so the model cache can't be handed over
    // earlier.
    if (level_->GetScene() != nullptr) level_->GetScene()->SetModelCache(services->GetModelCache());
    CBackdropTiles* tiles = services->GetBackdropTiles();
    usesBackdropTiles_ = tiles != nullptr;
    if (tiles == nullptr) {
        DebugLog("CWorld::Init : (ERROR) : the system has no backdrop tile streamer.\n");
        return false;
    }
    level_->GetWorldMapData()->backdropTiles = tiles;
    SetParticleGroundHeight(MainLevelGroundHeight);
    SetSoundGroundPoint(MainWorldSoundGround);
    firstCharacter = nullptr;
    cameraman_ = std::make_unique<CCameraman>();
    cameraman_->SetWorld(this);
    if (!LoadTableFiles()) return false;
    // Set only after the load succeeded, so that Release after an earlier failure doesn't release
    // tables this world never took.
    holdsTables_ = true;
    return true;
}

void CWorld::ReplaceActorList() {
    actorList_->Clear();
    auto fresh = std::make_unique<cActorList>();
    // The collision map has to be carried over before the old list is destroyed by the move below.
    fresh->SetCollisionMap(actorList_->GetCollisionMap());
    actorList_ = std::move(fresh);
    // The pointer named a thing of the old registry and would dangle. The marker manager holds a
    // plain pointer to the list too, so it is redirected next.
    firstCharacter = nullptr;
    if (CMarkerManager* markers = GetMarkerManager()) markers->SetActorList(actorList_.get());
}

void CWorld::ReplaceGroup() {
    group_ = std::make_unique<cGroup>();
    group_->SetWorld(this);
}

void CWorld::Release() {
    // Things go first, while the group, the level and the figure cache still exist.
    actorList_->Clear();
    if (IsCacheWorld()) return;
    markerStates_.Clear();
    // The callback is global, so it is removed only if it is still the one Init installed.
    if (GetParticleGroundHeight() == MainLevelGroundHeight) SetParticleGroundHeight(nullptr);
    if (GetSoundGroundPoint() == MainWorldSoundGround) SetSoundGroundPoint(nullptr);
    // A fresh group replaces the old one instead of null, because GetGroup dereferences the
    // pointer without a check.
    group_ = std::make_unique<cGroup>();
    group_->SetWorld(this);
    UnloadLevel();
    figureCache_->FreeAll();
    cameraman_.reset();
    firstCharacter = nullptr;
    if (holdsTables_) ReleaseTableFiles();
    // Clearing the flag lets Release run again, as it does from the destructor, without releasing
    // the tables twice.
    holdsTables_ = false;
}

CBackdropTiles* CWorld::GetBackdropTiles() const {
    cSystemServices* services = usesBackdropTiles_ ? GetSystemServices() : nullptr;
    return services != nullptr ? services->GetBackdropTiles() : nullptr;
}

int32_t CWorld::GetLevelId() const { return level_->levelId; }

void CWorld::SetLevelId(int32_t id) { level_->levelId = id; }

CScene* CWorld::GetScene() const { return level_->GetScene(); }

CWorldMapData* CWorld::GetWorldMapData() const { return level_->GetWorldMapData(); }

CCollisionMap* CWorld::GetCollisionMap() const { return level_->GetCollisionMap(); }

CPathNodeList* CWorld::GetPathNodeList(int index) const { return level_->GetPathNodeList(index); }

CMarkerManager* CWorld::GetMarkerManager() const { return level_->GetMarkerManager(); }

const NodeListElement* CWorld::GetLightList() const {
    const CScene* scene = level_->GetScene();
    return scene != nullptr ? scene->GetLightList() : nullptr;
}

void CWorld::Update(float dt) {
    sGameState* state = GetGameState();
    if (state != nullptr && state->combatState == COMBAT_STATE_NONE) {
        // At ten game hours per hour, a frame of 36 ms adds 0.0001 hours and a full day passes in
        // 2.4 hours of play. The remainder wraps 24 back to 0.
        clock = std::fmod(clock + dt * (1.0f / MS_PER_HOUR) * GAME_HOURS_PER_HOUR, HOURS_PER_DAY);
    }
    if (cameraman_) cameraman_->Update(dt);
    // Must follow the camera's move, so that whatever reads the screen matrix later in the frame
    // sees this frame's view.
    UpdateVisibleArea();
    level_->Update(dt);
    actorList_->Update(dt);
    group_->Update();
    UpdateLighting(clock, dt);
    // This step doesn't wrap. The clock may pass 24 here until the fmod above runs again, which it
    // does only outside combat.
    if (state != nullptr && state->cheatKeys != 0 && platform::GetKeyState().IsDown('R')) clock += DEBUG_TIME_STEP;
    UpdateThingVisibility();
    UpdateScreenBounds();

    CCamera* camera = cameraman_ ? cameraman_->GetCamera() : nullptr;
    CWorldMapData* map = level_->GetWorldMapData();
    // Without a camera or a map the backdrop keeps its last view.
    if (camera == nullptr || map == nullptr) return;
    float width = 0.0f;
    float height = 0.0f;
    DisplaySize(width, height);
    const float halfWidth = width * 0.5f;
    const float halfHeight = height * 0.5f;
    Vector3 position;
    cameraman_->GetCameraPosition(position);
    level_->WorldToMapView(position, map->mapViewPoint);
    // The backdrop scrolls by even pixels only.
    const float cx = static_cast<float>(static_cast<int32_t>(map->mapViewPoint.x) & ~1);
    // Clearing the lowest bit rounds down to an even number after the fraction is cut: 1001.7
    // gives 1000, and -3.5 gives -4.
    const float cy = static_cast<float>(static_cast<int32_t>(map->mapViewPoint.y) & ~1);
    map->viewLeft = cx - halfWidth;
    map->viewTop = cy - halfHeight;
    map->viewRight = cx + halfWidth;
    map->viewBottom = cy + halfHeight;
    if (CBackdropTiles* tiles = GetBackdropTiles()) {
        tiles->SetViewCentre(map->viewLeft, map->viewTop);
        tiles->Update();
    }
}

void CWorld::HandleCameraKeys(float dt) {
    const cInputManager& input = GetInputManager();
    float x = static_cast<float>(input.GetMouseX());
    float y = static_cast<float>(input.GetMouseY());
    // A pointer that left the window no longer scrolls the view from the
    // edge where it went out.
    const bool atEdge = platform::GetInputDevices().IsPointerInWindow() &&
                        (x >= SCREEN_WIDTH - SCROLL_EDGE || x <= SCROLL_EDGE || y >= SCREEN_HEIGHT - SCROLL_EDGE ||
                         y <= SCROLL_EDGE);
    const platform::KeyState& keys = platform::GetKeyState();
    const bool left = keys.IsDown(platform::KEY_LEFT);
    const bool right = keys.IsDown(platform::KEY_RIGHT);
    const bool up = keys.IsDown(platform::KEY_UP);
    const bool down = keys.IsDown(platform::KEY_DOWN);
    // A held arrow key replaces the pointer with a point on the matching screen edge, so keys and
    // edge scrolling share the code below. With opposite keys held, right wins over left and down
    // over up.
    if (left) {
        x = 0.0f;
        y = SCREEN_HEIGHT / 2.0f;
    }
    if (right) {
        x = static_cast<float>(SCREEN_WIDTH);
        y = SCREEN_HEIGHT / 2.0f;
    }
    if (up) {
        // An x set by left or right is kept, so left and up together aim at the corner (0, 0) and
        // scroll diagonally.
        if (!left && !right) x = SCREEN_WIDTH / 2.0f;
        y = 0.0f;
    }
    if (down) {
        if (!left && !right && !up) x = SCREEN_WIDTH / 2.0f;
        y = static_cast<float>(SCREEN_HEIGHT);
    }
    if (!atEdge && !left && !right && !up && !down) return;
    if (!cameraman_) return;
    float width = 0.0f;
    float height = 0.0f;
    DisplaySize(width, height);
    Vector3 direction(x - width * 0.5f, y - height * 0.5f, 0.0f);
    const float length = direction.Length();
    if (length > MIN_LENGTH) direction /= length;
    // Screen y grows downward, so the sign is turned: on an 800 x 600 display the up key gives (0,
    // -300), then (0, -1), and finally (0, 1).
    direction.y = -direction.y;
    cameraman_->Scroll(dt, direction, SCROLL_FACTOR);
}

void CWorld::SetupView() {
    if (!cameraman_) return;
    CScene* scene = level_->GetScene();
    auto* camera = scene != nullptr ? dynamic_cast<CCamera*>(scene->GetNodeByKind(1, 0)) : nullptr;
    // A null camera is passed on too, which detaches the previous one; the axes and scale then
    // keep their old values.
    cameraman_->SetCamera(camera);
    if (camera == nullptr) return;
    float m[16];
    camera->GetWorldMatrix(m);
    CCameraman& man = *cameraman_;
    // The matrix holds its axes in rows: right, up and forward, with the position in elements 12
    // to 14.
    man.right.Set(m[0], m[1], m[2]);
    man.up.Set(m[4], m[5], m[6]);
    man.forward.Set(m[8], m[9], m[10]);
    // Right turned a quarter about the vertical, with no height: (1, 0, 0) gives (0, 1, 0).
    man.groundForward.Set(-man.right.y, man.right.x, 0.0f);
    for (Vector3* axis : {&man.right, &man.up, &man.groundForward}) {
        if (axis->Length() > MIN_LENGTH) axis->Normalize();
    }
    man.viewPlane.SetNormalAndPoint(man.forward, Vector3(m[12], m[13], m[14]));
    float x0 = 0.0f;
    float w = 0.0f;
    float y0 = 0.0f;
    float h = 0.0f;
    camera->GetViewWindow(x0, w, y0, h);
    float width = 0.0f;
    float height = 0.0f;
    DisplaySize(width, height);
    man.unitsPerPixelX = (w - x0) / width;
    // Up must already have unit length, since acos gives NaN beyond 1. An up.z of 0.5 lies 60
    // degrees from the vertical, leaving 30 degrees and a factor of about 0.866; an up.z of 0
    // gives a factor of 1.
    man.unitsPerPixelY = man.unitsPerPixelX * std::cos(QUARTER_TURN - std::acos(man.up.z));
}

void CWorld::SetupCamera() {
    SetupView();
    if (!cameraman_ || cameraman_->GetCamera() == nullptr) return;
    CCameraman& man = *cameraman_;
    Vector3 c;
    man.GetCameraPosition(c);
    man.homePosition = c;
    CWorldMapData* map = level_->GetWorldMapData();
    // Without a map the height counts as 0, so the frame's vertical offset becomes -640; a map
    // 2560 pixels high gives 1920.
    const int32_t mapHeight = map != nullptr ? map->GetTilesDown() * map->GetTileHeight() : 0;
    // The scales are inverted because the frame takes pixels per unit: 0.5 units per pixel becomes
    // 2.
    level_->SetMapViewFrame(man.right, man.groundForward, Vector3(0.0f, 0.0f, 1.0f), c, MAP_VIEW_OFFSET_X,
                            static_cast<float>(mapHeight - MAP_VIEW_OFFSET_FROM_BOTTOM), 1.0f / man.unitsPerPixelX,
                            1.0f / man.unitsPerPixelY);
    const CCamera& level = level_->levelCamera;
    // The width seen at the level camera's distance, brought to the height of a unit image. With a
    // half-angle tangent of 0.5 and a distance of 1664, the width is 1664 and k is 1280.
    const float k =
        2.0f * std::tan(level.fieldOfView / 2.0f) * level.distance / UNIT_IMAGE_WIDTH * UNIT_IMAGE_HEIGHT;
    const CFacePlane ground(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, 0.0f));
    const Vector3 raised = c + man.up * k;
    Vector3 q1;
    Vector3 q2;
    // Two lines along the view direction, one from the camera and one from k further up, are
    // followed to the ground. Forward must not run parallel to the ground for them to meet it.
    ground.IntersectLine(man.forward, c, q1);
    ground.IntersectLine(man.forward, raised, q2);
    // The difference of the two distances is the depth gained over one image height, as a share of
    // the near-to-far range. Distances of 1100 and 1000 in a range of 10000 give 655.35, stored as
    // 655.
    const float scale = DEPTH_RANGE * ((q2 - raised).Length() - (q1 - c).Length()) / (level.farPlane - level.nearPlane);
    if (map != nullptr) map->SetDepthScale(LowWord(scale));
}
