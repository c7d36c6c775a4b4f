#include "world/CWorld.h"

#include "engine/scene/CScene.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/markers/CMarkerManager.h"
#include "world/paths/CPathNodeList.h"

CWorld::CWorld() : actorList_(std::make_unique<cActorList>()), group_(std::make_unique<cGroup>()) {
    pathNodes_[0] = std::make_unique<CPathNodeList>();
    pathNodes_[1] = std::make_unique<CPathNodeList>();
    markerManager_ = std::make_unique<CMarkerManager>();
    screenMatrix.Identity();
}

CWorld::~CWorld() = default;

bool CWorld::Init() {
    initialised_ = true;
    levelId_ = 0;
    return true;
}

void CWorld::Release() {
    actorList_->Clear();
    initialised_ = false;
    levelId_ = 0;
}

void CWorld::Update(float dt) { static_cast<void>(dt); }

void CWorld::HandleCameraKeys(float dt) { static_cast<void>(dt); }

const NodeListElement* CWorld::GetLightList() const {
    return scene_ != nullptr ? scene_->GetLightList() : nullptr;
}

CPathNodeList* CWorld::GetPathNodeList(int index) const {
    if (index < 0 || index > 1) return nullptr;
    return pathNodes_[index].get();
}
