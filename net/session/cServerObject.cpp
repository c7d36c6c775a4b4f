/*
 * Runs the host's side of a session: it starts the engine, admits players, answers their packets
 * and moves the session from lobby to game. Tick() drives the time-dependent work, namely the
 * heartbeat, state changes, upload grants and delayed disconnections, while HandlePackets() reacts
 * to what players send. A new player passes the password, is admitted, may upload a character and
 * reports ready; StartSession() follows once everyone is ready and the start was requested. A
 * returning player gets a snapshot instead, and the session waits in the late join state until it
 * is ready or is dropped.
 */
#include "net/session/cServerObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtInternalServer.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtObjectApi.h"
#include "net/server/RtServerLibrary.h"
#include "net/session/NetChatLine.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetQueues.h"
#include "net/session/cLobbyLink.h"
#include "platform/rand/Random.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

namespace {

constexpr int STRING_KICKED_BEFORE = 1073;
constexpr int STRING_KICKED_AFTER = 1074;
constexpr int TEXT_SIZE = 256;
// Three signed 32-bit numbers with single spaces between them take at most 35 characters, so a
// plain request fits.
constexpr uint32_t MAX_UPLOAD_REQUEST_SIZE = 40;
constexpr uint32_t MAX_MARKER_SIZE = 32;

// Sent with a size of 1, so the terminator stays behind and the answer is a single character.
const char ACCEPTED[] = "1";

// The maker is static inside the function, so it exists from the first use on, whenever that is.
// Until one is set it tests as false, and HandleLateJoin() refuses rejoins.
cServerObject::SnapshotMaker& SnapshotMakerSlot() {
    static cServerObject::SnapshotMaker maker;
    return maker;
}
const char REFUSED[] = "0";

}  // namespace

cServerObject::cServerObject(int32_t port, bool flag) : port_(port) {
    // The base class has been constructed by now and may have set this state; the engine is then
    // not started at all.
    if (GetSessionState() == NETSTATE_NO_ADDRESS) return;
    StartEngine(flag);
}

cServerObject::cServerObject(sWithoutEngine, int32_t port, bool flag) : port_(port) {
    static_cast<void>(flag);
    // StartEngine() does not run for this constructor, so the kick file is read here.
    ReadKickFile();
}

cServerObject::~cServerObject() = default;

void cServerObject::StartEngine(bool flag) {
    SetSessionState(NETSTATE_SERVER_STARTING);
    // Set before the first engine call, so that Shutdown() also cleans up after a start that
    // failed halfway.
    engineStarted_ = true;
    // The internal server comes first, because the host then connects to it over loopback like a
    // client.
    rt_StartInternalServer(0, port_);
    if (rt_NetcoreCreate(40, 200, 100) != 1 || rt_SetDebugFlags(0) != 1 || rt_SetServerAddress("") != 1) {
        DebugLog("NETWORK: the host's engine could not be made.\n");
        SetSessionState(NETSTATE_SERVER_FAILED);
        return;
    }
    const uint16_t world = flag ? 1 : 0;
    if (rt_NetcoreConnect("127.0.0.1", port_, world) != 1) {
        // The failed attempt is closed before the second loopback address is tried.
        rt_NetcoreDisconnect();
        if (rt_NetcoreConnect("127.0.0.2", port_, world) != 1) {
            DebugLog(" ********First and second IP failed...****************\n");
            SetSessionState(NETSTATE_SERVER_FAILED);
            return;
        }
        DebugLog(" ********First IP failed...working with the 2nd one...****************\n");
    }
    if (rt_SelectChannel(0) != 1) {
        SetSessionState(NETSTATE_SERVER_FAILED);
        return;
    }
    SetPlayerName(std::string_view("Server"));
    SetConnected(true);
    ReadKickFile();
    // The connection stands by now. The state remains "starting" until Tick() learns the host's
    // player id.
    CreateNetObjects();
    if (sGameState* state = GetGameState()) {
        state->networkActive = 1;
        state->networkGame = 1;
    }
    heartbeatTime = GetSystemTime();
    // Admit() sends this number to new players, and the host's own random generator starts from it
    // too.
    worldSeed = GetSystemTime();
    platform::SeedRandom(worldSeed);
}

// Accepts a character only from the player who holds the grant. uploadGrant_ is true while the
// grant is free, and granted_ describes the one handed out. The result is true in each case, also
// for a refused or dropped upload.
bool cServerObject::HandleUpload(const sNetPacket& packet) {
    const int32_t sender = packet.header.sender;
    if (uploadGrant_ || granted_.player != sender) {
        DebugLog("NETWORK: dropped a character upload from player %d, who holds no grant.\n", static_cast<int>(sender));
        return true;
    }
    // The grant is copied and given back before the content is checked, so a bad upload cannot
    // block the players who wait.
    const sUploadRequest grant = granted_;
    granted_ = sUploadRequest{};
    uploadGrant_ = true;
    std::string name;
    std::vector<uint8_t> bytes;
    cLobbyLink* lobby = GetLobbyLink();
    // The first byte must repeat the granted slot and the character follows it, so at least two
    // bytes are needed. The size is tested before bytes[0] is read.
    const bool unpacked = UnpackPayload(packet.Data(), name, bytes) && name == NET_CHARACTER_NAME && bytes.size() > 1 &&
                          bytes[0] == static_cast<uint8_t>(grant.slot);
    std::string refusal = unpacked ? "" : "it did not unpack";
    if (!unpacked || lobby == nullptr ||
        !lobby->InstallCharacter(grant.slot, static_cast<uint32_t>(grant.characterId),
                                 std::span<const uint8_t>(bytes).subspan(1), sender, refusal)) {
        DebugLog("NETWORK: refused the character upload of player %d.\n", static_cast<int>(sender));
        if (!refusal.empty()) {
            // The player learns why in its chat.
            char notice[256];
            const int length = std::snprintf(notice, sizeof notice, "The host refused your character: %s.",
                                             refusal.c_str());
            // snprintf returns the length the full text would have had. For a text of 300
            // characters that is 300, and the minimum limits it to the 255 that were stored.
            Send(NETPACKET_CHAT, 0, sender, notice, static_cast<uint32_t>(std::min<int>(length, sizeof notice - 1)));
        }
        char answer[48];
        const int length = std::snprintf(answer, sizeof answer, "%d %d %d\n", static_cast<int>(grant.characterId),
                                         static_cast<int>(grant.slot), 0);
        // The same answer as to an upload request, with 0 as the third number for a refusal.
        Send(NETPACKET_UPLOAD_REQUEST, 0, sender, answer, static_cast<uint32_t>(length));
        return true;
    }
    Send(NETPACKET_LOBBY_REFRESH, 0, sender, nullptr, 0);
    return true;
}

void cServerObject::SetSnapshotMaker(SnapshotMaker maker) { SnapshotMakerSlot() = std::move(maker); }

bool cServerObject::IsAcceptingPlayers() const { return listening_ && GetPlayerCount() < MAX_PLAYERS; }

// Being in the player list is what makes a machine a recipient. HandlePackets() uses the same test
// to decide who was admitted.
bool cServerObject::IsBroadcastRecipient(int32_t playerId) const {
    return FindPlayer(static_cast<uint32_t>(playerId)) != nullptr;
}

sNetPlayer* cServerObject::FindRecord(int32_t playerId) {
    return const_cast<sNetPlayer*>(FindPlayer(static_cast<uint32_t>(playerId)));
}

bool cServerObject::AnyLateJoiner() const {
    for (int32_t index = 0; index < GetPlayerCount(); ++index) {
        if (GetPlayer(index)->lateJoin != 0) return true;
    }
    return false;
}

// True for an empty list, so a requested start does not wait when no players are left.
bool cServerObject::AllReady() const {
    for (int32_t index = 0; index < GetPlayerCount(); ++index) {
        if (GetPlayer(index)->ready == 0) return false;
    }
    return true;
}

// Tells the host's own game through the message queue and the players through a packet, then
// changes the state. Both a first start and the return from a late join end here.
void cServerObject::StartSession() {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_NETGAME_RUNNING, 0, 0, 0, 0, 0, 0, 0, true,
                           0, 0, 0, 0, HOST_MESSAGE_OWNER);
    }
    Send(NETPACKET_SESSION_START, 0, -1, nullptr, 0);
    SetSessionState(NETSTATE_RUNNING);
}

int32_t cServerObject::Tick() {
    const uint32_t now = GetSystemTime();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 5 it gives 21.
    if (IsConnected() && now - heartbeatTime > HEARTBEAT_MS) {
        Send(NETPACKET_HEARTBEAT, 0, -1, nullptr, 0);
        heartbeatTime = now;
    }
    switch (GetSessionState()) {
        case NETSTATE_SERVER_STARTING: {
            // The wait starts with the first frame.
            if (playerIdWaitStart_ == 0) playerIdWaitStart_ = now;
            // Above 0 the id is known, below 0 the wait has failed, and 0 means to ask again in
            // the next tick.
            const int32_t known = GetLocalPlayerId() != 0 ? 1 : PollLocalPlayerId(playerIdWaitStart_);
            if (known > 0) {
                SetSessionState(NETSTATE_ACCEPTING);
            } else if (known < 0) {
                DebugLog("NETWORK: the host's player id never came.\n");
                SetSessionState(NETSTATE_SERVER_FAILED);
            }
            break;
        }
        case NETSTATE_LATE_JOIN:
            // Dropping comes first, so that when the last silent player goes the game resumes in
            // the same tick.
            DropSilentLateJoiners(now);
            if (!AnyLateJoiner()) StartSession();
            break;
        case NETSTATE_SERVER_FAILED:
            SetConnected(false);
            break;
        case NETSTATE_LOBBY:
            // Catches the case where the players were ready before the host asked to start;
            // HandleReady() covers the other order.
            if (startRequested_ && AllReady()) StartSession();
            break;
        case NETSTATE_TRANSFER:
            heartbeatTime = 0;
            // Returns to the state that Send() saved when the first transfer was queued.
            if (IsTransferQueueEmpty()) SetSessionState(followingState);
            break;
        default:
            break;
    }
    // If the internal server fails, the tick ends with 1, and the grants, the drops and the base
    // class's tick are left out.
    if (engineStarted_ && rt_RunInternalServer() != 1) return 1;
    GrantUploads();
    DropKicked();
    return cNetworkObject::Tick();
}

void cServerObject::GrantUploads() {
    const uint32_t now = GetSystemTime();
    // A player number of 0 means that no grant is out. One that has expired is withdrawn, so that
    // a player who fell silent does not hold up the queue.
    if (!uploadGrant_ && granted_.player != 0 && now - granted_.time > UPLOAD_GRANT_LIFE_MS) {
        DebugLog("NETWORK: the upload granted to player %d never came; withdrawn.\n", static_cast<int>(granted_.player));
        granted_ = sUploadRequest{};
        uploadGrant_ = true;
    }
    // Granting clears uploadGrant_ and ends the loop, while a refused request lets the next one
    // have its turn. Requests from players who have left are skipped.
    while (uploadGrant_ && !uploadQueue_.empty()) {
        const sUploadRequest oldest = uploadQueue_.front();
        uploadQueue_.erase(uploadQueue_.begin());
        if (FindPlayer(static_cast<uint32_t>(oldest.player)) == nullptr) continue;
        AnswerUploadRequest(oldest);
    }
}

bool cServerObject::MayUploadInto(int32_t player, int32_t slot) const {
    const cLobbyLink* lobby = GetLobbyLink();
    return lobby != nullptr && lobby->MayFillSlot(slot, player);
}

void cServerObject::AnswerUploadRequest(const sUploadRequest& request) {
    // Asked again at this point, because the slot may have changed while the request waited in the
    // queue.
    const bool granted = MayUploadInto(request.player, request.slot);
    if (!granted) {
        DebugLog("NETWORK: refused the upload of player %d for slot %d, which is not its own unlocked slot.\n",
                 static_cast<int>(request.player), static_cast<int>(request.slot + 1));
    }
    char answer[48];
    const int length = std::snprintf(answer, sizeof answer, "%d %d %d\n", static_cast<int>(request.characterId),
                                     static_cast<int>(request.slot), granted ? 1 : 0);
    Send(NETPACKET_UPLOAD_REQUEST, 0, request.player, answer, static_cast<uint32_t>(length));
    if (!granted) return;
    granted_ = request;
    // The lifetime counts from the grant and not from the request, so time spent in the queue
    // costs the player nothing.
    granted_.time = GetSystemTime();
    uploadGrant_ = false;
}

// Goes through the players who were sent a snapshot. One still within the limit stays, one that is
// overdue is removed and disconnected, and the entry of one that is ready or gone is simply
// erased.
void cServerObject::DropSilentLateJoiners(uint32_t now) {
    for (auto entry = lateJoinStart_.begin(); entry != lateJoinStart_.end();) {
        const sNetPlayer* record = FindPlayer(static_cast<uint32_t>(entry->first));
        if (record != nullptr && record->lateJoin != 0 && now - entry->second <= LATE_JOIN_READY_LIMIT_MS) {
            ++entry;
            continue;
        }
        if (record != nullptr && record->lateJoin != 0) {
            DebugLog("NETWORK: player %d never reported ready after its rejoin; dropped, the game goes on.\n",
                     static_cast<int>(entry->first));
            // The record pointer must not be used after this call, as the player's entry is gone.
            RemovePlayer(static_cast<uint32_t>(entry->first));
            DropConnection(entry->first);
        }
        entry = lateJoinStart_.erase(entry);
    }
}

void cServerObject::DropKicked() {
    const uint32_t now = GetSystemTime();
    for (auto entry = pendingDrops_.begin(); entry != pendingDrops_.end();) {
        // The delay gives the kick notice, sent when the entry was made, time to arrive before the
        // connection is closed.
        if (now - entry->second < KICK_DROP_DELAY_MS) {
            ++entry;
            continue;
        }
        DropConnection(entry->first);
        entry = pendingDrops_.erase(entry);
    }
}

void cServerObject::DropConnection(int32_t playerId) {
    if (engineStarted_) rt_IntServerDropConnection(static_cast<uint32_t>(playerId));
}

// The address the server sees takes precedence over the one the player states. The stated text is
// used only when the server gives none, and its length is bounded in case it has no terminator.
std::string cServerObject::ObservedAddress(int32_t playerId, const char* claimed) const {
    char text[sNetPlayer::TEXT_SIZE] = {};
    if (engineStarted_ && rt_IntServerObservedAddress(static_cast<uint32_t>(playerId), text, sizeof text) == 1) {
        return text;
    }
    return std::string(claimed, strnlen(claimed, sNetPlayer::TEXT_SIZE - 1));
}

bool cServerObject::ReturnToLobby() {
    SetSessionState(NETSTATE_LOBBY);
    // Set as well, so that a state saved by an earlier transfer cannot come back.
    followingState = NETSTATE_LOBBY;
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    if (world != nullptr && state->gameMaster != nullptr) {
        const CParty& party = state->gameMaster->GetParty();
        for (int32_t index = 0; index < party.GetMemberCount(); ++index) {
            const int32_t id = party.GetMember(index);
            // Party members who are not in the group are skipped; of the others only locally
            // controlled player characters are checked for a new level.
            if (!world->GetGroup().IsMember(id)) continue;
            auto* character = dynamic_cast<CPlayerCharacter*>(world->GetActorList().FindById(id));
            if (character != nullptr && character->localControl != 0) character->CheckLevelUp();
        }
    }
    for (int32_t index = 0; index < GetPlayerCount(); ++index) {
        sNetPlayer* player = const_cast<sNetPlayer*>(GetPlayer(index));
        // Everyone has to report ready again before the next start, and the commands over the
        // actors are announced anew.
        player->ready = 0;
        BroadcastActorControl(*player);
    }
    // Without this Tick() would start the session again as soon as all are ready, which for an
    // empty list is at once.
    startRequested_ = false;
    return true;
}

// Works only from the running state, so a second call sends nothing and returns false.
bool cServerObject::EndSession() {
    if (GetSessionState() != NETSTATE_RUNNING) return false;
    Send(NETPACKET_SESSION_END, 0, -1, nullptr, 0);
    SetSessionState(NETSTATE_ACCEPTING);
    followingState = NETSTATE_ACCEPTING;
    return true;
}

void cServerObject::Shutdown() {
    // Objects are deleted while the connection still exists; disconnecting and destroying come
    // later. Clearing engineStarted_ makes a second call skip the engine part.
    if (engineStarted_) {
        rt_StopInternalServer();
        if (GetDataObjectId() != 0) rt_DeleteObject(GetDataObjectId());
        if (GetPlayerObjectId() != 0) rt_DeleteObject(GetPlayerObjectId());
    }
    // Written without a running engine too, matching the constructor that only reads the file.
    WriteKickFile();
    ClearReceivedPackets();
    if (engineStarted_) {
        rt_NetcoreDisconnect();
        rt_NetcoreDestroy();
        engineStarted_ = false;
    }
    SetConnected(false);
    if (sGameState* state = GetGameState()) state->networkActive = 0;
}

// Only the begin message matters here. With players in the list it just records the wish, and the
// start waits for their ready reports; with none, the game runs immediately and no start packet is
// sent.
int32_t cServerObject::HandleLocalMessage(const sGameMessage& message) {
    if (message.code != GAMEMESSAGE_NETGAME_BEGIN) return 0;
    startRequested_ = true;
    if (GetPlayerCount() == 0) {
        if (cMessageManager* queue = GetMessageManager()) {
            queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_NETGAME_RUNNING, 0, 0, 0, 0, 0, 0, 0,
                               true, 0, 0, 0, 0, HOST_MESSAGE_OWNER);
        }
        SetSessionState(NETSTATE_RUNNING);
    }
    return 0;
}

bool cServerObject::ShouldForward(const sGameMessage& message) const {
    const sGameState* state = GetGameState();
    return HostShouldForward(GetSessionState(), message, state != nullptr && state->networkRest != 0);
}

void cServerObject::ForwardMessage(const sGameMessage& message) {
    if (!ShouldForward(message)) return;
    const auto bytes = EncodeGameMessage(message, HOST_MESSAGE_OWNER);
    // Goes straight to SendPiece(), because the encoded message is a complete piece with its own
    // kind and needs no packet header. The owner is excluded so that a player does not get its own
    // message back.
    SendPiece(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, message.owner);
}

void cServerObject::Refuse(int32_t kind, int32_t playerId) { Send(kind, 0, playerId, REFUSED, 1); }

void cServerObject::HandlePackets() {
    auto packet = std::make_unique<sNetPacket>();
    while (PopReceivedPacket(packet.get())) {
        const sNetPacketHeader& header = packet->header;
        const int32_t sender = header.sender;
        // Player numbers start above 0, and the host handles its own actions without packets to
        // itself.
        if (sender <= 0 || sender == GetLocalPlayerId()) {
            DebugLog("NETWORK: dropped a packet of kind %d from a machine that is no player.\n",
                     static_cast<int>(header.kind));
            continue;
        }
        const bool admitted = IsBroadcastRecipient(sender);
        const int32_t state = GetSettledState();
        // These three kinds are accepted before admission, since they lead to it. They leave with
        // continue, so the admission check below applies to all the others.
        switch (header.kind) {
            case NETPACKET_PASSWORD:
                HandlePassword(*packet);
                continue;
            case NETPACKET_JOIN_REQUEST:
                if (state == NETSTATE_ACCEPTING) {
                    Admit(*packet);
                } else {
                    Refuse(NETPACKET_JOIN_ANSWER, sender);
                }
                continue;
            case NETPACKET_LATE_JOIN_REQUEST:
                if (state == NETSTATE_LATE_JOIN || state == NETSTATE_RUNNING) {
                    HandleLateJoin(*packet);
                } else {
                    Refuse(NETPACKET_LATE_JOIN_ANSWER, sender);
                }
                continue;
            default:
                break;
        }
        if (!admitted) {
            DebugLog("NETWORK: dropped a packet of kind %d from player %d, who was not admitted.\n",
                     static_cast<int>(header.kind), static_cast<int>(sender));
            continue;
        }
        switch (header.kind) {
            case NETPACKET_CHAT: {
                const std::string line = PrintableChatLine(packet->Data());
                // SendText() shows the line on the host and passes it to the other players; the
                // writer is left out.
                if (!line.empty()) SendText(line.c_str(), sender);
                break;
            }
            case NETPACKET_CHARACTER_UPLOAD:
                HandleUpload(*packet);
                break;
            case NETPACKET_UPLOAD_REQUEST:
                HandleUploadRequest(*packet);
                break;
            case NETPACKET_ACTOR_STATE:
                // The host applies the report first and relays it only if that succeeded, so the
                // other players do not see one it rejected.
                if (HandleActorState(sender, packet->Data())) Relay(*packet);
                break;
            case NETPACKET_ACTOR_BUSY:
                if (HandleActorBusy(sender, packet->Data())) Relay(*packet);
                break;
            case NETPACKET_EXPERIENCE:
                HandleExperience(sender, packet->Data());
                break;
            case NETPACKET_MARKER_PLAYER: {
                int32_t numbers[2] = {};
                const std::span<const uint8_t> data = packet->Data();
                // The text is two numbers and a closing space: "3 17 " gives 3 and 17, and 17 is
                // the actor. Emptiness is tested before back(), which needs at least one byte.
                const bool wellFormed = data.size() <= MAX_MARKER_SIZE && !data.empty() && data.back() == ' ' &&
                                        ReadDecimalNumbers(data.first(data.size() - 1), numbers, 2);
                // A player may report a marker only for an actor it commands.
                if (!wellFormed || GetActorController(numbers[1]) != sender) {
                    DebugLog("NETWORK: dropped a marker report from player %d.\n", static_cast<int>(sender));
                    break;
                }
                Relay(*packet);
                const sGameState* game = GetGameState();
                if (game != nullptr && game->gameMaster != nullptr) game->gameMaster->AddPlayerAtMarker(numbers[1]);
                break;
            }
            case NETPACKET_READY:
                // The same packet means "ready for the first start" in the lobby and "snapshot
                // loaded" during a late join; in other states it is ignored.
                if (state == NETSTATE_LOBBY) {
                    HandleReady(*packet);
                } else if (state == NETSTATE_LATE_JOIN || state == NETSTATE_RUNNING) {
                    HandleLateJoinReady(*packet);
                }
                break;
            case NETPACKET_LOBBY_SLOTS:
                // Slots can change only while players are being accepted, so a late line cannot
                // alter a running game.
                if (state == NETSTATE_ACCEPTING && GetLobbyLink() != nullptr) {
                    GetLobbyLink()->ApplySlotLine(packet->Data(), sender);
                }
                break;
            case NETPACKET_LOBBY_REFRESH:
                if (state == NETSTATE_ACCEPTING && GetLobbyLink() != nullptr) GetLobbyLink()->SendSlotLines(sender);
                break;
            default:
                break;
        }
    }
}

// Sends to one player after another and skips the origin and machines that were not admitted.
// Send() writes the host's id as sender, so recipients do not learn the origin from the header.
void cServerObject::Relay(const sNetPacket& packet) {
    for (const auto& [object, player] : GetConnections()) {
        if (player == packet.header.sender || !IsBroadcastRecipient(player)) continue;
        Send(packet.header.kind, HOST_PLAYER_ID, player, packet.data.data(),
             static_cast<uint32_t>(packet.header.byteCount));
    }
}

void cServerObject::HandlePassword(const sNetPacket& packet) {
    const int32_t sender = packet.header.sender;
    const std::span<const uint8_t> data = packet.Data();
    const std::string& password = GetSessionPassword();
    // The sizes are compared first, because std::equal would otherwise read past the end of a
    // shorter password.
    const bool equal = data.size() == password.size() && std::equal(data.begin(), data.end(), password.begin());
    if (equal) {
        passed_.insert(sender);
    } else {
        // A wrong attempt also takes back an earlier success, so the last answer counts.
        passed_.erase(sender);
        DebugLog("NETWORK: player %d gave a wrong session password.\n", static_cast<int>(sender));
    }
    Send(NETPACKET_PASSWORD_ANSWER, 0, sender, equal ? ACCEPTED : REFUSED, 1);
}

// The checks run from password over format and kick list to duplicates, and the player is added
// last, so a refused request leaves no record behind.
void cServerObject::Admit(const sNetPacket& packet) {
    const int32_t sender = packet.header.sender;
    sNetPlayer record;
    if (!HasPassedPassword(sender)) {
        DebugLog("NETWORK: refused a join request from player %d, who skipped the password.\n",
                 static_cast<int>(sender));
        Refuse(NETPACKET_JOIN_ANSWER, sender);
        return;
    }
    if (packet.header.byteCount != static_cast<int32_t>(sNetPlayer::WIRE_SIZE) || !record.Read(packet.Data())) {
        DebugLog("NETWORK: refused a malformed join request from player %d.\n", static_cast<int>(sender));
        Refuse(NETPACKET_JOIN_ANSWER, sender);
        return;
    }
    const std::string ip = ObservedAddress(sender, record.ip);
    std::snprintf(record.ip, sizeof record.ip, "%s", ip.c_str());
    // The id of the connection replaces whatever the record contains, and the flags are reset, so
    // a player cannot arrive as ready.
    record.playerId = static_cast<uint32_t>(sender);
    record.ready = 0;
    record.lateJoin = 0;
    if (IsKicked(record.ip)) {
        Send(NETPACKET_KICKED, 0, sender, nullptr, 0);
        // Only noted here; DropKicked() closes the connection after the delay.
        pendingDrops_[sender] = GetSystemTime();
        return;
    }
    bool duplicate = FindPlayer(record.playerId) != nullptr;
    for (int32_t index = 0; index < GetPlayerCount(); ++index) {
        // One player per address: actors are assigned by address later, so two players sharing one
        // could not be told apart.
        duplicate |= std::strncmp(GetPlayer(index)->ip, record.ip, sNetPlayer::TEXT_SIZE) == 0;
    }
    if (duplicate || !IsAcceptingPlayers() || !AddPlayer(record)) {
        Refuse(NETPACKET_JOIN_ANSWER, sender);
        return;
    }
    Send(NETPACKET_JOIN_ANSWER, 0, sender, ACCEPTED, 1);
    const sGameState* state = GetGameState();
    char text[64];
    // The speed is sent as a whole number, with the fraction cut off: 1.5 becomes "1".
    int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(state != nullptr ? state->combatSpeed : 0.0f));
    Send(NETPACKET_COMBAT_SPEED, 0, sender, text, static_cast<uint32_t>(length));
    length = std::snprintf(text, sizeof text, "%u", worldSeed);
    Send(NETPACKET_WORLD_SEED, 0, sender, text, static_cast<uint32_t>(length));
    const std::string& name = GetSessionName();
    Send(NETPACKET_SESSION_NAME, 0, sender, name.data(), static_cast<uint32_t>(name.size()));
}

void cServerObject::HandleUploadRequest(const sNetPacket& packet) {
    const int32_t sender = packet.header.sender;
    std::span<const uint8_t> data = packet.Data();
    // A closing newline is optional. "12 3 0\n" is read as 12, 3 and 0; all three must be there,
    // but just the first two enter the request.
    if (!data.empty() && data.back() == '\n') data = data.first(data.size() - 1);
    int32_t numbers[3] = {};
    if (data.size() > MAX_UPLOAD_REQUEST_SIZE || !ReadDecimalNumbers(data, numbers, 3)) {
        DebugLog("NETWORK: dropped a malformed upload request from player %d.\n", static_cast<int>(sender));
        return;
    }
    const sUploadRequest request = {sender, numbers[0], numbers[1], GetSystemTime()};
    // A request that cannot succeed is refused at once and takes no place in the queue.
    if (!MayUploadInto(sender, request.slot)) {
        AnswerUploadRequest(request);
        return;
    }
    // One request a player: a later one takes the place of the earlier.
    const auto queued = std::find_if(uploadQueue_.begin(), uploadQueue_.end(),
                                     [sender](const sUploadRequest& entry) { return entry.player == sender; });
    // After replacement come three cases: a free grant with nobody waiting is given directly,
    // otherwise the request waits, and when the queue is full it is refused. Testing for an empty
    // queue keeps newcomers from passing those who wait.
    if (queued != uploadQueue_.end()) {
        *queued = request;
    } else if (uploadGrant_ && uploadQueue_.empty()) {
        AnswerUploadRequest(request);
    } else if (uploadQueue_.size() < static_cast<size_t>(UPLOAD_QUEUE_SIZE)) {
        uploadQueue_.push_back(request);
    } else {
        char answer[48];
        const int length = std::snprintf(answer, sizeof answer, "%d %d %d\n", static_cast<int>(request.characterId),
                                         static_cast<int>(request.slot), 0);
        Send(NETPACKET_UPLOAD_REQUEST, 0, sender, answer, static_cast<uint32_t>(length));
    }
}

void cServerObject::HandleReady(const sNetPacket& packet) {
    sNetPlayer* record = FindRecord(packet.header.sender);
    if (record == nullptr) return;
    record->ready = 1;
    // The last player to report starts the session without waiting for the next tick.
    if (startRequested_ && AllReady()) StartSession();
}

void cServerObject::HandleLateJoin(const sNetPacket& packet) {
    const int32_t sender = packet.header.sender;
    sNetPlayer record;
    if (!HasPassedPassword(sender) || packet.header.byteCount != static_cast<int32_t>(sNetPlayer::WIRE_SIZE) ||
        !record.Read(packet.Data())) {
        DebugLog("NETWORK: refused a rejoin request from player %d.\n", static_cast<int>(sender));
        Refuse(NETPACKET_LATE_JOIN_ANSWER, sender);
        return;
    }
    const std::string ip = ObservedAddress(sender, record.ip);
    if (IsKicked(ip)) {
        Send(NETPACKET_KICKED, 0, sender, nullptr, 0);
        pendingDrops_[sender] = GetSystemTime();
        return;
    }
    // Only a machine that played in this session may come back into it.
    if (!HasActorControl(ip)) {
        Refuse(NETPACKET_LATE_JOIN_ANSWER, sender);
        return;
    }
    sGameState* game = GetGameState();
    // During a conversation the rejoin is put off with its own packet and not refused; the session
    // state stays as it was.
    if (game != nullptr && game->combatState == COMBAT_STATE_CONVERSATION) {
        Send(NETPACKET_HOST_BUSY, 0, sender, nullptr, 0);
        return;
    }
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PAUSE_NOTICE, 0, 0, 0, 0, 0, 0, 0, true, 0,
                           0, 0, 0, HOST_MESSAGE_OWNER);
    }
    // Kept to restore the state if the snapshot or the new player record fails.
    const int32_t before = GetSessionState();
    SetSessionState(NETSTATE_LATE_JOIN);
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> states;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> statesPayload;
    // Each step runs only if the ones before it succeeded, and the maker is tested before it is
    // called. The object states are optional: without them the snapshot still counts as made.
    const bool made = SnapshotMakerSlot() && SnapshotMakerSlot()(name, bytes, states) && IsPlainFileName(name) &&
                      PackPayload(name, bytes, payload) &&
                      (states.empty() || PackPayload(name + NET_STATES_ENDING, states, statesPayload));
    // This flag keeps the session in the late join state until HandleLateJoinReady() clears it or
    // the player is dropped.
    record.lateJoin = 1;
    record.ready = 0;
    record.playerId = static_cast<uint32_t>(sender);
    std::snprintf(record.ip, sizeof record.ip, "%s", ip.c_str());
    if (!made || !AddPlayer(record)) {
        DebugLog("NETWORK: refused the rejoin of player %d: no snapshot of the game could be sent.\n",
                 static_cast<int>(sender));
        SetSessionState(before);
        Refuse(NETPACKET_LATE_JOIN_ANSWER, sender);
        return;
    }
    // The waiting time for DropSilentLateJoiners() starts now and therefore includes the transfer
    // of the save.
    lateJoinStart_[sender] = GetSystemTime();
    Send(NETPACKET_LATE_JOIN_ANSWER, 0, sender, ACCEPTED, 1);
    // The object states go first: the joiner loads the save as it arrives.
    if (!statesPayload.empty()) {
        Send(NETPACKET_SAVE_GAME, 0, sender, statesPayload.data(), static_cast<uint32_t>(statesPayload.size()));
    }
    Send(NETPACKET_SAVE_GAME, 0, sender, payload.data(), static_cast<uint32_t>(payload.size()));
}

void cServerObject::HandleLateJoinReady(const sNetPacket& packet) {
    sNetPlayer* record = FindRecord(packet.header.sender);
    // Ignores players who are not rejoining, so a repeated ready report does not restart the
    // session.
    if (record == nullptr || record->lateJoin == 0) return;
    BroadcastActorControl(*record);
    record->lateJoin = 0;
    for (int32_t index = 0; index < GetPlayerCount(); ++index) {
        // Several players may be rejoining at once; the game goes on only with the last of them.
        if (GetPlayer(index)->lateJoin != 0) return;
    }
    StartSession();
}

// Actors are remembered by the address of their player, which outlasts a connection. For each
// actor of this address the command is set to the current player id and announced to all. The
// messages to the host's own game are left out if there is no queue, but the packets still go.
void cServerObject::BroadcastActorControl(const sNetPlayer& player) {
    cMessageManager* queue = GetMessageManager();
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    for (const auto& [actor, ip] : GetActorControl()) {
        if (ip != player.ip) continue;
        // A player that comes back has a player id of its new connection.
        SetActorController(actor, static_cast<int32_t>(player.playerId));
        char text[48];
        const int length = std::snprintf(text, sizeof text, "%d %s", static_cast<int>(actor), ip.c_str());
        Send(NETPACKET_ACTOR_CONTROL, 0, -1, text, static_cast<uint32_t>(length));
        if (queue == nullptr) continue;
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CHECK_LEVEL_UP, actor, 0, 0, 0, 0, 0, 0,
                           false, 0, 0, 0, 0, -1);
        // The party panel is refreshed only when the actor concerned leads the group.
        if (world != nullptr && world->GetGroup().GetLeaderId() == actor) {
            queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, actor, 0, 0, 0, 0,
                               0, 0, true, 0, 0, 0, 0, HOST_MESSAGE_OWNER);
        }
    }
}

bool cServerObject::HandleExperience(int32_t senderPlayer, std::span<const uint8_t> data) {
    int32_t numbers[2] = {};
    // Negative values are rejected before the cast below, which would turn -1 into 4294967295.
    if (data.size() > MAX_EXPERIENCE_SIZE || !ReadDecimalNumbers(data, numbers, 2) || numbers[1] < 0) {
        DebugLog("cServerObject::HandleExperience : (WARNING) : dropped a malformed experience report of %zu bytes "
                 "from player %d.\n",
                 data.size(), static_cast<int>(senderPlayer));
        return false;
    }
    const int32_t actor = numbers[0];
    // Without this check a player could change the experience of someone else's character.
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
    // For level 3 the row of level 5 sets the bound: if that needed 10000, at most 9999 would be
    // stored, which is still level 4. Near the end of the table there is no such row, and
    // MAX_EXPERIENCE alone limits the value.
    if (level + 2 <= MAX_TABLE_LEVEL) experience = std::min(experience, beyondNext - 1);
    character->experience = experience;
    return true;
}

// Gives the player whose connection owns the object, 0 if none does, and -1 when no internal
// server runs. Callers treat these differently: 0 drops the packet, while -1 keeps the sender it
// states.
int32_t cServerObject::SenderOfDataObject(uint32_t source) const {
    if (rt_IntServer() == nullptr) return -1;
    uint32_t dataUnique = 0;
    if (rt_GetObjectUserData(source, dataUnique) != 1) return 0;
    for (const auto& [object, player] : GetConnections()) {
        // The object's user data holds the number that the server can match with a player, so the
        // connections are tried one by one.
        if (rt_IntServerSameOwner(dataUnique, static_cast<uint32_t>(player)) == 1) return player;
    }
    return 0;
}

bool cServerObject::KickPlayer(const sNetPlayer& player) {
    char before[TEXT_SIZE] = {};
    char after[TEXT_SIZE] = {};
    GetString(STRING_KICKED_BEFORE, before, TEXT_SIZE);
    GetString(STRING_KICKED_AFTER, after, TEXT_SIZE);
    // Three texts of up to 255 characters, two spaces and the terminator make exactly 768;
    // snprintf cuts anything longer.
    char line[3 * TEXT_SIZE];
    std::snprintf(line, sizeof line, "%s %s %s", before, player.name, after);
    ShowNetLine(line);
    Send(NETPACKET_KICKED, 0, static_cast<int32_t>(player.playerId), nullptr, 0);
    // The connection stays open for now, so that the notice sent above can still reach the player.
    pendingDrops_[static_cast<int32_t>(player.playerId)] = GetSystemTime();
    return true;
}
