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
    // Per-tick object lists 1..4 and the inactive objects; list 5 is list 1's
    // array holding all of them.
    std::vector<sRtObjectRef> lists[4];
    std::vector<sRtObjectRef> inactive;
    std::vector<sRtObjectRef> createdObjects;
    std::vector<sRtObjectRef> deletedObjects;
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
