#include "gamemaster/CGameMaster.h"

#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"

CGameMaster::CGameMaster() = default;

CGameMaster::~CGameMaster() = default;

void CGameMaster::Update(float dt) { static_cast<void>(dt); }

int CGameMaster::FlushMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return 0;
    int dropped = 0;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GAME_MASTER, 0) != 0) ++dropped;
    return dropped;
}

bool CGameMaster::InitLevel(CWorld* world) {
    static_cast<void>(world);
    return false;
}

cRenderedThing* CGameMaster::ConvertToPlayerCharacter(cRenderedThing* thing) {
    static_cast<void>(thing);
    return nullptr;
}
