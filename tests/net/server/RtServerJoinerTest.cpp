#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/engine/RtEngine.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtTick.h"
#include "tests/net/server/ServerFixture.h"

namespace {

using Messages = std::vector<std::vector<uint8_t>>;

std::vector<uint8_t> lastData;

int32_t Keep(uint32_t, uint8_t, sRtObject* record, uint32_t) {
    lastData.assign(record->area.data.data, record->area.data.data + record->area.data.dataLength);
    return 0;
}

// A joining engine in this process, connected over TCP to a server that
// runs whenever the engine waits.
class RtServerJoinerTest : public nettest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        HostIntroduce();
        HostCreate(1, OBJ_CLASS_DATA, 4);
        server_->Run();
        clock_->SetPump([this]() { server_->Run(); });
    }

    // Ticks until the engine's lists show what the server announced.
    void Settle() {
        for (int round = 0; round < 5; ++round) {
            clock_->Sleep(1);
            rt_NetcoreTick();
        }
    }
};

TEST_F(RtServerJoinerTest, AJoiningEngineConnectsSeesTheHostAndTakesUpdatesOverUdp) {
    ASSERT_EQ(rt_NetcoreStart(40, 200), 1);
    ASSERT_EQ(rt_NetcoreConnect("127.0.0.1", port_, 1), 1);
    EXPECT_EQ(g_RtEngine.serverUdpPort, port_ + 2);
    EXPECT_EQ(std::string(g_RtEngine.localIp), "127.0.0.1") << "the address the connection was made from";
    EXPECT_LT(g_RtEngine.latency, 5u);
    EXPECT_EQ(rts_SocketsInUse(), g_RtEngine.udp.socketId == -1 ? 1 : 2) << "the pings used the TCP connection";
    if (g_RtEngine.udp.socketId == -1) GTEST_SKIP() << "every local UDP port of 2010..2019 is taken";

    sRtObjectRef* created = nullptr;
    ASSERT_EQ(rt_NetcoreTick(), 1);
    ASSERT_EQ(rt_GetCreatedObjects(created), 1) << "announced while connecting, listed by the first tick";
    const uint32_t hostData = created[0].id;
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
    ASSERT_EQ(rts_GetMetrics(g_RtEngine.udp.socketId, metrics), 1);
    EXPECT_GT(metrics.receiveCount, 0u) << "the update came by UDP";

    EXPECT_EQ(rt_NetcoreDisconnect(), 1);
    Settle();
    EXPECT_EQ(server_->ObjectCount(), 1u) << "the joiner's player went with it";
}

}  // namespace
