#include "net/engine/RtPing.h"

#include <cstring>

#include "net/engine/RtClientReceive.h"
#include "net/engine/RtClientSend.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTime.h"
#include "net/server/RtServerLibrary.h"
#include "platform/time/Clock.h"

namespace {

constexpr uint32_t kVerificationWaitMs = 20000;
constexpr uint32_t kSeriesWaitMs = 5000;
constexpr uint32_t kRepingLatency = 1000;

// Ends a ping exchange: closes a PING connection and gives the engine its
// state back, unless the TCP connection was lost meanwhile: the engine was
// then disconnected and stays so.
int32_t Finish(eRtEngineState before, int32_t result, int32_t error) {
    sRtEngine& engine = g_RtEngine;
    if (!engine.pings.onTcp) clt_CloseConnection(engine.ping);
    engine.pings.socketId = -1;
    engine.pings.onTcp = false;
    const bool lost = before == RT_STATE_CONNECTED && engine.tcp.socketId == -1;
    engine.state = lost ? RT_STATE_CREATED : before;
    if (result != 1) engine.lastError = error;
    return result;
}

// Waits for the PING server's VERIFICATION.
int32_t AwaitVerification() {
    sRtEngine& engine = g_RtEngine;
    uint32_t timer = kVerificationWaitMs;
    rtt_StartTimer(timer);
    while (engine.pings.verified == 0) {
        if (clt_PingReceive() == 2) return RT_ERR_NO_NETWORK_CONNECTION;
        if (engine.pings.verified != 0) break;
        if (rtt_TimerExpired(timer)) {
            log_Printf("PING connection timed out!\n");
            return RT_ERR_TIMEOUT_EXPIRED;
        }
        platform::SleepMs(1);
    }
    return 1;
}

}  // namespace

bool clt_NeedsReping(int32_t pingResult, uint32_t latency) { return pingResult != 1 || latency > kRepingLatency; }

int32_t rt_PingEngineIP(const char* ip, int32_t port, int32_t count, uint32_t& latency, int32_t set) {
    sRtEngine& engine = g_RtEngine;
    const eRtEngineState before = engine.state;
    if (ip == nullptr || count < 1 || count > static_cast<int32_t>(RT_MAX_PINGS)) {
        engine.lastError = RT_ERR_INVALID_PARAMETER;
        return -1;
    }
    log_Printf("rt_PingEngineIP:  server ip %s, port %d, ping_cnt %d\n", ip, port, count);
    engine.state = RT_STATE_PINGING;
    const bool sameServer = std::strcmp(ip, engine.connectAddress) == 0;
    engine.pings.onTcp = (engine.tcp.open && sameServer) || engine.inProcess;
    if (engine.pings.onTcp) {
        engine.pings.socketId = engine.tcp.socketId;
    } else {
        if (clt_CreatePingConn(ip, port) != 1) return Finish(before, -1, RT_ERR_NO_NETWORK_CONNECTION);
        msg_ClearRecovery(engine.ping.socketId);
        engine.pings.socketId = engine.ping.socketId;
    }
    engine.serverTypeReceived = false;
    engine.pings.verified = 0;
    if (!engine.pings.onTcp) {
        if (clt_SendPingMachineType(engine.pings.socketId, static_cast<uint32_t>(count)) != 1) {
            return Finish(before, -1, RT_ERR_MESSAGE_SEND);
        }
        const int32_t verified = AwaitVerification();
        if (verified != 1) return Finish(before, -1, verified);
    }
    uint32_t measured = 0;
    if (clt_MeasureLatency(count, measured) != 1) return Finish(before, -1, engine.lastError);
    latency = measured;
    if (set != 0) {
        engine.latency = measured;
        rtt_SetLatency(measured);
        rtt_SetNetTime(static_cast<uint16_t>(engine.pings.serverTime[0] + measured));
        rtt_FreezeNetTime(true);
        log_Printf("client time: %u, perceived net time: %u\n", rtt_GetMs() & 0xFFFF, rtt_NetTime() & 0xFFFF);
    }
    log_Printf("\nDISCONNECT PING.\n");
    engine.lastError = RT_OK;
    return Finish(before, 1, RT_OK);
}

int32_t clt_MeasureLatency(int32_t count, uint32_t& latency) {
    sRtEngine& engine = g_RtEngine;
    sRtPingState& pings = engine.pings;
    const int32_t socketId = pings.socketId;
    const bool onTcp = pings.onTcp;
    pings = sRtPingState();
    pings.socketId = socketId;
    pings.onTcp = onTcp;
    pings.remaining = static_cast<uint32_t>(count);
    latency = 0;
    uint32_t timer = kSeriesWaitMs;
    rtt_StartTimer(timer);
    clt_SendPing();
    while (!pings.latencyDone) {
        if (engine.inProcess) rt_IntServerDllRun();
        if (clt_PingReceive() == 2) {
            engine.lastError = RT_ERR_NO_NETWORK_CONNECTION;
            return -1;
        }
        if (pings.latencyDone) break;
        if (rtt_TimerExpired(timer)) {
            log_Printf("Ping Protocol timed out!\n");
            engine.lastError = RT_ERR_TIMEOUT_EXPIRED;
            return -1;
        }
        platform::SleepMs(1);
    }
    latency = (pings.receiveTime[0] - pings.sendTime[count - 1]) / (2u * static_cast<uint32_t>(count));
    log_Printf("Ping Server Latency Result --> %d\n", static_cast<int32_t>(latency));
    return 1;
}

int32_t clt_SendPing() {
    sRtPingState& pings = g_RtEngine.pings;
    if (pings.remaining == 0) return -1;
    --pings.remaining;
    pings.sendTime[pings.remaining] = rtt_GetMs();
    pings.inFlight = true;
    MSG_HEADER_ONLY ping;
    ping.header.type = MSG_ID_PING;
    sRtMsgDesc desc{MSG_ID_PING, 0, &ping};
    return clt_SendMessage(pings.socketId, desc);
}

void clt_ProcessPing(uint16_t serverTime) {
    if (log_DebugOn(RT_DEBUG_TIME)) log_Printf("CLT: Process PING.\n");
    sRtPingState& pings = g_RtEngine.pings;
    if (!pings.inFlight) return;
    pings.inFlight = false;
    pings.receiveTime[pings.remaining] = rtt_GetMs();
    pings.serverTime[pings.remaining] = serverTime;
    log_Printf("PING - server time %u, client time %u\n", serverTime, rtt_GetMs() & 0xFFFF);
    if (pings.remaining > 0) {
        clt_SendPing();
    } else {
        pings.latencyDone = true;
    }
}
