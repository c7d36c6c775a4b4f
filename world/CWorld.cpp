#include "world/CWorld.h"

#include "engine/scene/CScene.h"
#include "things/cActorList.h"
#include "things/cGroup.h"

CWorld::CWorld() : actorList_(std::make_unique<cActorList>()), group_(std::make_unique<cGroup>()) {
    screenMatrix.Identity();
}

CWorld::~CWorld() = default;

const NodeListElement* CWorld::GetLightList() const {
    return scene_ != nullptr ? scene_->GetLightList() : nullptr;
}
