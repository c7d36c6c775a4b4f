#include "things/cActor.h"

#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"

cActor::cActor() = default;

cActor::~cActor() = default;

void cActor::Update(float dt) {
    cAnimatingThing::Update(dt);
    ProcessMessages();
}

void cActor::ProcessMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_THING, static_cast<int32_t>(id)) != 0) HandleMessage(message);
}

void cActor::HandleMessage(const sGameMessage&) {}
