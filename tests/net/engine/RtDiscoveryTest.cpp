/*
 * Exercises the search for servers by UDP beacon and the latency measurement by PING, against
 * small servers that live inside the test. Nothing runs in a second thread: the blocking engine
 * calls wait on the fixture's clock, whose pump runs the test's server code in between. The
 * searches check which answers reach the engine's server table, and the pings check the latency,
 * the net time derived from it and what a failure leaves untouched. Both must close the sockets
 * they opened.
 */
#include "net/engine/RtDiscovery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/engine/RtEngine.h"
#include "net/engine/RtError.h"
#include "net/engine/RtPing.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtTime.h"
#include "platform/net/Socket.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

namespace net = platform::net;
using nettest::Encode;

constexpr uint32_t kOwnAddress = 0x7F000009;

// Port 0 lets the system pick a free port. The socket is non-blocking because the pump reads from
// it inside the engine's wait, where a blocking read would hang the test. The caller closes it.
net::SocketHandle DatagramOn(uint32_t address, uint16_t port) {
    const net::SocketHandle socket = net::OpenSocket(true);
    net::SetNonBlocking(socket);
    net::Bind(socket, net::Ipv4Endpoint{address, port});
    return socket;
}

// Packs the answer with the engine's own beacon writer and trims the buffer to what was written,
// since the length sent is itself checked: 21 bytes with one world.
std::vector<uint8_t> Reply(uint16_t port, uint16_t world, uint16_t clients) {
    sRtServerInfo server;
    server.port = port;
    server.worldCount = 1;
    server.worlds[0] = sRtWorldEntry{world, clients};
    std::vector<uint8_t> bytes(64);
    RtMsgWriter writer(bytes.data(), bytes.size());
    msg_PackServerBeacon(server, writer);
    bytes.resize(writer.Position());
    return bytes;
}

class RtDiscoveryTest : public nettest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
        // The beacon goes to loopback instead of the network. Both addresses are set after the
        // engine is created, so that creation can't overwrite them.
        std::strcpy(g_RtEngine.beaconAddress, "127.0.0.1");
        std::strcpy(g_RtEngine.localIp, "127.0.0.9");
    }
};

TEST_F(RtDiscoveryTest, ASearchThatNobodyAnswersTakesTwoSeconds) {
    // Starting at -1 shows that the search itself writes the 0.
    int32_t count = -1;
    sRtServerInfo* table = nullptr;
    const uint32_t start = clock_->Milliseconds();
    EXPECT_EQ(rt_NetcoreLookForServers(nettest::FreeGamePort(), count, table), 1);
    EXPECT_EQ(count, 0);
    // The caller gets a pointer into the engine's own table, not a copy, and has nothing to free.
    EXPECT_EQ(table, g_RtEngine.servers.data());
    EXPECT_GE(clock_->Milliseconds() - start, 2000u);
    EXPECT_LT(clock_->Milliseconds() - start, 2200u);
    EXPECT_EQ(rts_SocketsInUse(), 0) << "the beacon sockets are closed again";
    EXPECT_NE(Log().find("rt_NetcoreLookForServers: 0 server(s) found"), std::string::npos);
}

TEST_F(RtDiscoveryTest, OwnAndBadAnswersAndASixthServerAreNotListed) {
    const int32_t port = nettest::FreeGamePort();
    // The beacon arrives six ports above the game port that is searched.
    const net::SocketHandle relay = DatagramOn(nettest::kLoopback, static_cast<uint16_t>(port + 6));
    std::vector<net::SocketHandle> servers;
    servers.push_back(DatagramOn(kOwnAddress, 0));
    // Hosts 2 to 8 make seven valid servers, two more than the table takes. Separate loopback
    // addresses let them pass for separate machines.
    for (uint32_t host = 2; host <= 8; ++host) servers.push_back(DatagramOn(0x7F000000 + host, 0));
    bool answered = false;
    clock_->SetPump([&]() {
        uint8_t request[64];
        net::Ipv4Endpoint client;
        const int64_t got = net::ReceiveFrom(relay, request, sizeof request, &client);
        // The search may send its beacon more than once, and answering once keeps the order of the
        // replies fixed. The request is 17 bytes long.
        if (answered || got != 17) return;
        answered = true;
        MSG_LOOK_FOR_SERVERS look;
        ASSERT_EQ(msg_DecodeMessage(request, 17, look), 1);
        // The request names the port it wants the answers on, so they don't go back to the
        // sender's port.
        const net::Ipv4Endpoint reply{nettest::kLoopback, static_cast<uint16_t>(look.replyPort)};
        const auto send = [&reply](net::SocketHandle from, const std::vector<uint8_t>& bytes) {
            net::SendTo(from, bytes.data(), bytes.size(), reply);
        };
        send(servers[0], Reply(3000, 1, 2));
        std::vector<uint8_t> wrongText = Reply(3000, 1, 1);
        wrongText[16] = '?';
        send(servers[1], wrongText);
        std::vector<uint8_t> cut = Reply(3000, 1, 1);
        cut.resize(19);
        send(servers[1], cut);
        for (size_t index = 1; index < servers.size(); ++index) {
            send(servers[index], Reply(3000, static_cast<uint16_t>(index), static_cast<uint16_t>(index * 2)));
        }
    });
    int32_t count = 0;
    sRtServerInfo* table = nullptr;
    ASSERT_EQ(rt_NetcoreLookForServers(port, count, table), 1);
    EXPECT_TRUE(answered);
    ASSERT_EQ(count, 5);
    for (int32_t index = 0; index < count; ++index) {
        EXPECT_EQ(std::string(table[index].ip), "127.0.0." + std::to_string(index + 2));
        EXPECT_EQ(table[index].port, port) << "the port searched, not the one announced";
        EXPECT_EQ(table[index].worlds[0].worldId, index + 1);
        EXPECT_EQ(table[index].worlds[0].clients, 2 * (index + 1));
    }
    EXPECT_NE(Log().find("response packet fragmented! (bytes read 19, size 21)"), std::string::npos);
    EXPECT_NE(Log().find("    world id 5: numClients 10"), std::string::npos);
    for (net::SocketHandle socket : servers) net::CloseSocket(socket);
    net::CloseSocket(relay);
}

// A server for pings over its own TCP connection: it answers MACHINE TYPE
// and VERIFICATION, and each PING after a delay on the engine's clock.
class PingServer {
public:
    // Binding to port 0 and reading the endpoint back gives a free port that the test can pass on
    // through Port(). The clock is held by reference and must outlive the server.
    PingServer(nettest::PumpClock& clock, uint32_t delay, bool answerPings, bool verify)
        : clock_(clock), delay_(delay), answerPings_(answerPings), verify_(verify) {
        listener_ = net::OpenSocket(false);
        net::Bind(listener_, net::Ipv4Endpoint{nettest::kLoopback, 0});
        net::Listen(listener_, 2);
        net::SetNonBlocking(listener_);
        net::Ipv4Endpoint local;
        net::LocalEndpoint(listener_, local);
        port_ = local.port;
    }
    ~PingServer() {
        for (net::SocketHandle socket : {listener_, stream_}) {
            if (socket != net::kInvalidSocket) net::CloseSocket(socket);
        }
    }

    uint16_t Port() const { return port_; }
    uint16_t ServerTime() const { return serverTime_; }

    // Does one round without blocking: accept the client if there is none yet, handle what has
    // arrived, then send a PING answer that has come due. The answer waits for a later round
    // because the delay passes on the engine's clock, which moves on between rounds.
    void Pump() {
        if (stream_ == net::kInvalidSocket) {
            stream_ = net::Accept(listener_, nullptr);
            if (stream_ == net::kInvalidSocket) return;
            net::SetNonBlocking(stream_);
            net::SetNoDelay(stream_);
        }
        uint8_t chunk[512];
        const int64_t got = net::Receive(stream_, chunk, sizeof chunk);
        if (got > 0) input_.insert(input_.end(), chunk, chunk + got);
        // Byte 3 of the message header holds the type.
        for (const std::vector<uint8_t>& message : nettest::SplitMessages(input_)) Handle(message[3]);
        input_.clear();
        if (due_ != 0 && clock_.Milliseconds() >= due_) {
            due_ = 0;
            // The server's time goes out in the answer's header, and ServerTime() keeps the last
            // value sent for the test to compare.
            serverTime_ += 100;
            Send(Encode(MSG_ID_PING, MSG_HEADER_ONLY{}, serverTime_));
        }
    }

private:
    void Handle(uint8_t type) {
        if (type == MSG_ID_MACHINE_TYPE) {
            Send(Encode(MSG_ID_MACHINE_TYPE, MSG_MACHINE_TYPE{}));
            MSG_VERIFICATION verification;
            verification.value = 1;
            // Without VERIFICATION the engine doesn't take the connection as established, so it
            // times out before any ping is measured.
            if (verify_) Send(Encode(MSG_ID_VERIFICATION, verification));
        } else if (type == MSG_ID_PING && answerPings_) {
            due_ = clock_.Milliseconds() + delay_;
        }
    }
    void Send(const std::vector<uint8_t>& bytes) { net::Send(stream_, bytes.data(), bytes.size()); }

    nettest::PumpClock& clock_;
    uint32_t delay_;
    bool answerPings_;
    bool verify_;
    net::SocketHandle listener_ = net::kInvalidSocket;
    net::SocketHandle stream_ = net::kInvalidSocket;
    uint16_t port_ = 0;
    std::vector<uint8_t> input_;
    // 0 means that no PING waits for an answer. There is one slot, so a new PING replaces a
    // waiting one.
    uint32_t due_ = 0;
    uint16_t serverTime_ = 0x4000;
};

TEST_F(RtDiscoveryTest, FivePingsOfFortyMillisecondsMeasureTwenty) {
    PingServer server(*clock_, 40, true, true);
    clock_->SetPump([&server]() { server.Pump(); });
    uint32_t latency = 0;
    ASSERT_EQ(rt_PingEngineIP("127.0.0.1", server.Port(), 5, latency, 1), 1);
    // Latency is half the round trip: 40 / 2 = 20.
    EXPECT_EQ(latency, 20u);
    EXPECT_EQ(g_RtEngine.latency, 20u);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED) << "the state before the pings";
    // The net time is the server's last time plus the 20 ms its answer took to arrive. The header
    // carries 16 bits of time, so just the low 16 bits are compared. After five answers that is
    // 0x4000 + 500 + 20 = 16904.
    EXPECT_EQ(rt_GetNetTime() & 0xFFFF, static_cast<uint32_t>(server.ServerTime() + 20));
    clock_->Advance(500);
    EXPECT_EQ(rt_GetNetTime() & 0xFFFF, static_cast<uint32_t>(server.ServerTime() + 20)) << "frozen until a tick";
    EXPECT_EQ(rts_SocketsInUse(), 0) << "the PING connection is closed again";
    EXPECT_NE(Log().find("Created PING connection"), std::string::npos);
}

TEST_F(RtDiscoveryTest, AnUnansweredSeriesFailsAndLeavesTheNetTimeAlone) {
    PingServer server(*clock_, 40, false, true);
    clock_->SetPump([&server]() { server.Pump(); });
    // 77 and 5 are marks that a failed series must not overwrite.
    g_RtEngine.latency = 77;
    uint32_t latency = 5;
    const uint32_t start = clock_->Milliseconds();
    EXPECT_EQ(rt_PingEngineIP("127.0.0.1", server.Port(), 5, latency, 1), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_TIMEOUT_EXPIRED);
    EXPECT_EQ(latency, 5u);
    EXPECT_EQ(g_RtEngine.latency, 77u);
    EXPECT_FALSE(rtt_NetTimeFrozen());
    EXPECT_EQ(rt_GetNetTime(), clock_->Milliseconds()) << "no offset was set";
    EXPECT_LE(clock_->Milliseconds() - start, 5100u);
    EXPECT_NE(Log().find("Ping Protocol timed out!"), std::string::npos);
    EXPECT_EQ(rts_SocketsInUse(), 0);
}

TEST_F(RtDiscoveryTest, PingFailures) {
    {
        // This server takes the connection but withholds VERIFICATION. The error code is the same
        // as for unanswered pings, so the log text tells the two timeouts apart.
        PingServer server(*clock_, 40, true, false);
        clock_->SetPump([&server]() { server.Pump(); });
        uint32_t latency = 0;
        EXPECT_EQ(rt_PingEngineIP("127.0.0.1", server.Port(), 2, latency, 0), -1);
        EXPECT_EQ(rt_GetLastError(), RT_ERR_TIMEOUT_EXPIRED);
        EXPECT_NE(Log().find("PING connection timed out!"), std::string::npos);
        // The pump refers to the server, which is gone after this block, and the pings below would
        // still run it.
        clock_->SetPump(nullptr);
    }
    uint16_t closedPort = 0;
    {
        // Opening and closing a server yields a port on which nothing listens any more.
        PingServer gone(*clock_, 0, false, false);
        closedPort = gone.Port();
    }
    uint32_t latency = 0;
    EXPECT_EQ(rt_PingEngineIP("127.0.0.1", closedPort, 5, latency, 0), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_NO_NETWORK_CONNECTION);
    // Five pings are the most allowed. The port is still closed, so the different error shows that
    // the count is checked before a connection is tried.
    EXPECT_EQ(rt_PingEngineIP("127.0.0.1", closedPort, 6, latency, 0), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_PARAMETER);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    EXPECT_EQ(rts_SocketsInUse(), 0);
}

}  // namespace
