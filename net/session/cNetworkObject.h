#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cMessageForwarder.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "net/session/NetAssembly.h"
#include "net/session/NetDropLog.h"
#include "net/session/NetPacket.h"
#include "net/session/cSessionWindows.h"
#include "net/session/eNetState.h"
#include "net/session/sNetPlayer.h"

struct sRtObject;
class cFileHandle;
namespace platform::gfx {
class Surface;
}

// The network object of a multiplayer session: the host's cServerObject or
// a joiner's cClientObject. It keeps the state word the screens read, the
// table of players, which engine object stands for which player and which
// machine controls which actor, creates the session's two engine objects,
// sends and receives game packets and runs the per-frame work both sides
// share. The system services hand it out to the code below it.
class cNetworkObject : public cNetworkSession, public cMessageForwarder {
public:
    // Player, session name, password and IP texts fill 16-byte fields.
    static constexpr std::size_t MAX_NAME_LENGTH = sNetPlayer::TEXT_SIZE - 1;
    static constexpr int MAX_PLAYERS = 5;
    // The network player id of the host as its joiners know it.
    static constexpr int32_t HOST_PLAYER_ID = 1;
    // Engine object types and transports of the session's objects.
    static constexpr int32_t PLAYER_OBJECT_TYPE = 128;
    // How long a new player object's unique id is awaited.
    static constexpr uint32_t PLAYER_ID_WAIT_MS = 5000;

    // The tag of the constructors for sessions whose engine is wired by a
    // derived class (tests) rather than started by the constructor.
    struct sWithoutEngine {};
    static constexpr sWithoutEngine WITHOUT_ENGINE{};

    // Empties the process-wide queues, opens "neterr.txt", finds the local
    // address (state NETSTATE_NO_ADDRESS without one) and makes the folder
    // "./roster/".
    cNetworkObject();
    ~cNetworkObject() override;
    cNetworkObject(const cNetworkObject&) = delete;
    cNetworkObject& operator=(const cNetworkObject&) = delete;

    // Per-frame work; a derived tick ends by calling this one. 0 after a
    // whole frame; 1 when the engine tick failed (the rest of the frame is
    // skipped).
    virtual int32_t Tick();
    // Stops the engine side of the session before the object is deleted.
    virtual void Shutdown() = 0;
    // One game message for the network object's address (22, 0).
    virtual int32_t HandleLocalMessage(const sGameMessage& message) = 0;
    // Sends a queued game message to the other machines when ShouldForward
    // agrees.
    void ForwardMessage(const sGameMessage& message) override = 0;
    virtual bool ShouldForward(const sGameMessage& message) const = 0;
    // Drains the receive queue and acts on each packet.
    virtual void HandlePackets() = 0;
    bool IsServer() const override = 0;
    // Whether a message that arrived here was sent by the session's host
    // itself: on a joiner, a message whose owner word is the host's.
    static bool IsFromServer(const sGameMessage& message);

    // Creates this machine's player object (real, custom motion) and data
    // object (carrying the game packets): the last engine result, 1 when
    // both exist; NETSTATE_NO_ADDRESS on a failure.
    int32_t CreateNetObjects();
    // Reads this machine's player id from its player object once the engine
    // knows it: 1 when known, 0 while waiting, -1 when more than
    // PLAYER_ID_WAIT_MS passed since the system time since.
    int32_t PollLocalPlayerId(uint32_t since);
    // The local address as the engine's connection shows it, "127.0.0.1"
    // before a connection. False when none can be had.
    bool GetLocalIp();

    // Blanks become '_' (in the caller's buffer too for the char* form);
    // texts are cut to MAX_NAME_LENGTH characters.
    void SetPlayerName(char* name);
    void SetPlayerName(std::string_view name);
    void SetSessionName(std::string_view name);
    void SetSessionPassword(std::string_view password);
    const std::string& GetPlayerName() const { return playerName_; }
    const std::string& GetSessionName() const { return sessionName_; }
    const std::string& GetSessionPassword() const { return sessionPassword_; }
    const std::string& GetLocalIpText() const { return localIp_; }
    void SetLocalIpText(std::string_view ip);

    int32_t GetSessionState() const override { return sessionState_; }
    // Every change of the state word is logged ("NETWORK: state %d").
    void SetSessionState(int32_t state);
    // The state, seen through a transfer being sent (NETSTATE_TRANSFER) to
    // the state it returns to.
    int32_t GetSettledState() const;
    // Read whole by the game thread while a worker thread connects.
    bool IsConnected() const { return connected_; }
    void SetConnected(bool connected) { connected_ = connected; }

    // The session's world seed, the same on every machine of the session:
    // the host takes its clock reading when it starts, joiners receive it.
    uint32_t worldSeed = 0;
    uint32_t GetWorldSeed() const override { return worldSeed; }
    // The state to return to when a transfer ends, set beside the state by
    // some transitions.
    int32_t followingState = 0;
    // The session's random-dungeon difficulty and encounter seed.
    int32_t levelDifficulty = 0;
    int32_t levelSeed = 0;
    // The two seeds the random-dungeon generator reads.
    void GetDungeonSeeds(uint32_t& worldSeedOut, uint32_t& encounterSeed) const;

    // Packets. Send refuses kinds below 2 and payloads above
    // NET_MAX_PAYLOAD (false, logged) and reports an engine refusal (false);
    // nothing to send to (not connected, a joiner without its player id) is
    // true. Up to NET_MAX_SINGLE bytes leave as one piece, more as a
    // transfer; while a transfer runs (NETSTATE_TRANSFER) every packet
    // queues behind it.
    bool Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data, uint32_t size) override;
    // Hands one piece to the engine within the frame's budget (else it
    // waits in the pending queue): 0 sent, queued, dropped or not
    // connected; 1 when the engine refused it.
    int32_t SendPiece(const uint8_t* buffer, uint32_t length, int32_t targetPlayer, int32_t excludedPlayer);
    // Shows the line and sends it as chat (kind 2) to every player but one.
    bool SendText(const char* text, int32_t excludedPlayer);
    bool IsTransferQueueEmpty() const { return transfers_.empty(); }
    // The engine's callback for every data update of another machine.
    static int32_t OnNetPacket(uint32_t id, uint8_t objectClass, sRtObject* record, uint32_t user);
    // What OnNetPacket does with a data update's bytes from the data object
    // source (public for the fuzz harnesses).
    void ReceiveUpdate(uint32_t source, std::span<const uint8_t> bytes);
    size_t GetAssemblyCount() const;
    // Whether the session shows a notice of its own (a message box the
    // player must dismiss first).
    virtual bool HasOwnNotice() const { return notice_ != nullptr && notice_->IsShown(); }
    const cSessionNotice* GetNotice() const { return notice_.get(); }

    // Players (the host's table; a joiner's stays empty).
    bool AddPlayer(const sNetPlayer& player);
    bool RemovePlayer(uint32_t playerId);
    int32_t GetPlayerCount() const { return playerCount_; }
    const sNetPlayer* GetPlayer(int32_t index) const;
    const sNetPlayer* FindPlayer(uint32_t playerId) const;
    // Engine player objects of other machines and their player ids.
    bool AddConnection(uint32_t objectId, int32_t playerId);
    bool RemoveConnection(uint32_t objectId);
    int32_t FindPlayerId(uint32_t objectId) const;
    const std::map<uint32_t, int32_t>& GetConnections() const { return connections_; }

    // Which machine controls each actor, by its IP text.
    void AddActorControl(std::string_view ip, int32_t actorId);
    void ClearActorControl();
    bool HasActorControl(std::string_view ip) const;
    const std::map<int32_t, std::string>& GetActorControl() const { return actorControl_; }
    // Which player id commands each actor, as the game's rules ask it.
    void SetActorController(int32_t actorId, int32_t playerId);
    int32_t GetActorController(int32_t actorId) const override;
    void ClearActorControllers() { actorControllers_.clear(); }
    bool IsLocalOwner(int32_t owner) const override;
    // This machine's network player id (0 until the session knows it).
    int32_t GetLocalPlayerId() const override { return localPlayerId_; }
    void SetLocalPlayerId(int32_t id) { localPlayerId_ = id; }
    uint32_t GetPlayerObjectId() const { return playerObject_; }
    uint32_t GetDataObjectId() const { return dataObject_; }

    // A position report (kind 29) from the player senderPlayer: seven
    // decimal numbers separated by single spaces, nothing else. It reaches
    // the actor as GAMEMESSAGE_NET_ACTOR_UPDATE from (22, 0) with the second
    // to sixth numbers, only when the sender commands the actor: on the host
    // the sender must be the actor's recorded controller; on a joiner the
    // report must come from the host, and never for an actor this machine
    // commands itself. A seventh number other than 0 enters the actor into
    // the game master's gathering-marker count. False (one log line) for a
    // malformed or refused report, which changes nothing.
    bool HandleActorState(int32_t senderPlayer, std::span<const uint8_t> data);

    // A busy report (kind 32) from the player senderPlayer: the actor's id
    // and 1 (a window opened over it on the sender's machine) or 0 (closed),
    // two decimal numbers separated by a single space, nothing else. Taken
    // only from the machine commanding the actor, as a position report is,
    // and only for an actor of the current world; while the game object has
    // local control it sets the actor's remote-report byte to the flag,
    // so that this machine goes on reporting the actor's movement. False
    // (one log line) for a malformed or refused report, which changes
    // nothing.
    bool HandleActorBusy(int32_t senderPlayer, std::span<const uint8_t> data);

    // The session's section of a saved game (84 bytes): campaign seed,
    // current dungeon and level, difficulty, encounter seed and two bytes of
    // each of the 16 dungeons. LoadFile restores it and rebuilds the files
    // of the current random-dungeon level; false when the section is cut
    // short or out of range (what was read stays).
    bool SaveFile(cFileHandle* file) const;
    bool LoadFile(cFileHandle* file);

protected:
    // Whether a report about the actor from the player is to be believed:
    // on the host the player must be the actor's recorded controller; on a
    // joiner the report must come from the host, and never about an actor
    // this machine commands itself.
    bool Commands(int32_t senderPlayer, int32_t actorId) const;
    // The host replaces, a joiner keeps, the owner word of an arriving
    // game message (see OnNetPacket).
    void PostArrivedMessage(const sGameMessage& message, uint32_t source);
    // One rate-limited line about an arrived message that is not applied.
    void DropArrivedMessage(const sGameMessage& message, int32_t owner, const char* why);
    // The player id of the machine whose data object is source: 0 when no
    // player of this session owns it, -1 when this side cannot tell (the
    // base; the host asks its engine server).
    virtual int32_t SenderOfDataObject(uint32_t source) const;
    // Pending pieces first, then pieces of the first transfer, within the
    // frame's budget.
    void SendQueued();
    // Drops reassemblies whose pieces stopped coming.
    void DropStaleAssemblies();
    // Runs the engine's tick and the created and deleted objects: false when
    // the frame ends here.
    virtual bool TickEngine();
    // Hands one piece to the engine as the data object's update, directed at
    // the engine objects of the recipients: false when the engine refused
    // the list or the update (then nothing was sent).
    // Whether a broadcast reaches the player: every other machine here; the
    // host sends broadcasts only to admitted players.
    virtual bool IsBroadcastRecipient(int32_t playerId) const {
        static_cast<void>(playerId);
        return true;
    }
    virtual bool HandToEngine(std::span<const uint32_t> recipients, std::span<const uint8_t> piece);
    // Empties the connection map and the player table without the lines
    // of players leaving (a joiner that leaves the host).
    void ForgetConnections();
    // Keeps the picture that stays on screen under a notice when the session
    // ends (the session holds the frame's reference until it goes).
    void SetFrozenFrame(platform::gfx::Surface* frame);

public:
    platform::gfx::Surface* GetFrozenFrame() const { return frozenFrame_; }

protected:
    // A drop of the connection seen by the engine tick (joining side).
    virtual void OnServerDrop();
    // Shows the text of the string table in the session's own notice (made
    // once), whose exit posts the reply code to the address.
    void ShowNotice(int32_t textId, int32_t replyType, int32_t replyId, int32_t replyCode);
    // The notice's frame, while one is shown.
    void PollNotice();
    void DeliverArrivedMessages();
    // The host's messages for a player's actors when the player leaves.
    void ReleaseActorsOf(const char* ip);

    uint32_t heartbeatTime = 0;
    int32_t missedHeartbeats = 0;
    uint16_t lateJoinSendTime = 0;
    int32_t retryCount = 0;

private:
    struct sNetTransfer {
        std::vector<uint8_t> data;
        int32_t transferId = 0;
        int32_t kind = 0;
        int32_t excludedPlayer = 0;
        int32_t targetPlayer = -1;
        uint32_t bytesSent = 0;
        int32_t pieceCount = 0;
        int32_t nextPiece = 0;
    };
    struct sArrivedMessage {
        sGameMessage message;
        uint32_t source;
    };

    void OnCreatedObjects();
    void OnDeletedObjects();
    void ShowPlayerLine(const sNetPlayer& player, int stringId);
    bool SendTransferPiece();

    uint32_t playerObject_ = 0;
    uint32_t dataObject_ = 0;
    bool hasObjects_ = false;
    std::map<uint32_t, int32_t> connections_;
    std::map<int32_t, std::string> actorControl_;
    std::map<int32_t, int32_t> actorControllers_;
    int32_t localPlayerId_ = 0;
    std::string playerName_;
    std::string sessionPassword_;
    std::string localIp_;
    std::string sessionName_;
    std::atomic<bool> connected_{false};
    // Read whole by the screens while a worker thread connects.
    std::atomic<int32_t> sessionState_{NETSTATE_NONE};
    uint16_t lastSendTime_ = 0;
    std::vector<sNetTransfer> transfers_;
    cNetAssemblies assemblies_;
    std::vector<sArrivedMessage> arrivedMessages_;
    cNetDropLog dropLog_;
    sNetPlayer players_[MAX_PLAYERS];
    int32_t playerCount_ = 0;
    platform::gfx::Surface* frozenFrame_ = nullptr;
    std::unique_ptr<cSessionNotice> notice_;
    // New player objects whose unique id is not known yet, with the system
    // time they were first seen.
    std::map<uint32_t, uint32_t> pendingPlayers_;
};

// Shows a line of network text in the chat panel, or as a message while a
// session is active; otherwise it is dropped.
void ShowNetLine(const char* text);

// Exactly count decimal numbers (an optional minus sign, digits) that fit a
// signed 32-bit word, separated by single spaces, with nothing before, after
// or between them: the number texts of game packets.
bool ReadDecimalNumbers(std::span<const uint8_t> data, int32_t* numbers, int count);

// Appends a line to the session's error file "neterr.txt".
void LogNetworkError(const char* text);

// The session object of the running session (null when none): the one the
// engine's callback hands packets to.
cNetworkObject* GetCurrentNetworkObject();
