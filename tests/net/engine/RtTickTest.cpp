/*
 * Steps the engine's tick with a hand-moved clock and checks what it sends, which errors it
 * reports and how it corrects the net time. A LoopbackPeer stands for a server that stays silent,
 * speaks or closes, and the internal server for one that answers. Heartbeat, tick counter and
 * drift ring live in g_RtEngine.tick, which tests set directly to skip the opening phase or start
 * afresh. TickAfter moves the clock before it ticks, so the tick sees the time as already passed.
 */
#include "net/engine/RtTick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "net/engine/RtEngine.h"
#include "net/engine/RtError.h"
#include "net/engine/RtInternalServer.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtTime.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

using nettest::LoopbackPeer;

class RtTickTest : public nettest::EngineFixture {
protected:
    // Tests compare this count before and after a tick, so the messages sent while connecting do
    // not matter.
    uint32_t NetTimesSent() const { return msg_GetMetrics(1, MSG_ID_NET_TIME)->sent; }

    std::vector<int32_t> TickErrors() {
        const sRtTickError* first = nullptr;
        const int32_t count = rt_GetTickErrors(first);
        std::vector<int32_t> codes;
        for (int32_t index = 0; index < count; ++index) codes.push_back(first[index].code);
        return codes;
    }

    // Ticks once after the clock moved on.
    int32_t TickAfter(uint32_t milliseconds) {
        clock_->Advance(milliseconds);
        return rt_NetcoreTick();
    }
};

TEST_F(RtTickTest, TheFirstSixHundredTicksSendNetTimeEveryTenthTick) {
    LoopbackPeer peer;
    ConnectToPeer(peer);
    std::vector<uint32_t> sendingTicks;
    // Sends fall on ticks 0, 10 and so on up to 590, which makes 60, and the last hundred ticks
    // send none. At 1 ms a tick the run lasts 700 ms, too short for the silence rule to add sends
    // of its own.
    for (uint32_t tick = 0; tick < 700; ++tick) {
        const uint32_t before = NetTimesSent();
        TickAfter(1);
        if (NetTimesSent() != before) sendingTicks.push_back(tick);
    }
    ASSERT_EQ(sendingTicks.size(), 60u);
    for (uint32_t index = 0; index < sendingTicks.size(); ++index) EXPECT_EQ(sendingTicks[index], index * 10);
}

TEST_F(RtTickTest, ASilentServerIsPromptedAndThenReportedEveryTick) {
    LoopbackPeer peer;
    ConnectToPeer(peer);
    // Skips the opening phase with its regular sends, so that what follows is due to silence
    // alone.
    g_RtEngine.tick.counter = 1000;
    ASSERT_EQ(rt_NetcoreTick(), 1);
    const uint32_t start = NetTimesSent();
    EXPECT_EQ(TickAfter(1000), 1);
    EXPECT_EQ(NetTimesSent(), start) << "a second of silence is not yet too long";
    EXPECT_EQ(TickAfter(1), 1);
    EXPECT_EQ(g_RtEngine.tick.heartbeat, RT_HEARTBEAT_QUIET);
    EXPECT_EQ(NetTimesSent(), start + 1);
    // This is 10001 ms into the silence but only 9000 ms after the NET TIME sent at 1001, so no
    // other is due. The next step makes it 10001 ms and one goes out.
    EXPECT_EQ(TickAfter(9000), 1);
    EXPECT_EQ(NetTimesSent(), start + 1);
    EXPECT_EQ(TickAfter(1001), 1);
    EXPECT_EQ(NetTimesSent(), start + 2) << "ten seconds after the last NET TIME";
    EXPECT_EQ(TickAfter(13998), 1) << "25000 ms of silence is not over 25000";
    EXPECT_EQ(g_RtEngine.tick.heartbeat, RT_HEARTBEAT_QUIET);
    EXPECT_EQ(NetTimesSent(), start + 3) << "the ten-second rule again";
    EXPECT_EQ(TickAfter(1), 1);
    EXPECT_EQ(g_RtEngine.tick.heartbeat, RT_HEARTBEAT_LOST);
    EXPECT_EQ(NetTimesSent(), start + 4);
    // The tick that finds the heartbeat lost still returns 1; the error starts with the tick after
    // it.
    EXPECT_EQ(TickAfter(1), -1);
    EXPECT_EQ(TickErrors(), std::vector<int32_t>({RT_ERR_NO_HEARTBEAT}));
    EXPECT_EQ(rt_GetLastError(), RT_ERR_NONFATAL_NETWORK);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(TickAfter(40000), -1) << "well past the 64 s that a 16-bit stamp could measure";
        EXPECT_EQ(TickErrors(), std::vector<int32_t>({RT_ERR_NO_HEARTBEAT}));
    }
    EXPECT_NE(Log().find("error 0: type 77 -> NETCORE: NO NETWORK HEARTBEAT (object 0)"), std::string::npos);
}

TEST_F(RtTickTest, AnsweredNetTimesKeepTheHeartbeat) {
    ASSERT_EQ(ConnectHost(nettest::FreeGamePort()), 1);
    // 100 ticks of 900 ms make 90 seconds, far past the 25 seconds after which an unanswered
    // engine gives up. The server must run after each tick to answer what was sent.
    for (int tick = 0; tick < 100; ++tick) {
        EXPECT_EQ(TickAfter(900), 1) << tick;
        EXPECT_NE(g_RtEngine.tick.heartbeat, RT_HEARTBEAT_LOST);
        rt_RunInternalServer();
    }
}

// The host's frames: the engine's tick, then the server's pass. The server's
// clock is the engine clock, so the net time should read it to within one
// frame, from the first frame on and for good.
TEST_F(RtTickTest, AfterConnectingTheNetTimeKeepsToTheServersClock) {
    ASSERT_EQ(ConnectHost(nettest::FreeGamePort()), 1);
    int32_t worst = 0;
    for (int frame = 0; frame < 400; ++frame) {
        TickAfter(16);
        rt_RunInternalServer();
        // Both clocks are compared in 16 bits and the difference is read as signed, so a wrap
        // between them does no harm: 2 against 65535 gives 3, not -65533.
        const auto error = static_cast<int16_t>(static_cast<uint16_t>(rt_GetNetTime() - rtt_GetMs()));
        worst = std::max(worst, std::abs(static_cast<int32_t>(error)));
    }
    EXPECT_LE(worst, 16);
}

TEST_F(RtTickTest, AHeardServerEndsALostHeartbeat) {
    LoopbackPeer peer;
    ConnectToPeer(peer);
    g_RtEngine.tick.counter = 1000;
    ASSERT_EQ(rt_NetcoreTick(), 1);
    EXPECT_EQ(TickAfter(1001), 1);
    // 26001 ms of silence in total marks the heartbeat as lost, and the following tick reports it.
    EXPECT_EQ(TickAfter(25000), 1);
    EXPECT_EQ(TickAfter(1), -1);
    ASSERT_EQ(g_RtEngine.tick.heartbeat, RT_HEARTBEAT_LOST);
    // The content does not matter here; a message from the server is enough to bring the heartbeat
    // back.
    MSG_NET_OFFSET answer;
    peer.SendStream(nettest::Encode(MSG_ID_NET_OFFSET, answer));
    nettest::PauseForLoopback();
    EXPECT_EQ(TickAfter(1), 1);
    EXPECT_TRUE(TickErrors().empty());
    EXPECT_EQ(g_RtEngine.tick.heartbeat, RT_HEARTBEAT_HEARD);
}

TEST_F(RtTickTest, AClosedConnectionGivesOneErrorAndNothingElse) {
    LoopbackPeer peer;
    ConnectToPeer(peer);
    g_RtEngine.tcp.open = false;
    const uint32_t counter = g_RtEngine.tick.counter;
    const uint32_t sent = NetTimesSent();
    // Five seconds would be long enough to prompt a silent server, yet the tick returns before it
    // counts itself or sends.
    EXPECT_EQ(TickAfter(5000), -1);
    EXPECT_EQ(TickErrors(), std::vector<int32_t>({RT_ERR_CONNECTION_CLOSED}));
    EXPECT_EQ(g_RtEngine.tick.counter, counter);
    EXPECT_EQ(NetTimesSent(), sent);
    EXPECT_EQ(Log().find("Tick Error"), std::string::npos);
}

TEST_F(RtTickTest, AClosingPeerIsAFatalErrorThatDisconnects) {
    LoopbackPeer peer;
    ConnectToPeer(peer);
    peer.CloseStream();
    nettest::PauseForLoopback();
    // The tick that meets the close reports the fatal error and drops back to RT_STATE_CREATED.
    // Later ticks find no connection and give the closed error instead.
    EXPECT_EQ(TickAfter(1), -1);
    EXPECT_EQ(TickErrors(), std::vector<int32_t>({RT_ERR_FATAL_NETWORK}));
    EXPECT_EQ(g_RtEngine.state, RT_STATE_CREATED);
    EXPECT_NE(Log().find("RTS Client Socket: CONNECTION CLOSED!"), std::string::npos);
    EXPECT_EQ(TickAfter(1), -1);
    EXPECT_EQ(TickErrors(), std::vector<int32_t>({RT_ERR_CONNECTION_CLOSED}));
}

TEST_F(RtTickTest, AfterACorrectionTheRingStartsOver) {
    // Five equal drifts trigger a correction. Drifts measured before it no longer apply, and
    // keeping them would move the net time a second time.
    for (int drift = 0; drift < 5; ++drift) clt_ProcessNetOffset(MSG_NET_OFFSET{{}, 20});
    for (int32_t value : g_RtEngine.tick.drift) EXPECT_EQ(value, 0);
    EXPECT_EQ(g_RtEngine.tick.driftCount, 0u);
}

TEST_F(RtTickTest, ChangeListsAreBoundedAndReportWhenFull) {
    LoopbackPeer peer;
    ConnectToPeer(peer, 1, 2);
    const auto create = [](uint32_t id) {
        MSG_OBJECT_CREATE record;
        record.objectId = id;
        record.object.objectClass = OBJ_CLASS_DATA;
        record.object.transport = 4;
        return nettest::Encode(MSG_ID_OBJECT_CREATE, record);
    };
    const auto remove = [](uint32_t id) {
        MSG_OBJECT_DELETE record;
        record.objectId = id;
        return nettest::Encode(MSG_ID_OBJECT_DELETE, record);
    };
    // Joined into one stream so that a single tick handles the lot. It holds four creates, for 2,
    // 3, 2 and 2, but the list has room for three, so the last one raises the error for object 2.
    // The two deletes fit.
    peer.SendStream(nettest::Join({create(2), create(3), remove(2), create(2), remove(2), create(2)}));
    nettest::PauseForLoopback();
    EXPECT_EQ(TickAfter(1), -1);
    const sRtTickError* first = nullptr;
    ASSERT_EQ(rt_GetTickErrors(first), 1);
    EXPECT_EQ(first[0].code, RT_ERR_ID_LIST_FULL);
    EXPECT_EQ(first[0].objectId, 2u);
    sRtObjectRef* created = nullptr;
    EXPECT_EQ(rt_GetCreatedObjects(created), 3) << "room for as many entries as objects";
    sRtObjectRef* deleted = nullptr;
    EXPECT_EQ(rt_GetDeletedObjects(deleted), 2);
}

TEST_F(RtTickTest, ATickKeepsAtMostNineteenErrors) {
    // The ids 0 to 19 number the errors. The first 19 are kept and the last is dropped, so the
    // final entry is 18.
    for (int error = 0; error < 20; ++error) clt_AddTickError(RT_ERR_NO_HEARTBEAT, static_cast<uint32_t>(error));
    const sRtTickError* first = nullptr;
    EXPECT_EQ(rt_GetTickErrors(first), 19);
    EXPECT_EQ(first[18].objectId, 18u);
}

TEST_F(RtTickTest, FiveAgreeingDriftsMoveTheNetTime) {
    // The net time moves only after five drifts of one sign. 12, 15, 11, 14 and 13 move it by 13,
    // while four times 40 and one -30 move nothing although their mean is 26. In the last row the
    // fifth 30 moves it and the two 12s only begin a new ring.
    const struct {
        std::vector<int16_t> offsets;
        int32_t moved;
    } cases[] = {
        {{12, 15, 11, 14, 13}, 13},
        {{12, 15, 11, 14, -3}, 0},
        {{30, 30, 30}, 0},
        {{-20, -20, -20, -20, -20}, -20},
        {{40, 40, 40, 40, -30}, 0},
        {{30, 30, 30, 30, 30, 12, 12}, 30},
    };
    for (const auto& entry : cases) {
        g_RtEngine.tick = sRtTickState();
        rtt_ResetNetTime();
        rtt_SetLatency(5);
        const uint32_t before = rtt_LiveNetTime();
        for (int16_t offset : entry.offsets) {
            MSG_NET_OFFSET record;
            // The engine takes the latency off the offset again, so 17 is sent to produce a drift
            // of 12. The clock stands still meanwhile, which leaves the correction as the only
            // change in the net time.
            record.offset = static_cast<int16_t>(offset + 5);
            clt_ProcessNetOffset(record);
        }
        EXPECT_EQ(static_cast<int32_t>(rtt_LiveNetTime() - before), entry.moved) << entry.offsets.size();
        EXPECT_EQ(g_NetDrift, entry.offsets.back());
    }
}

}  // namespace
