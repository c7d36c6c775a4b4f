/*
 * Runs the frame work that a session's host and joiners share, and keeps its tables of players,
 * connections and actor control. Tick drives it: the engine tick comes first and reports created
 * and deleted objects, then local messages and received packets are handled, and queued data is
 * sent last. A remote player's object waits in a pending table until the engine knows its player
 * id, then becomes a connection, and its deletion also removes the player. Reports about actors
 * are checked against the controller table before they reach the game. The current session
 * pointer, the error file and the open lobby are shared by the whole process.
 */
#include "net/session/cNetworkObject.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtError.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtTick.h"
#include "net/session/NetQueues.h"
#include "net/session/cLobbyLink.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/Surface.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "things/cThingRelations.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"
#include "world/CWorld.h"

namespace {

// A position report holds the actor's id, five values passed on to the actor and the marker flag,
// in that order.
constexpr int ACTOR_STATE_NUMBERS = 7;
// The table texts of the line that ShowPlayerLine builds: 1069, the name, 1070, the IP with a
// closing bracket, then 1071 or 1072. The closing bracket comes from the format, not from a table
// text.
constexpr int STRING_PLAYER = 1069;
constexpr int STRING_FROM = 1070;
constexpr int STRING_JOINED = 1071;
constexpr int STRING_LEFT = 1072;
constexpr int LINE_TEXT_SIZE = 256;
// The screens read their texts into buffers of this size.
constexpr int NOTICE_TEXT_SIZE = 1024;
// Engine errors that mean the connection to the server is gone.
constexpr int32_t ENGINE_NOT_CONNECTED = 75;
constexpr int32_t ENGINE_SERVER_LOST = 78;

// The constructor and destructor change this under NetSessionMutex, because the engine's callback
// finds its session through it.
cNetworkObject* currentObject = nullptr;
// The session's error file, open while a session object exists.
cFileHandle* errorFile = nullptr;

// Cuts a text to 15 characters, so that it fits a 16-byte field with its end mark. A shorter or
// empty text comes back whole.
std::string Bounded(std::string_view text) { return std::string(text.substr(0, cNetworkObject::MAX_NAME_LENGTH)); }

// The buffer must hold LINE_TEXT_SIZE bytes. It is emptied first, so it reads as an empty text if
// the lookup writes nothing.
void LineText(int stringId, char* buffer) {
    buffer[0] = '\0';
    GetString(stringId, buffer, LINE_TEXT_SIZE);
}

}  // namespace

cNetworkObject* GetCurrentNetworkObject() { return currentObject; }

namespace {
// Only borrowed: nothing here deletes the lobby, so it has to be reset to null before the lobby
// goes away.
cLobbyLink* openLobby = nullptr;
}  // namespace

cLobbyLink* GetLobbyLink() { return openLobby; }

void SetLobbyLink(cLobbyLink* lobby) { openLobby = lobby; }

// The exchange swaps the value and returns the old one in one step, so a change is logged once
// even when two threads set the state. Setting the same state again logs nothing.
void cNetworkObject::SetSessionState(int32_t state) {
    const int32_t before = sessionState_.exchange(state);
    if (before != state) DebugLog("NETWORK: state %d\n", static_cast<int>(state));
}

// For a count of 2, "12 -3" gives 12 and -3, while "12  3", "12 3 " and "12" are refused. On
// false, the first entries of numbers may already be overwritten, so callers must not use them.
bool ReadDecimalNumbers(std::span<const uint8_t> data, int32_t* numbers, int count) {
    const char* at = reinterpret_cast<const char*>(data.data());
    const char* end = at + data.size();
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            if (at == end || *at != ' ') return false;
            ++at;
        }
        if (at == end || *at == '+') return false;
        // from_chars skips no leading blanks and reports a value that does not fit 32 bits as an
        // error, so a doubled space or 2147483648 ends in the refusal below.
        const std::from_chars_result result = std::from_chars(at, end, numbers[n]);
        if (result.ec != std::errc()) return false;
        at = result.ptr;
    }
    // Anything left after the last number makes the whole text malformed.
    return at == end;
}

// The line is logged even when neither the panel nor the interface can show it. The chat panel has
// precedence, and the on-screen message is used only without a panel and while networkActive is
// set.
void ShowNetLine(const char* text) {
    if (text == nullptr) return;
    DebugLog("NETWORK: text: %s\n", text);
    sGameState* state = GetGameState();
    if (state != nullptr && state->messagePanel != nullptr) {
        state->messagePanel->AddMessage(text, 0);
        return;
    }
    cInterfaceManager* interface = GetInterfaceManager();
    if (state != nullptr && state->networkActive != 0 && interface != nullptr) {
        interface->ShowMessage(text, 250, 500, 0.0f, 255.0f, 255.0f, 255.0f, false, false);
    }
}

// Starts from clean shared queues, since they outlive a session object and could still hold data
// of the one before.
cNetworkObject::cNetworkObject() {
    platform::MakeDirectory("./roster/");
    // An object that is still alive may have left its file open, so that one is dropped before the
    // same name is opened again. "wb" empties the file, which therefore starts anew with each
    // session object.
    delete errorFile;
    errorFile = new cFileHandle;
    if (errorFile->Open("neterr.txt", "wb") != 0) {
        delete errorFile;
        // With a null file, LogNetworkError drops its lines and the session goes on.
        errorFile = nullptr;
    }
    localPlayerId_ = 0;
    sessionState_ = NETSTATE_NONE;
    if (!GetLocalIp()) {
        localIp_ = "127.0.0.1";
        sessionState_ = NETSTATE_NO_ADDRESS;
    }
    ClearActorControl();
    NetPendingQueue().clear();
    NetBytesSent() = 0;
    {
        // The pointer and the reassembly table change under one lock, so a thread that takes the
        // mutex never sees the new session with uncleared assemblies.
        const std::lock_guard<std::mutex> lock(NetSessionMutex());
        currentObject = this;
        assemblies_.Clear();
    }
    ClearReceivedPackets();
}

cNetworkObject::~cNetworkObject() {
    notice_.reset();
    SetFrozenFrame(nullptr);
    {
        const std::lock_guard<std::mutex> lock(NetSessionMutex());
        // If a newer session object has already taken over, its pointer stays, and the check
        // further down then leaves its error file open too.
        if (currentObject == this) currentObject = nullptr;
    }
    cMessageManager* queue = GetMessageManager();
    // The message queue must not keep a pointer to a deleted forwarder. One installed by another
    // object is left alone.
    if (queue != nullptr && queue->GetForwarder() == this) queue->SetForwarder(nullptr);
    if (currentObject == nullptr) {
        delete errorFile;
        errorFile = nullptr;
    }
}

bool cNetworkObject::IsFromServer(const sGameMessage& message) { return message.owner == HOST_MESSAGE_OWNER; }

// The rts_ call is asked only when the rt_ call left the text empty. The last byte is forced to
// zero, so the text ends within the buffer whatever was written.
bool cNetworkObject::GetLocalIp() {
    char text[sNetPlayer::TEXT_SIZE] = {};
    rt_GetLocalIp(text);
    if (text[0] == '\0') rts_GetLocalIp(text);
    text[sizeof text - 1] = '\0';
    localIp_ = text;
    return true;
}

void cNetworkObject::SetLocalIpText(std::string_view ip) { localIp_ = Bounded(ip); }

// The engine calls checked here report success as 1. The first result that is not 1 ends the
// method through fail, which logs the engine's last error, sets the state and hands that result
// back.
int32_t cNetworkObject::CreateNetObjects() {
    const auto fail = [this](const char* step, int32_t result) {
        DebugLog("NETWORK: CreateNetObjects(): %s failed: %s\n", step, rt_ErrorText(rt_GetLastError()));
        SetSessionState(NETSTATE_NO_ADDRESS);
        return result;
    };
    int32_t result = rt_CreateObject(playerObject_, OBJ_CLASS_REAL, 0, nullptr);
    if (result != 1) return fail("creating the player object", result);
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const uint8_t gpZero[OBJ_GP_BYTES] = {};
    result = rt_RealUpdate(playerObject_, 10, zero, zero, zero, 3, gpZero, gpZero, 17);
    if (result != 1) return fail("the player object's first update", result);
    result = rt_SetObjectType(playerObject_, PLAYER_OBJECT_TYPE);
    if (result != 1) return fail("the player object's motion", result);
    result = rt_CreateObject(dataObject_, OBJ_CLASS_DATA, 1, nullptr);
    if (result != 1) return fail("creating the data object", result);
    result = rt_ObjectControl(dataObject_, 4);
    if (result != 1) return fail("the data object's transport", result);
    const uint32_t filter[3] = {0, 0, 0};
    rt_SendFilterData(playerObject_, filter, 0, nullptr);
    result = rt_ObjectControl(playerObject_, 1);
    if (result != 1) return fail("the player object's transport", result);
    // Set only after both objects are ready. Until then PollLocalPlayerId does not ask the engine
    // about playerObject_.
    hasObjects_ = true;
    return result;
}

// The id is looked up before the time is checked, so an id that turns up late still counts. User
// data of 0 means the id is not known yet.
int32_t cNetworkObject::PollLocalPlayerId(uint32_t since) {
    uint32_t value = 0;
    if (hasObjects_ && rt_GetObjectUserData(playerObject_, value) == 1 && value != 0) {
        localPlayerId_ = static_cast<int32_t>(value);
        return 1;
    }
    return GetSystemTime() - since > PLAYER_ID_WAIT_MS ? -1 : 0;
}

// Replaces blanks through the caller's whole text, even past the 15 characters that are stored.
// Null keeps the previous name.
void cNetworkObject::SetPlayerName(char* name) {
    if (name == nullptr) return;
    for (char* at = name; *at != '\0'; ++at) {
        if (*at == ' ') *at = '_';
    }
    playerName_ = Bounded(name);
}

void cNetworkObject::SetPlayerName(std::string_view name) {
    std::string text = Bounded(name);
    std::replace(text.begin(), text.end(), ' ', '_');
    playerName_ = text;
}

void cNetworkObject::SetSessionName(std::string_view name) { sessionName_ = Bounded(name); }

void cNetworkObject::SetSessionPassword(std::string_view password) { sessionPassword_ = Bounded(password); }

// The signed level seed is handed out as the same 32 bits: -1 becomes 4294967295.
void cNetworkObject::GetDungeonSeeds(uint32_t& worldSeedOut, uint32_t& encounterSeed) const {
    worldSeedOut = worldSeed;
    encounterSeed = static_cast<uint32_t>(levelSeed);
}

// The name and IP must end with a zero byte, as they are printed as plain strings. Three table
// texts of up to 255 characters and two fields of up to 15 fit the 1024-byte line.
void cNetworkObject::ShowPlayerLine(const sNetPlayer& player, int stringId) {
    char first[LINE_TEXT_SIZE];
    char second[LINE_TEXT_SIZE];
    char third[LINE_TEXT_SIZE];
    LineText(STRING_PLAYER, first);
    LineText(STRING_FROM, second);
    LineText(stringId, third);
    char line[4 * LINE_TEXT_SIZE];
    std::snprintf(line, sizeof line, "%s %s %s %s) %s", first, player.name, second, player.ip, third);
    ShowNetLine(line);
    DebugLog("NETWORK: player %s (%s) %s.\n", player.name, player.ip, stringId == STRING_LEFT ? "left" : "joined");
}

// Refuses a sixth player and a second player with an IP already in the table, so an IP names at
// most one player here. The player id is not compared.
bool cNetworkObject::AddPlayer(const sNetPlayer& player) {
    if (playerCount_ >= MAX_PLAYERS) return false;
    for (int32_t index = 0; index < playerCount_; ++index) {
        if (std::strncmp(players_[index].ip, player.ip, sNetPlayer::TEXT_SIZE) == 0) return false;
    }
    // The fields may arrive without an end mark, so the copy is terminated before it is printed or
    // stored.
    sNetPlayer copy = player;
    copy.name[sNetPlayer::TEXT_SIZE - 1] = '\0';
    copy.ip[sNetPlayer::TEXT_SIZE - 1] = '\0';
    ShowPlayerLine(copy, STRING_JOINED);
    players_[playerCount_++] = copy;
    return true;
}

bool cNetworkObject::RemovePlayer(uint32_t playerId) {
    for (int32_t index = 0; index < playerCount_; ++index) {
        if (players_[index].playerId != playerId) continue;
        ShowPlayerLine(players_[index], STRING_LEFT);
        // Closes the gap so that the used entries stay at the front in their order. Removing index
        // 0 of 3 moves entries 1 and 2 to 0 and 1, clears entry 2 and leaves a count of 2.
        // Pointers from GetPlayer or FindPlayer may then show another player.
        std::copy(players_ + index + 1, players_ + playerCount_, players_ + index);
        players_[--playerCount_] = sNetPlayer{};
        return true;
    }
    return false;
}

const sNetPlayer* cNetworkObject::GetPlayer(int32_t index) const {
    return index >= 0 && index < playerCount_ ? &players_[index] : nullptr;
}

const sNetPlayer* cNetworkObject::FindPlayer(uint32_t playerId) const {
    for (int32_t index = 0; index < playerCount_; ++index) {
        if (players_[index].playerId == playerId) return &players_[index];
    }
    return nullptr;
}

// An object already in the map keeps its first player id, and the result is true in that case as
// well.
bool cNetworkObject::AddConnection(uint32_t objectId, int32_t playerId) {
    connections_.emplace(objectId, playerId);
    return true;
}

// Also takes the player out of the table, which shows the line of the player leaving. The id is
// read from the entry before the entry is erased.
bool cNetworkObject::RemoveConnection(uint32_t objectId) {
    const auto found = connections_.find(objectId);
    if (found == connections_.end()) return false;
    RemovePlayer(static_cast<uint32_t>(found->second));
    connections_.erase(found);
    return true;
}

int32_t cNetworkObject::FindPlayerId(uint32_t objectId) const {
    const auto found = connections_.find(objectId);
    return found != connections_.end() ? found->second : -1;
}

// Records the controlling IP and, where that IP belongs to a known player or to this machine, the
// controlling player id. An actor already recorded keeps its entry and its controller. To assign
// actors afresh, call ClearActorControl first.
void cNetworkObject::AddActorControl(std::string_view ip, int32_t actorId) {
    const auto added = actorControl_.emplace(actorId, Bounded(ip));
    if (!added.second) return;
    for (int32_t index = 0; index < playerCount_; ++index) {
        if (ip == players_[index].ip) SetActorController(actorId, static_cast<int32_t>(players_[index].playerId));
    }
    if (ip == localIp_ && localPlayerId_ != 0) SetActorController(actorId, localPlayerId_);
}

// Leaves the player ids in actorControllers_ as they are; ClearActorControllers empties those.
void cNetworkObject::ClearActorControl() { actorControl_.clear(); }

void cNetworkObject::ForgetConnections() {
    connections_.clear();
    // Objects still waiting for an id go as well, or a later tick could turn one into a connection
    // of the session just left.
    pendingPlayers_.clear();
    for (sNetPlayer& player : players_) player = sNetPlayer{};
    playerCount_ = 0;
}

// Takes over the caller's reference to the frame and gives up the one held before. Null only drops
// the old frame, as the destructor does.
void cNetworkObject::SetFrozenFrame(platform::gfx::Surface* frame) {
    cInterfaceManager* interface = GetInterfaceManager();
    if (frozenFrame_ != nullptr) {
        // Withdrawn before the release, so the interface is not left with a surface that may be
        // gone. A surface set by someone else stays.
        if (interface != nullptr && interface->GetOffscreenSurface() == frozenFrame_) interface->SetOffscreenSurface(nullptr);
        frozenFrame_->Release();
    }
    frozenFrame_ = frame;
    if (frame != nullptr && interface != nullptr) interface->SetOffscreenSurface(frame);
}

bool cNetworkObject::HasActorControl(std::string_view ip) const {
    return std::any_of(actorControl_.begin(), actorControl_.end(),
                       [ip](const auto& entry) { return entry.second == ip; });
}

// Replaces an earlier controller of the actor, unlike AddActorControl, which keeps the first
// entry.
void cNetworkObject::SetActorController(int32_t actorId, int32_t playerId) { actorControllers_[actorId] = playerId; }

int32_t cNetworkObject::GetActorController(int32_t actorId) const {
    const auto found = actorControllers_.find(actorId);
    return found != actorControllers_.end() ? found->second : -1;
}

// An owner of -1 counts as local, and so does the host's owner word, on a joiner too.
bool cNetworkObject::IsLocalOwner(int32_t owner) const {
    return owner == -1 || owner == HOST_MESSAGE_OWNER || owner == localPlayerId_;
}

// On the host an actor without a recorded controller yields -1, which matches no real player id.
// On a joiner with id 3, the host's report is taken for an actor of player 2 or of nobody, and
// refused for an actor of player 3.
bool cNetworkObject::Commands(int32_t senderPlayer, int32_t actorId) const {
    if (IsServer()) return GetActorController(actorId) == senderPlayer;
    return senderPlayer == HOST_PLAYER_ID && GetActorController(actorId) != localPlayerId_;
}

bool cNetworkObject::HandleActorState(int32_t senderPlayer, std::span<const uint8_t> data) {
    int32_t numbers[ACTOR_STATE_NUMBERS] = {};
    // The size is checked first, so an oversized packet is refused without being parsed.
    if (data.size() > MAX_ACTOR_STATE_SIZE || !ReadDecimalNumbers(data, numbers, ACTOR_STATE_NUMBERS)) {
        DebugLog("cNetworkObject::HandleActorState : (WARNING) : dropped a malformed position report of %zu bytes "
                 "from player %d.\n",
                 data.size(), static_cast<int>(senderPlayer));
        return false;
    }
    const int32_t actor = numbers[0];
    if (!Commands(senderPlayer, actor)) {
        DebugLog("cNetworkObject::HandleActorState : (WARNING) : player %d reported actor %d, which it does not "
                 "command.\n",
                 static_cast<int>(senderPlayer), static_cast<int>(actor));
        return false;
    }
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return false;
    // For "7 100 200 3 0 1 0", actor 7 gets 100, 200, 3, 0 and 1, and the final 0 leaves the
    // marker count alone.
    const bool posted =
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_THING, actor, GAMEMESSAGE_NET_ACTOR_UPDATE, numbers[1],
                           numbers[2], numbers[3], numbers[4], numbers[5], 0, 0, false, 0, 0, 0, 0, 0);
    const sGameState* state = GetGameState();
    if (numbers[6] != 0 && state != nullptr && state->gameMaster != nullptr) state->gameMaster->AddPlayerAtMarker(actor);
    return posted;
}

bool cNetworkObject::HandleActorBusy(int32_t senderPlayer, std::span<const uint8_t> data) {
    int32_t numbers[2] = {};
    // The flag must be exactly 0 or 1, since it is later stored in a single byte.
    if (data.size() > MAX_ACTOR_BUSY_SIZE || !ReadDecimalNumbers(data, numbers, 2) || numbers[1] < 0 ||
        numbers[1] > 1) {
        DebugLog("cNetworkObject::HandleActorBusy : (WARNING) : dropped a malformed busy report of %zu bytes from "
                 "player %d.\n",
                 data.size(), static_cast<int>(senderPlayer));
        return false;
    }
    const int32_t actor = numbers[0];
    if (!Commands(senderPlayer, actor)) {
        DebugLog("cNetworkObject::HandleActorBusy : (WARNING) : player %d reported actor %d busy, which it does not "
                 "command.\n",
                 static_cast<int>(senderPlayer), static_cast<int>(actor));
        return false;
    }
    const sGameState* state = GetGameState();
    cRenderedThing* thing =
        state != nullptr && state->world != nullptr ? state->world->GetActorList().FindById(actor) : nullptr;
    if (thing == nullptr) {
        DebugLog("cNetworkObject::HandleActorBusy : (WARNING) : player %d reported actor %d busy, which is not in "
                 "the world.\n",
                 static_cast<int>(senderPlayer), static_cast<int>(actor));
        return false;
    }
    // Without local control the report is still accepted with true, but the actor's byte keeps its
    // value. Missing relations count as local control.
    const cThingRelations* relations = GetThingRelations();
    if (relations == nullptr || relations->IsLocalControl()) thing->remoteReport = static_cast<uint8_t>(numbers[1]);
    return true;
}

// The notice object is kept and reused for later texts. If none can be made, nothing is shown and
// no reply follows.
void cNetworkObject::ShowNotice(int32_t textId, int32_t replyType, int32_t replyId, int32_t replyCode) {
    if (!notice_) notice_ = MakeSessionNotice();
    if (!notice_) return;
    char text[NOTICE_TEXT_SIZE] = {};
    GetString(textId, text, NOTICE_TEXT_SIZE);
    notice_->Show(text, replyType, replyId, replyCode);
}

void cNetworkObject::PollNotice() {
    if (notice_ && notice_->IsShown()) notice_->Poll();
}

int32_t cNetworkObject::Tick() {
    // Updated before the early return below, so the game also sees the flag fall to 0 once the
    // connection is gone.
    if (sGameState* state = GetGameState()) state->networkActive = connected_ ? 1 : 0;
    // Polled even when not connected, because a notice can outlast the connection and still needs
    // the player's answer.
    PollNotice();
    if (!connected_) return 0;
    // The count of sent bytes is per frame, so each connected frame starts with its full sending
    // budget.
    NetBytesSent() = 0;
    if (!TickEngine()) return 1;
    DeliverArrivedMessages();
    if (cMessageManager* queue = GetMessageManager()) {
        sGameMessage message;
        while (queue->GetMessage(message, ADDRESS_NETWORK, 0) != 0) HandleLocalMessage(message);
    }
    HandlePackets();
    // Comes after the handlers, so data they queued can still leave in this frame if the budget
    // allows.
    SendQueued();
    DropStaleAssemblies();
    return 0;
}

bool cNetworkObject::TickEngine() {
    if (rt_NetcoreTick() != 1) {
        const sRtTickError* errors = nullptr;
        const int32_t count = rt_GetTickErrors(errors);
        for (int32_t index = 0; index < count; ++index) {
            const int32_t code = errors[index].code;
            char line[LINE_TEXT_SIZE];
            std::snprintf(line, sizeof line, "NETWORK: error: %s\n", rt_ErrorText(code));
            DebugLog("%s", line);
            LogNetworkError(line);
            // Only a joiner can lose its server. After the drop the remaining errors are skipped,
            // as they concern a connection already given up.
            if (!IsServer() && (code == ENGINE_NOT_CONNECTED || code == ENGINE_SERVER_LOST)) {
                OnServerDrop();
                break;
            }
        }
        return false;
    }
    // Created objects come before deleted ones, so an object that appears and vanishes in one tick
    // is entered and then removed again, rather than left waiting.
    OnCreatedObjects();
    OnDeletedObjects();
    return true;
}

int32_t cNetworkObject::GetSettledState() const {
    // The state is read once, so that the test and the result agree even if another thread changes
    // it in between.
    const int32_t state = sessionState_;
    return state == NETSTATE_TRANSFER ? followingState : state;
}

void cNetworkObject::OnServerDrop() {
    DebugLog("NETWORK: error: Server drop detected; disconnecting.\n");
    localPlayerId_ = 0;
    connected_ = false;
    // The settled state tells a running game from a lobby even while a transfer is being sent:
    // NETSTATE_TRANSFER with followingState NETSTATE_RUNNING ends as NETSTATE_CONNECTION_LOST.
    SetSessionState(GetSettledState() == NETSTATE_RUNNING ? NETSTATE_CONNECTION_LOST : NETSTATE_SESSION_CLOSED);
}

void cNetworkObject::OnCreatedObjects() {
    sRtObjectRef* created = nullptr;
    const int32_t count = rt_GetCreatedObjects(created);
    const uint32_t now = GetSystemTime();
    for (int32_t index = 0; index < count; ++index) {
        const sRtObjectRef& entry = created[index];
        if (entry.objectClass == OBJ_CLASS_DATA) {
            sRtObject* record = nullptr;
            // From here on, updates of this data object reach OnNetPacket. OnDeletedObjects takes
            // the callback away again.
            if (rt_GetObject(entry.id, record) == 1) rt_RegisterContinuousUpdate(entry.id, 0, &cNetworkObject::OnNetPacket);
        } else if (entry.objectClass == OBJ_CLASS_REAL) {
            // The player id may not be known yet, so the object waits with the time it was first
            // seen and the loop below asks again on every engine tick that succeeds.
            pendingPlayers_.emplace(entry.id, now);
        }
    }
    for (auto pending = pendingPlayers_.begin(); pending != pendingPlayers_.end();) {
        uint32_t value = 0;
        const bool known = rt_GetObjectUserData(pending->first, value) == 1 && value != 0;
        if (known) {
            // This machine's own player object also shows up here; it leaves the waiting list
            // without becoming a connection.
            if (static_cast<int32_t>(value) != localPlayerId_) AddConnection(pending->first, static_cast<int32_t>(value));
            pending = pendingPlayers_.erase(pending);
        } else if (now - pending->second > PLAYER_ID_WAIT_MS) {
            DebugLog("NETWORK: player object %u never told its player id; ignored.\n", pending->first);
            pending = pendingPlayers_.erase(pending);
        } else {
            ++pending;
        }
    }
}

void cNetworkObject::OnDeletedObjects() {
    sRtObjectRef* deleted = nullptr;
    const int32_t count = rt_GetDeletedObjects(deleted);
    for (int32_t index = 0; index < count; ++index) {
        const sRtObjectRef& entry = deleted[index];
        if (entry.objectClass == OBJ_CLASS_DATA) {
            rt_RegisterContinuousUpdate(entry.id, 0, nullptr);
            continue;
        }
        if (entry.objectClass != OBJ_CLASS_REAL) continue;
        pendingPlayers_.erase(entry.id);
        const int32_t playerId = FindPlayerId(entry.id);
        const sNetPlayer* player = playerId >= 0 ? FindPlayer(static_cast<uint32_t>(playerId)) : nullptr;
        const int32_t settled = GetSettledState();
        const bool inSession = settled == NETSTATE_LOBBY || settled == NETSTATE_RUNNING;
        // Must run before RemoveConnection, which clears the player's entry and with it the IP
        // that finds the actors. It applies only on the host, in the lobby or a running game.
        if (IsServer() && inSession && player != nullptr) ReleaseActorsOf(player->ip);
        RemoveConnection(entry.id);
    }
}

// Posts two messages for each actor recorded under the IP, the first with 1 if the actor leads the
// party and 0 otherwise. The entries in actorControl_ stay.
void cNetworkObject::ReleaseActorsOf(const char* ip) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    const cGroup* party = world != nullptr ? &world->GetGroup() : nullptr;
    for (const auto& [actor, controller] : actorControl_) {
        if (controller != ip) continue;
        const int32_t leader = party != nullptr && party->GetLeaderId() == actor ? 1 : 0;
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, actor, leader, 0, 0, 0,
                           0, 0, false, 0, 0, 0, 0, -1);
        queue->PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CHECK_LEVEL_UP, actor, 1, 0, 0, 0, 0, 0,
                           false, 0, 0, 0, 0, -1);
    }
}

// Writes the text as it is, without adding a line end, so the caller has to include one.
void LogNetworkError(const char* text) {
    if (errorFile == nullptr || text == nullptr) return;
    errorFile->Write(text, 1, std::strlen(text));
}
