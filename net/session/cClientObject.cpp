/*
 * Runs the joining side of a network session: connecting, the password and join exchange, and
 * applying the host's packets. StepHandshake sends requests and watches timeouts, while
 * HandlePackets passes packets through HandleByKind and then HandleByState, whose results move the
 * same session state on. Connecting and searching hold engineLock_, which Tick merely tries to
 * take, so a blocking call costs skipped ticks and not a stalled frame. Work for the game thread
 * is left in flags that ReportWorkerResults picks up. After a loss, Reconnect repeats the
 * connection, and the password then leads to a late-join request.
 */
#include "net/session/cClientObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "net/engine/RtDiscovery.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtPing.h"
#include "net/engine/RtState.h"
#include "net/server/cRtServer.h"
#include "net/session/NetChatLine.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetQueues.h"
#include "net/session/CharacterInstall.h"
#include "net/session/RosterCopies.h"
#include "net/session/cLobbyLink.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "rules/CPlayerCharacter.h"
#include "things/cActorList.h"
#include "things/cThingRelations.h"
#include "ui/cInterfaceManager.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"

namespace {

constexpr int STRING_CLIENT_NAME = 1076;
constexpr int TEXT_SIZE = 256;
constexpr size_t MAX_NUMBER_TEXT = 48;
// The notice shown while the host's save has this machine save its
// characters, and how long it shows.
constexpr int32_t STRING_SESSION_ENDED = 981;
constexpr int STRING_SAVING_CHARACTERS = 1054;
constexpr float SAVING_NOTICE_MS = 3000.0f;
// How many numbers below its own a received save may take when its name is
// taken here.
constexpr int MAX_SAVE_NUMBER_TRIES = 1000;

// The text of a packet, cut at its first zero byte.
std::string TextOf(const sNetPacket& packet) {
    // The search for the zero byte is bounded by byteCount, which must already lie within the data
    // array, as Assign leaves it.
    const auto* text = reinterpret_cast<const char*>(packet.data.data());
    return std::string(text, strnlen(text, static_cast<size_t>(packet.header.byteCount)));
}

// A number text of a packet ("%d", or "%u", which older hosts follow by the
// letter l), as the bits of a 32-bit word; false when malformed.
bool ReadWord(const sNetPacket& packet, uint32_t& value, bool unsignedWord) {
    std::span<const uint8_t> data = packet.Data();
    if (data.empty() || data.size() > MAX_NUMBER_TEXT) return false;
    // One trailing letter is dropped: "123l" gives 123, while a lone "l" leaves nothing and fails
    // at the return below.
    if (unsignedWord && data.back() == 'l') data = data.first(data.size() - 1);
    if (unsignedWord) {
        uint64_t number = 0;
        for (const uint8_t c : data) {
            if (c < '0' || c > '9') return false;
            number = number * 10 + static_cast<uint64_t>(c - '0');
            // Testing after each digit keeps the 64-bit number far from wrapping: 4294967295
            // passes and 4294967296 is rejected.
            if (number > UINT32_MAX) return false;
        }
        value = static_cast<uint32_t>(number);
        return !data.empty();
    }
    int32_t number = 0;
    if (!ReadDecimalNumbers(data, &number, 1)) return false;
    // A negative number keeps its bits, so -1 comes back as 0xFFFFFFFF and the caller has to cast
    // it to a signed type again.
    value = static_cast<uint32_t>(number);
    return true;
}

cMessageManager* Queue() { return GetMessageManager(); }

void PostToGame(int32_t code, int32_t p1) {
    if (cMessageManager* queue = Queue()) {
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, code, p1, 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
    }
}

}  // namespace

// The state left behind tells how far construction came. NETSTATE_NO_ADDRESS is kept as found, a
// failed engine start stays at NETSTATE_CLIENT_CREATED, and NETSTATE_IDLE, which Connect requires,
// is reached just with a running engine.
cClientObject::cClientObject() {
    if (GetSessionState() == NETSTATE_NO_ADDRESS) return;
    SetSessionState(NETSTATE_CLIENT_CREATED);
    if (rt_NetcoreStart(40, 200) != 1 || rt_SetDebugFlags(1) != 1) {
        DebugLog("NETWORK: the joiner's engine could not be made.\n");
        return;
    }
    engineStarted_ = true;
    char name[TEXT_SIZE] = {};
    GetString(STRING_CLIENT_NAME, name, TEXT_SIZE);
    SetPlayerName(name);
    SetSessionState(NETSTATE_IDLE);
}

// Goes to NETSTATE_IDLE without starting the engine. Connect still refuses, because it tests
// engineStarted_ as well as the state.
cClientObject::cClientObject(sWithoutEngine) { SetSessionState(NETSTATE_IDLE); }

cClientObject::~cClientObject() = default;

// A call that is refused at the first test leaves the session state alone, while an attempt that
// the engine fails ends in NETSTATE_CONNECT_FAILED. Takes engineLock_ itself, so the caller must
// not hold it.
bool cClientObject::Connect(const char* host, int32_t port, bool flag) {
    const std::lock_guard<std::mutex> lock(engineLock_);
    if (GetSessionState() != NETSTATE_IDLE || host == nullptr || !engineStarted_) return false;
    rt_SetServerAddress("");
    rt_SetLocalAddress(localAddress_.c_str());
    if (rt_NetcoreConnect(host, port, flag ? 1 : 0) != 1) {
        rt_NetcoreDisconnect();
        SetSessionState(NETSTATE_CONNECT_FAILED);
        return false;
    }
    SetConnected(true);
    if (rt_SelectChannel(0) != 1) {
        // The connection already counts as up here. The next StepHandshake finds this state
        // together with IsConnected and disconnects.
        SetSessionState(NETSTATE_CONNECT_FAILED);
        return false;
    }
    // The address this machine connected from is the one the host sees.
    GetLocalIp();
    CreateNetObjects();
    // Tested before the state is set below, so that NETSTATE_CONNECTED does not cover up a missing
    // address.
    if (GetSessionState() == NETSTATE_NO_ADDRESS) return false;
    // Host and port are kept for Reconnect, which has no arguments of its own.
    hostAddress_ = std::string(host, strnlen(host, sNetPlayer::TEXT_SIZE - 1));
    hostPort_ = port;
    // The game state is the game thread's: its next tick marks the game as a
    // network game.
    networkGameDue_ = true;
    heartbeatTime = 0;
    // The waits start with the first frame that sees the connection (this
    // may run on a worker thread, between two stamps of the system time).
    playerIdWaitStart_ = 0;
    handshakeStart_ = 0;
    // Set after the waits are zeroed, since this state is what makes StepHandshake start them.
    SetSessionState(NETSTATE_CONNECTED);
    return true;
}

// Also works in NETSTATE_CONNECTION_LOST, where the connected flag may be down already. Takes no
// lock: Shutdown and Tick reach it with engineLock_ held, and locking that mutex twice on one
// thread would deadlock.
bool cClientObject::Disconnect() {
    if (!IsConnected() && GetSessionState() != NETSTATE_CONNECTION_LOST) return false;
    PostPauseNotice();
    return LeaveHost();
}

void cClientObject::PostPauseNotice() {
    if (cMessageManager* queue = Queue()) {
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PAUSE_NOTICE, 0, 0, 0, 0, 0, 0, 0, false, 0,
                           0, 0, 0, -1);
    }
}

// Deletes the two net objects while the engine is still connected, then drops the connection and
// forgets the player id, the connections and the actor control. Clearing the id makes the next
// handshake ask for a new one. The session state is left to the callers.
bool cClientObject::LeaveHost() {
    if (engineStarted_) {
        if (GetDataObjectId() != 0) rt_DeleteObject(GetDataObjectId());
        if (GetPlayerObjectId() != 0) rt_DeleteObject(GetPlayerObjectId());
        rt_NetcoreDisconnect();
    }
    SetLocalPlayerId(0);
    SetConnected(false);
    ForgetConnections();
    ClearActorControl();
    return true;
}

// Works from NETSTATE_CONNECTION_LOST and with a remembered host; any other call ends in
// NETSTATE_RECONNECT_FAILED. The old connection is torn down first, then Connect runs as for a
// first join.
bool cClientObject::Reconnect() {
    if (GetSessionState() != NETSTATE_CONNECTION_LOST || hostAddress_.empty()) {
        SetSessionState(NETSTATE_RECONNECT_FAILED);
        return false;
    }
    {
        // This runs on a worker thread: the game thread posts the pause
        // notice in its next tick, as the queue is the game thread's.
        const std::lock_guard<std::mutex> lock(engineLock_);
        pauseNoticeDue_ = true;
        LeaveHost();
        // Connect accepts no state but NETSTATE_IDLE. The lock has to end with this block, because
        // Connect takes the same mutex.
        SetSessionState(NETSTATE_IDLE);
    }
    // Connect assigns hostAddress_ anew, so it reads from a copy and not from the string it
    // replaces.
    const std::string host = hostAddress_;
    if (!Connect(host.c_str(), hostPort_, true)) {
        SetSessionState(NETSTATE_RECONNECT_FAILED);
        return false;
    }
    retryCount = 0;
    // Replaces the NETSTATE_CONNECTED that Connect set, so that StepHandshake goes on to
    // NETSTATE_REJOIN_WAIT_HOST and a late join, not to a first join.
    SetSessionState(NETSTATE_RECONNECTED);
    return true;
}

// Keeps a pointer to the engine's result table, not a copy, along with the count cut to
// RT_MAX_SERVERS. GetServerInfo and PingServer index that table under the same lock. A failed
// search returns 0 and leaves the earlier table and count in place.
int32_t cClientObject::LookForServers(int32_t port) {
    const std::lock_guard<std::mutex> lock(engineLock_);
    int32_t count = 0;
    sRtServerInfo* table = nullptr;
    if (rt_NetcoreLookForServers(port, count, table) != 1) return 0;
    serverCount_ = std::clamp<int32_t>(count, 0, static_cast<int32_t>(RT_MAX_SERVERS));
    serverTable_ = table;
    return serverCount_;
}

bool cClientObject::GetServerInfo(sServerEntry& entry, int32_t index) const {
    const std::lock_guard<std::mutex> lock(engineLock_);
    if (serverTable_ == nullptr || index < 0 || index >= serverCount_) return false;
    const sRtServerInfo& server = serverTable_[index];
    entry = sServerEntry{};
    // The entry was just reset, and one byte less than its field is copied, so the text keeps a
    // zero byte at its end.
    std::memcpy(entry.ip, server.ip, sizeof entry.ip - 1);
    entry.port = server.port;
    entry.first = server.worldCount;
    entry.second = server.worlds[0].worldId;
    return true;
}

// Returns -1 for a bad index or a failed ping, otherwise the latency. The lock is held for the
// whole measurement, so ticks during that time return at once.
int32_t cClientObject::PingServer(int32_t index, int32_t pings) {
    const std::lock_guard<std::mutex> lock(engineLock_);
    if (serverTable_ == nullptr || index < 0 || index >= serverCount_) return -1;
    uint32_t latency = 0;
    const sRtServerInfo& server = serverTable_[index];
    if (rt_PingEngineIP(server.ip, server.port, pings, latency, 0) != 1) return -1;
    return static_cast<int32_t>(latency);
}

// Gives -1 without an engine, 0 for an object that does not carry the host's mark, and
// HOST_PLAYER_ID for one that does. HandlePackets accepts packets of that last sender alone.
int32_t cClientObject::SenderOfDataObject(uint32_t source) const {
    if (!engineStarted_) return -1;
    uint32_t unique = 0;
    if (rt_GetObjectUserData(source, unique) != 1 || unique != cRtServer::kHostDataUnique) return 0;
    return HOST_PLAYER_ID;
}

// Serves the first join and the rejoin, which differ in the packet kind and the lateJoin field. A
// name or address too long for its field is cut by snprintf, which still ends it with a zero byte.
bool cClientObject::SendPlayerRecord(int32_t kind, bool lateJoin) {
    sNetPlayer record;
    std::snprintf(record.name, sizeof record.name, "%s", GetPlayerName().c_str());
    std::snprintf(record.ip, sizeof record.ip, "%s", GetLocalIpText().c_str());
    record.playerId = static_cast<uint32_t>(GetLocalPlayerId());
    record.lateJoin = lateJoin ? 1 : 0;
    uint8_t bytes[sNetPlayer::WIRE_SIZE] = {};
    record.Write(std::span<uint8_t, sNetPlayer::WIRE_SIZE>(bytes));
    return Send(kind, 0, HOST_PLAYER_ID, bytes, sNetPlayer::WIRE_SIZE);
}

// Sends nothing itself: it puts the state back to the sending one, and the next StepHandshake
// sends. The count is shared by the password and join steps and returns to 0 when the password is
// accepted, so each step has RESENDS resends of its own.
void cClientObject::Resend(int32_t sendState) {
    if (retryCount >= RESENDS) {
        DebugLog("NETWORK: the host did not answer; giving up.\n");
        SetSessionState(NETSTATE_NO_ANSWER);
        return;
    }
    ++retryCount;
    SetSessionState(sendState);
}

// Reads the state once and acts on that value, so a state set during this call is stepped in the
// next one. The waiting states also change in HandleByState when the host's answer arrives.
void cClientObject::StepHandshake() {
    const uint32_t now = GetSystemTime();
    const int32_t state = GetSessionState();
    const bool handshaking = state >= NETSTATE_CONNECTED && state <= NETSTATE_WAIT_JOIN_ANSWER;
    if (!handshaking) {
        // Zero means the clock is not running. It spans the handshake from NETSTATE_CONNECTED to
        // NETSTATE_WAIT_JOIN_ANSWER as a whole, so resends do not extend the limit.
        handshakeStart_ = 0;
    } else if (handshakeStart_ == 0) {
        handshakeStart_ = now;
    }
    // Unsigned subtraction stays right when the system time wraps: a start of 4294967290 and a now
    // of 10 give 16.
    if (handshaking && now - handshakeStart_ > HANDSHAKE_LIMIT_MS) {
        DebugLog("NETWORK: the handshake took too long; giving up.\n");
        SetSessionState(NETSTATE_NO_ANSWER);
        return;
    }
    switch (state) {
        case NETSTATE_CONNECTED:
        case NETSTATE_RECONNECTED: {
            if (playerIdWaitStart_ == 0) playerIdWaitStart_ = now;
            // A negative result means the id will not come, zero means keep waiting, and a
            // positive one that it is known. An id already present skips the poll.
            const int32_t known = GetLocalPlayerId() != 0 ? 1 : PollLocalPlayerId(playerIdWaitStart_);
            if (known < 0) {
                SetSessionState(NETSTATE_CONNECT_FAILED);
            } else if (known > 0) {
                retryCount = 0;
                if (state == NETSTATE_RECONNECTED) heartbeatTime = 0;
                SetSessionState(state == NETSTATE_CONNECTED ? NETSTATE_WAIT_HOST : NETSTATE_REJOIN_WAIT_HOST);
            }
            break;
        }
        case NETSTATE_WAIT_HOST:
            if (!GetConnections().empty()) {
                retryCount = 0;
                // The password exchange serves both ways in, so the request that follows it is
                // noted here; HandleByState moves there once the password is accepted.
                afterPassword_ = NETSTATE_SEND_JOIN;
                SetSessionState(NETSTATE_SEND_PASSWORD);
            }
            break;
        case NETSTATE_SEND_PASSWORD: {
            const std::string& password = GetSessionPassword();
            // When Send fails the state stays as it is, so the next tick tries again without using
            // up a resend.
            if (Send(NETPACKET_PASSWORD, 0, HOST_PLAYER_ID, password.data(), static_cast<uint32_t>(password.size()))) {
                stepTime_ = now;
                SetSessionState(NETSTATE_WAIT_PASSWORD_ANSWER);
            }
            break;
        }
        case NETSTATE_WAIT_PASSWORD_ANSWER:
            if (now - stepTime_ > RESEND_MS) Resend(NETSTATE_SEND_PASSWORD);
            break;
        case NETSTATE_SEND_JOIN:
            if (SendPlayerRecord(NETPACKET_JOIN_REQUEST, false)) {
                stepTime_ = now;
                SetSessionState(NETSTATE_WAIT_JOIN_ANSWER);
            }
            break;
        case NETSTATE_WAIT_JOIN_ANSWER:
            if (now - stepTime_ > RESEND_MS) Resend(NETSTATE_SEND_JOIN);
            break;
        case NETSTATE_READY:
            // Zero turns WatchHeartbeat off until the next heartbeat packet sets the time, so time
            // spent in this state is not counted as silence.
            heartbeatTime = 0;
            break;
        case NETSTATE_SEND_LATE_JOIN:
            if (SendPlayerRecord(NETPACKET_LATE_JOIN_REQUEST, true)) {
                stepTime_ = now;
                SetSessionState(NETSTATE_WAIT_LATE_JOIN_ANSWER);
            }
            break;
        case NETSTATE_WAIT_LATE_JOIN_ANSWER:
            heartbeatTime = 0;
            if (now - stepTime_ > RESEND_MS) Resend(NETSTATE_SEND_LATE_JOIN);
            break;
        case NETSTATE_REJOIN_WAIT_HOST:
            heartbeatTime = 0;
            // The host admits a rejoin, as a join, only on a connection that
            // gave the session's password.
            if (!GetConnections().empty()) {
                retryCount = 0;
                afterPassword_ = NETSTATE_SEND_LATE_JOIN;
                SetSessionState(NETSTATE_SEND_PASSWORD);
            }
            break;
        case NETSTATE_HOST_BUSY:
            heartbeatTime = 0;
            // The host was busy, so the late-join request is sent again after the wait. The
            // password is not repeated, as the connection is the same.
            if (now - busyTime_ > HOST_BUSY_WAIT_MS) SetSessionState(NETSTATE_SEND_LATE_JOIN);
            break;
        case NETSTATE_CONNECT_FAILED:
        case NETSTATE_JOIN_REFUSED:
        case NETSTATE_NO_ANSWER:
        case NETSTATE_WRONG_PASSWORD:
        case NETSTATE_SESSION_CLOSED:
        case NETSTATE_KICKED:
        case NETSTATE_RECONNECT_FAILED:
            // The state is kept so that the reason for the end stays readable. LeaveHost clears
            // the connected flag, so later ticks do not disconnect again.
            if (IsConnected()) Disconnect();
            break;
        case NETSTATE_RUNNING:
            WatchHeartbeat();
            break;
        case NETSTATE_TRANSFER:
            heartbeatTime = 0;
            // HandleByState may have changed followingState during the transfer, so this can lead
            // to a later state than the one the transfer started from.
            if (IsTransferQueueEmpty()) SetSessionState(followingState);
            break;
        default:
            break;
    }
    // Stands outside the switch, so a refused upload is asked for again whatever the state.
    // Character 12 for slot 3 is sent as "12 3 0" and a line end.
    if (retryPending_ && now - retryTime_ > UPLOAD_RETRY_MS) {
        retryPending_ = false;
        char text[48];
        const int length = std::snprintf(text, sizeof text, "%d %d %d\n", static_cast<int>(retryCharacter_),
                                         static_cast<int>(retrySlot_), 0);
        Send(NETPACKET_UPLOAD_REQUEST, 0, HOST_PLAYER_ID, text, static_cast<uint32_t>(length));
    }
}

// Counts silent spans, not single late packets. A time of 0 means that no heartbeat has come since
// the watch was last turned off, and nothing is counted then.
void cClientObject::WatchHeartbeat() {
    if (!IsConnected() || heartbeatTime == 0) return;
    const uint32_t now = GetSystemTime();
    if (now - heartbeatTime <= HEARTBEAT_SILENCE_MS) return;
    ++missedHeartbeats;
    // Restarting the time gives each miss a silent span of its own, so the connection is given up
    // after HEARTBEAT_MISSES spans in a row. A heartbeat sets the count back to 0 in
    // HandlePackets.
    heartbeatTime = now;
    DebugLog("Client missed heartbeat from server.\n");
    if (missedHeartbeats < HEARTBEAT_MISSES) return;
    DebugLog("Client missed heartbeat 3 in a row from server....disconnecting\n");
    Disconnect();
    FreezeLastFrame();
    // This is the state Reconnect asks for, and it is set once the old connection is gone.
    SetSessionState(NETSTATE_CONNECTION_LOST);
}

void cClientObject::OnServerDrop() {
    cNetworkObject::OnServerDrop();
    FreezeLastFrame();
}

// Keeping the picture is optional: without a display or a captured frame the callers go on with
// their change of state.
void cClientObject::FreezeLastFrame() {
    cSystemServices* services = GetSystemServices();
    platform::gfx::DrawSystem* display = services != nullptr ? services->GetDrawSystem() : nullptr;
    if (display == nullptr) return;
    platform::gfx::Surface* frame = nullptr;
    if (display->CaptureLastFrame(frame) != platform::gfx::RESULT_OK) {
        DebugLog("NETWORK: (ERROR) : the last frame could not be kept.\n");
        return;
    }
    SetFrozenFrame(frame);
    DebugLog("NETWORK: the last frame stays on screen (%ux%u).\n", frame->Width(), frame->Height());
}

int32_t cClientObject::Tick() {
    std::unique_lock<std::mutex> lock(engineLock_, std::try_to_lock);
    // A worker thread holds the lock during a blocking call. This frame's tick is then left out,
    // and its work waits for the next one.
    if (!lock.owns_lock()) return 0;
    ReportWorkerResults();
    if (!IsConnected()) {
        // Messages for the session still arrive from this machine's own
        // game while no connection is up.
        cMessageManager* queue = Queue();
        sGameMessage message;
        while (queue != nullptr && queue->GetMessage(message, ADDRESS_NETWORK, 0) != 0) HandleLocalMessage(message);
    }
    StepHandshake();
    return cNetworkObject::Tick();
}

void cClientObject::ReportWorkerResults() {
    // The exchange reads and clears the flag in one step, so a request set by a worker at the same
    // moment is neither lost nor posted twice.
    if (pauseNoticeDue_.exchange(false)) PostPauseNotice();
    if (!networkGameDue_.exchange(false)) return;
    if (sGameState* state = GetGameState()) {
        state->networkActive = 1;
        state->networkGame = 1;
    }
}

// The host's game, loaded on a late join, carries the host's own flags of
// command; the host's actor-control packets that answer the ready packet
// give this machine back its own characters.
void cClientObject::ReleaseLoadedCharacters() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return;
    for (cRenderedThing* thing = state->world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        thing->localControl = 0;
    }
}

int32_t cClientObject::HandleLocalMessage(const sGameMessage& message) {
    if (message.code == GAMEMESSAGE_NETGAME_BEGIN) {
        // Has to come before the ready packet. The host's answers to it set localControl for this
        // machine's characters, and clearing afterwards would take them away again.
        if (GetSessionState() == NETSTATE_LATE_JOIN_ACCEPTED) ReleaseLoadedCharacters();
        Send(NETPACKET_READY, 0, HOST_PLAYER_ID, nullptr, 0);
        SetSessionState(NETSTATE_READY);
        return 0;
    }
    if (message.code != GAMEMESSAGE_NET_MARKER) return 0;
    // Markers are fired by the server alone; one from another owner is logged and not added.
    if (!IsFromServer(message)) {
        DebugLog("cClientObject::HandleLocalMessage : (WARNING) : dropped a fired marker from player %d, not the "
                 "server.\n",
                 static_cast<int>(message.owner));
        return 0;
    }
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    CMarkerManager* markers = world != nullptr ? world->GetMarkerManager() : nullptr;
    // A missing world or marker manager takes the same path as a marker that is turned down, and
    // the log then shows level 0.
    if (markers == nullptr ||
        !markers->AddActiveMarker(message.p1, message.p2, message.p3, message.p4, message.p5)) {
        char line[TEXT_SIZE];
        std::snprintf(line, sizeof line, "INVALID MARKER: level ID: %d, msg Params -- 0: %d, 1: %d\n",
                      static_cast<int>(world != nullptr ? world->GetLevelId() : 0), static_cast<int>(message.p1),
                      static_cast<int>(message.p2));
        DebugLog("%s", line);
        LogNetworkError(line);
    }
    return 0;
}

// Waits for the lock, unlike Tick, so that a worker's engine call has ended first. Disconnect
// comes before the engine is destroyed because LeaveHost still calls it. The receive queue is
// emptied here since it outlives this object.
void cClientObject::Shutdown() {
    const std::lock_guard<std::mutex> lock(engineLock_);
    Disconnect();
    if (engineStarted_) rt_NetcoreDestroy();
    engineStarted_ = false;
    ClearReceivedPackets();
    if (sGameState* state = GetGameState()) state->networkActive = 0;
}

bool cClientObject::ShouldForward(const sGameMessage& message) const {
    const sGameState* state = GetGameState();
    const cThingRelations* relations = GetThingRelations();
    const bool gameExists = state != nullptr && state->game != nullptr && relations != nullptr;
    // Without a game or its relations nobody else can be in control, so this machine counts as the
    // one that is.
    return JoinerShouldForward(GetSessionState(), message, !gameExists || relations->IsLocalControl());
}

void cClientObject::ForwardMessage(const sGameMessage& message) {
    if (!ShouldForward(message)) return;
    const auto bytes = EncodeGameMessage(message, GetLocalPlayerId());
    SendPiece(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, 0);
}

// Reads three numbers: character, slot and whether the host takes the upload. A zero starts or
// ends the retries that StepHandshake sends; any other value sends the character right away.
void cClientObject::HandleUploadAnswer(const sNetPacket& packet) {
    std::span<const uint8_t> data = packet.Data();
    if (!data.empty() && data.back() == '\n') data = data.first(data.size() - 1);
    int32_t numbers[3] = {};
    if (data.size() > MAX_NUMBER_TEXT || !ReadDecimalNumbers(data, numbers, 3)) {
        DebugLog("NETWORK: dropped a malformed upload answer.\n");
        return;
    }
    const int32_t characterId = numbers[0];
    const int32_t slot = numbers[1];
    if (numbers[2] == 0) {
        // The host could not take the upload now: ask again in a while, a
        // few times for the same choice.
        const bool sameChoice = retryCharacter_ == characterId && retrySlot_ == slot;
        // A different character or slot starts again at 1, so refusals of an earlier choice do not
        // count against the new one.
        retryRefusals_ = sameChoice ? retryRefusals_ + 1 : 1;
        retryCharacter_ = characterId;
        retrySlot_ = slot;
        retryTime_ = GetSystemTime();
        // As many refusals as UPLOAD_RETRIES still lead to another request; the one after that
        // ends the attempts.
        retryPending_ = retryRefusals_ <= UPLOAD_RETRIES;
        if (!retryPending_) {
            DebugLog("NETWORK: the host refused the character %d for slot %d %d times; it is not sent.\n",
                     static_cast<int>(characterId), static_cast<int>(slot), static_cast<int>(retryRefusals_));
        }
        return;
    }
    retryRefusals_ = 0;
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    auto* character =
        world != nullptr ? dynamic_cast<CPlayerCharacter*>(world->GetActorList().FindById(characterId)) : nullptr;
    std::vector<uint8_t> payload;
    // The character may have left the world between the request and the answer; nothing is sent
    // then.
    if (character == nullptr || !BuildCharacterPayload(*character, slot, payload)) return;
    Send(NETPACKET_CHARACTER_UPLOAD, 0, HOST_PLAYER_ID, payload.data(), static_cast<uint32_t>(payload.size()));
    if (cLobbyLink* lobby = GetLobbyLink()) lobby->SendSlotLines(-1);
}

void cClientObject::ReceiveCharacter(const sNetPacket& packet) {
    std::string name;
    std::vector<uint8_t> bytes;
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    // The unpacked bytes are a slot number followed by the character's record, so at least two are
    // needed. The size is tested before bytes[0] is read.
    if (!UnpackPayload(packet.Data(), name, bytes) || name != NET_CHARACTER_NAME || bytes.size() < 2 ||
        bytes[0] >= LOBBY_SLOT_COUNT || world == nullptr) {
        DebugLog("NETWORK: dropped a character from the host that is not one.\n");
        return;
    }
    // Leaves out the slot byte, which is no part of the record.
    InstallReceivedCharacter(std::span<const uint8_t>(bytes).subspan(1), *world, nullptr);
}

namespace {

// Writes the bytes as the whole file; false, with nothing left behind, when
// it cannot.
bool WriteReceivedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    cFileHandle file;
    if (file.Open(path.c_str(), "wb") != 0) return false;
    // An empty file counts as written without a call to Write, and a partial write counts as
    // failed.
    const bool written =
        bytes.empty() || file.Write(bytes.data(), 1, bytes.size()) == static_cast<int>(bytes.size());
    file.Close();
    if (!written) platform::RemoveFile(path);
    return written;
}

}  // namespace

// Holds the states in memory until the save they belong to arrives. The name must end with
// NET_STATES_ENDING, as ReceiveSaveGame checks, or the length subtraction would wrap around.
void cClientObject::KeepSaveStates(std::string_view name, std::vector<uint8_t>& bytes) {
    const std::string_view saveName = name.substr(0, name.size() - std::strlen(NET_STATES_ENDING));
    uint32_t number = 0;
    if (!ParseSaveFileName(saveName, number) || bytes.size() != static_cast<size_t>(clOBJECTSTATEMGR::FILE_SIZE)) {
        DebugLog("NETWORK: dropped object states from the host that are not a saved game's (%zu bytes).\n",
                 bytes.size());
        return;
    }
    statesSaveName_ = std::string(saveName);
    states_ = std::move(bytes);
}

// Takes two kinds of payload. Object states, which have to come before their save, are put aside
// with a false result; a save is written and loaded with a true one. The false result keeps
// HandleByState waiting in NETSTATE_JOINED for the save.
bool cClientObject::ReceiveSaveGame(const sNetPacket& packet) {
    std::string name;
    std::vector<uint8_t> bytes;
    uint32_t number = 0;
    if (UnpackPayload(packet.Data(), name, bytes) && IsPlainFileName(name) && name.ends_with(NET_STATES_ENDING)) {
        KeepSaveStates(name, bytes);
        return false;
    }
    if (name.empty() || !IsPlainFileName(name) || !ParseSaveFileName(name, number)) {
        DebugLog("NETWORK: dropped a saved game from the host that is not one.\n");
        return false;
    }
    // Object states count only for the save they came with.
    std::vector<uint8_t> states;
    // States held for a save of another name are not used, and both fields are emptied either way
    // so that they cannot meet a later save.
    if (statesSaveName_ == name) states = std::move(states_);
    statesSaveName_.clear();
    states_.clear();
    platform::MakeDirectory(SaveFolder(true));
    // A save of this machine's own under that number stays as it is: the
    // host's save takes the next free number here.
    std::string path = SavePath(SaveFolder(true), name);
    // A number is taken if either its save or its object states exist, so that no foreign states
    // are loaded with the new save. With 500 and 499 taken, the save becomes 498.
    for (int tries = 0; platform::PathExists(path) || platform::PathExists(StatePathOf(path)); ++tries) {
        if (tries == MAX_SAVE_NUMBER_TRIES) {
            DebugLog("NETWORK: no free name in %s for the host's saved game.\n", SaveFolder(true));
            return false;
        }
        path = SavePath(SaveFolder(true), SaveFileName(--number));
    }
    if (!WriteReceivedFile(path, bytes)) {
        DebugLog("NETWORK: the host's saved game cannot be written to %s.\n", path.c_str());
        return false;
    }
    // Without them the level's objects load as they first were.
    if (!states.empty() && !WriteReceivedFile(StatePathOf(path), states)) {
        DebugLog("NETWORK: the object states of the host's saved game cannot be written to %s.\n",
                 StatePathOf(path).c_str());
    }
    // The number is the one the save took here, which may be lower than the one in the host's file
    // name.
    PostToGame(GAMEMESSAGE_LOAD_GAME, static_cast<int32_t>(number));
    return true;
}

void cClientObject::SaveControlledCharacters() {
    if (cInterfaceManager* interface = GetInterfaceManager()) {
        char text[TEXT_SIZE] = {};
        GetString(STRING_SAVING_CHARACTERS, text, TEXT_SIZE);
        interface->ShowMessage(text, 250, 500, SAVING_NOTICE_MS, 255.0f, 255.0f, 255.0f, false, false);
    }
    sGameState* state = GetGameState();
    // The leading :: picks the free function, which the member of the same name hides here.
    if (state != nullptr && state->world != nullptr) ::SaveControlledCharacters(state->world->GetActorList());
}

void cClientObject::HandleSessionEnd() {
    DebugLog("NETWORK: the host ended the session.\n");
    CloseSessionInterfaces();
    // Its exit returns the game to the main menu, which stops the session.
    ShowNotice(STRING_SESSION_ENDED, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
    FreezeLastFrame();
    // The next StepHandshake finds this state and drops the connection.
    SetSessionState(NETSTATE_SESSION_CLOSED);
}

// Handles the kinds that do not depend on the session state. False ends the packet's handling,
// true passes it on to HandleByState, which acts on none of the kinds handled here, so a true
// result after one of them has no further effect.
bool cClientObject::HandleByKind(const sNetPacket& packet) {
    sGameState* state = GetGameState();
    switch (packet.header.kind) {
        case NETPACKET_CHAT: {
            const std::string line = PrintableChatLine(packet.Data());
            if (!line.empty()) ShowNetLine(line.c_str());
            return false;
        }
        case NETPACKET_COMBAT_SPEED: {
            uint32_t value = 0;
            if (ReadWord(packet, value, false) && state != nullptr) {
                // Goes through the signed type first, so a text of "-1" becomes -1.0 and not a
                // huge positive number.
                state->combatSpeed = static_cast<float>(static_cast<int32_t>(value));
            }
            return false;
        }
        case NETPACKET_KICKED:
            if (IsConnected()) SetSessionState(NETSTATE_KICKED);
            return false;
        case NETPACKET_ACTOR_CONTROL: {
            const std::string text = TextOf(packet);
            int actor = 0;
            char ip[sNetPlayer::TEXT_SIZE] = {};
            if (text.size() > MAX_NUMBER_TEXT || std::sscanf(text.c_str(), "%d %15s", &actor, ip) != 2) return false;
            CWorld* world = state != nullptr ? state->world : nullptr;
            auto* actorThing = world != nullptr ? world->GetActorList().FindById(actor) : nullptr;
            // The address in the packet names the machine that gains the actor; a machine with
            // another address changes nothing.
            if (GetLocalIpText() != ip || actorThing == nullptr) return false;
            actorThing->localControl = 1;
            world->GetActorList().SelectById(actor);
            if (auto* character = dynamic_cast<CPlayerCharacter*>(actorThing)) character->CheckLevelUp();
            return false;
        }
        case NETPACKET_UPLOAD_REQUEST:
            HandleUploadAnswer(packet);
            return true;
        case NETPACKET_CHARACTER:
            ReceiveCharacter(packet);
            return true;
        case NETPACKET_LOBBY_REFRESH:
            if (GetLobbyLink() != nullptr) GetLobbyLink()->SendSlotLines(-1);
            return true;
        case NETPACKET_ACTOR_STATE:
            HandleActorState(packet.header.sender, packet.Data());
            return true;
        case NETPACKET_SAVE_CHARACTERS:
            SaveControlledCharacters();
            return true;
        case NETPACKET_ACTOR_BUSY:
            HandleActorBusy(packet.header.sender, packet.Data());
            return true;
        case NETPACKET_CAMPAIGN_SEED: {
            // The host's new campaign: the random dungeon's sites come from
            // its seed, the same on every machine.
            uint32_t seed = 0;
            if (!ReadWord(packet, seed, true) || !CRandomDungeon::CreateCampaignState(seed)) {
                DebugLog("NETWORK: dropped a malformed campaign seed.\n");
                return true;
            }
            DebugLog("NETWORK: the campaign of seed %u.\n", seed);
            return true;
        }
        case NETPACKET_MARKER_PLAYER: {
            int32_t numbers[2] = {};
            const std::span<const uint8_t> data = packet.Data();
            // The space at the end is part of the format: "4 17 " gives 4 and 17. Only the second
            // number is used below.
            const bool wellFormed = data.size() <= MAX_NUMBER_TEXT && !data.empty() && data.back() == ' ' &&
                                    ReadDecimalNumbers(data.first(data.size() - 1), numbers, 2);
            if (!wellFormed) {
                DebugLog("NETWORK: dropped a malformed marker report.\n");
                return true;
            }
            if (state != nullptr && state->gameMaster != nullptr) state->gameMaster->AddPlayerAtMarker(numbers[1]);
            return true;
        }
        case NETPACKET_ENCOUNTERS: {
            if (state == nullptr) return true;
            // Each encounter takes two 32-bit words. Incomplete bytes at the end are ignored, so
            // 20 bytes give 2 pairs, and pairs beyond the array's size are dropped.
            const auto pairs = std::min<size_t>(packet.Data().size() / 8, static_cast<size_t>(sGameState::NETWORK_ENCOUNTER_COUNT));
            for (size_t index = 0; index < static_cast<size_t>(sGameState::NETWORK_ENCOUNTER_COUNT); ++index) {
                // Entries behind the received pairs are overwritten with -1, so none of an
                // earlier, longer list remains.
                int32_t words[2] = {-1, -1};
                if (index < pairs) std::memcpy(words, packet.data.data() + index * 8, sizeof words);
                state->networkEncounters[index].encounterNumber = words[0];
                state->networkEncounters[index].instance = words[1];
            }
            if (state->gameMaster != nullptr) state->gameMaster->SyncEncounterList(static_cast<int32_t>(pairs));
            return true;
        }
        default:
            return true;
    }
}

void cClientObject::HandleByState(const sNetPacket& packet) {
    const int32_t kind = packet.header.kind;
    // An empty packet has a zero byte here, written by Assign, and so counts as a refusal and not
    // as '1'.
    const char first = static_cast<char>(packet.data[0]);
    // While this machine sends a transfer the packets count for the state
    // it returns to, and a change of state waits for the transfer's end.
    const bool transferring = GetSessionState() == NETSTATE_TRANSFER;
    const auto moveTo = [this, transferring](int32_t next) {
        if (transferring) {
            followingState = next;
        } else {
            SetSessionState(next);
        }
    };
    switch (transferring ? followingState : GetSessionState()) {
        case NETSTATE_WAIT_PASSWORD_ANSWER:
            if (kind != NETPACKET_PASSWORD_ANSWER) return;
            // The text "0" alone means a wrong password; any other answer leads on to the request
            // noted in afterPassword_.
            if (TextOf(packet) == "0") {
                moveTo(NETSTATE_WRONG_PASSWORD);
            } else {
                retryCount = 0;
                moveTo(afterPassword_);
            }
            return;
        case NETSTATE_WAIT_JOIN_ANSWER:
            if (kind == NETPACKET_JOIN_ANSWER) moveTo(first == '1' ? NETSTATE_JOINED : NETSTATE_JOIN_REFUSED);
            return;
        case NETSTATE_JOINED:
            if (kind == NETPACKET_NEW_GAME) {
                int32_t numbers[6] = {};
                const std::span<const uint8_t> data = packet.Data();
                // Six numbers of at most 11 characters, such as -2147483648, with a separator each
                // take 72 bytes; anything longer is dropped.
                if (data.size() > 6 * 12 || !ReadDecimalNumbers(data, numbers, 6)) return;
                if (cMessageManager* queue = Queue()) {
                    queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_MULTIPLAYER_SCREEN, 3, GAMEMESSAGE_LOBBY_UPDATE,
                                       numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], 0,
                                       true, 0, 0, 0, 0, -1);
                }
                moveTo(NETSTATE_IN_LOBBY);
            } else if (kind == NETPACKET_SAVE_GAME) {
                // The lobby is entered just when the save was written and its load was posted.
                // After object states or a failed write the state stays open for another packet.
                if (ReceiveSaveGame(packet)) moveTo(NETSTATE_IN_LOBBY);
            } else if (kind == NETPACKET_LOBBY_SLOTS && GetLobbyLink() != nullptr) {
                GetLobbyLink()->ApplySlotLine(packet.Data(), HOST_PLAYER_ID);
            }
            return;
        case NETSTATE_READY:
            if (kind == NETPACKET_SESSION_START) {
                PostToGame(GAMEMESSAGE_NETGAME_RUNNING, 0);
                moveTo(NETSTATE_RUNNING);
            }
            return;
        case NETSTATE_WAIT_LATE_JOIN_ANSWER:
            if (kind == NETPACKET_LATE_JOIN_ANSWER) {
                moveTo(first == '1' ? NETSTATE_LATE_JOIN_ACCEPTED : NETSTATE_LATE_JOIN_REFUSED);
            } else if (kind == NETPACKET_HOST_BUSY) {
                busyTime_ = GetSystemTime();
                moveTo(NETSTATE_HOST_BUSY);
            }
            return;
        case NETSTATE_LATE_JOIN_ACCEPTED:
            // The result is not needed: this state is left when the game reports
            // GAMEMESSAGE_NETGAME_BEGIN, and HandleLocalMessage has to find it unchanged to
            // release the loaded characters.
            if (kind == NETPACKET_SAVE_GAME) ReceiveSaveGame(packet);
            return;
        case NETSTATE_RUNNING:
            if (kind == NETPACKET_SESSION_START) PostToGame(GAMEMESSAGE_NETGAME_RUNNING, 0);
            // HandleSessionEnd sets the state directly and not through moveTo, so the session
            // closes even in the middle of a transfer.
            if (kind == NETPACKET_SESSION_END) HandleSessionEnd();
            return;
        default:
            return;
    }
}

void cClientObject::HandlePackets() {
    // One packet holds up to 150 * 205 = 30750 data bytes, so a single heap buffer is reused for
    // the whole loop instead of the stack.
    auto packet = std::make_unique<sNetPacket>();
    while (PopReceivedPacket(packet.get())) {
        if (packet->header.sender != HOST_PLAYER_ID) {
            DebugLog("NETWORK: dropped a packet of kind %d that did not come from the host.\n",
                     static_cast<int>(packet->header.kind));
            continue;
        }
        // These three kinds take effect in every state, so they come before the switch that drops
        // packets by state.
        switch (packet->header.kind) {
            case NETPACKET_HEARTBEAT:
                missedHeartbeats = 0;
                heartbeatTime = GetSystemTime();
                break;
            case NETPACKET_WORLD_SEED: {
                uint32_t seed = 0;
                if (ReadWord(*packet, seed, true)) worldSeed = seed;
                break;
            }
            case NETPACKET_SESSION_NAME:
                SetSessionName(TextOf(*packet));
                break;
            default:
                break;
        }
        // In these states nothing is awaited from the host, and the packet ends here. The state is
        // read again for each packet, because handling the one before may have changed it.
        switch (GetSessionState()) {
            case NETSTATE_NONE:
            case NETSTATE_CLIENT_CREATED:
            case NETSTATE_CONNECTED:
            case NETSTATE_SEND_PASSWORD:
            case NETSTATE_SEND_JOIN:
            case NETSTATE_SEND_LATE_JOIN:
            case NETSTATE_HOST_BUSY:
            case NETSTATE_NO_ADDRESS:
                continue;
            default:
                // Relies on the numeric order of the states: one placed between these two values
                // has its packets dropped as well.
                if (GetSessionState() >= NETSTATE_CONNECT_FAILED && GetSessionState() <= NETSTATE_LATE_JOIN_REFUSED) {
                    continue;
                }
                break;
        }
        if (HandleByKind(*packet)) HandleByState(*packet);
    }
}
