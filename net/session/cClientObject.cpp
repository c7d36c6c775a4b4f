#include "net/session/cClientObject.h"

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

cClientObject::cClientObject() { SetSessionState(SESSION_STATE_READY_TO_CONNECT); }

cClientObject::~cClientObject() = default;

bool cClientObject::Connect(const char* host, int32_t port, bool flag) {
    static_cast<void>(host);
    static_cast<void>(port);
    static_cast<void>(flag);
    return false;
}

void cClientObject::Tick() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_NETWORK, 0) != 0) HandleLocalMessage(message);
}

int32_t cClientObject::HandleLocalMessage(const sGameMessage& message) {
    if (message.code != GAMEMESSAGE_NET_MARKER) return 0;
    if (!IsFromServer(message)) {
        DebugLog("cClientObject::HandleLocalMessage : (WARNING) : dropped a fired marker from player %d, not the "
                 "server.\n",
                 static_cast<int>(message.owner));
        return 0;
    }
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    CMarkerManager* markers = world != nullptr ? world->GetMarkerManager() : nullptr;
    if (markers == nullptr ||
        !markers->AddActiveMarker(message.p1, message.p2, message.p3, message.p4, message.p5)) {
        DebugLog("INVALID MARKER: level ID: %d, msg Params -- 0: %d, 1: %d\n",
                 static_cast<int>(world != nullptr ? world->GetLevelId() : 0), static_cast<int>(message.p1),
                 static_cast<int>(message.p2));
    }
    return 0;
}

void cClientObject::Shutdown() {}

void cClientObject::ForwardMessage(const sGameMessage& message) { static_cast<void>(message); }
