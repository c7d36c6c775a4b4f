/*
 * Opens and closes the engine's sockets. The openers fill an sRtSocketRequest, let rts_Create make
 * the socket and store its id in g_RtEngine, where the send and receive code finds it. For TCP and
 * UDP an open connection is kept, while a closed one is first cleared through clt_CloseConnection
 * so that its old socket isn't leaked. The beacon sockets are bare ids without a connection
 * record, with -1 for none.
 */
#include "net/engine/RtConnections.h"

#include <cstring>

#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"

namespace {

// Owner tags of the engine's sockets in the sockets layer's metrics.
enum eRtSocketOwner : int32_t { OWNER_TCP = 1, OWNER_UDP = 2, OWNER_PING = 3, OWNER_BEACON = 4 };

constexpr int32_t kUdpPortsTried = 10;

// Clears the field, then copies at most size - 1 characters, so the text always ends in a zero: a
// 20-character text in a 16-byte field keeps 15.
void CopyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

// A fresh connection record for a new socket.
void Open(sRtConnection& connection, int32_t socketId) {
    // The reset comes first because it also clears the socket id. The open flag is left to the
    // caller.
    connection.Reset();
    connection.socketId = socketId;
}

}  // namespace

void clt_CloseConnection(sRtConnection& connection) {
    if (connection.socketId != -1) rts_Close(connection.socketId);
    // The reset leaves no socket id behind, so a second call closes nothing.
    connection.Reset();
}

int32_t clt_CreateTcpConn(const char* address, int32_t port) {
    sRtEngine& engine = g_RtEngine;
    if (engine.tcp.open) return 1;
    // A connection whose send failed keeps its socket until it is replaced.
    clt_CloseConnection(engine.tcp);
    sRtSocketRequest request;
    // In-process there is no RTS_OPT_CONNECT, so no server has to listen at the address.
    request.options = engine.inProcess ? RTS_OPT_STREAM_CLIENT
                                       : RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT | RTS_OPT_NONBLOCKING;
    request.remoteAddress = address;
    request.remotePort = static_cast<uint16_t>(port);
    if (!engine.inProcess) request.localAddress = engine.bindAddress;
    const int32_t socketId = rts_Create(request, OWNER_TCP);
    if (socketId == -1) return -1;
    Open(engine.tcp, socketId);
    engine.tcp.open = true;
    rts_SetOptions(socketId, request.options | RTS_OPT_NONBLOCKING);
    // From here on clt_SendNetTime sends on this socket.
    engine.updateChannel = socketId;
    // rt_NetcoreLookForServers compares senders with this text to leave out this machine's own
    // answer.
    if (!engine.inProcess) CopyText(engine.localIp, sizeof engine.localIp, request.localAddress);
    log_Printf("Created TCP connection to NETCORE server %s on port %d\n", address, port);
    return 1;
}

int32_t clt_FindFreeUdpPort(const char*, uint16_t& port) {
    const uint16_t first = port;
    // With 5000 asked for and 5000 and 5001 taken, port becomes 5002. The trial socket is closed
    // again, so the port is not reserved and the later bind can still fail.
    for (int32_t tried = 0; tried < kUdpPortsTried; ++tried) {
        sRtSocketRequest request;
        request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
        request.localAddress = g_RtEngine.bindAddress;
        request.localPort = static_cast<uint16_t>(first + tried);
        const int32_t socketId = rts_Create(request, OWNER_UDP);
        if (socketId != -1) {
            rts_Close(socketId);
            port = request.localPort;
            return 1;
        }
        log_Printf("clt_FindFreeUdpPort:  port %d taken\n", first + tried);
    }
    port = 0;
    return -1;
}

int32_t clt_CreateUdpConn(const char* address, uint16_t localPort, uint16_t serverPort) {
    sRtEngine& engine = g_RtEngine;
    if (engine.udp.open) return 1;
    clt_CloseConnection(engine.udp);
    sRtSocketRequest request;
    // The socket is not connected to the server; clt_Receive compares the sender with the remote
    // endpoint instead.
    request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
    request.localAddress = engine.bindAddress;
    request.localPort = localPort;
    request.remoteAddress = address;
    request.remotePort = serverPort;
    const int32_t socketId = rts_Create(request, OWNER_UDP);
    if (socketId == -1) return -1;
    Open(engine.udp, socketId);
    engine.udp.open = true;
    // The sequence numbers start over with the new connection, so the history kept for this socket
    // id must too.
    msg_ResetHistory(socketId);
    log_Printf("Created UDP connection to NETCORE server %s, local port %d, remote port %d\n", address,
               request.localPort, serverPort);
    return 1;
}

int32_t clt_CreatePingConn(const char* address, int32_t port) {
    sRtEngine& engine = g_RtEngine;
    clt_CloseConnection(engine.ping);
    sRtSocketRequest request;
    // Non-blocking mode is left out here and set only after rts_Create, so that the connect is
    // finished when the socket is first used.
    request.options = RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT;
    request.remoteAddress = address;
    request.remotePort = static_cast<uint16_t>(port);
    const int32_t socketId = rts_Create(request, OWNER_PING);
    if (socketId == -1) return -1;
    if (rts_SetOptions(socketId, request.options | RTS_OPT_NONBLOCKING) != 1) {
        // The id isn't in engine.ping yet, so clt_CloseConnection could not release it later.
        rts_Close(socketId);
        return -1;
    }
    Open(engine.ping, socketId);
    log_Printf("Created PING connection to NETCORE server %s on port %d\n", address, port);
    return 1;
}

int32_t clt_CreateBeaconConn(int32_t port, uint16_t& replyPort) {
    sRtEngine& engine = g_RtEngine;
    if (engine.beaconSend != -1) return 1;
    sRtSocketRequest send;
    send.options = RTS_OPT_DATAGRAM | RTS_OPT_BROADCAST | RTS_OPT_NONBLOCKING;
    send.remoteAddress = engine.beaconAddress;
    send.remotePort = static_cast<uint16_t>(port);
    engine.beaconSend = rts_Create(send, OWNER_BEACON);
    sRtSocketRequest receive;
    receive.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
    engine.beaconReceive = rts_Create(receive, OWNER_BEACON);
    // One of the two sockets may exist at this point. It stays open, and the caller releases it
    // with clt_DestroyBeaconConn.
    if (engine.beaconReceive == -1 || engine.beaconSend == -1) return -1;
    // No local port was asked for; rts_Create has written the one it got into the request.
    replyPort = receive.localPort;
    return 1;
}

int32_t clt_DestroyBeaconConn() {
    sRtEngine& engine = g_RtEngine;
    int32_t result = 0;
    if (engine.beaconSend != -1) {
        result = rts_Close(engine.beaconSend);
        if (result != 1) log_Printf("clt_DestroyBeaconConn: can't destroy beacon send socket\n");
        // Cleared even when the close failed, so the id is not closed twice.
        engine.beaconSend = -1;
    }
    if (engine.beaconReceive != -1) {
        result = rts_Close(engine.beaconReceive);
        if (result != 1) log_Printf("clt_DestroyBeaconConn: can't destroy beacon recv socket\n");
        engine.beaconReceive = -1;
    }
    return result;
}
