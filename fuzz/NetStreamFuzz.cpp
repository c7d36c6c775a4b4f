// A stream connection read message by message with tcpRetrieve (as the
// engine reads its PING connection): the input arrives over a loopback TCP
// connection and is read until no whole message is left.
#include <cstddef>
#include <cstdint>

#include "net/engine/RtFraming.h"
#include "net/engine/RtMsgHeader.h"
#include "net/engine/RtSockets.h"
#include "platform/net/Socket.h"

namespace net = platform::net;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
// Inputs longer than the socket buffers could not be written in one go.
constexpr size_t kMaxInput = 16384;

struct Link {
    int32_t socketId = -1;
    net::SocketHandle peer = net::kInvalidSocket;
};

Link Connect() {
    Link link;
    rts_CreateModule(RTS_MAX_SOCKETS);
    const net::SocketHandle listener = net::OpenSocket(false);
    net::Bind(listener, net::Ipv4Endpoint{kLoopback, 0});
    net::Listen(listener, 1);
    net::Ipv4Endpoint local;
    net::LocalEndpoint(listener, local);
    sRtSocketRequest request;
    request.options = RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT | RTS_OPT_NONBLOCKING;
    request.remoteAddress = "127.0.0.1";
    request.remotePort = local.port;
    link.socketId = rts_Create(request, 0);
    link.peer = net::Accept(listener, nullptr);
    net::CloseSocket(listener);
    return link;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Link link = Connect();
    if (link.socketId == -1 || link.peer == net::kInvalidSocket || size > kMaxInput) return 0;
    size_t sent = 0;
    while (sent < size) {
        const int64_t wrote = net::Send(link.peer, data + sent, size - sent);
        if (wrote <= 0) return 0;
        sent += static_cast<size_t>(wrote);
    }
    sRtFraming framing;
    for (size_t round = 0; round <= size / RT_MSG_HEADER_SIZE + 1; ++round) {
        uint8_t type = RT_MSG_HEADER_PHASE;
        if (tcpRetrieve(link.socketId, framing, type) != 1 || type == RT_MSG_HEADER_PHASE) break;
    }
    // What is left of the input goes before the next one comes.
    uint8_t rest[kMaxInput];
    for (;;) {
        uint32_t length = sizeof rest;
        if (rts_Receive(link.socketId, rest, length, RTS_READ_ONCE) != 1 || length == 0) break;
    }
    return 0;
}
