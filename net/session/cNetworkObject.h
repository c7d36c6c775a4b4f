#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/cNetworkSession.h"

struct sGameMessage;

// The network object of a multiplayer session, a client or a server. The
// session layer is not built yet: the objects keep their names and state but
// exchange nothing with other machines. It is the session that the system
// services hand out to the code below it.
class cNetworkObject : public cNetworkSession {
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 255;
    // The network player id of the host as its joiners know it.
    static constexpr int32_t HOST_PLAYER_ID = 1;

    cNetworkObject();
    ~cNetworkObject() override;
    cNetworkObject(const cNetworkObject&) = delete;
    cNetworkObject& operator=(const cNetworkObject&) = delete;

    // One step of the session, every frame.
    virtual void Tick() = 0;
    // Ends the session before the object is deleted.
    virtual void Shutdown() = 0;
    // Sends a queued game message to the other machines when its code travels.
    virtual void ForwardMessage(const sGameMessage& message) = 0;
    virtual bool IsServer() const = 0;
    // Whether a message that arrived here was sent by the session's host
    // itself: on a joiner, a message whose owner word is the host's.
    static bool IsFromServer(const sGameMessage& message);

    // Names and the password are cut to MAX_NAME_LENGTH characters.
    void SetPlayerName(std::string_view name);
    void SetSessionName(std::string_view name);
    void SetSessionPassword(std::string_view password);
    const std::string& GetPlayerName() const { return playerName_; }
    const std::string& GetSessionName() const { return sessionName_; }
    const std::string& GetSessionPassword() const { return sessionPassword_; }

    int32_t GetSessionState() const override { return sessionState_; }
    void SetSessionState(int32_t state) { sessionState_ = state; }

    // The session's world seed, the same on every machine of the session:
    // the host takes its clock reading when it starts, joiners receive it.
    // Level loads seed the shared random generator with it.
    uint32_t worldSeed = 0;
    uint32_t GetWorldSeed() const override { return worldSeed; }
    // The state word that follows the session state.
    int32_t followingState = 0;
    // Difficulty and seed of the level the session plays.
    int32_t levelDifficulty = 0;
    int32_t levelSeed = 0;

    // Without the network engine there is no one to send to: nothing goes
    // out, and that is no failure (true), as for a session not connected.
    bool Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data, uint32_t size) override;

    // Which machine commands each actor: actor id to the network player id
    // of its machine. The session's player and actor assignment fills it.
    void SetActorController(int32_t actorId, int32_t playerId);
    int32_t GetActorController(int32_t actorId) const override;
    void ClearActorControllers() { actorControllers_.clear(); }
    bool IsLocalOwner(int32_t owner) const override;
    // This machine's network player id (0 until the session knows it).
    int32_t GetLocalPlayerId() const { return localPlayerId_; }
    void SetLocalPlayerId(int32_t id) { localPlayerId_ = id; }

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

private:
    std::string playerName_;
    std::string sessionName_;
    std::string sessionPassword_;
    int32_t sessionState_ = 0;
    int32_t localPlayerId_ = 0;
    std::map<int32_t, int32_t> actorControllers_;
};
