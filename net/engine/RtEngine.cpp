/*
 * Runs the client engine through its life: creation, connection, channel choice, disconnection and
 * destruction, with its state in the shared g_RtEngine. Creation clears that state, then builds
 * the id factory, sockets, objects, messages and lists in turn. Connecting opens TCP, trades
 * MACHINE TYPE messages, adds UDP when a port was found, and only then measures the latency and
 * sends net times. Disconnecting undoes the connection but keeps the modules, so the engine can
 * connect again; destruction frees them. Nothing here locks, so calls must not overlap.
 */
#include "net/engine/RtEngine.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "net/engine/IdFactory.h"
#include "net/engine/RtClientReceive.h"
#include "net/engine/RtClientSend.h"
#include "net/engine/RtConfig.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtPing.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "net/engine/RtStatusBoard.h"
#include "net/engine/RtTime.h"
#include "net/server/RtServerLibrary.h"
#include "platform/net/Socket.h"
#include "platform/time/Clock.h"

namespace {

constexpr uint32_t kMaxObjects = 1000;
constexpr uint32_t kMaxStrings = 100;
constexpr int32_t kSockets = 10;
constexpr uint32_t kConnectWaitMs = 10000;
constexpr int32_t kPings = 5;
constexpr int32_t kNetTimeRounds = 10;
constexpr uint32_t kNetTimeRoundMs = 10;
constexpr uint32_t kGoodbyePauseMs = 500;
constexpr uint8_t kClientVersion[3] = {3, 44, 1};

int32_t Fail(int32_t code) {
    g_RtEngine.lastError = code;
    return -1;
}

// "START TIME: Mon, Jan 05 24, 03:04:05 PM" and the like.
void LogStamp(const char* format) {
    char date[20];
    char time[20];
    rtt_DateText(date, sizeof date);
    rtt_TimeText(time, sizeof time);
    log_Printf(format, date, time);
}

// The format must take three strings in the order date, time, elapsed; LogStamp passes only the
// first two. since is an rtt_GetMs value, such as startTime or connectTime.
void LogStampSince(const char* format, uint32_t since) {
    char date[20];
    char time[20];
    char elapsed[20];
    rtt_DateText(date, sizeof date);
    rtt_TimeText(time, sizeof time);
    rtt_ElapsedText(elapsed, sizeof elapsed, since);
    log_Printf(format, date, time, elapsed);
}

// reserve sets room aside without adding entries, so the lists start empty. objects is the client
// and server maxima together, so one list can hold every object.
bool AllocateLists(uint32_t objects) {
    sRtEngine& engine = g_RtEngine;
    engine.listArray.reserve(objects);
    for (std::vector<sRtObjectRef>& part : engine.listParts) part.reserve(objects);
    engine.changeCapacity = objects;
    engine.createdObjects.entries.reserve(objects);
    engine.deletedObjects.entries.reserve(objects);
    return true;
}

void ReleaseLists() {
    sRtEngine& engine = g_RtEngine;
    engine.listArray = {};
    for (std::vector<sRtObjectRef>& part : engine.listParts) part = {};
    engine.createdObjects = sRtChangeList();
    engine.deletedObjects = sRtChangeList();
    engine.changeCapacity = 0;
}

// Clears the counters, lists, callbacks, times and connections of a new
// engine. The in-process flag, set before creation, and the tick counter,
// which counts for the whole program, stay.
void ClearForCreation() {
    sRtEngine& engine = g_RtEngine;
    const bool inProcess = engine.inProcess;
    const uint32_t tickCounter = engine.tick.counter;
    // Everything not saved above falls back to its default, including the addresses kept by
    // rt_SetServerAddress and rt_SetLocalAddress, so those must be set after creation to count.
    engine = sRtEngine();
    engine.inProcess = inProcess;
    engine.tick.counter = tickCounter;
    g_NetDrift = 0;
}

// Runs a module's creation; on failure logs its line and sets error 2.
bool Created(bool done, const char* failure) {
    if (done) return true;
    log_Printf("%s", failure);
    g_RtEngine.lastError = RT_ERR_INSUFFICIENT_MEMORY;
    return false;
}

// Waits for the server's MACHINE TYPE, sleeping a millisecond a round.
int32_t AwaitServerType() {
    uint32_t timer = kConnectWaitMs;
    rtt_StartTimer(timer);
    while (!g_RtEngine.serverTypeReceived) {
        // The wait blocks the frame loop that would otherwise run the in-process server, so it is
        // run here; without this the server would get no turn to answer.
        if (g_RtEngine.inProcess) rt_IntServerDllRun();
        if (clt_Receive() == 2) {
            log_Printf("NETCORE connection closed by the server!\n");
            return Fail(RT_ERR_NO_NETWORK_CONNECTION);
        }
        // Checked again before the timer, so an answer taken in by this round's clt_Receive counts
        // even when the ten seconds have just run out.
        if (g_RtEngine.serverTypeReceived) break;
        if (rtt_TimerExpired(timer)) {
            log_Printf("NETCORE connection timed out!\n");
            return Fail(RT_ERR_TIMEOUT_EXPIRED);
        }
        platform::SleepMs(1);
    }
    return 1;
}

// Measures the latency and sets the net time; a second measurement when the
// first failed or found more than a second.
void MeasureConnectLatency(int32_t port) {
    sRtEngine& engine = g_RtEngine;
    uint32_t latency = 0;
    const int32_t result = rt_PingEngineIP(engine.connectAddress, port, kPings, latency, 1);
    log_Printf("client to server latency is %d\n", static_cast<int32_t>(latency));
    if (!clt_NeedsReping(result, latency)) return;
    rt_PingEngineIP(engine.connectAddress, port, kPings, latency, 1);
    log_Printf("after reping, client to server latency is %d\n", static_cast<int32_t>(latency));
}

}  // namespace

int32_t rt_NetcoreStart(uint32_t maxClientObjects, uint32_t maxServerObjects) {
    return rt_NetcoreCreate(maxClientObjects, maxServerObjects, 0);
}

int32_t rt_NetcoreCreate(uint32_t maxClientObjects, uint32_t maxServerObjects, uint32_t maxStrings) {
    const sRtConfig config = log_ReadConfig();
    sRtEngine& engine = g_RtEngine;
    // Tested before the log is touched, because log_Open would close and empty the log of the
    // running engine.
    if (engine.created) {
        log_Printf("rt_NetcoreCreate:  already created\n");
        return 0;
    }
    if (config.enableLog != 0) log_Open(log_ConfigLogPath(config).c_str());
    // Held in a local because ClearForCreation wipes the engine's fields; it is stored once that
    // is done.
    const uint32_t startTime = rtt_GetMs();
    LogStamp("START TIME: %s, %s\n");
    log_Printf("\nCreating Client Object...\n");
    if (engine.state != RT_STATE_NONE) {
        log_Printf("NETCORE Engine already created!");
        return Fail(RT_ERR_TASK_ALREADY_DONE);
    }
    log_AddDebugBits(log_ConfigDebugBits(config));
    ClearForCreation();
    engine.startTime = startTime;
    engine.machineType = 2;
    std::memcpy(engine.version, kClientVersion, sizeof kClientVersion);
    char versionText[16];
    rt_VersionText(engine.version, versionText, sizeof versionText);
    log_Printf("\nNETCORE CLIENT VERSION NUMBER -> %s\n", versionText);
    engine.maxClientObjects = std::min(maxClientObjects, kMaxObjects);
    engine.maxServerObjects = std::min(maxServerObjects, kMaxObjects);
    engine.maxStrings = std::min(maxStrings, kMaxStrings);

    const uint32_t objects = engine.maxClientObjects + engine.maxServerObjects;
    // Three id buffers for each object and string: with the maxima 1000, 1000 and 100 this asks
    // for (2000 + 100) * 3 = 6300.
    const auto buffers = static_cast<int32_t>((objects + engine.maxStrings) * 3);
    if (!Created(CreateIdFact(buffers) == 1, "Could not allocate id buffers!\n")) return -1;
    if (!Created(rts_CreateModule(kSockets) == 1, "Could not allocate sockets!\n")) return -1;
    if (!Created(obj_CreateModule(engine.maxClientObjects, engine.maxServerObjects, engine.maxStrings) == 1,
                 "Could not allocate objects!\n")) {
        return -1;
    }
    if (!Created(msg_Create() == 1, "Could not allocate messages!\n")) return -1;
    if (!Created(AllocateLists(objects), "Could not allocate tables!\n")) return -1;
    shm_Open(config);
    rts_GetLocalIp(engine.localIp);
    log_Printf("Local IP resolved to %s.\n", engine.localIp);
    engine.lastError = RT_OK;
    engine.state = RT_STATE_CREATED;
    engine.created = true;
    return 1;
}

int32_t rt_NetcoreDestroy() {
    sRtEngine& engine = g_RtEngine;
    if (!engine.created) return 0;
    if (engine.state == RT_STATE_NONE) {
        log_Printf("NETCORE Engine already destroyed!");
        return Fail(RT_ERR_TASK_ALREADY_DONE);
    }
    // The first four go in the reverse order of their creation. The log closes last, so that the
    // lines the modules write while going down, such as those of msg_Destroy, still reach it.
    msg_Destroy();
    obj_DestroyModule();
    rts_DestroyModule();
    DestroyIdFact();
    ReleaseLists();
    shm_Close();
    LogStampSince("\nSTOP TIME: %s, %s (ELAPSED TIME: %s)\n", engine.startTime);
    log_Close();
    engine.state = RT_STATE_NONE;
    engine.created = false;
    engine.lastError = RT_OK;
    return 1;
}

int32_t rt_SetServerAddress(const char* text) {
    char* field = g_RtEngine.serverAddress;
    std::memset(field, 0, sizeof g_RtEngine.serverAddress);
    // A text that fills the field is stored without a terminator, so readers must go by the
    // field's size.
    if (text != nullptr) std::memcpy(field, text, strnlen(text, sizeof g_RtEngine.serverAddress));
    return 1;
}

int32_t rt_SetLocalAddress(const char* text) {
    char* field = g_RtEngine.bindAddress;
    // The longest dotted address has 15 characters, so reading 16 is enough to tell that a text is
    // too long, and an unterminated one is not read further.
    const std::string_view address = text != nullptr ? std::string_view(text, strnlen(text, 16)) : std::string_view();
    uint32_t parsed = 0;
    // An empty text passes and clears the field below. One that would leave no room for the
    // terminator is refused even before it is parsed, and the earlier address stays.
    if (!address.empty() && (address.size() >= sizeof g_RtEngine.bindAddress || !platform::net::ParseIpv4(address, parsed))) {
        log_Printf("The local address '%.*s' is no address; it is not used.\n", static_cast<int>(address.size()),
                   address.data());
        return Fail(RT_ERR_INVALID_PARAMETER);
    }
    std::memset(field, 0, sizeof g_RtEngine.bindAddress);
    if (!address.empty()) std::memcpy(field, address.data(), address.size());
    return 1;
}

int32_t rt_NetcoreConnect(const char* address, int32_t port, uint16_t worldId) {
    sRtEngine& engine = g_RtEngine;
    // TCP uses the port after the game port: for 5000 it is 5001, and the latency measurement
    // below gets the same 5001.
    if (address == nullptr || clt_CreateTcpConn(address, port + 1) != 1) return -1;
    std::memset(engine.connectAddress, 0, sizeof engine.connectAddress);
    std::memcpy(engine.connectAddress, address, strnlen(address, sizeof engine.connectAddress - 1));
    msg_ClearRecovery(engine.tcp.socketId);
    // Cleared before MACHINE TYPE goes out; a flag left from an earlier connection would end the
    // wait at once, before this server had answered.
    engine.serverTypeReceived = false;
    uint16_t udpPort = RT_FIRST_UDP_PORT;
    clt_FindFreeUdpPort(address, udpPort);
    if (clt_SendMachineType(worldId, udpPort) != 1) return -1;
    if (AwaitServerType() != 1) return -1;
    // The UDP port is chosen before the wait because MACHINE TYPE carries it, but the connection
    // is made after the wait, when serverUdpPort is read. Port 0 means none was free, and the
    // engine goes on with TCP alone.
    if (udpPort != 0) clt_CreateUdpConn(address, udpPort, engine.serverUdpPort);
    MeasureConnectLatency(port + 1);
    // The ping froze the net time it set; the NET TIMEs below must carry the
    // live net time, or the server's answers would read as drift.
    rtt_FreezeNetTime(false);
    for (int32_t round = 0; round < kNetTimeRounds; ++round) {
        clt_SendNetTime();
        if (engine.inProcess) rt_IntServerDllRun();
        platform::SleepMs(kNetTimeRoundMs);
    }
    engine.connectTime = rtt_GetMs();
    LogStamp("\nCONNECT TIME: %s, %s\n");
    engine.state = RT_STATE_CONNECTED;
    engine.lastError = RT_OK;
    return 1;
}

int32_t rt_NetcoreDisconnect() {
    sRtEngine& engine = g_RtEngine;
    platform::SleepMs(kGoodbyePauseMs);
    if (engine.tcp.open) {
        MSG_CLOSE_CHANNEL goodbye;
        goodbye.header.type = MSG_ID_CLOSE_CHANNEL;
        sRtMsgDesc desc{MSG_ID_CLOSE_CHANNEL, 0, &goodbye};
        clt_SendMessage(engine.tcp.socketId, desc);
    }
    platform::SleepMs(kGoodbyePauseMs);
    clt_CloseConnection(engine.tcp);
    clt_CloseConnection(engine.udp);
    clt_DestroyBeaconConn();
    obj_AbandonObjects();
    clt_RemoveAllUpdateCallbacks();
    engine.latency = 0;
    rtt_SetLatency(0);
    g_NetDrift = 0;
    LogStampSince("\nDISCONNECT TIME: %s, %s (ELAPSED TIME: %s)\n", engine.connectTime);
    engine.lastError = RT_OK;
    // An engine that was never created stays uncreated.
    if (engine.created) engine.state = RT_STATE_CREATED;
    engine.tick.firstTick = true;
    return 1;
}

int32_t rt_GetClientVersion(uint8_t version[6]) {
    // The caller's array must hold all of the engine's version field, not just the three client
    // bytes that creation writes.
    std::memcpy(version, g_RtEngine.version, sizeof g_RtEngine.version);
    g_RtEngine.lastError = RT_OK;
    return 1;
}

int32_t rt_SelectChannel(uint8_t channel) {
    sRtEngine& engine = g_RtEngine;
    engine.lastError = RT_OK;
    if (channel > 1) return Fail(RT_ERR_INVALID_PARAMETER);
    const int32_t target = channel == 0 ? engine.tcp.socketId : engine.udp.socketId;
    if (channel == 1 && target == -1) return Fail(RT_ERR_INVALID_PARAMETER);
    // Choosing the channel already in use sends nothing. Otherwise OPEN CHANNEL goes over TCP even
    // when UDP is chosen.
    if (target == engine.updateChannel) return 1;
    engine.updateChannel = target;
    MSG_OPEN_CHANNEL open;
    open.header.type = MSG_ID_OPEN_CHANNEL;
    open.channel = channel;
    sRtMsgDesc desc{MSG_ID_OPEN_CHANNEL, 0, &open};
    clt_SendMessage(engine.tcp.socketId, desc);
    return 1;
}

// Reading does not clear the code, and some calls, such as rt_SetServerAddress, succeed without
// resetting it, so go by a call's own result first.
int32_t rt_GetLastError() { return g_RtEngine.lastError; }

int32_t rt_GetLocalIp(char text[16]) {
    std::memcpy(text, g_RtEngine.localIp, sizeof g_RtEngine.localIp);
    text[15] = '\0';
    return 1;
}
