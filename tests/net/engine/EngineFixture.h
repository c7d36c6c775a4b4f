#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/Socket.h"
#include "platform/time/TestClock.h"
#include "tests/support/TempDir.h"

namespace nettest {

// A fresh engine state in a temporary working folder with a settable clock
// and an open engine log; the engine's modules that a test creates are
// destroyed again afterwards.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the id factory, the sockets layer and the message module.
    void CreateModules();
    // The engine log's text so far.
    std::string Log() const;

    testsupport::TempDir folder_{true};
    platform::ScopedTestClock clock_{100000};
};

// A loopback peer for the engine's sockets: a listening TCP socket, the
// connection it accepted, and a UDP socket.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t ListenPort() const { return listenPort_; }
    uint16_t UdpPort() const { return udpPort_; }
    // Accepts the waiting connection (waits up to a second).
    bool Accept();
    // Sends on the accepted connection or from the UDP socket.
    void SendStream(const std::vector<uint8_t>& bytes);
    void SendDatagram(const std::vector<uint8_t>& bytes, uint16_t port);
    // Closes the accepted connection.
    void CloseStream();
    // The next datagram that arrives within a second (empty when none).
    std::vector<uint8_t> ReceiveDatagram();
    // What the accepted connection received within a second, up to size.
    std::vector<uint8_t> ReceiveStream(size_t size);

private:
    platform::net::SocketHandle listener_ = platform::net::kInvalidSocket;
    platform::net::SocketHandle stream_ = platform::net::kInvalidSocket;
    platform::net::SocketHandle udp_ = platform::net::kInvalidSocket;
    uint16_t listenPort_ = 0;
    uint16_t udpPort_ = 0;
};

// Loopback address 127.0.0.1.
constexpr uint32_t kLoopback = 0x7F000001;

// Gives loopback traffic a moment to arrive (real time; the engine's clock
// is the test clock).
void PauseForLoopback();

}  // namespace nettest
