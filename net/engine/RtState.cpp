/*
 * Holds the one engine object and the drift value, and provides the helpers that reset both, match
 * a socket to its connection and format versions.
 */
#include "net/engine/RtState.h"

#include <cstdio>

sRtEngine g_RtEngine;
int32_t g_NetDrift = 0;

void sRtConnection::Reset() {
    socketId = -1;
    open = false;
    sendSequence = 0;
    framing = sRtFraming();
    carryCount = 0;
}

void rt_ResetEngineState() {
    g_RtEngine = sRtEngine();
    g_NetDrift = 0;
}

sRtConnection* rt_ConnectionOf(int32_t socketId) {
    // Closed connections hold -1 as well, so this test keeps -1 from matching one of them.
    if (socketId == -1) return nullptr;
    if (socketId == g_RtEngine.tcp.socketId) return &g_RtEngine.tcp;
    if (socketId == g_RtEngine.udp.socketId) return &g_RtEngine.udp;
    if (socketId == g_RtEngine.ping.socketId) return &g_RtEngine.ping;
    return nullptr;
}

void rt_VersionText(const uint8_t version[3], char* text, size_t size) {
    std::snprintf(text, size, "%02d.%02d.%02d", version[0], version[1], version[2]);
}
