// What several machines send to the engine server at once: the hosting
// process's client in process, three joiners over TCP (the first two
// introduced by the harness with their UDP ports, the third left to
// introduce itself or not) and the datagrams of the first two. The input is
// a list of pieces [target byte][length byte][bytes]; target % 7 is 0 the
// host, 1 to 3 a joiner's stream, 4 and 5 a joiner's datagram, 6 a pass of
// the server. Each input meets a fresh server.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/engine/RtMsgCodec.h"
#include "net/server/cRtServer.h"
#include "platform/net/Socket.h"

namespace net = platform::net;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr size_t kMaxInput = 16384;
constexpr int kJoiners = 3;
constexpr int kWithUdp = 2;
constexpr uint8_t kTargets = 7;
constexpr uint8_t kPassTarget = 6;

// A game port whose server ports are free, found once.
int32_t GamePort() {
    for (int32_t attempt = 0; attempt < 200; ++attempt) {
        const int32_t port = 30000 + static_cast<int32_t>((::getpid() * 7 + attempt * 10) % 20000);
        cRtServer probe(port);
        if (probe.Start()) return port;
    }
    return -1;
}

struct Joiner {
    net::SocketHandle stream = net::kInvalidSocket;
    net::SocketHandle udp = net::kInvalidSocket;
    uint16_t udpPort = 0;
    uint8_t sequence = 0;

    ~Joiner() {
        for (net::SocketHandle socket : {stream, udp}) {
            if (socket != net::kInvalidSocket) net::CloseSocket(socket);
        }
    }
};

void SendAll(net::SocketHandle socket, const uint8_t* bytes, size_t length) {
    size_t sent = 0;
    while (sent < length) {
        const int64_t wrote = net::Send(socket, bytes + sent, length - sent);
        if (wrote <= 0) return;
        sent += static_cast<size_t>(wrote);
    }
}

void Introduce(Joiner& joiner) {
    MSG_MACHINE_TYPE hello;
    hello.header.type = MSG_ID_MACHINE_TYPE;
    hello.header.sequence = joiner.sequence++;
    hello.machine = 2;
    hello.custom = joiner.udpPort;
    hello.clientObjects = 40;
    hello.serverObjects = 200;
    hello.worldId = 1;
    uint8_t bytes[RT_MSG_MAX_SIZE + 1];
    uint32_t size = 0;
    if (msg_EncodeMessage(MSG_ID_MACHINE_TYPE, hello, 0, bytes, size) == 1) SendAll(joiner.stream, bytes, size);
}

// What the server sent to everyone is read and dropped.
void Drain(cRtServer& server, std::vector<std::unique_ptr<Joiner>>& joiners) {
    uint8_t buffer[4096];
    while (server.ReadForHost(buffer, sizeof buffer) > 0) {
    }
    for (const auto& joiner : joiners) {
        while (joiner->stream != net::kInvalidSocket && net::Receive(joiner->stream, buffer, sizeof buffer) > 0) {
        }
        while (joiner->udp != net::kInvalidSocket &&
               net::ReceiveFrom(joiner->udp, buffer, sizeof buffer, nullptr) >= 0) {
        }
    }
}

void Pass(cRtServer& server, std::vector<std::unique_ptr<Joiner>>& joiners) {
    server.Run();
    Drain(server, joiners);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int32_t port = GamePort();
    if (port < 0 || size > kMaxInput) return 0;
    cRtServer server(port);
    if (!server.Start()) return 0;
    std::vector<std::unique_ptr<Joiner>> joiners;
    for (int index = 0; index < kJoiners; ++index) {
        auto joiner = std::make_unique<Joiner>();
        joiner->stream = net::OpenSocket(false);
        if (net::ConnectStart(joiner->stream, net::Ipv4Endpoint{kLoopback, static_cast<uint16_t>(port + 1)}) !=
            net::kNoSocketError) {
            return 0;
        }
        net::SetNonBlocking(joiner->stream);
        if (index < kWithUdp) {
            joiner->udp = net::OpenSocket(true);
            net::Ipv4Endpoint local;
            if (!net::Bind(joiner->udp, net::Ipv4Endpoint{kLoopback, 0}) || !net::SetNonBlocking(joiner->udp) ||
                !net::LocalEndpoint(joiner->udp, local)) {
                return 0;
            }
            joiner->udpPort = local.port;
            Introduce(*joiner);
        }
        joiners.push_back(std::move(joiner));
    }
    Pass(server, joiners);
    size_t position = 0;
    while (position + 2 <= size) {
        const uint8_t target = data[position] % kTargets;
        const size_t length = data[position + 1] < size - position - 2 ? data[position + 1] : size - position - 2;
        const uint8_t* bytes = data + position + 2;
        position += 2 + length;
        if (target == 0) {
            server.WriteFromHost(bytes, static_cast<uint32_t>(length));
        } else if (target <= kJoiners) {
            SendAll(joiners[target - 1]->stream, bytes, length);
        } else if (target < kPassTarget) {
            net::SendTo(joiners[target - 1 - kJoiners]->udp, bytes, length,
                        net::Ipv4Endpoint{kLoopback, static_cast<uint16_t>(port + 2)});
        } else {
            Pass(server, joiners);
        }
    }
    Pass(server, joiners);
    joiners.clear();
    Pass(server, joiners);
    return 0;
}
