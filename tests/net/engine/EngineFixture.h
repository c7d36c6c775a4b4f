#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/engine/RtMsgCodec.h"
#include "platform/net/Socket.h"
#include "tests/net/engine/FreePort.h"
#include "tests/net/engine/PumpClock.h"
#include "tests/support/TempDir.h"

namespace nettest {

// A fresh engine state in a temporary working folder with a settable clock
// and an open engine log; the engine's modules and the in-process server
// that a test creates are destroyed again afterwards.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the id factory, the sockets layer and the message module.
    void CreateModules();
    // The engine log's text so far.
    std::string Log() const;
    // Creates the engine and makes it connected over TCP to the peer
    // without any handshake (the peer plays the server).
    void ConnectToPeer(class LoopbackPeer& peer, uint32_t maxClient = 40, uint32_t maxServer = 200);
    // Starts the in-process server for the game port, creates the engine
    // and connects it to the server: the connection's result.
    int32_t ConnectHost(int32_t gamePort);

    testsupport::TempDir folder_{true};
    ScopedPumpClock clock_{100000};
};

// A whole message of the type from its record: the header with the
// record's sequence and the given time, the fields, size and checksum.
template <class Record>
std::vector<uint8_t> Encode(uint8_t type, Record record, uint16_t time = 0) {
    record.header.type = type;
    std::vector<uint8_t> bytes(RT_MSG_MAX_SIZE + 1);
    uint32_t size = 0;
    if (msg_EncodeMessage(type, record, time, bytes.data(), size) != 1) return {};
    bytes.resize(size);
    return bytes;
}

// The whole messages of a byte stream, cut by their size bytes (a cut or
// empty message ends the list).
std::vector<std::vector<uint8_t>> SplitMessages(const std::vector<uint8_t>& stream);
// Joins messages into one stream.
std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& messages);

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
    // What the accepted connection holds now (waits briefly for it).
    std::vector<uint8_t> ReceiveWaiting();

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
