#include "world/CWorld.h"

#include "core/DebugLog.h"
#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureCache.h"
#include "engine/scene/CScene.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/TableFiles.h"
#include "world/markers/CMarkerManager.h"
#include "world/paths/CPathNodeList.h"

CWorld::CWorld()
    : figureCache_(std::make_unique<CFigureCache>()),
      actorList_(std::make_unique<cActorList>()),
      group_(std::make_unique<cGroup>()),
      level_(std::make_unique<CLevel>()) {
    level_->Init(this);
    pathNodes_[0] = std::make_unique<CPathNodeList>();
    pathNodes_[1] = std::make_unique<CPathNodeList>();
    markerManager_ = std::make_unique<CMarkerManager>();
    cameraman_ = std::make_unique<CCameraman>();
    screenMatrix.Identity();
}

CWorld::~CWorld() = default;

bool CWorld::Init() {
    markerStates_.Clear();
    initialised_ = true;
    levelId_ = 0;
    // The main world loads the rules tables once for the process; the cache
    // world never does.
    if (IsCacheWorld()) return true;
    return LoadTableFiles();
}

bool CWorld::IsCacheWorld() const {
    const sGameState* state = GetGameState();
    return state != nullptr && state->cacheWorld == this;
}

void CWorld::Release() {
    actorList_->Clear();
    markerStates_.Clear();
    firstCharacter = nullptr;
    initialised_ = false;
    levelId_ = 0;
    if (!IsCacheWorld()) ReleaseTableFiles();
}

void CWorld::Update(float dt) { static_cast<void>(dt); }

void CWorld::HandleCameraKeys(float dt) { static_cast<void>(dt); }

bool CWorld::PlacePartyAtStart(int32_t startMarker, float x, float y, float z, uint8_t value, bool sixMembers) {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(z);
    static_cast<void>(value);
    static_cast<void>(sixMembers);
    DebugLog("CWorld::PlacePartyAtStart : (ERROR) : no party can be made at start marker %d yet.\n",
             static_cast<int>(startMarker));
    return false;
}

bool CWorld::LineOfSight(int32_t a, int32_t b, float unused, float eyeHeight, float segmentValue) const {
    static_cast<void>(a);
    static_cast<void>(b);
    static_cast<void>(unused);
    static_cast<void>(eyeHeight);
    static_cast<void>(segmentValue);
    return false;
}

bool CWorld::PlaceThing(int32_t startNumber, const Vector3& point) {
    static_cast<void>(point);
    DebugLog("CWorld::PlaceThing : (ERROR) : the party cannot be placed at start point %d yet.\n",
             static_cast<int>(startNumber));
    return false;
}

Vector3& CWorld::ScreenToGround(Vector3& out, int32_t x, int32_t y) {
    static_cast<void>(x);
    static_cast<void>(y);
    // Without a camera there is no pick ray: the answer is the origin.
    out = Vector3(0.0f, 0.0f, 0.0f);
    return out;
}

Vector3& CWorld::WorldToView(const Vector3& point, Vector3& out) const {
    return screenMatrix.TransformPoint(out, point.x, point.y, point.z);
}

const NodeListElement* CWorld::GetLightList() const {
    return scene_ != nullptr ? scene_->GetLightList() : nullptr;
}

void CWorld::SetCollisionMap(CCollisionMap* map) {
    collisionMap_ = map;
    actorList_->SetCollisionMap(map);
}

CPathNodeList* CWorld::GetPathNodeList(int index) const {
    if (index < 0 || index > 1) return nullptr;
    return pathNodes_[index].get();
}
