#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct sGameMessage;

// Session states the game reads.
enum NetworkSessionState : int32_t {
    // The in-process server could not start.
    SESSION_STATE_FAILED = 7,
    // A client is ready to connect.
    SESSION_STATE_READY_TO_CONNECT = 10,
    // The session runs its game.
    SESSION_STATE_RUNNING = 39,
};

// The network object of a multiplayer session, a client or a server. The
// session layer is not built yet: the objects keep their names and state but
// exchange nothing with other machines.
class cNetworkObject {
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 255;
    // The owner word of a game message that the host sent of its own (a
    // message the host relays for a joiner carries that joiner's id).
    static constexpr int32_t HOST_MESSAGE_OWNER = 0;

    cNetworkObject();
    virtual ~cNetworkObject();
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

    int32_t GetSessionState() const { return sessionState_; }
    void SetSessionState(int32_t state) { sessionState_ = state; }

    // The session's world seed, the same on every machine of the session:
    // the host takes its clock reading when it starts, joiners receive it.
    // Level loads seed the shared random generator with it.
    uint32_t worldSeed = 0;

private:
    std::string playerName_;
    std::string sessionName_;
    std::string sessionPassword_;
    int32_t sessionState_ = 0;
};
