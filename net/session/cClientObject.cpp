#include "net/session/cClientObject.h"

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetQueues.h"
#include "things/cThingRelations.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

cClientObject::cClientObject() {
    if (GetSessionState() == NETSTATE_NO_ADDRESS) return;
    SetSessionState(SESSION_STATE_READY_TO_CONNECT);
}

cClientObject::~cClientObject() = default;

bool cClientObject::Connect(const char* host, int32_t port, bool flag) {
    static_cast<void>(host);
    static_cast<void>(port);
    static_cast<void>(flag);
    return false;
}

int32_t cClientObject::Tick() {
    if (!IsConnected()) {
        // Messages for the session still arrive from this machine's own
        // game while no connection is up.
        cMessageManager* queue = GetMessageManager();
        sGameMessage message;
        while (queue != nullptr && queue->GetMessage(message, ADDRESS_NETWORK, 0) != 0) HandleLocalMessage(message);
    }
    return cNetworkObject::Tick();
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

void cClientObject::Shutdown() { ClearReceivedPackets(); }

bool cClientObject::ShouldForward(const sGameMessage& message) const {
    const sGameState* state = GetGameState();
    const cThingRelations* relations = GetThingRelations();
    const bool gameExists = state != nullptr && state->game != nullptr && relations != nullptr;
    return JoinerShouldForward(GetSessionState(), message, !gameExists || relations->IsLocalControl());
}

void cClientObject::ForwardMessage(const sGameMessage& message) {
    if (!ShouldForward(message)) return;
    const auto bytes = EncodeGameMessage(message, GetLocalPlayerId());
    SendPiece(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, 0);
}

void cClientObject::HandlePackets() {
    sNetPacket packet;
    while (PopReceivedPacket(&packet)) {
        const sNetPacketHeader& header = packet.header;
        switch (header.kind) {
        case NETPACKET_CHAT:
            ShowNetLine(reinterpret_cast<const char*>(packet.data.data()));
            break;
        case NETPACKET_ACTOR_STATE:
            HandleActorState(header.sender, packet.Data());
            break;
        default:
            break;
        }
    }
}
