/*
 * Runs one engine frame on the client and keeps the net time steady across it. A tick clears the
 * last frame's errors and lists, releases the frozen net time, sends what is due, takes in what
 * arrived, judges the server's silence, rebuilds the lists and freezes the net time before dead
 * reckoning. Errors collect in g_RtEngine.tick on the way and decide the result at the end.
 * Answers to NET TIME reach clt_ProcessNetOffset, which gathers drifts in a ring and corrects the
 * clock once they agree.
 */
#include "net/engine/RtTick.h"

#include <cmath>

#include "net/engine/RtClientReceive.h"
#include "net/engine/RtClientSend.h"
#include "net/engine/RtDeadReckoning.h"
#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtStatusBoard.h"
#include "net/engine/RtTime.h"

namespace {

// The first ticks of the program each send NET TIME every tenth tick.
constexpr uint32_t kNetTimeBurstTicks = 600;
constexpr uint32_t kNetTimeBurstEvery = 10;
constexpr uint32_t kSlowTickMs = 100;
constexpr uint32_t kNetTimeEveryMs = 10000;
constexpr uint32_t kQuietMs = 1000;
constexpr uint32_t kLostMs = 25000;
constexpr uint32_t kBoardEveryMs = 1000;
constexpr double kDriftLimitMs = 10.0;

void SendNetTime(sRtTickState& tick) {
    clt_SendNetTime();
    tick.lastNetTime = rtt_GetMs();
}

// Sends what the connections could not take yet; a connection that fails
// here is marked closed like any failed send.
void FlushQueues(sRtEngine& engine) {
    for (const sRtConnection* connection : {&engine.tcp, &engine.udp}) {
        if (connection->socketId == -1 || engine.inProcess) continue;
        if (rts_FlushSendQueue(connection->socketId) < 0) engine.tcp.open = false;
    }
}

// Loops while clt_Receive gives 3, stamping the time and setting the heartbeat back to heard, so
// WatchHeartbeat has to run after it. A result of 2 records a fatal network error; other results
// just end the loop.
void Receive(sRtTickState& tick) {
    for (;;) {
        const int32_t result = clt_Receive();
        if (result == 3) {
            tick.lastReceive = rtt_GetMs();
            tick.heartbeat = RT_HEARTBEAT_HEARD;
            continue;
        }
        if (result == 2) clt_AddTickError(RT_ERR_FATAL_NETWORK, 0);
        return;
    }
}

// Steps through heard, quiet and lost by the time since the last reception. After more than 1000
// ms of silence one NET TIME goes out to provoke an answer, and after more than 25000 ms another;
// from the next tick on, continuing silence records an error per tick.
void WatchHeartbeat(sRtTickState& tick) {
    const uint32_t silent = rtt_Elapsed(tick.lastReceive);
    switch (tick.heartbeat) {
        case RT_HEARTBEAT_HEARD:
            if (silent > kQuietMs) {
                SendNetTime(tick);
                tick.heartbeat = RT_HEARTBEAT_QUIET;
            }
            break;
        case RT_HEARTBEAT_QUIET:
            if (silent > kLostMs) {
                SendNetTime(tick);
                tick.heartbeat = RT_HEARTBEAT_LOST;
            }
            break;
        case RT_HEARTBEAT_LOST:
            if (silent < kLostMs) {
                tick.heartbeat = RT_HEARTBEAT_HEARD;
                break;
            }
            if (rtt_Elapsed(tick.lastNetTime) > kLostMs) SendNetTime(tick);
            clt_AddTickError(RT_ERR_NO_HEARTBEAT, 0);
            break;
    }
}

// The change lists keep what they hold until the next tick.
void HandOut(sRtEngine& engine) {
    engine.createdObjects.handedOut = static_cast<uint32_t>(engine.createdObjects.entries.size());
    engine.deletedObjects.handedOut = static_cast<uint32_t>(engine.deletedObjects.entries.size());
}

int32_t Finish(sRtEngine& engine) {
    HandOut(engine);
    if (engine.tick.errorCount > 0) {
        clt_ReportTickErrors();
        engine.lastError = RT_ERR_NONFATAL_NETWORK;
        return -1;
    }
    engine.lastError = RT_OK;
    return 1;
}

}  // namespace

int32_t rt_NetcoreTick() {
    sRtEngine& engine = g_RtEngine;
    sRtTickState& tick = engine.tick;
    tick.errorCount = 0;
    clt_ClearTickLists();
    if (!engine.tcp.open) {
        clt_AddTickError(RT_ERR_CONNECTION_CLOSED, 0);
        HandOut(engine);
        engine.lastError = RT_ERR_NONFATAL_NETWORK;
        return -1;
    }
    ++tick.counter;
    uint32_t now = rtt_GetMs();
    // The stamps start at the current time, so the first tick sees no silence, no slow frame and
    // no overdue board.
    if (tick.firstTick) {
        tick.lastReceive = tick.lastNetTime = tick.lastBoard = tick.lastTick = now;
        tick.heartbeat = RT_HEARTBEAT_HEARD;
        tick.firstTick = false;
    }
    // Released first: every NET TIME carries the live net time, not the
    // value frozen at the end of the last tick.
    rtt_FreezeNetTime(false);
    // The counter was raised above, so the burst falls on ticks 10, 20 and so on to 590. These
    // sends leave lastNetTime alone and so do not delay the ten-second one below.
    if (tick.counter < kNetTimeBurstTicks && tick.counter % kNetTimeBurstEvery == 0) clt_SendNetTime();
    const uint32_t sinceLast = now - tick.lastTick;
    if (sinceLast > kSlowTickMs) {
        log_Printf("rt_NetcoreTick: time now %u, last time called %u, difference %u\n", now & 0xFFFF,
                   tick.lastTick & 0xFFFF, sinceLast);
    }
    tick.lastTick = now;
    if (rtt_Elapsed(tick.lastNetTime) > kNetTimeEveryMs) SendNetTime(tick);
    FlushQueues(engine);
    Receive(tick);
    WatchHeartbeat(tick);
    clt_BuildObjectLists();
    now = rtt_GetMs();
    if (now - tick.lastBoard > kBoardEveryMs) {
        shm_Refresh(true);
        tick.lastBoard = now;
    }
    // Must follow Receive, which may move the net time, and precede dead reckoning, so that the
    // objects and the host's frame use one corrected value.
    rtt_FreezeNetTime(true);
    obj_DeadReckon();
    return Finish(engine);
}

int32_t rt_GetTickErrors(const sRtTickError*& first) {
    first = g_RtEngine.tick.errors;
    return static_cast<int32_t>(g_RtEngine.tick.errorCount);
}

void clt_AddTickError(int32_t code, uint32_t objectId) {
    sRtTickState& tick = g_RtEngine.tick;
    if (tick.errorCount >= RT_MAX_TICK_ERRORS) return;
    tick.errors[tick.errorCount++] = sRtTickError{code, objectId};
}

void clt_ReportTickErrors() {
    const sRtTickState& tick = g_RtEngine.tick;
    char date[20];
    char time[20];
    char elapsed[20];
    rtt_DateText(date, sizeof date);
    rtt_TimeText(time, sizeof time);
    rtt_ElapsedText(elapsed, sizeof elapsed, g_RtEngine.startTime);
    log_Printf("\nNETCORE Tick Error(s) occurred...\n");
    log_Printf("ERROR TIME: %s, %s (ELAPSED TIME: %s)\n", date, time, elapsed);
    for (uint32_t index = 0; index < tick.errorCount; ++index) {
        const sRtTickError& error = tick.errors[index];
        log_Printf("error %u: type %d -> %s (object %u)\n", index, error.code, rt_ErrorText(error.code),
                   error.objectId);
    }
}

void clt_ProcessNetOffset(const MSG_NET_OFFSET& record) {
    if (log_DebugOn(RT_DEBUG_TIME)) log_Printf("CLT: Process Net Offset.\n");
    sRtTickState& tick = g_RtEngine.tick;
    const int32_t drift = record.offset - static_cast<int32_t>(rtt_GetLatency());
    g_NetDrift = drift;
    if (log_DebugOn(RT_DEBUG_RECEIVE)) log_Printf("CLT: g_NetDrift %d\n", drift);
    tick.drift[tick.driftIndex] = drift;
    tick.driftIndex = (tick.driftIndex + 1) % RT_DRIFT_RING;
    ++tick.driftCount;
    double sum = 0.0;
    for (int32_t value : tick.drift) sum += value;
    // A fifth of the sum, so the factor is tied to a ring of five. Drifts of 12, 14, 13, 15 and 16
    // average 14 and pass; 0, 0, 0, 0 and 60 average 12, but 60 lies 48 away and blocks the
    // correction.
    const double average = sum * 0.2;
    if (tick.driftCount < RT_DRIFT_RING || std::fabs(average) <= kDriftLimitMs) return;
    for (int32_t value : tick.drift) {
        if (std::fabs(value - average) > std::fabs(average)) return;
    }
    // Wraps at 16 bits like a wire stamp: 65530 plus 14 gives 8, and rtt_SetNetTime finds the
    // short way there.
    const auto moved = static_cast<uint16_t>((rtt_LiveNetTime() & 0xFFFF) + static_cast<int32_t>(average));
    rtt_SetNetTime(moved);
    if (log_DebugOn(RT_DEBUG_TIME)) log_Printf("CLT: + average drift: %f, new time %d.\n", average, moved);
    // The old drifts were measured against the uncorrected clock, so five new ones must arrive
    // before the next correction.
    for (int32_t& value : tick.drift) value = 0;
    tick.driftCount = 0;
}
