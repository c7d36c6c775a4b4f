#include "net/session/cNetworkObject.h"

#include <charconv>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"

namespace {

constexpr int ACTOR_STATE_NUMBERS = 7;

std::string Bounded(std::string_view text) {
    return std::string(text.substr(0, cNetworkObject::MAX_NAME_LENGTH));
}

// Exactly count decimal numbers (an optional minus sign, digits) that fit a
// signed 32-bit word, separated by single spaces, with nothing before, after
// or between them.
bool ReadNumbers(std::span<const uint8_t> data, int32_t* numbers, int count) {
    const char* at = reinterpret_cast<const char*>(data.data());
    const char* end = at + data.size();
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            if (at == end || *at != ' ') return false;
            ++at;
        }
        if (at == end || *at == '+') return false;
        const std::from_chars_result result = std::from_chars(at, end, numbers[n]);
        if (result.ec != std::errc()) return false;
        at = result.ptr;
    }
    return at == end;
}

}  // namespace

cNetworkObject::cNetworkObject() = default;

cNetworkObject::~cNetworkObject() = default;

void cNetworkObject::SetPlayerName(std::string_view name) { playerName_ = Bounded(name); }

void cNetworkObject::SetSessionName(std::string_view name) { sessionName_ = Bounded(name); }

void cNetworkObject::SetSessionPassword(std::string_view password) { sessionPassword_ = Bounded(password); }

bool cNetworkObject::IsFromServer(const sGameMessage& message) { return message.owner == HOST_MESSAGE_OWNER; }

bool cNetworkObject::Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data,
                          uint32_t size) {
    static_cast<void>(excludedPlayer);
    static_cast<void>(targetPlayer);
    static_cast<void>(data);
    static_cast<void>(size);
    return kind >= FIRST_PACKET_KIND;
}

bool cNetworkObject::IsLocalOwner(int32_t owner) const {
    return owner == -1 || owner == HOST_MESSAGE_OWNER || owner == localPlayerId_;
}

void cNetworkObject::SetActorController(int32_t actorId, int32_t playerId) { actorControllers_[actorId] = playerId; }

int32_t cNetworkObject::GetActorController(int32_t actorId) const {
    const auto found = actorControllers_.find(actorId);
    return found != actorControllers_.end() ? found->second : -1;
}

bool cNetworkObject::HandleActorState(int32_t senderPlayer, std::span<const uint8_t> data) {
    int32_t numbers[ACTOR_STATE_NUMBERS] = {};
    if (data.size() > MAX_ACTOR_STATE_SIZE || !ReadNumbers(data, numbers, ACTOR_STATE_NUMBERS)) {
        DebugLog("cNetworkObject::HandleActorState : (WARNING) : dropped a malformed position report of %zu bytes "
                 "from player %d.\n",
                 data.size(), static_cast<int>(senderPlayer));
        return false;
    }
    const int32_t actor = numbers[0];
    const bool commands = IsServer() ? GetActorController(actor) == senderPlayer
                                     : senderPlayer == HOST_PLAYER_ID && GetActorController(actor) != localPlayerId_;
    if (!commands) {
        DebugLog("cNetworkObject::HandleActorState : (WARNING) : player %d reported actor %d, which it does not "
                 "command.\n",
                 static_cast<int>(senderPlayer), static_cast<int>(actor));
        return false;
    }
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return false;
    const bool posted =
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_THING, actor, GAMEMESSAGE_NET_ACTOR_UPDATE, numbers[1],
                           numbers[2], numbers[3], numbers[4], numbers[5], 0, 0, false, 0, 0, 0, 0, 0);
    const sGameState* state = GetGameState();
    if (numbers[6] != 0 && state != nullptr && state->gameMaster != nullptr) state->gameMaster->AddPlayerAtMarker(actor);
    return posted;
}
