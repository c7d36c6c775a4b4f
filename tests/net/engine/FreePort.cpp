/*
 * Finds a game port by really binding the four sockets a server on it would need, then closing
 * them again.
 */
#include "tests/net/engine/FreePort.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/net/Socket.h"

namespace net = platform::net;

namespace nettest {

int32_t FreeGamePort() {
    constexpr uint32_t kFirst = 20000;
    constexpr uint32_t kSpan = 40000;
    constexpr uint32_t kStep = 20;
    // Steps of 20 keep the ports of neighbouring candidates apart. Process 12345 starts at 345 *
    // 20 = 6900, and the first step makes its first candidate 20000 + 6920 = 26920.
    static uint32_t next = static_cast<uint32_t>(::getpid() % 2000) * kStep;
    for (int attempt = 0; attempt < 200; ++attempt) {
        next = (next + kStep) % kSpan;
        const auto port = static_cast<int32_t>(kFirst + next);
        bool free = true;
        std::vector<net::SocketHandle> held;
        const std::pair<int32_t, bool> ports[] = {{0, false}, {1, false}, {2, true}, {6, true}};
        for (const auto& [offset, datagram] : ports) {
            const net::SocketHandle socket = net::OpenSocket(datagram);
            held.push_back(socket);
            if (!net::Bind(socket, net::Ipv4Endpoint{0, static_cast<uint16_t>(port + offset)})) free = false;
        }
        for (net::SocketHandle socket : held) net::CloseSocket(socket);
        if (free) return port;
    }
    return -1;
}

}  // namespace nettest
