#include "net/session/cServerObject.h"

#include <algorithm>
#include <cstdio>

#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/NetGameMessage.h"
#include "net/engine/RtObjectApi.h"
#include "net/server/RtServerLibrary.h"
#include "net/session/NetQueues.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr int STRING_KICKED_BEFORE = 1073;
constexpr int STRING_KICKED_AFTER = 1074;
constexpr int TEXT_SIZE = 256;

}  // namespace

cServerObject::cServerObject(int32_t port, bool flag) : port_(port) {
    static_cast<void>(flag);
    if (GetSessionState() == NETSTATE_NO_ADDRESS) return;
    ReadKickFile();
    SetSessionState(SESSION_STATE_FAILED);
}

cServerObject::~cServerObject() = default;

int32_t cServerObject::Tick() { return cNetworkObject::Tick(); }

void cServerObject::Shutdown() {
    WriteKickFile();
    ClearReceivedPackets();
}

int32_t cServerObject::HandleLocalMessage(const sGameMessage& message) {
    static_cast<void>(message);
    return 0;
}

bool cServerObject::ShouldForward(const sGameMessage& message) const {
    const sGameState* state = GetGameState();
    return HostShouldForward(GetSessionState(), message, state != nullptr && state->networkRest != 0);
}

void cServerObject::ForwardMessage(const sGameMessage& message) {
    if (!ShouldForward(message)) return;
    const auto bytes = EncodeGameMessage(message, HOST_MESSAGE_OWNER);
    SendPiece(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, message.owner);
}

void cServerObject::HandlePackets() {
    sNetPacket packet;
    while (PopReceivedPacket(&packet)) {
        const sNetPacketHeader& header = packet.header;
        switch (header.kind) {
        case NETPACKET_CHAT: {
            ShowNetLine(reinterpret_cast<const char*>(packet.data.data()));
            Send(NETPACKET_CHAT, header.sender, -1, packet.data.data(), static_cast<uint32_t>(header.byteCount));
            break;
        }
        case NETPACKET_ACTOR_STATE:
            if (HandleActorState(header.sender, packet.Data())) {
                Send(NETPACKET_ACTOR_STATE, header.sender, -1, packet.data.data(),
                     static_cast<uint32_t>(header.byteCount));
            }
            break;
        case NETPACKET_EXPERIENCE:
            HandleExperience(header.sender, packet.Data());
            break;
        default:
            break;
        }
    }
}

bool cServerObject::HandleExperience(int32_t senderPlayer, std::span<const uint8_t> data) {
    int32_t numbers[2] = {};
    if (data.size() > MAX_EXPERIENCE_SIZE || !ReadDecimalNumbers(data, numbers, 2) || numbers[1] < 0) {
        DebugLog("cServerObject::HandleExperience : (WARNING) : dropped a malformed experience report of %zu bytes "
                 "from player %d.\n",
                 data.size(), static_cast<int>(senderPlayer));
        return false;
    }
    const int32_t actor = numbers[0];
    if (GetActorController(actor) != senderPlayer) {
        DebugLog("cServerObject::HandleExperience : (WARNING) : player %d reported the experience of actor %d, which "
                 "it does not command.\n",
                 static_cast<int>(senderPlayer), static_cast<int>(actor));
        return false;
    }
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    auto* character = world != nullptr ? dynamic_cast<CPlayerCharacter*>(world->GetActorList().FindById(actor)) : nullptr;
    if (character == nullptr) return false;
    // A report takes the character at most one level beyond the level it
    // has, and never past the last threshold.
    const int32_t level = std::max(character->GetCharacterLevel(), 1);
    const uint32_t beyondNext = GetExperienceRecord(level + 2).experience;
    uint32_t experience = std::min(static_cast<uint32_t>(numbers[1]), MAX_EXPERIENCE);
    if (level + 2 <= MAX_TABLE_LEVEL) experience = std::min(experience, beyondNext - 1);
    character->experience = experience;
    return true;
}

int32_t cServerObject::SenderOfDataObject(uint32_t source) const {
    if (rt_IntServer() == nullptr) return -1;
    uint32_t dataUnique = 0;
    if (rt_GetObjectUserData(source, dataUnique) != 1) return 0;
    for (const auto& [object, player] : GetConnections()) {
        if (rt_IntServerSameOwner(dataUnique, static_cast<uint32_t>(player)) == 1) return player;
    }
    return 0;
}

bool cServerObject::KickPlayer(const sNetPlayer& player) {
    char before[TEXT_SIZE] = {};
    char after[TEXT_SIZE] = {};
    GetString(STRING_KICKED_BEFORE, before, TEXT_SIZE);
    GetString(STRING_KICKED_AFTER, after, TEXT_SIZE);
    char line[3 * TEXT_SIZE];
    std::snprintf(line, sizeof line, "%s %s %s", before, player.name, after);
    ShowNetLine(line);
    Send(NETPACKET_KICKED, 0, static_cast<int32_t>(player.playerId), nullptr, 0);
    return true;
}
