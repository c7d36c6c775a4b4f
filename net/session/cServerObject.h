#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/session/cKickList.h"
#include "net/session/cNetworkObject.h"

// The host side of a session. It runs the engine server inside its own
// process, connects its own engine to it, admits joining machines after the
// password step, answers their handshake, grants character uploads one at
// a time, starts and ends the session, relays what one joiner sends to the
// others and drops kicked machines in its server.
//
// Admission: a joiner must first send the session password (kind 7) and be
// answered "1"; only then is its join request (kind 5) or rejoin request
// (kind 6) considered. Broadcasts reach only admitted players. A joiner's IP
// text is the address the server saw its connection come from, not the
// text the joiner claims.
class cServerObject : public cNetworkObject {
public:
    static constexpr int32_t GAME_PORT = 3000;
    static constexpr size_t MAX_EXPERIENCE_SIZE = 32;
    static constexpr uint32_t HEARTBEAT_MS = 3000;
    // Upload requests wait here, one per player, and are answered in the
    // order they came, each when the grant is free.
    static constexpr int32_t UPLOAD_QUEUE_SIZE = 5;
    // A granted upload that does not arrive within this long is withdrawn.
    static constexpr uint32_t UPLOAD_GRANT_LIFE_MS = 30000;
    // A rejoining player that has not reported ready this long after it was
    // let in is dropped, so that the paused game goes on.
    static constexpr uint32_t LATE_JOIN_READY_LIMIT_MS = 60000;
    // A kicked machine's connection is closed this long after it was told.
    static constexpr uint32_t KICK_DROP_DELAY_MS = 500;

    // Starts the in-process engine server for the game port, connects this
    // process's engine to it and creates the session's engine objects:
    // NETSTATE_SERVER_STARTING on success, NETSTATE_SERVER_FAILED or
    // NETSTATE_NO_ADDRESS when something could not be had.
    cServerObject(int32_t port, bool flag);
    ~cServerObject() override;

    // Heartbeat, the state's work, the in-process server's run, upload
    // grants and kick drops, then the shared per-frame work. 1 when the
    // server's run failed.
    int32_t Tick() override;
    // Back to the lobby after a session: state NETSTATE_LOBBY, every
    // player's ready byte cleared and its actors announced again.
    bool ReturnToLobby();
    // Ends a running session (kind 20 to all): false unless it runs.
    bool EndSession();
    // Stops the server and the engine and writes the ban list back.
    void Shutdown() override;
    // GAMEMESSAGE_NETGAME_BEGIN asks to start the session.
    int32_t HandleLocalMessage(const sGameMessage& message) override;
    // Sends the message to every joiner but the one it came from when
    // ShouldForward agrees.
    void ForwardMessage(const sGameMessage& message) override;
    bool ShouldForward(const sGameMessage& message) const override;
    void HandlePackets() override;
    bool IsServer() const override { return true; }

    int32_t GetPort() const { return port_; }
    // New players are admitted while listening and fewer than MAX_PLAYERS
    // machines are connected.
    void SetListening(bool listening) { listening_ = listening; }
    bool IsListening() const { return listening_; }
    bool IsAcceptingPlayers() const;
    bool IsStartRequested() const { return startRequested_; }
    // Whether the player passed the password step.
    bool HasPassedPassword(int32_t playerId) const { return passed_.count(playerId) != 0; }
    int32_t GetUploadQueueCount() const { return static_cast<int32_t>(uploadQueue_.size()); }
    bool IsUploadGrantFree() const { return uploadGrant_; }

    bool ReadKickFile() {
        kickList_.ReadFile();
        return true;
    }
    bool WriteKickFile() const { return kickList_.WriteFile(); }
    bool AddToBanList(std::string_view ip) { return kickList_.AddToBanList(ip); }
    bool AddToKickList(std::string_view ip) { return kickList_.AddToKickList(ip); }
    bool IsKicked(std::string_view ip) const { return kickList_.IsKicked(ip); }
    const cKickList& GetKickList() const { return kickList_; }
    // An experience report (kind 33): "%d %d", actor id and experience
    // points (0 or more), nothing else. The actor's experience becomes the
    // value only when the sender commands the actor, held at most one level
    // beyond the actor's level and at the last threshold (496000). False,
    // one log line, for a malformed or refused report, which changes
    // nothing.
    bool HandleExperience(int32_t senderPlayer, std::span<const uint8_t> data);
    // Shows the kick line, tells the player it was kicked (kind 10) and
    // closes its connection in the server shortly after.
    bool KickPlayer(const sNetPlayer& player);
    // What a joiner that rejoins a running session is sent: a save of the
    // running game, its file name (no folder) and bytes, and the bytes of
    // its object-state file (empty when it has none); false when none can
    // be made. The game installs it while a session is hosted.
    using SnapshotMaker =
        std::function<bool(std::string& fileName, std::vector<uint8_t>& bytes, std::vector<uint8_t>& states)>;
    static void SetSnapshotMaker(SnapshotMaker maker);
    // Tells every machine which machine controls the player's actors.
    void BroadcastActorControl(const sNetPlayer& player);

protected:
    // For sessions whose engine is wired by a derived class (tests): no
    // server, no engine, state NETSTATE_NONE.
    cServerObject(sWithoutEngine, int32_t port, bool flag);

    int32_t SenderOfDataObject(uint32_t source) const override;
    bool IsBroadcastRecipient(int32_t playerId) const override;
    // The address the server saw the player's machine connect from, or the
    // claimed text when the server cannot tell (no server in this process).
    virtual std::string ObservedAddress(int32_t playerId, const char* claimed) const;
    // Closes the player's connection in the server.
    virtual void DropConnection(int32_t playerId);
    // Closes the connections of kicked players once they were told.
    void DropKicked();

private:
    struct sUploadRequest {
        int32_t player = 0;
        int32_t characterId = 0;
        int32_t slot = 0;
        uint32_t time = 0;
    };

    void StartEngine(bool flag);
    void StartSession();
    bool AllReady() const;
    bool AnyLateJoiner() const;
    void Admit(const sNetPacket& packet);
    void HandlePassword(const sNetPacket& packet);
    void HandleUploadRequest(const sNetPacket& packet);
    bool HandleUpload(const sNetPacket& packet);
    void HandleLateJoin(const sNetPacket& packet);
    void HandleLateJoinReady(const sNetPacket& packet);
    void HandleReady(const sNetPacket& packet);
    void Relay(const sNetPacket& packet);
    void GrantUploads();
    // Drops the rejoining players that never reported ready in time.
    void DropSilentLateJoiners(uint32_t now);
    // Whether the player may send a character for the slot: the open
    // lobby's slot, unlocked and its own.
    bool MayUploadInto(int32_t player, int32_t slot) const;
    // Grants the request, or refuses it when the slot is not the player's
    // to fill.
    void AnswerUploadRequest(const sUploadRequest& request);
    void Refuse(int32_t kind, int32_t playerId);
    // The player's record, readable and writable.
    sNetPlayer* FindRecord(int32_t playerId);

    int32_t port_;
    bool engineStarted_ = false;
    cKickList kickList_;
    bool startRequested_ = false;
    bool listening_ = true;
    bool uploadGrant_ = true;
    std::vector<sUploadRequest> uploadQueue_;
    // The upload granted and not yet arrived (player 0 none).
    sUploadRequest granted_;
    uint32_t playerIdWaitStart_ = 0;
    // Players that passed the password step.
    std::set<int32_t> passed_;
    // Rejoining players let in, with the system time they were.
    std::map<int32_t, uint32_t> lateJoinStart_;
    // Kicked players whose connection is closed at the time given.
    std::map<int32_t, uint32_t> pendingDrops_;
};
