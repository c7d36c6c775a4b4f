/*
 * Gives each engine test a clean engine and a plain socket peer on loopback. SetUp and TearDown
 * reset the same engine and time state, so a test starts from known values. In between, a test
 * either plays the server itself through LoopbackPeer or runs the in-process server through
 * ConnectHost. The socket waits here use real time, while the engine runs on the fixture's test
 * clock.
 */
#include "tests/net/engine/EngineFixture.h"

#include <chrono>
#include <thread>
#include <utility>

#include "net/engine/IdFactory.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtInternalServer.h"
#include "net/engine/RtStatusBoard.h"
#include "net/server/RtServerLibrary.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTime.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"

namespace net = platform::net;

namespace nettest {

void EngineFixture::SetUp() {
    // No settings: the fresh folder has no settings file.
    platform::ReloadConfig("zarn2.ini");
    rt_ResetEngineState();
    rtt_ResetNetTime();
    log_Open("RT_Log.txt");
}

void EngineFixture::TearDown() {
    // A sleep during the shutdown below would otherwise still run the pump, whose captures may
    // refer to locals of the test body that are already gone.
    clock_->SetPump(nullptr);
    if (rt_IntServer() != nullptr) rt_StopInternalServer();
    shm_Close();
    obj_DestroyModule();
    msg_Destroy();
    rts_DestroyModule();
    DestroyIdFact();
    // The log closes after the modules so that what they report while being destroyed still
    // reaches it; DestroyIdFact, for one, logs when there are no buffers to free.
    log_Close();
    rt_ResetEngineState();
    rtt_ResetNetTime();
}

// A failed ASSERT leaves only this helper, not the calling test, because gtest's fatal assertions
// just return from the current function.
void EngineFixture::CreateModules() {
    ASSERT_EQ(CreateIdFact(64), 1);
    ASSERT_EQ(rts_CreateModule(10), 1);
    ASSERT_EQ(msg_Create(), 1);
}

void EngineFixture::ConnectToPeer(LoopbackPeer& peer, uint32_t maxClient, uint32_t maxServer) {
    ASSERT_EQ(rt_NetcoreCreate(maxClient, maxServer, 20), 1);
    // Connecting before Accept works on a single thread because the system completes the TCP
    // handshake from the listen backlog.
    ASSERT_EQ(clt_CreateTcpConn("127.0.0.1", peer.ListenPort()), 1);
    ASSERT_TRUE(peer.Accept());
    g_RtEngine.state = RT_STATE_CONNECTED;
}

int32_t EngineFixture::ConnectHost(int32_t gamePort) {
    // The server starts first so that the connection has something to reach; -1 is returned
    // without a connection attempt if either step fails.
    if (rt_StartInternalServer(0, gamePort) != 1) return -1;
    if (rt_NetcoreCreate(40, 200, 100) != 1) return -1;
    return rt_NetcoreConnect("127.0.0.1", gamePort, 1);
}

std::vector<std::vector<uint8_t>> SplitMessages(const std::vector<uint8_t>& stream) {
    std::vector<std::vector<uint8_t>> messages;
    size_t position = 0;
    while (position < stream.size()) {
        // The first byte of a message is its whole size, itself included: the bytes 3, a, b, 2, c
        // give one message of three bytes and one of two.
        const uint8_t size = stream[position];
        // A size of zero would never advance the position, and one beyond the remaining bytes
        // would copy past the end.
        if (size == 0 || size > stream.size() - position) break;
        messages.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(position),
                              stream.begin() + static_cast<std::ptrdiff_t>(position + size));
        position += size;
    }
    return messages;
}

std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint8_t> stream;
    for (const std::vector<uint8_t>& message : messages) stream.insert(stream.end(), message.begin(), message.end());
    return stream;
}

std::string EngineFixture::Log() const {
    std::string text;
    platform::ReadWholeFile("RT_Log.txt", text);
    return text;
}

LoopbackPeer::LoopbackPeer() {
    listener_ = net::OpenSocket(false);
    net::SetReuseAddress(listener_, true);
    // Port 0 lets the system pick a free port, which is read back below for the tests to use.
    net::Bind(listener_, net::Ipv4Endpoint{kLoopback, 0});
    net::Listen(listener_, 4);
    net::Ipv4Endpoint local;
    net::LocalEndpoint(listener_, local);
    listenPort_ = local.port;
    udp_ = net::OpenSocket(true);
    net::Bind(udp_, net::Ipv4Endpoint{kLoopback, 0});
    net::LocalEndpoint(udp_, local);
    udpPort_ = local.port;
}

LoopbackPeer::~LoopbackPeer() {
    for (net::SocketHandle handle : {listener_, stream_, udp_}) {
        // A stream that was never accepted, or was closed by CloseStream, holds kInvalidSocket and
        // is skipped.
        if (handle != net::kInvalidSocket) net::CloseSocket(handle);
    }
}

bool LoopbackPeer::Accept() {
    if (!net::WaitReadable(listener_, 1000)) return false;
    stream_ = net::Accept(listener_, nullptr);
    return stream_ != net::kInvalidSocket;
}

void LoopbackPeer::SendStream(const std::vector<uint8_t>& bytes) { net::Send(stream_, bytes.data(), bytes.size()); }

void LoopbackPeer::SendDatagram(const std::vector<uint8_t>& bytes, uint16_t port) {
    net::SendTo(udp_, bytes.data(), bytes.size(), net::Ipv4Endpoint{kLoopback, port});
}

void LoopbackPeer::CloseStream() {
    net::CloseSocket(stream_);
    stream_ = net::kInvalidSocket;
}

std::vector<uint8_t> LoopbackPeer::ReceiveDatagram() {
    std::vector<uint8_t> bytes(4096);
    if (!net::WaitReadable(udp_, 1000)) return {};
    const int64_t got = net::ReceiveFrom(udp_, bytes.data(), bytes.size(), nullptr);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

std::vector<uint8_t> LoopbackPeer::ReceiveStream(size_t size) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < size && net::WaitReadable(stream_, 1000)) {
        // Asks only for what is still missing, so bytes beyond size stay in the socket for a later
        // call. The one-second wait starts anew for each chunk.
        std::vector<uint8_t> chunk(size - bytes.size());
        const int64_t got = net::Receive(stream_, chunk.data(), chunk.size());
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
}

std::vector<uint8_t> LoopbackPeer::ReceiveWaiting() {
    std::vector<uint8_t> bytes;
    // Waits up to 200 ms for the first bytes but only 20 ms for more, so the call ends at the
    // first short gap in the traffic.
    while (net::WaitReadable(stream_, bytes.empty() ? 200 : 20)) {
        uint8_t chunk[4096];
        const int64_t got = net::Receive(stream_, chunk, sizeof chunk);
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void PauseForLoopback() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

}  // namespace nettest
