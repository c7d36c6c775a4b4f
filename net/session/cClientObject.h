#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "net/session/cNetworkObject.h"

struct sRtServerInfo;

// A found server as the server select screen lists it.
struct sServerEntry {
    char ip[16] = {};
    int32_t port = 0;
    // The two 16-bit values that follow the port in the engine's entry.
    int32_t first = 0;
    int32_t second = 0;
};

// The joining side of a session: searches for hosts and pings them,
// connects to one, goes through the join handshake (session password, then
// the player record), waits in the lobby, watches the host's heartbeat while
// the session runs, and reconnects and rejoins after a lost connection.
//
// Packets are taken only from the host's data object. Every wait is
// measured in system milliseconds; the whole handshake, from the connection
// to the answer of the join request, has HANDSHAKE_LIMIT_MS.
//
// Connect, Reconnect, LookForServers and PingServer may run on a worker
// thread while the game thread ticks the object: they hold the engine lock,
// and a tick that finds it held skips the frame's engine work.
class cClientObject : public cNetworkObject {
public:
    static constexpr uint32_t RESEND_MS = 3000;
    static constexpr int32_t RESENDS = 3;
    static constexpr uint32_t HANDSHAKE_LIMIT_MS = 20000;
    static constexpr uint32_t HEARTBEAT_SILENCE_MS = 6000;
    static constexpr int32_t HEARTBEAT_MISSES = 3;
    static constexpr uint32_t HOST_BUSY_WAIT_MS = 10000;
    // A refused upload is asked for again after this long, at most this
    // many times for one choice.
    static constexpr uint32_t UPLOAD_RETRY_MS = 2000;
    static constexpr int32_t UPLOAD_RETRIES = 3;

    cClientObject();
    ~cClientObject() override;

    // Connects to the host at the address and game port (only in
    // NETSTATE_IDLE): true when connected (NETSTATE_CONNECTED); the tick
    // then goes through the handshake.
    virtual bool Connect(const char* host, int32_t port, bool flag);
    // Leaves the host, with a pause notice to the game: false when neither
    // connected nor in NETSTATE_CONNECTION_LOST. Game thread only.
    bool Disconnect();
    // After a lost connection: connects again to the last host at the port
    // of the last connect and asks to rejoin the running session. False (NETSTATE_RECONNECT_FAILED) when it
    // cannot.
    virtual bool Reconnect();
    // Searches the local network for hosts at the game port: the number
    // found, 0 when the search failed.
    virtual int32_t LookForServers(int32_t port);
    // The found server of the index; false outside the found ones.
    virtual bool GetServerInfo(sServerEntry& entry, int32_t index) const;
    // The latency to the found server of the index, -1 when the ping
    // failed.
    virtual int32_t PingServer(int32_t index, int32_t pings);
    const std::string& GetHostAddress() const { return hostAddress_; }
    // The dotted address this machine's connections are made from (empty:
    // the one the system chooses), for machines that share one host.
    void SetLocalAddress(std::string_view address) { localAddress_ = std::string(address); }
    int32_t GetHostPort() const { return hostPort_; }

    int32_t Tick() override;
    // GAMEMESSAGE_NETGAME_BEGIN reports ready to the host; a marker the
    // server fired (GAMEMESSAGE_NET_MARKER) is applied to the current
    // world's markers; one that did not come from the server, or that the
    // markers refuse, is logged and dropped. Returns 0.
    int32_t HandleLocalMessage(const sGameMessage& message) override;
    void Shutdown() override;
    // Sends the message to the host when ShouldForward agrees.
    void ForwardMessage(const sGameMessage& message) override;
    bool ShouldForward(const sGameMessage& message) const override;
    void HandlePackets() override;
    bool IsServer() const override { return false; }

protected:
    // For sessions whose engine is wired by a derived class (tests): no
    // engine, state NETSTATE_IDLE.
    explicit cClientObject(sWithoutEngine);

    int32_t SenderOfDataObject(uint32_t source) const override;
    void OnServerDrop() override;

private:
    // Deletes the engine objects and ends the engine connection; forgets
    // the host's players and the actor control. True.
    bool LeaveHost();
    void PostPauseNotice();
    // What the worker threads did since the last tick, told to the game:
    // the pause notice of a reconnect, the network game of a connect.
    void ReportWorkerResults();
    // Clears every character's local-control flag of the loaded game.
    void ReleaseLoadedCharacters();
    void StepHandshake();
    void WatchHeartbeat();
    // The frame the player saw last stays on the screen under the notice.
    void FreezeLastFrame();
    void HandleUploadAnswer(const sNetPacket& packet);
    // A character the host sent for a lobby slot (kind 12) goes into the
    // world; one that is not sound is logged and dropped.
    void ReceiveCharacter(const sNetPacket& packet);
    void HandleSessionEnd();
    // The host saved the game: the characters this machine controls are
    // written back to their copies in "./roster/mp/".
    void SaveControlledCharacters();
    // A save of the host's game (kind 21): written into "./mpsaves/" and
    // loaded. False (logged) when the payload or its name is not sound or
    // the file cannot be written. The save's object-state file comes first,
    // under the save's name with NET_STATES_ENDING: it is kept until its
    // save arrives and then written beside it (false, nothing loaded yet).
    bool ReceiveSaveGame(const sNetPacket& packet);
    // Keeps the object states of the payload's name until their save comes;
    // logged and dropped when the name is not a save's with the ending or
    // the bytes are not a whole state file.
    void KeepSaveStates(std::string_view name, std::vector<uint8_t>& bytes);
    bool HandleByKind(const sNetPacket& packet);
    void HandleByState(const sNetPacket& packet);
    bool SendPlayerRecord(int32_t kind, bool lateJoin);
    void Resend(int32_t sendState);

    bool engineStarted_ = false;
    std::string statesSaveName_;
    std::vector<uint8_t> states_;
    std::string hostAddress_;
    int32_t hostPort_ = 0;
    std::string localAddress_;
    int32_t serverCount_ = 0;
    sRtServerInfo* serverTable_ = nullptr;
    // The engine is not made for calls from two threads at once.
    mutable std::mutex engineLock_;
    // Set by Connect and Reconnect, which may run on a worker thread; the
    // game thread's tick acts on them.
    std::atomic<bool> networkGameDue_{false};
    std::atomic<bool> pauseNoticeDue_{false};
    uint32_t busyTime_ = 0;
    uint32_t stepTime_ = 0;
    // Where the handshake goes once the host took the password: the join
    // request, or the rejoin request after a reconnect.
    int32_t afterPassword_ = NETSTATE_SEND_JOIN;
    uint32_t handshakeStart_ = 0;
    uint32_t playerIdWaitStart_ = 0;
    // An upload the host refused, asked for again at retryTime_.
    int32_t retryCharacter_ = 0;
    int32_t retrySlot_ = 0;
    uint32_t retryTime_ = 0;
    int32_t retryRefusals_ = 0;
    bool retryPending_ = false;
};
