/*
 * Searches for servers by sending one broadcast request and collecting answers for a fixed time.
 * rt_NetcoreLookForServers opens the beacon sockets, posts the request with the port to answer to,
 * then lets ReadAnswer take one datagram per pass. Accepted answers go into g_RtEngine.servers,
 * and the sockets are closed at the end of the search.
 */
#include "net/engine/RtDiscovery.h"

#include <cstring>

#include "core/ByteReader.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessages.h"
#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtTime.h"
#include "platform/time/Clock.h"

namespace {

// Added to the port asked for: a search for 7000 broadcasts to 7006.
constexpr int32_t kBeaconPortOffset = 6;
constexpr uint32_t kSearchMs = 2000;
constexpr uint32_t kReadEveryMs = 100;
constexpr uint32_t kDatagramSize = 4096;

void LogServers(int32_t count, const sRtServerInfo* table) {
    log_Printf("rt_NetcoreLookForServers: %d server(s) found\n", count);
    for (int32_t index = 0; index < count; ++index) {
        const sRtServerInfo& server = table[index];
        log_Printf("  server %d:\n", index);
        log_Printf("    ip %s\n", server.ip);
        log_Printf("    port %d\n", server.port);
        log_Printf("    numActiveWorldIds %d\n\n", server.worldCount);
        for (uint32_t world = 0; world < server.worldCount; ++world) {
            log_Printf("    world id %d: numClients %d\n", server.worlds[world].worldId, server.worlds[world].clients);
        }
        log_Printf("\n");
    }
}

// Reads one datagram and lists it when it is another server's answer.
void ReadAnswer(int32_t port, int32_t& count, sRtServerInfo* table) {
    sRtEngine& engine = g_RtEngine;
    uint8_t datagram[kDatagramSize];
    uint32_t length = sizeof datagram;
    char sender[128] = {};
    const int32_t read =
        rts_ReceiveFrom(engine.beaconReceive, datagram, length, RTS_READ_ONCE, sender, sizeof sender);
    if (read != 1) {
        log_Printf("rt_NetcoreLookForServers: reading beacon socket returns %d, server_ip %s\n", read, sender);
        return;
    }
    // A length of 0 means that nothing was waiting. An answer from this machine's own address is
    // left out.
    if (length == 0 || std::strcmp(sender, engine.localIp) == 0) return;
    // The first byte is the message's size, so fewer bytes than that mean a cut answer.
    if (length < datagram[0]) {
        log_Printf("rt_NetcoreLookForServers: response packet fragmented! (bytes read %u, size %d)\n", length,
                   datagram[0]);
        return;
    }
    if (count >= static_cast<int32_t>(RT_MAX_SERVERS)) return;
    // Unpacked straight into the next free slot. count rises only at the end, so a slot whose
    // unpacking failed is used again.
    sRtServerInfo& entry = table[count];
    ByteReader reader(datagram, length);
    if (!msg_UnpackServerBeacon(reader, entry)) return;
    std::memset(entry.ip, 0, sizeof entry.ip);
    std::memcpy(entry.ip, sender, strnlen(sender, sizeof entry.ip - 1));
    // This is the port the caller searched for, not the one the answer came from.
    entry.port = static_cast<uint16_t>(port);
    ++count;
}

}  // namespace

int32_t rt_NetcoreLookForServers(int32_t port, int32_t& count, sRtServerInfo*& table) {
    sRtEngine& engine = g_RtEngine;
    count = 0;
    // The caller gets a pointer into the engine's own table, which it must not free and which the
    // next search overwrites.
    table = engine.servers.data();
    uint16_t replyPort = 0;
    const int32_t made = clt_CreateBeaconConn(port + kBeaconPortOffset, replyPort);
    if (made != 1) {
        log_Printf("rt_NetcoreLookForServers:  can't create beacon socket (%d)\n", made);
        // The opener can fail with one socket already made, so the cleanup is needed here too.
        clt_DestroyBeaconConn();
        return -1;
    }
    MSG_LOOK_FOR_SERVERS request;
    request.header.type = MSG_ID_LOOK_FOR_SERVERS;
    request.replyPort = replyPort;
    sRtMsgDesc desc{MSG_ID_LOOK_FOR_SERVERS, 0, &request};
    msg_PostLookForServers(engine.beaconSend, desc);
    const uint32_t start = rtt_GetMs();
    // Blocks the caller for about 2 s. With a pause of 100 ms after each read, about 20 datagrams
    // at most are taken.
    while (rtt_Elapsed(start) < kSearchMs) {
        ReadAnswer(port, count, table);
        platform::SleepMs(kReadEveryMs);
    }
    LogServers(count, table);
    const int32_t closed = clt_DestroyBeaconConn();
    if (closed != 1) {
        log_Printf("rt_NetcoreLookForServers:  can't destroy beacon sockets (%d)\n", closed);
        // count and table stay filled in this case, although the result is -1.
        return -1;
    }
    return 1;
}
