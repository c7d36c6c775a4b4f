#pragma once

#include <cstddef>
#include <cstdint>

// Session states the game reads.
enum NetworkSessionState : int32_t {
    // The in-process server could not start.
    SESSION_STATE_FAILED = 7,
    // A client is ready to connect.
    SESSION_STATE_READY_TO_CONNECT = 10,
    // A client loads the level the server changed to.
    SESSION_STATE_LEVEL_LOADING = 18,
    // The session runs its game.
    SESSION_STATE_RUNNING = 39,
};

// What the world, its things and the game master ask of a multiplayer
// session: sending a game packet, the session's state and world seed, which
// machine commands an actor and whether a message was sent from this machine.
// The session's network object implements it, and the system services hand it
// out while a session exists (null outside one), so nothing below the session
// names the network object.
class cNetworkSession {
public:
    // The owner word of a game message that the host sent of its own (a
    // message the host relays for a joiner carries that joiner's id).
    static constexpr int32_t HOST_MESSAGE_OWNER = 0;
    // Game packets below this kind are never sent.
    static constexpr int32_t FIRST_PACKET_KIND = 2;
    // An actor's position report: "%d %d %d %d %d %d %d" (actor id, x, y, z
    // in hundredths of units, level id, the random dungeon's current level
    // or -1, 1 when the actor stands in a gathering marker).
    static constexpr int32_t NETPACKET_ACTOR_STATE = 29;
    static constexpr std::size_t MAX_ACTOR_STATE_SIZE = 96;
    // A window opened (1) or closed (0) over an actor: "%d %d" (actor id,
    // flag).
    static constexpr int32_t NETPACKET_ACTOR_BUSY = 32;
    static constexpr std::size_t MAX_ACTOR_BUSY_SIZE = 24;

    virtual ~cNetworkSession() = default;

    // Sends a game packet of a kind (2 and up) to one player (targetPlayer)
    // or every player (-1) but excludedPlayer. False for kinds below 2.
    virtual bool Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data,
                      uint32_t size) = 0;
    // One of NetworkSessionState, or 0 before the session has one.
    virtual int32_t GetSessionState() const = 0;
    // The session's world seed, the same on every machine of the session.
    virtual uint32_t GetWorldSeed() const = 0;
    // The network player id commanding the actor, -1 when none is recorded.
    virtual int32_t GetActorController(int32_t actorId) const = 0;
    // Whether a message's owner word names this machine: -1 (it never went
    // through the session), the host's own word, or this machine's player id.
    virtual bool IsLocalOwner(int32_t owner) const = 0;
};
