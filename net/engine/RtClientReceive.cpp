/*
 * Reads what has arrived on the engine's sockets, cuts it into messages by the size byte at the
 * start of each, and passes them to clt_ParseMessage. A stream read can end inside a message, so
 * clt_Receive puts the bytes kept in tcp.carry in front of the new ones and DispatchStream stores
 * the next remainder there. Datagrams are instead filtered by sender, checksum and sequence before
 * dispatch. The connections and their framing live in g_RtEngine and persist between calls.
 */
#include "net/engine/RtClientReceive.h"

#include <cstring>

#include "net/engine/RtClientParse.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMsgHeader.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "net/server/RtServerLibrary.h"
#include "platform/net/Socket.h"

namespace {

// The failure of a read: the connection is given up.
int32_t ReadFailed(int32_t socketId) {
    // Logged before the disconnect, so that the line tells of the read's error and not of a later
    // one.
    clt_CheckSocketError(socketId);
    rt_NetcoreDisconnect();
    return 2;
}

// Dispatches the messages of a TCP read (carried bytes first); keeps a cut
// message for the next read. True when one was dispatched.
bool DispatchStream(sRtConnection& tcp, uint8_t* work, uint32_t total) {
    bool dispatched = false;
    uint32_t position = 0;
    // The carried bytes are already at the front of work; a count left standing would put them
    // before the next read a second time.
    tcp.carryCount = 0;
    while (position < total) {
        const uint32_t left = total - position;
        const uint8_t size = work[position];
        // A size of 0 would never move position on, so it ends the loop, without a log line.
        if (size < RT_MSG_HEADER_SIZE) {
            if (size != 0) log_Printf("CRM: tcp message size %d below its header, %u bytes dropped\n", size, left);
            break;
        }
        // With total 20 and messages of 8, 7 and 9 bytes, position reaches 15 and 5 bytes are
        // left; they wait in carry for the other 4.
        if (size > left) {
            log_Printf("CRM: tcp frag of size %u stored\n", left);
            std::memcpy(tcp.carry, work + position, left);
            tcp.carryCount = left;
            break;
        }
        clt_ParseMessage(tcp.socketId, work + position, size);
        tcp.framing.errors = 0;
        dispatched = true;
        position += size;
    }
    return dispatched;
}

// Dispatches the messages of one datagram. Datagrams are never joined: a
// message cut at the datagram's end is dropped.
bool DispatchDatagram(sRtConnection& udp, const uint8_t* datagram, uint32_t total) {
    bool dispatched = false;
    uint32_t position = 0;
    while (position < total) {
        const uint32_t left = total - position;
        const uint8_t size = datagram[position];
        if (size < RT_MSG_HEADER_SIZE) {
            if (size != 0) log_Printf("CRM: udp message size %d below its header, %u bytes dropped\n", size, left);
            break;
        }
        if (size > left) {
            log_Printf("CRM: udp message of size %d cut at %u bytes, dropped\n", size, left);
            break;
        }
        uint8_t message[RT_MSG_MAX_SIZE + 1];
        std::memcpy(message, datagram + position, size);
        // Moved on before the checks, so that a refused message is skipped and the next one in the
        // datagram is still read.
        position += size;
        if (msg_CheckMessage(message, size) != 1) {
            log_Limited(RT_LIMIT_CHECKSUM, "bad checksum on udp socket!!!\n");
            continue;
        }
        // A duplicate (a datagram sent twice, or a stale one sent again)
        // was applied once already.
        if (msg_CheckOverdue(udp.socketId, message[2]) != 1) continue;
        clt_ParseMessage(udp.socketId, message, size);
        dispatched = true;
    }
    return dispatched;
}

// Both address and port must match. When the socket's remote endpoint can't be had, the datagram
// is refused too.
bool FromServer(int32_t socketId, const sRtEndpoint& sender) {
    sRtEndpoint server;
    if (rts_RemoteEndpoint(socketId, server) != 1) return false;
    if (sender.address == server.address && sender.port == server.port) return true;
    log_Limited(RT_LIMIT_DATAGRAM, "CRM: udp datagram from %s port %d ignored\n",
                platform::net::FormatIpv4(sender.address).c_str(), sender.port);
    return false;
}

}  // namespace

int32_t clt_CheckSocketError(int32_t) {
    char text[50];
    const int32_t code = rts_ErrorText(text);
    if (code == RTS_ERR_PARTIAL_MESSAGE || code == RTS_ERR_CONNECTION_CLOSED || code == platform::net::kNotConnected) {
        log_Printf("RTS Client Socket: %s!\n", text);
    }
    return 2;
}

int32_t clt_Receive() {
    sRtEngine& engine = g_RtEngine;
    sRtConnection& tcp = engine.tcp;
    if (tcp.socketId == -1) return 1;
    bool dispatched = false;
    uint8_t work[RT_CARRY_SIZE];
    // New bytes are read in behind a gap of this length, which is filled from carry afterwards: 5
    // carried and 30 read give 35 to dispatch.
    const uint32_t carried = tcp.carryCount;
    const uint32_t capacity = RT_CARRY_SIZE - carried;
    uint32_t length = capacity;
    if (engine.inProcess) {
        rt_IntServerReadFromServer(work + carried, &length, capacity);
        if (length > capacity) length = capacity;
    } else if (rts_Receive(tcp.socketId, work + carried, length, RTS_READ_ONCE) != 1) {
        return ReadFailed(tcp.socketId);
    }
    // With nothing new, DispatchStream is not called and the carried bytes stay as they are.
    if (length > 0) {
        std::memcpy(work, tcp.carry, carried);
        dispatched = DispatchStream(tcp, work, carried + length);
    }
    sRtConnection& udp = engine.udp;
    if (udp.socketId != -1 && tcp.socketId != -1) {
        uint8_t datagram[RT_CARRY_SIZE];
        uint32_t got = sizeof datagram;
        sRtEndpoint sender;
        if (rts_ReceiveFrom(udp.socketId, datagram, got, RTS_READ_ONCE, nullptr, 0, &sender) != 1) {
            return ReadFailed(udp.socketId);
        }
        // The call stands left of the || on purpose: the other way round, a dispatched TCP message
        // would keep the datagram from being handled.
        if (got > 0 && FromServer(udp.socketId, sender)) dispatched = DispatchDatagram(udp, datagram, got) || dispatched;
    }
    return dispatched ? 3 : 1;
}

int32_t clt_PingReceive() {
    sRtEngine& engine = g_RtEngine;
    if (engine.inProcess || engine.pings.onTcp) return clt_Receive();
    sRtConnection& ping = engine.ping;
    if (ping.socketId == -1) return 1;
    bool dispatched = false;
    for (;;) {
        // Reset for each pass: a type still at this value after the call means that no whole
        // message is ready, which ends the loop.
        uint8_t type = RT_MSG_HEADER_PHASE;
        if (tcpRetrieve(ping.socketId, ping.framing, type) != 1) {
            clt_CheckSocketError(ping.socketId);
            return 2;
        }
        if (type == RT_MSG_HEADER_PHASE) return dispatched ? 3 : 1;
        clt_ParseMessage(ping.socketId, ping.framing.buffer, ping.framing.buffer[0]);
        ping.framing.errors = 0;
        dispatched = true;
    }
}
