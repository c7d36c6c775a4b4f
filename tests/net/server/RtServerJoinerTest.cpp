/*
 * Runs a joining engine and the server in one thread, with the host played by records the fixture
 * sends by hand. The clock's pump runs the server whenever the engine sleeps, so blocking calls
 * such as connecting or pinging get their answers without a second process. Host records wait in
 * the socket until Settle sleeps and ticks; the server then passes them on, and the callback
 * stores the data and counts its calls. Engine, server and test therefore advance only in the
 * order written here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/engine/RtEngine.h"
#include "net/engine/RtError.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtPing.h"
#include "net/engine/RtTick.h"
#include "net/engine/RtTime.h"
#include "tests/net/server/ServerFixture.h"

namespace {

using Messages = std::vector<std::vector<uint8_t>>;

std::vector<uint8_t> lastData;
int32_t updatesSeen = 0;

int32_t Keep(uint32_t, uint8_t, sRtObject* record, uint32_t) {
    lastData.assign(record->area.data.data, record->area.data.data + record->area.data.dataLength);
    // The count shows a change delivered twice, which the stored bytes alone would not.
    ++updatesSeen;
    return 0;
}

// A joining engine in this process, connected over TCP to a server that
// runs whenever the engine waits.
class RtServerJoinerTest : public nettest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The host must be known and own object 1 before anyone joins, since the tests expect to
        // find that object on connecting. The pump is set last, once the server has taken in both
        // records.
        HostIntroduce();
        HostCreate(1, OBJ_CLASS_DATA, 4);
        server_->Run();
        clock_->SetPump([this]() { server_->Run(); });
    }

    // Ticks until the engine's lists show what the server announced.
    void Settle() {
        // One round is a sleep, in which the server runs, and a tick, in which the engine takes
        // what came. A request and its answer need more than one round.
        for (int round = 0; round < 5; ++round) {
            clock_->Sleep(1);
            rt_NetcoreTick();
        }
    }

    // Connects, watches the host's data object with the callback and makes
    // a player object that the host then directs its data at. The host's
    // data object's id here.
    uint32_t ConnectAndWatchTheHost(uint32_t& player) {
        EXPECT_EQ(rt_NetcoreConnect("127.0.0.1", port_, 1), 1);
        sRtObjectRef* created = nullptr;
        EXPECT_EQ(rt_NetcoreTick(), 1);
        // Returns 0 for failure, because the ASSERT macros can be used only in functions that
        // return nothing.
        if (rt_GetCreatedObjects(created) != 1) return 0;
        const uint32_t hostData = created[0].id;
        EXPECT_EQ(rt_RegisterContinuousUpdate(hostData, 0, Keep), 1);
        EXPECT_EQ(rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr), 1);
        EXPECT_EQ(rt_ObjectControl(player, 1), 1);
        Settle();
        const Messages announced = nettest::RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE);
        if (announced.empty()) return 0;
        MSG_OBJ_ID_LIST list;
        list.selector = ID_LIST_DIRECTED;
        list.referenceId = 1;
        list.count = 1;
        // The object has its own id on each machine, so the host must use the one announced to it
        // and not the joiner's value of player. The last announcement is that of the player just
        // made.
        list.ids[0] = nettest::RawClient::Decoded<MSG_OBJECT_CREATE>(announced.back()).objectId;
        HostSend(MSG_ID_OBJ_ID_LIST, list);
        return hostData;
    }

    // The host's data object changes once: the times the callback ran.
    int32_t UpdatesSeenOfOneChange(const char* text) {
        MSG_DATA_UPDATE update;
        update.dataId = 1;
        update.dataSize = static_cast<uint8_t>(std::strlen(text));
        std::memcpy(update.data, text, update.dataSize);
        HostSend(MSG_ID_DATA_UPDATE, update);
        // Resetting after the send is early enough: the record only waits in the socket until
        // Settle lets the server run.
        updatesSeen = 0;
        lastData.clear();
        Settle();
        EXPECT_EQ(std::string(lastData.begin(), lastData.end()), text);
        return updatesSeen;
    }
};

// A joiner that leaves (saying goodbye, or cut off by the server) and
// comes back sees the host's object again under the same id, and each of
// its changes once.
TEST_F(RtServerJoinerTest, AfterReconnectingEachChangeReachesTheCallbackOnce) {
    ASSERT_EQ(rt_NetcoreStart(40, 200), 1);
    // The engine is started once for both passes, so anything a connection leaves behind would be
    // carried into the next one.
    for (const bool goodbye : {true, false}) {
        uint32_t player = 0;
        const uint32_t hostData = ConnectAndWatchTheHost(player);
        ASSERT_NE(hostData, 0u);
        EXPECT_EQ(UpdatesSeenOfOneChange("first"), 1);
        if (goodbye) {
            EXPECT_EQ(rt_NetcoreDisconnect(), 1);
        } else {
            uint32_t unique = 0;
            // The player's user data is the number by which the server knows this joiner, and Drop
            // takes that number.
            ASSERT_EQ(rt_GetObjectUserData(player, unique), 1);
            ASSERT_TRUE(server_->Drop(unique));
            Settle();
            EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED) << "the engine saw the connection end";
            EXPECT_EQ(rt_RegisterContinuousUpdate(hostData, 0, nullptr), 1) << "removal works in any state";
            EXPECT_EQ(rt_GetLastError(), RT_OK);
        }
        Settle();
        // The object comes back under the same id, so a registration left over here would fire
        // beside the new one and make the next count 2.
        EXPECT_EQ(g_RtEngine.updateCount, 0u) << (goodbye ? "goodbye" : "cut off");
        const uint32_t again = ConnectAndWatchTheHost(player);
        EXPECT_EQ(again, hostData) << "the server reuses the id";
        EXPECT_EQ(UpdatesSeenOfOneChange("second"), 1) << (goodbye ? "goodbye" : "cut off");
        EXPECT_EQ(rt_NetcoreDisconnect(), 1);
        Settle();
    }
}

// The server select screen pings the game port of a server that a search
// found, before any connection.
TEST_F(RtServerJoinerTest, APingReachesAFoundServerAtItsGamePort) {
    ASSERT_EQ(rt_NetcoreStart(40, 200), 1);
    // Starts above the limit checked below, so a ping that never wrote its result would fail the
    // test.
    uint32_t latency = 99;
    EXPECT_EQ(rt_PingEngineIP("127.0.0.1", port_, 5, latency, 0), 1);
    EXPECT_LT(latency, 5u);
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    EXPECT_EQ(rts_SocketsInUse(), 0) << "the PING connection was closed";
    Settle();
    EXPECT_EQ(server_->ConnectionCount(), 1u) << "only the host is left";
}

// A joiner's frames: the tick, then whatever the server does meanwhile.
TEST_F(RtServerJoinerTest, AJoinersNetTimeKeepsToTheServersClock) {
    ASSERT_EQ(rt_NetcoreStart(40, 200), 1);
    ASSERT_EQ(rt_NetcoreConnect("127.0.0.1", port_, 1), 1);
    int32_t worst = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Advance moves the clock without the joiner sleeping, and the server runs only after the
        // tick. Its answers are thus taken one frame later, and one frame of 16 ms is the error
        // allowed.
        clock_->Advance(16);
        rt_NetcoreTick();
        server_->Run();
        // Compares the low 16 bits as a signed number, so a net time 5 ms behind gives -5 and not
        // 65531.
        const auto error = static_cast<int16_t>(static_cast<uint16_t>(rt_GetNetTime() - rtt_GetMs()));
        worst = std::max(worst, std::abs(static_cast<int32_t>(error)));
    }
    EXPECT_LE(worst, 16);
}

TEST_F(RtServerJoinerTest, AJoiningEngineConnectsSeesTheHostAndTakesUpdatesOverUdp) {
    ASSERT_EQ(rt_NetcoreStart(40, 200), 1);
    ASSERT_EQ(rt_NetcoreConnect("127.0.0.1", port_, 1), 1);
    EXPECT_EQ(g_RtEngine.serverUdpPort, port_ + 2);
    EXPECT_EQ(std::string(g_RtEngine.localIp), "127.0.0.1") << "the address the connection was made from";
    EXPECT_LT(g_RtEngine.latency, 5u);
    // One socket is the TCP connection and the second, if a port was free, is the UDP socket. A
    // higher count would mean that a ping had left its own connection open.
    EXPECT_EQ(rts_SocketsInUse(), g_RtEngine.udp.socketId == -1 ? 1 : 2) << "the pings used the TCP connection";
    if (g_RtEngine.udp.socketId == -1) GTEST_SKIP() << "every local UDP port of 2010..2019 is taken";

    sRtObjectRef* created = nullptr;
    ASSERT_EQ(rt_NetcoreTick(), 1);
    ASSERT_EQ(rt_GetCreatedObjects(created), 1) << "announced while connecting, listed by the first tick";
    const uint32_t hostData = created[0].id;
    // The engine asked for 40 objects of its own, so 41 is the first id left for those of others.
    EXPECT_EQ(hostData, 41u);
    ASSERT_EQ(rt_RegisterContinuousUpdate(hostData, 0, Keep), 1);
    ASSERT_EQ(rt_SelectChannel(1), 1);
    uint32_t player = 0;
    ASSERT_EQ(rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(player, 1), 1);
    Settle();

    const Messages announced = nettest::RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE);
    ASSERT_EQ(announced.size(), 1u);
    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_DIRECTED;
    list.referenceId = 1;
    list.count = 1;
    list.ids[0] = nettest::RawClient::Decoded<MSG_OBJECT_CREATE>(announced[0]).objectId;
    // List and update travel on the same stream in this order, so the server knows the recipient
    // before the data arrives.
    HostSend(MSG_ID_OBJ_ID_LIST, list);
    MSG_DATA_UPDATE update;
    update.dataId = 1;
    update.dataSize = 3;
    std::memcpy(update.data, "udp", 3);
    HostSend(MSG_ID_DATA_UPDATE, update);
    lastData.clear();
    Settle();
    EXPECT_EQ(std::string(lastData.begin(), lastData.end()), "udp");
    EXPECT_GT(rts_SocketsInUse(), 0);
    sRtSocketMetrics metrics;
    // The bytes look the same by either route, so the UDP socket's own counter is what tells which
    // one they took.
    ASSERT_EQ(rts_GetMetrics(g_RtEngine.udp.socketId, metrics), 1);
    EXPECT_GT(metrics.receiveCount, 0u) << "the update came by UDP";

    EXPECT_EQ(rt_NetcoreDisconnect(), 1);
    Settle();
    // The one object left is the data object the host made in SetUp.
    EXPECT_EQ(server_->ObjectCount(), 1u) << "the joiner's player went with it";
}

}  // namespace
