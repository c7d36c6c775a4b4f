// What reaches the engine's client from its server over the wire: pieces
// of the TCP stream, each read as one read, so that a message cut by a read
// is carried over to the next; and datagrams on the UDP connection, split
// into their messages, checked and sequenced before they are applied. The
// input is a list of pieces [kind byte: even TCP, odd UDP][length byte]
// [bytes]. Afterwards every real object is dead-reckoned half a minute on.
#include <cstddef>
#include <cstdint>

#include "net/engine/RtClientReceive.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtDeadReckoning.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "platform/net/Socket.h"

namespace net = platform::net;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr size_t kMaxInput = 16384;
constexpr uint32_t kReckonAheadMs = 30000;

// The server's ends of the engine's two connections; the engine, made for
// the whole run, goes when the program ends.
struct Link {
    Link();
    bool ready = false;
    net::SocketHandle stream = net::kInvalidSocket;
    net::SocketHandle udp = net::kInvalidSocket;
    uint16_t enginePort = 0;

    ~Link() {
        for (net::SocketHandle socket : {stream, udp}) {
            if (socket != net::kInvalidSocket) net::CloseSocket(socket);
        }
        rt_NetcoreDestroy();
    }
};

Link::Link() {
    Link& link = *this;
    if (rt_NetcoreCreate(40, 200, 20) != 1) return;
    const net::SocketHandle listener = net::OpenSocket(false);
    net::Ipv4Endpoint local;
    if (!net::Bind(listener, net::Ipv4Endpoint{kLoopback, 0}) || !net::Listen(listener, 1) ||
        !net::LocalEndpoint(listener, local) || clt_CreateTcpConn("127.0.0.1", local.port) != 1) {
        net::CloseSocket(listener);
        return;
    }
    link.stream = net::Accept(listener, nullptr);
    net::CloseSocket(listener);
    link.udp = net::OpenSocket(true);
    if (link.stream == net::kInvalidSocket || !net::Bind(link.udp, net::Ipv4Endpoint{kLoopback, 0}) ||
        !net::SetNonBlocking(link.udp) || !net::LocalEndpoint(link.udp, local) ||
        clt_CreateUdpConn("127.0.0.1", 0, local.port) != 1) {
        return;
    }
    link.enginePort = rts_LocalPort(g_RtEngine.udp.socketId);
    link.ready = true;
}

void SendStream(const Link& link, const uint8_t* bytes, size_t length) {
    size_t sent = 0;
    while (sent < length) {
        const int64_t wrote = net::Send(link.stream, bytes + sent, length - sent);
        if (wrote <= 0) return;
        sent += static_cast<size_t>(wrote);
    }
}

// What the engine sent back (requests for lost datagrams) is dropped.
void DrainDatagrams(const Link& link) {
    uint8_t datagram[4096];
    while (net::ReceiveFrom(link.udp, datagram, sizeof datagram, nullptr) >= 0) {
    }
}

void ReckonRealObjects() {
    clt_BuildObjectLists();
    sRtObjectRef* first = nullptr;
    const int32_t count = rt_GetObjectList(2, first);
    for (int32_t index = 0; index < count; ++index) {
        obj_DeadReckonReal(*first[index].record, first[index].record->reckoningTime + kReckonAheadMs);
    }
}

// Every input starts from an engine without objects, carried bytes or
// arrival history.
void Reset() {
    obj_AbandonObjects();
    clt_ClearTickLists();
    clt_RemoveAllUpdateCallbacks();
    g_RtEngine.createdObjects = sRtChangeList();
    g_RtEngine.deletedObjects = sRtChangeList();
    g_RtEngine.tcp.carryCount = 0;
    g_RtEngine.udp.carryCount = 0;
    msg_ResetHistory(g_RtEngine.udp.socketId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Link link;
    if (!link.ready || size > kMaxInput || !g_RtEngine.tcp.open) return 0;
    g_RtEngine.state = RT_STATE_CONNECTED;
    size_t position = 0;
    while (position + 2 <= size) {
        const bool datagram = (data[position] & 1) != 0;
        const size_t length = data[position + 1] < size - position - 2 ? data[position + 1] : size - position - 2;
        const uint8_t* bytes = data + position + 2;
        position += 2 + length;
        if (datagram) {
            net::SendTo(link.udp, bytes, length, net::Ipv4Endpoint{kLoopback, link.enginePort});
        } else if (length > 0) {
            SendStream(link, bytes, length);
        }
        if (clt_Receive() == 2) return 0;
    }
    for (size_t read = 0; read < size / 1024 + 4; ++read) {
        if (clt_Receive() == 2) return 0;
    }
    DrainDatagrams(link);
    ReckonRealObjects();
    Reset();
    return 0;
}
