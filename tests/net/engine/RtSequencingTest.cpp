#include "net/engine/RtMessageModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtSeqHistory.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

using nettest::LoopbackPeer;

class RtSequencingTest : public nettest::EngineFixture {
protected:
    // The engine's UDP connection to the peer.
    int32_t OpenUdp(LoopbackPeer& peer) {
        CreateModules();
        sRtSocketRequest request;
        request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
        request.remoteAddress = "127.0.0.1";
        request.remotePort = peer.UdpPort();
        const int32_t udp = rts_Create(request, 0);
        g_RtEngine.udp.socketId = udp;
        g_RtEngine.udp.open = true;
        g_RtEngine.tcp.open = true;
        return udp;
    }
};

TEST_F(RtSequencingTest, AGapIsRequestedTwiceOnceOverdueThenLoggedWhenLate) {
    LoopbackPeer peer;
    const int32_t udp = OpenUdp(peer);
    ASSERT_GT(udp, 0);
    for (uint8_t sequence : {0, 1, 3}) msg_CheckOverdue(udp, sequence);
    const cRtSeqHistory* history = msg_History(udp);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->Low(), 1);
    EXPECT_EQ(history->High(), 4);
    EXPECT_TRUE(peer.ReceiveDatagram().empty()) << "nothing is overdue while no millisecond has passed";

    g_RtEngine.udp.sendSequence = 17;
    clock_->Advance(1);
    msg_CheckOverdue(udp, 4);
    for (int copy = 0; copy < 2; ++copy) {
        const std::vector<uint8_t> request = peer.ReceiveDatagram();
        ASSERT_EQ(request.size(), 8u) << copy;
        EXPECT_EQ(request[3], MSG_ID_RETRANSMIT);
        EXPECT_EQ(request[2], 17) << "both copies carry one sequence number";
        EXPECT_EQ(request[6], 2);
        EXPECT_EQ(request[7], 2);
    }
    EXPECT_EQ(g_RtEngine.udp.sendSequence, 18);
    EXPECT_TRUE(history->Arrived(2)) << "asked for once";
    EXPECT_NE(Log().find("-----socket " + std::to_string(udp) + ", packet 2 overdue."), std::string::npos);

    msg_CheckOverdue(udp, 2);
    EXPECT_NE(Log().find("out-of-order sequence 2, socket " + std::to_string(udp) + ", between 1 and 5"),
              std::string::npos);
    EXPECT_TRUE(peer.ReceiveDatagram().empty()) << "no second request";
}

TEST(RtSeqHistoryTest, TheCounterWrapsPast255) {
    cRtSeqHistory history;
    EXPECT_FALSE(history.Record(254, 10));
    EXPECT_FALSE(history.Record(255, 10));
    history.MarkArrived(1);
    history.MarkArrived(50);
    history.MarkArrived(51);
    EXPECT_FALSE(history.Record(0, 10));
    EXPECT_EQ(history.High(), 1);
    EXPECT_FALSE(history.Arrived(1));
    EXPECT_FALSE(history.Arrived(50));
    EXPECT_TRUE(history.Arrived(51)) << "only the 50 numbers from the high mark are cleared";
    EXPECT_EQ(history.Low(), 0);
    EXPECT_FALSE(history.InWindow(0));
    EXPECT_FALSE(history.Record(2, 10));
    EXPECT_TRUE(history.InWindow(1));
    EXPECT_TRUE(history.Record(1, 11)) << "a late number inside the window";
    EXPECT_EQ(history.High(), 3) << "late arrivals leave the high mark";
}

TEST(RtRecoveryPlanTest, PlansByLostTypeAndLastLaterMessage) {
    const struct {
        uint8_t lost;
        uint8_t later;
        eRtRecoveryPlan plan;
    } cases[] = {
        {15, 47, RECOVERY_RESEND_CREATE},        {15, 15, RECOVERY_ABORT_CONNECTION},
        {15, 25, RECOVERY_RESEND_CREATE_AND_UPDATE}, {15, 16, RECOVERY_IGNORE_MSG},
        {25, 47, RECOVERY_RESEND_UPDATE},        {25, 15, RECOVERY_ABORT_CONNECTION},
        {25, 25, RECOVERY_RESEND_UPDATE},        {25, 16, RECOVERY_IGNORE_MSG},
        {16, 47, RECOVERY_RESEND_DELETE},        {16, 15, RECOVERY_ABORT_CONNECTION},
        {16, 25, RECOVERY_ABORT_CONNECTION},     {16, 16, RECOVERY_ABORT_CONNECTION},
        {18, 47, RECOVERY_IGNORE_MSG},           {27, 25, RECOVERY_IGNORE_MSG},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(msg_PlanFor(entry.lost, entry.later), entry.plan) << int(entry.lost) << " " << int(entry.later);
    }
}

TEST_F(RtSequencingTest, RecoveryFindsTheLastLaterMessageOnTheSameObject) {
    LoopbackPeer peer;
    const int32_t udp = OpenUdp(peer);
    msg_SaveRecovery(udp, 10, MSG_ID_OBJECT_CREATE, 7);
    msg_SaveRecovery(udp, 11, MSG_ID_REAL_UPDATE, 8);
    msg_SaveRecovery(udp, 12, MSG_ID_REAL_UPDATE, 7);
    EXPECT_EQ(msg_Recover(udp, 10, 13), RECOVERY_RESEND_CREATE_AND_UPDATE);
    EXPECT_NE(Log().find("msg recovery plan: RESEND CREATE & UPDATE\n"), std::string::npos);
    EXPECT_EQ(msg_LastAssociated(udp, 10, 12, 7), 47) << "current itself is not searched";
    msg_SaveRecovery(udp, 250, MSG_ID_OBJECT_DELETE, 3);
    msg_SaveRecovery(udp, 2, MSG_ID_OBJECT_CREATE, 3);
    EXPECT_EQ(msg_LastAssociated(udp, 250, 5, 3), 47) << "the search does not wrap";
    EXPECT_EQ(msg_Recover(udp, 250, 5), RECOVERY_RESEND_DELETE);
    msg_ClearRecovery(udp);
    EXPECT_EQ(msg_Recover(udp, 10, 13), RECOVERY_IGNORE_MSG);

    msg_SaveRecovery(g_RtEngine.tcp.socketId, 1, MSG_ID_OBJECT_CREATE, 9);
    EXPECT_EQ(msg_Recover(0, 1, 2), RECOVERY_IGNORE_MSG) << "streams keep no records";
}

TEST_F(RtSequencingTest, MetricsCountTypesOneTo45AndAllocateOnce) {
    CreateModules();
    msg_UpdateMetrics(1, MSG_ID_OBJECT_CREATE, 73, RT_METRIC_SENT);
    clock_->Advance(40);
    msg_UpdateMetrics(1, MSG_ID_OBJECT_CREATE, 80, RT_METRIC_SENT);
    const sRtMetric* metric = msg_GetMetrics(1, MSG_ID_OBJECT_CREATE);
    ASSERT_NE(metric, nullptr);
    EXPECT_EQ(metric->sent, 2u);
    EXPECT_EQ(metric->lastSize, 80u);
    EXPECT_EQ(metric->sendInterval, 40u);
    EXPECT_EQ(metric->longestSendInterval, 40u);
    EXPECT_EQ(msg_GetMetrics(1, MSG_ID_BANDWIDTH_VALUE), nullptr);
    msg_UpdateMetrics(1, MSG_ID_BANDWIDTH_VALUE, 10, RT_METRIC_RECEIVED);
    EXPECT_EQ(AllocateMetrics(), 3);
    EXPECT_EQ(msg_Create(), -1) << "a second module while the first exists fails";
    EXPECT_NE(Log().find("MSG AllocateMetrics... message metric buffers already allocated."), std::string::npos);
}

}  // namespace
