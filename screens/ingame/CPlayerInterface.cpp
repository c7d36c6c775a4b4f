#include "screens/ingame/CPlayerInterface.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"

CPlayerInterface::CPlayerInterface() = default;

CPlayerInterface::~CPlayerInterface() { Deactivate(); }

void CPlayerInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CPlayerInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CPlayerInterface::Update() {}

void CPlayerInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_PARTY_PANEL, 0) != 0) {
        if (message.code == GAMEMESSAGE_OBJECT_DROP) dragging = 0;
    }
}
