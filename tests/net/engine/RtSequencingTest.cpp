/*
 * Drives the engine's receive bookkeeping for numbered datagrams, from noticing a gap to choosing
 * how a lost object message is repaired. msg_CheckOverdue records an arriving number in the
 * socket's cRtSeqHistory and, once the test clock has moved, asks the loopback peer for what is
 * missing. msg_SaveRecovery stores what was sent, and msg_Recover searches those records to pick a
 * plan. The history and plan tests work on plain values; the socket tests share g_RtEngine and
 * call OpenUdp first.
 */
#include "net/engine/RtMessageModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtRecoveryLog.h"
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
        // No stream is connected here, tcp is merely flagged open. A failed rts_Create would store
        // -1, so tests compare the returned index with 0; a helper that returns a value cannot use
        // ASSERT itself.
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
    // Number 2 is left out. Low stays on 1, the end of the unbroken run, and High is one past the
    // newest number, 3 + 1 = 4.
    for (uint8_t sequence : {0, 1, 3}) msg_CheckOverdue(udp, sequence);
    const cRtSeqHistory* history = msg_History(udp);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->Low(), 1);
    EXPECT_EQ(history->High(), 4);
    EXPECT_TRUE(peer.ReceiveDatagram().empty()) << "nothing is overdue while no millisecond has passed";

    // A known start value shows that the two copies use up one number: both carry 17 and the
    // counter stops at 18.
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
    // Asking marks 2 as arrived although it has not come yet, which keeps later calls from asking
    // again.
    EXPECT_TRUE(history->Arrived(2)) << "asked for once";
    EXPECT_NE(Log().find("-----socket " + std::to_string(udp) + ", packet 2 overdue."), std::string::npos);

    // The missing datagram comes at last. Low is still 1 because 4 was recorded before 2 was
    // marked as requested, and High is 5.
    msg_CheckOverdue(udp, 2);
    EXPECT_NE(Log().find("out-of-order sequence 2, socket " + std::to_string(udp) + ", between 1 and 5"),
              std::string::npos);
    EXPECT_TRUE(peer.ReceiveDatagram().empty()) << "no second request";
}

TEST(RtSeqHistoryTest, TheCounterWrapsPast255) {
    cRtSeqHistory history;
    EXPECT_EQ(history.Record(254, 10), ARRIVAL_NEWEST);
    EXPECT_EQ(history.Record(255, 10), ARRIVAL_NEWEST);
    history.MarkRequested(1);
    history.MarkRequested(50);
    history.MarkRequested(51);
    // Recording 0 puts the high mark at 1 and clears slots 1 to 50, so the marks set above on 1
    // and 50 vanish while 51 keeps its own. Marks left from the counter's previous round would
    // otherwise make new numbers look already received.
    EXPECT_EQ(history.Record(0, 10), ARRIVAL_NEWEST);
    EXPECT_EQ(history.High(), 1);
    EXPECT_FALSE(history.Arrived(1));
    EXPECT_FALSE(history.Arrived(50));
    EXPECT_TRUE(history.Arrived(51)) << "only the 50 numbers from the high mark are cleared";
    EXPECT_EQ(history.Low(), 0);
    EXPECT_FALSE(history.InWindow(0));
    // Skipping 1 holds Low at 0 and moves High to 3, which puts 1 inside the window.
    EXPECT_EQ(history.Record(2, 10), ARRIVAL_NEWEST);
    EXPECT_TRUE(history.InWindow(1));
    EXPECT_EQ(history.Record(1, 11), ARRIVAL_LATE) << "a late number inside the window";
    EXPECT_EQ(history.High(), 3) << "late arrivals leave the high mark";
}

// Datagrams reordered over more than one gap, sent twice, or sent again
// long after: each number counts once and the marks never go back.
TEST(RtSeqHistoryTest, ReorderedAndDuplicatedNumbers) {
    // The rows share one history, so a row depends on those above it. Low moves only when a newest
    // number is recorded: 2 comes late and leaves it at 1, then 7 carries it to 2, where the
    // missing 3 stops it. Near the end, 137 lies 127 past the high mark of 10 and still counts as
    // ahead of it, not as an old number.
    const struct {
        uint8_t sequence;
        eRtArrival arrival;
        uint8_t low;
        uint8_t high;
    } arrivals[] = {
        {0, ARRIVAL_NEWEST, 0, 1},     {1, ARRIVAL_NEWEST, 1, 2},     {4, ARRIVAL_NEWEST, 1, 5},
        {2, ARRIVAL_LATE, 1, 5},       {7, ARRIVAL_NEWEST, 2, 8},     {4, ARRIVAL_DUPLICATE, 2, 8},
        {3, ARRIVAL_LATE, 2, 8},       {1, ARRIVAL_DUPLICATE, 2, 8},  {6, ARRIVAL_LATE, 2, 8},
        {8, ARRIVAL_NEWEST, 4, 9},     {5, ARRIVAL_LATE, 4, 9},       {9, ARRIVAL_NEWEST, 9, 10},
        {7, ARRIVAL_DUPLICATE, 9, 10}, {9, ARRIVAL_DUPLICATE, 9, 10}, {0, ARRIVAL_DUPLICATE, 9, 10},
        {137, ARRIVAL_NEWEST, 9, 138}, {10, ARRIVAL_LATE, 9, 138},   {139, ARRIVAL_NEWEST, 10, 140},
    };
    cRtSeqHistory history;
    for (const auto& entry : arrivals) {
        EXPECT_EQ(history.Record(entry.sequence, 5), entry.arrival) << static_cast<int>(entry.sequence);
        EXPECT_EQ(history.Low(), entry.low) << static_cast<int>(entry.sequence);
        EXPECT_EQ(history.High(), entry.high) << static_cast<int>(entry.sequence);
    }
}

// A number asked for again counts for the marks at once; its
// retransmission is still taken once, even behind the low mark.
TEST(RtSeqHistoryTest, ARequestedNumberIsTakenOnceWhenItComes) {
    cRtSeqHistory history;
    for (uint8_t sequence : {0, 1, 3}) history.Record(sequence, 5);
    // This closes the only hole in 0 to 4, so recording 4 takes Low from 1 straight to 4.
    history.MarkRequested(2);
    EXPECT_EQ(history.Record(4, 6), ARRIVAL_NEWEST);
    EXPECT_EQ(history.Low(), 4);
    // A request is remembered apart from an arrival: the first 2 is late, not a duplicate, and
    // only the second copy is refused.
    EXPECT_EQ(history.Record(2, 7), ARRIVAL_LATE);
    EXPECT_EQ(history.Record(2, 8), ARRIVAL_DUPLICATE);
    EXPECT_EQ(history.Low(), 4);
    EXPECT_EQ(history.High(), 5);
}

// One datagram that arrives twice, long after the window moved on, is
// dropped: it asks for nothing and the next number is overdue-free.
TEST_F(RtSequencingTest, ADuplicateBehindTheWindowIsDroppedAndAsksForNothing) {
    LoopbackPeer peer;
    const int32_t udp = OpenUdp(peer);
    ASSERT_GT(udp, 0);
    for (uint8_t sequence = 0; sequence < 10; ++sequence) {
        EXPECT_EQ(msg_CheckOverdue(udp, sequence), 1);
        clock_->Advance(1);
    }
    // The result 0 means the datagram is dropped, 1 that it is accepted. Had 3 counted as newest,
    // High would have gone back to 4.
    EXPECT_EQ(msg_CheckOverdue(udp, 3), 0);
    const cRtSeqHistory* history = msg_History(udp);
    EXPECT_EQ(history->Low(), 9);
    EXPECT_EQ(history->High(), 10);
    // A gap would be overdue after this wait, so the silence that follows shows that the duplicate
    // opened none.
    clock_->Advance(5);
    EXPECT_EQ(msg_CheckOverdue(udp, 10), 1);
    EXPECT_TRUE(peer.ReceiveDatagram().empty()) << "nothing is asked for again";
    EXPECT_EQ(msg_GetMetrics(1, MSG_ID_RETRANSMIT)->sent, 0u);
    EXPECT_NE(Log().find("duplicate sequence 3, socket " + std::to_string(udp) + ", between 9 and 10, dropped"),
              std::string::npos);
}

TEST(RtRecoveryPlanTest, PlansByLostTypeAndLastLaterMessage) {
    // 47 is what msg_LastAssociated returns when it finds no later message, so those rows depend
    // on the lost type alone. A later 15 aborts the connection for a lost 15, 25 or 16, while a
    // later 16 lets a lost 15 or 25 be ignored.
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
    // Recovering 10 looks for object 7 in the records before 13. It passes over 11, which belongs
    // to object 8, and finds the update at 12, so the create is resent together with an update.
    msg_SaveRecovery(udp, 10, MSG_ID_OBJECT_CREATE, 7);
    msg_SaveRecovery(udp, 11, MSG_ID_REAL_UPDATE, 8);
    msg_SaveRecovery(udp, 12, MSG_ID_REAL_UPDATE, 7);
    EXPECT_EQ(msg_Recover(udp, 10, 13), RECOVERY_RESEND_CREATE_AND_UPDATE);
    EXPECT_NE(Log().find("msg recovery plan: RESEND CREATE & UPDATE\n"), std::string::npos);
    EXPECT_EQ(msg_LastAssociated(udp, 10, 12, 7), 47) << "current itself is not searched";
    // The create at 2 follows the delete at 250 across the wrap. If the search reached it, the
    // plan would be to abort the connection; as it does not, the delete is resent.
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
    // The first send has no predecessor and so no interval; the second, 40 ms later, sets both
    // intervals to 40. lastSize holds the latest size, 80, not a sum.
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
