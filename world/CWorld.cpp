#include "world/CWorld.h"

#include "engine/scene/CScene.h"
#include "things/cActorList.h"
#include "things/cGroup.h"

CWorld::CWorld() : actorList_(std::make_unique<cActorList>()), group_(std::make_unique<cGroup>()) {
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
