/*
 * Takes the engine through its life from creation to connection, disconnection and destruction,
 * and checks the state, the last error and the log at each stop. The state runs from RT_STATE_NONE
 * through RT_STATE_CREATED to RT_STATE_CONNECTED; a failed or ended connection falls back to
 * created, and destruction to none. Some tests connect to the in-process server, others to a bare
 * loopback peer that stays silent, closes or sends prepared messages. Timeouts run on the
 * fixture's clock.
 */
#include "net/engine/RtEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/engine/RtError.h"
#include "net/engine/RtClientReceive.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtInternalServer.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtPing.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTick.h"
#include "net/server/RtServerLibrary.h"
#include "platform/net/Socket.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

namespace net = platform::net;
using nettest::LoopbackPeer;

class RtEngineTest : public nettest::EngineFixture {};

TEST_F(RtEngineTest, CreatingTwiceChangesNothingAndDestroyingTwiceIsRefused) {
    EXPECT_EQ(rt_NetcoreDestroy(), 0) << "never created";
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 100), 1);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    // 0 means nothing was done, as opposed to -1 for an error. The smaller maxima are ignored, so
    // tables already sized for 40 and 200 objects stay as they are.
    EXPECT_EQ(rt_NetcoreCreate(10, 10, 10), 0);
    EXPECT_EQ(g_RtEngine.maxClientObjects, 40u);
    EXPECT_EQ(obj_ClientCount(), 40u);
    EXPECT_NE(Log().find("rt_NetcoreCreate:  already created"), std::string::npos);
    EXPECT_EQ(rt_NetcoreDestroy(), 1);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_NONE);
    EXPECT_EQ(rt_NetcoreDestroy(), 0);
    EXPECT_EQ(rt_NetcoreCreate(40, 200, 100), 1) << "a destroyed engine can be created again";
}

TEST_F(RtEngineTest, OnlyADottedAddressIsKeptAsTheAddressConnectionsAreMadeFrom) {
    EXPECT_EQ(rt_SetLocalAddress("127.0.0.2"), 1);
    EXPECT_STREQ(g_RtEngine.bindAddress, "127.0.0.2");
    // The cases are three parts, a name, five parts and a part above 255. A refused address must
    // leave the earlier one in place.
    for (const char* bad : {"127.0.0", "localhost", "127.0.0.2.5", "300.0.0.1"}) {
        EXPECT_EQ(rt_SetLocalAddress(bad), -1) << bad;
        EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_PARAMETER);
        EXPECT_STREQ(g_RtEngine.bindAddress, "127.0.0.2") << "nothing kept";
    }
    // Null clears the address and counts as success.
    EXPECT_EQ(rt_SetLocalAddress(nullptr), 1);
    EXPECT_STREQ(g_RtEngine.bindAddress, "");
}

TEST_F(RtEngineTest, MaximaAreClamped) {
    // Both object maxima stop at 1000 and the strings at 100. The oversized request still
    // succeeds, so a caller has to read the engine's fields to learn the real limits.
    ASSERT_EQ(rt_NetcoreCreate(5000, 5000, 500), 1);
    EXPECT_EQ(g_RtEngine.maxClientObjects, 1000u);
    EXPECT_EQ(g_RtEngine.maxServerObjects, 1000u);
    EXPECT_EQ(g_RtEngine.maxStrings, 100u);
    EXPECT_EQ(obj_ServerCount(), 1000u);
    uint8_t version[6] = {};
    EXPECT_EQ(rt_GetClientVersion(version), 1);
    // The first three bytes are the client's version. The last three are the server's and stay 0
    // until a connection has been made.
    EXPECT_EQ(std::vector<uint8_t>(version, version + 6), std::vector<uint8_t>({3, 44, 1, 0, 0, 0}));
    EXPECT_NE(Log().find("NETCORE CLIENT VERSION NUMBER -> 03.44.01"), std::string::npos);
}

TEST_F(RtEngineTest, DisconnectingBeforeCreationLeavesTheEngineCreatable) {
    EXPECT_EQ(rt_NetcoreDisconnect(), 1);
    // The state must stay at none. If the disconnection moved it to created, the creation below
    // would return 0 as already done.
    EXPECT_EQ(g_RtEngine.state, RT_STATE_NONE);
    EXPECT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
}

TEST_F(RtEngineTest, ASilentServerFailsTheConnectionAfterTenSecondsWithoutSpinning) {
    // The peer listens but never accepts or answers. The system completes the TCP connection by
    // itself, so the engine gets as far as waiting for the server's first message.
    LoopbackPeer silent;
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
    const uint32_t start = clock_->Milliseconds();
    // The engine connects to the TCP port one above the game port it is given, hence the - 1.
    EXPECT_EQ(rt_NetcoreConnect("127.0.0.1", silent.ListenPort() - 1, 1), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_TIMEOUT_EXPIRED);
    const uint32_t waited = clock_->Milliseconds() - start;
    EXPECT_GE(waited, 10000u);
    // The narrow upper limit shows that the wait ends within 2 ms of its ten seconds.
    EXPECT_LE(waited, 10002u);
    EXPECT_GE(clock_->Slept(), 10000u) << "each round of the wait sleeps";
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    EXPECT_NE(Log().find("NETCORE connection timed out!"), std::string::npos);
}

TEST_F(RtEngineTest, HostConnectsToItsInProcessServer) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_EQ(ConnectHost(port), 1);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CONNECTED);
    EXPECT_EQ(rt_GetLastError(), RT_OK);
    uint8_t version[6] = {};
    rt_GetClientVersion(version);
    EXPECT_EQ(std::vector<uint8_t>(version, version + 6), std::vector<uint8_t>({3, 44, 1, 3, 44, 1}));
    // The UDP port is two above the game port, next to the TCP port at one above.
    EXPECT_EQ(g_RtEngine.serverUdpPort, port + 2);
    const std::string log = Log();
    EXPECT_NE(log.find("NETCORE SERVER VERSION NUMBER -> 03.44.01"), std::string::npos);
    EXPECT_NE(log.find("client to server latency is"), std::string::npos);
    EXPECT_EQ(log.find("after reping"), std::string::npos);
    // One socket is the TCP connection. The second is the UDP socket, which exists if a free port
    // was found, so the test also holds on a machine where those ports are in use.
    EXPECT_EQ(rts_SocketsInUse(), g_RtEngine.udp.socketId == -1 ? 1 : 2) << "the pings opened no connection";
    EXPECT_EQ(rt_NetcoreTick(), 1);
    EXPECT_EQ(rt_SelectChannel(0), 1);
}

TEST_F(RtEngineTest, WithoutAFreeUdpPortTheConnectionUsesTcpAlone) {
    std::vector<net::SocketHandle> taken;
    // Address 0 binds on all interfaces, and holding the ten ports from RT_FIRST_UDP_PORT on
    // leaves the engine's search none to take. They stay bound until the end of the test.
    for (uint16_t port = RT_FIRST_UDP_PORT; port < RT_FIRST_UDP_PORT + 10; ++port) {
        const net::SocketHandle socket = net::OpenSocket(true);
        net::Bind(socket, net::Ipv4Endpoint{0, port});
        taken.push_back(socket);
    }
    ASSERT_EQ(ConnectHost(nettest::FreeGamePort()), 1);
    EXPECT_EQ(g_RtEngine.udp.socketId, -1);
    EXPECT_NE(Log().find("clt_FindFreeUdpPort:  port 2019 taken"), std::string::npos);
    const sRtMetric* opens = msg_GetMetrics(1, MSG_ID_OPEN_CHANNEL);
    // The metric is read through a pointer, so the number is copied before the call to have
    // something to compare with.
    const uint32_t sent = opens->sent;
    EXPECT_EQ(rt_SelectChannel(0), 1) << "already the update channel";
    EXPECT_EQ(opens->sent, sent) << "so nothing is sent";
    // Channel 1 is refused because there is no UDP socket, while the connection itself goes on
    // over TCP.
    EXPECT_EQ(rt_SelectChannel(1), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_PARAMETER);
    EXPECT_EQ(rt_SelectChannel(2), -1);
    for (net::SocketHandle socket : taken) net::CloseSocket(socket);
}

TEST_F(RtEngineTest, AfterDisconnectionObjectCallsAndTheTickReportAClosedConnection) {
    ASSERT_EQ(ConnectHost(nettest::FreeGamePort()), 1);
    uint32_t id = 0;
    ASSERT_EQ(rt_CreateObject(id, OBJ_CLASS_DATA, 1, nullptr), 1);
    EXPECT_EQ(rt_NetcoreDisconnect(), 1);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    // An object still held at the disconnection is dropped by the engine and logged.
    EXPECT_NE(Log().find("Object 1 abandoned"), std::string::npos);
    // The calls run from left to right, so the last error checked below is the one left by the
    // data update. Object 1 no longer matters: the missing connection is reported first.
    const std::vector<int32_t> refused = {rt_CreateObject(id, OBJ_CLASS_DATA, 1, nullptr), rt_DeleteObject(1),
                                          rt_ObjectControl(1, 4), rt_DataObjectUpdate(1, 0, nullptr)};
    for (int32_t result : refused) EXPECT_EQ(result, -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_CONNECTION_CLOSED);
    EXPECT_EQ(rt_NetcoreTick(), -1);
    const sRtTickError* errors = nullptr;
    ASSERT_EQ(rt_GetTickErrors(errors), 1);
    // The tick keeps the precise cause in its own error list and leaves a general code as the last
    // error. A caller that needs the reason has to read the list.
    EXPECT_EQ(errors[0].code, RT_ERR_CONNECTION_CLOSED);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_NONFATAL_NETWORK);
}

TEST_F(RtEngineTest, AServerThatClosesDuringTheConnectFailsItWithNoConnection) {
    LoopbackPeer closing;
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
    bool accepted = false;
    // Runs while the engine waits inside rt_NetcoreConnect. It tries until the connection is
    // there, then closes it at once, so the engine meets the close in the middle of the handshake.
    clock_->SetPump([&]() {
        if (accepted) return;
        accepted = closing.Accept();
        closing.CloseStream();
    });
    const uint32_t start = clock_->Milliseconds();
    EXPECT_EQ(rt_NetcoreConnect("127.0.0.1", closing.ListenPort() - 1, 1), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_NO_NETWORK_CONNECTION);
    EXPECT_LT(clock_->Milliseconds() - start, 10000u) << "without waiting for the timeout";
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    EXPECT_NE(Log().find("NETCORE connection closed by the server!"), std::string::npos);
}

TEST_F(RtEngineTest, APingThatLosesTheConnectionLeavesTheEngineDisconnected) {
    LoopbackPeer peer;
    ConnectToPeer(peer);
    std::strcpy(g_RtEngine.connectAddress, "127.0.0.1");
    // This closes the accepted stream, and the peer goes on listening. A ping over a new
    // connection would find a listener and run into a timeout, so RT_ERR_NO_NETWORK_CONNECTION
    // shows that the existing connection was used.
    peer.CloseStream();
    // The close needs a moment to reach the engine's socket, or the ping could start before it is
    // visible.
    nettest::PauseForLoopback();
    uint32_t latency = 0;
    EXPECT_EQ(rt_PingEngineIP("127.0.0.1", peer.ListenPort(), 5, latency, 1), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_NO_NETWORK_CONNECTION);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    uint32_t id = 0;
    EXPECT_EQ(rt_CreateObject(id, OBJ_CLASS_DATA, 1, nullptr), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_CONNECTION_CLOSED);
}

TEST_F(RtEngineTest, ChannelsSelectedWithoutAConnection) {
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
    const struct {
        uint8_t channel;
        int32_t result;
        int32_t error;
    } cases[] = {{0, 1, RT_OK}, {1, -1, RT_ERR_INVALID_PARAMETER}, {2, -1, RT_ERR_INVALID_PARAMETER}, {0, 1, RT_OK}};
    for (const auto& entry : cases) {
        EXPECT_EQ(rt_SelectChannel(entry.channel), entry.result) << static_cast<int>(entry.channel);
        EXPECT_EQ(rt_GetLastError(), entry.error) << static_cast<int>(entry.channel);
    }
}

// The host stops its server first, then deletes its objects, disconnects
// and destroys the engine: every step still succeeds and nothing is left.
TEST_F(RtEngineTest, TheHostShutsDownInItsOrder) {
    ASSERT_EQ(ConnectHost(nettest::FreeGamePort()), 1);
    uint32_t data = 0;
    uint32_t player = 0;
    ASSERT_EQ(rt_CreateObject(data, OBJ_CLASS_DATA, 1, nullptr), 1);
    ASSERT_EQ(rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(player, 1), 1);
    EXPECT_EQ(rt_NetcoreTick(), 1);
    // From here on the connection has no server behind it. The deletions and the disconnection
    // below must not fail for want of an answer.
    EXPECT_EQ(rt_StopInternalServer(), 1);
    EXPECT_FALSE(g_RtEngine.inProcess);
    EXPECT_EQ(rt_DeleteObject(player), 1);
    EXPECT_EQ(rt_DeleteObject(data), 1);
    EXPECT_EQ(rt_NetcoreDisconnect(), 1);
    EXPECT_EQ(rts_SocketsInUse(), 0);
    EXPECT_EQ(rt_NetcoreDestroy(), 1);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_NONE);
    EXPECT_EQ(rt_IntServerDllRun(), -1) << "no server runs";
    const std::string log = Log();
    // Deleting both objects before the disconnection leaves nothing to abandon, so the order of
    // the calls decides this check.
    EXPECT_EQ(log.find("abandoned"), std::string::npos) << "the host deleted its own objects";
    EXPECT_NE(log.find("STOP TIME"), std::string::npos);
}

// A long session: the server makes a text object and fills its ring on
// every connection, and every disconnection gives the strings back.
TEST_F(RtEngineTest, ReconnectingManyTimesStillMakesTextObjects) {
    LoopbackPeer peer;
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 100), 1);
    // The record is written as the server would send it, with the in-use flag already set. The id
    // 41 has to match in the message, in the object and in the text lines.
    MSG_OBJECT_CREATE create;
    create.objectId = 41;
    create.object.objectClass = OBJ_CLASS_TEXT;
    create.object.id = 41;
    create.object.transport = 4;
    create.object.flags = OBJ_FLAG_IN_USE;
    std::vector<std::vector<uint8_t>> messages = {nettest::Encode(MSG_ID_OBJECT_CREATE, create)};
    // One line for each place in the ring makes the object hold as many strings as it can.
    for (uint32_t line = 0; line < OBJ_TEXT_RING; ++line) {
        MSG_TEXT_WRITE text;
        text.textId = 41;
        std::snprintf(text.text, sizeof text.text, "line %u", line);
        messages.push_back(nettest::Encode(MSG_ID_TEXT_WRITE, text));
    }
    // The engine was created with 100 strings. If a disconnection kept some, later sessions would
    // run the pool down and find null buffers.
    for (int session = 0; session < 12; ++session) {
        ASSERT_EQ(clt_CreateTcpConn("127.0.0.1", peer.ListenPort()), 1);
        ASSERT_TRUE(peer.Accept());
        // The handshake is skipped, so the state is set by hand.
        g_RtEngine.state = RT_STATE_CONNECTED;
        peer.SendStream(nettest::Join(messages));
        nettest::PauseForLoopback();
        ASSERT_EQ(clt_Receive(), 3);
        sRtObject* record = nullptr;
        // The record is looked up anew in each session, since the disconnection before it dropped
        // the old object.
        ASSERT_EQ(rt_GetObject(41, record), 1);
        for (uint32_t line = 0; line < OBJ_TEXT_RING; ++line) {
            ASSERT_NE(record->area.text.texts[line].buffer, nullptr) << "session " << session << ", line " << line;
            EXPECT_EQ(std::string(record->area.text.texts[line].buffer->text), "line " + std::to_string(line));
        }
        EXPECT_EQ(rt_NetcoreDisconnect(), 1);
        peer.CloseStream();
    }
}

TEST(RtRepingTest, OnlyAFailedPingOrMoreThanASecondMeasuresAgain) {
    // The limit itself still passes: 1000 ms is accepted and 1001 measures again. With a failed
    // ping the latency means nothing, so even 0 measures again.
    const struct {
        int32_t result;
        uint32_t latency;
        bool again;
    } cases[] = {{1, 0, false}, {1, 1000, false}, {1, 1001, true}, {-1, 0, true}, {-1, 2000, true}};
    for (const auto& entry : cases) {
        EXPECT_EQ(clt_NeedsReping(entry.result, entry.latency), entry.again) << entry.result << " " << entry.latency;
    }
}

}  // namespace
