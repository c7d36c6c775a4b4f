#include "tests/net/engine/EngineFixture.h"

#include <chrono>
#include <thread>

#include "net/engine/IdFactory.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTime.h"
#include "platform/fs/File.h"

namespace net = platform::net;

namespace nettest {

void EngineFixture::SetUp() {
    rt_ResetEngineState();
    rtt_ResetNetTime();
    log_Open("RT_Log.txt");
}

void EngineFixture::TearDown() {
    obj_DestroyModule();
    msg_Destroy();
    rts_DestroyModule();
    DestroyIdFact();
    log_Close();
    rt_ResetEngineState();
    rtt_ResetNetTime();
}

void EngineFixture::CreateModules() {
    ASSERT_EQ(CreateIdFact(64), 1);
    ASSERT_EQ(rts_CreateModule(10), 1);
    ASSERT_EQ(msg_Create(), 1);
}

std::string EngineFixture::Log() const {
    std::string text;
    platform::ReadWholeFile("RT_Log.txt", text);
    return text;
}

LoopbackPeer::LoopbackPeer() {
    listener_ = net::OpenSocket(false);
    net::SetReuseAddress(listener_, true);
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
        std::vector<uint8_t> chunk(size - bytes.size());
        const int64_t got = net::Receive(stream_, chunk.data(), chunk.size());
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
}

void PauseForLoopback() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

}  // namespace nettest
