#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/engine/RtFraming.h"

struct sRtObject;

// The engine's state: one engine per process, all of it zero or none before
// the first creation.

enum eRtEngineState : int32_t {
    RT_STATE_NONE = 0,
    RT_STATE_CREATED = 1,
    RT_STATE_CONNECTED = 2,
    // A ping exchange runs; the state before it is restored when it ends.
    RT_STATE_PINGING = 3,
};

// Bytes a connection keeps of a message that a read cut off.
constexpr uint32_t RT_CARRY_SIZE = 4096;

// One connection to a server.
struct sRtConnection {
    // Socket index of the sockets layer; -1 none.
    int32_t socketId = -1;
    // TCP and UDP only.
    bool open = false;
    // Incremented per message sent on the connection.
    uint8_t sendSequence = 0;
    sRtFraming framing;
    // The start of a message that a read cut off (TCP and UDP).
    uint8_t carry[RT_CARRY_SIZE] = {};
    uint32_t carryCount = 0;

    // No socket, closed, sequence 0, framing and carry reset.
    void Reset();
};

// One entry of the object lists that the engine hands out.
struct sRtObjectRef {
    uint32_t id = 0;
    uint8_t objectClass = 0;
    sRtObject* record = nullptr;
};

// Called when an object is updated: (object id, class byte, record, the user
// value given at registration). The result is ignored.
using RtUpdateCallback = int32_t (*)(uint32_t id, uint8_t objectClass, sRtObject* record, uint32_t user);

struct sRtUpdateEntry {
    uint32_t id = 0;
    uint32_t user = 0;
    RtUpdateCallback callback = nullptr;
};

constexpr uint32_t RT_MAX_UPDATE_CALLBACKS = 49;

// One world of a server found by a search.
struct sRtWorldEntry {
    uint16_t worldId = 0;
    uint16_t clients = 0;
};

// Worlds one beacon reply can announce: as many as a 4096-byte datagram holds.
constexpr uint32_t RT_MAX_BEACON_WORLDS = 1024;

// One server found by a search.
struct sRtServerInfo {
    char ip[48] = {};
    uint16_t port = 0;
    uint16_t worldCount = 0;
    sRtWorldEntry worlds[RT_MAX_BEACON_WORLDS] = {};
};

constexpr uint32_t RT_MAX_SERVERS = 5;

constexpr uint32_t RT_MAX_TICK_ERRORS = 19;

// One error recorded by a tick.
struct sRtTickError {
    int32_t code = 0;
    // 0 when the error concerns no object.
    uint32_t objectId = 0;
};

constexpr uint32_t RT_DRIFT_RING = 5;

enum eRtHeartbeat : int32_t {
    RT_HEARTBEAT_HEARD = 0,
    // Silent for over a second.
    RT_HEARTBEAT_QUIET = 1,
    // Silent for over 25 seconds: every tick reports it.
    RT_HEARTBEAT_LOST = 2,
};

// What the tick keeps between ticks. Times are engine clock ms.
struct sRtTickState {
    // Wraps to 0 at the first tick that finds the TCP connection open.
    uint32_t counter = 0xFFFFFFFF;
    // The next tick restarts the times below.
    bool firstTick = true;
    uint32_t lastReceive = 0;
    uint32_t lastNetTime = 0;
    uint32_t lastBoard = 0;
    uint32_t lastTick = 0;
    eRtHeartbeat heartbeat = RT_HEARTBEAT_HEARD;
    sRtTickError errors[RT_MAX_TICK_ERRORS] = {};
    uint32_t errorCount = 0;
    // The last NET OFFSET drifts (ms) and where the next one goes.
    int32_t drift[RT_DRIFT_RING] = {};
    uint32_t driftIndex = 0;
    // Drifts written since the ring last started.
    uint32_t driftCount = 0;
};

constexpr uint32_t RT_MAX_PINGS = 5;

// One latency exchange: pings go out one after the other, slot count - 1
// first and slot 0 last.
struct sRtPingState {
    // The socket the pings travel on: the TCP connection's when it is
    // reused (or in-process), else the PING connection's.
    int32_t socketId = -1;
    bool onTcp = false;
    uint32_t remaining = 0;
    // A ping is out and its reply not yet in.
    bool inFlight = false;
    bool latencyDone = false;
    // The server's VERIFICATION byte on a PING connection.
    uint8_t verified = 0;
    // Engine clock ms of each ping sent and of its reply, and the reply's
    // header time.
    uint32_t sendTime[RT_MAX_PINGS] = {};
    uint32_t receiveTime[RT_MAX_PINGS] = {};
    uint16_t serverTime[RT_MAX_PINGS] = {};
};

// The first local UDP port a connection tries (and the nine after it).
constexpr uint16_t RT_FIRST_UDP_PORT = 2010;

// Per-tick object lists 1..4 and list 5 (all of them).
constexpr uint32_t RT_OBJECT_LISTS = 5;

// A list of the objects the server created or deleted. Entries that arrive
// between two ticks (while connecting, say) wait for the next tick; a tick
// drops the entries the previous one handed out.
struct sRtChangeList {
    std::vector<sRtObjectRef> entries;
    // Entries the last tick handed out.
    uint32_t handedOut = 0;
};

struct sRtEngine {
    eRtEngineState state = RT_STATE_NONE;
    bool created = false;
    int32_t lastError = 0;
    bool inProcess = false;
    uint32_t maxClientObjects = 0;
    uint32_t maxServerObjects = 0;
    uint32_t maxStrings = 0;
    uint8_t machineType = 0;
    // Client version 3, 44, 1, then the server's three bytes.
    uint8_t version[6] = {};
    // Sent as the name of MACHINE TYPE; not terminated when all 16 are used.
    char serverAddress[16] = {};
    char connectAddress[48] = {};
    // The address the client's sockets are made from; empty for any.
    char bindAddress[16] = {};
    // This machine's address: the host name's at creation, then the one the
    // TCP connection to the server was made from.
    char localIp[16] = {};
    // Where a server search sends its request.
    char beaconAddress[16] = "255.255.255.255";
    sRtConnection tcp;
    sRtConnection udp;
    sRtConnection ping;
    int32_t beaconSend = -1;
    int32_t beaconReceive = -1;
    // The TCP or UDP socket that carries object updates.
    int32_t updateChannel = -1;
    uint16_t serverUdpPort = 0;
    bool serverTypeReceived = false;
    uint32_t startTime = 0;
    uint32_t connectTime = 0;
    uint32_t latency = 0;
    uint32_t bandwidth = 0;
    sRtTickState tick;
    sRtPingState pings;
    // List 1's array holds list 1, then lists 2, 3, 4 and the objects in use
    // that are not active: together list 5. Counts of lists 1..5.
    std::vector<sRtObjectRef> listArray;
    std::vector<sRtObjectRef> listParts[4];
    uint32_t listCount[RT_OBJECT_LISTS] = {};
    sRtChangeList createdObjects;
    sRtChangeList deletedObjects;
    // Entries each change list holds at most.
    uint32_t changeCapacity = 0;
    sRtUpdateEntry updates[RT_MAX_UPDATE_CALLBACKS] = {};
    uint32_t updateCount = 0;
    std::vector<sRtServerInfo> servers = std::vector<sRtServerInfo>(RT_MAX_SERVERS);
};

extern sRtEngine g_RtEngine;
// The last net time drift in ms.
extern int32_t g_NetDrift;

// Back to the state before the first creation.
void rt_ResetEngineState();
// The connection whose socket this is, or null.
sRtConnection* rt_ConnectionOf(int32_t socketId);
// A version as "03.44.01".
void rt_VersionText(const uint8_t version[3], char* text, size_t size);
