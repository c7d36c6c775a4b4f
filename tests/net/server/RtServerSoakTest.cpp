/*
 * Plays a host, its in-process server and one hand-made joiner through 60100 frames of a test
 * clock and checks that two numbered streams arrive whole. In a frame both sides send, then the
 * server runs, the host's engine ticks and the joiner reads. The receiving ends append the numbers
 * they get to vectors, and Counted compares these with the senders' counters. At the cut the first
 * visit's vectors and counters are copied out and numbering starts over, so that the two visits
 * are judged apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "net/engine/RtEngine.h"
#include "net/engine/RtInternalServer.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtTick.h"
#include "net/server/RtServerLibrary.h"
#include "net/server/cRtServer.h"
#include "tests/net/engine/EngineFixture.h"
#include "tests/net/server/RawClient.h"

namespace {

using nettest::RawClient;

constexpr uint32_t kFrameMs = 10;
// 60000 frames of 10 ms make 600 seconds; changing kFrameMs or kFrames also moves the expected
// totals in the test.
constexpr uint32_t kFrames = 60000;
constexpr uint32_t kKillFrame = 30000;
constexpr uint32_t kPerFrame = 2;

// At namespace scope because Collect, a plain function handed to the engine as a callback, has to
// reach it. The test empties it at the start and again at the cut.
std::vector<uint32_t> hostReceived;

// Reads four bytes without a length check, so the payload must come from Bytes. The copy keeps the
// read valid at an unaligned address.
uint32_t Number(const uint8_t* bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::vector<uint8_t> Bytes(uint32_t number) {
    std::vector<uint8_t> bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

int32_t Collect(uint32_t, uint8_t, sRtObject* record, uint32_t) {
    hostReceived.push_back(Number(record->area.data.data));
    return 0;
}

// The joining machine, played by hand: its player and data objects, the
// host's objects as it knows them, and the numbered updates it received.
struct Joiner {
    explicit Joiner(int32_t port) : client(static_cast<uint16_t>(port + 1)) {
        client.Introduce(40, 200, 1);
        client.Create(1, OBJ_CLASS_REAL, 1);
        client.Create(2, OBJ_CLASS_DATA, 4);
    }
    // Handles what has arrived. The first real object announced is taken for the host's player,
    // and the joiner's data object 2 is directed at it at once. SendUpdates waits for that id, so
    // no numbered update leaves before it has a receiver; one sent earlier would count as lost.
    void Read() {
        for (const std::vector<uint8_t>& message : client.Receive(0)) {
            if (message[3] == MSG_ID_OBJECT_CREATE) {
                const auto create = RawClient::Decoded<MSG_OBJECT_CREATE>(message);
                if (create.object.objectClass == OBJ_CLASS_REAL && hostPlayer == 0) {
                    hostPlayer = create.objectId;
                    client.Direct(2, {hostPlayer});
                }
            } else if (message[3] == MSG_ID_DATA_UPDATE) {
                received.push_back(Number(RawClient::Decoded<MSG_DATA_UPDATE>(message).data));
            }
        }
    }
    void SendUpdates() {
        if (hostPlayer == 0) return;
        for (uint32_t update = 0; update < kPerFrame; ++update) client.Data(2, Bytes(sent++));
    }

    RawClient client;
    uint32_t hostPlayer = 0;
    uint32_t sent = 0;
    std::vector<uint32_t> received;
};

// Catches loss, repeats and disorder together: the size must match and each number must equal its
// index, so {0, 2, 1} fails at index 1. Checking the size first also keeps the loop inside the
// vector.
bool Counted(const std::vector<uint32_t>& numbers, uint32_t count) {
    if (numbers.size() != count) return false;
    for (uint32_t index = 0; index < count; ++index) {
        if (numbers[index] != index) return false;
    }
    return true;
}

class RtServerSoakTest : public nettest::EngineFixture {};

// Ten minutes of play on the test clock: the host and a joiner each send
// two hundred numbered updates a second to the other; halfway the joiner's
// connection is cut and it joins again. Every update sent while both were
// there arrives, once and in order, and nothing is left behind.
TEST_F(RtServerSoakTest, TenMinutesOfUpdatesWithAJoinerCutAndBack) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_EQ(ConnectHost(port), 1);
    uint32_t player = 0;
    uint32_t data = 0;
    ASSERT_EQ(rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(player, 1), 1);
    ASSERT_EQ(rt_CreateObject(data, OBJ_CLASS_DATA, 1, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(data, 4), 1);

    auto joiner = std::make_unique<Joiner>(port);
    uint32_t joinerPlayer = 0;
    uint32_t hostSent = 0;
    uint32_t joins = 0;
    uint32_t leaves = 0;
    hostReceived.clear();
    std::vector<uint32_t> firstVisit;
    std::vector<uint32_t> firstVisitReceived;
    uint32_t firstVisitSent = 0;
    uint32_t firstVisitHostSent = 0;
    // The 100 frames after kFrames send nothing; they give updates still on their way time to
    // arrive before the totals are compared.
    for (uint32_t frame = 0; frame < kFrames + 100; ++frame) {
        clock_->Advance(kFrameMs);
        const bool sending = frame < kFrames;
        // The host starts numbering once it knows the joiner's player, which is also when the
        // directed list is set, so number 0 already has a receiver.
        if (sending && joinerPlayer != 0) {
            for (uint32_t update = 0; update < kPerFrame; ++update) {
                const std::vector<uint8_t> bytes = Bytes(hostSent++);
                ASSERT_EQ(rt_DataObjectUpdate(data, static_cast<uint8_t>(bytes.size()), bytes.data()), 1);
            }
        }
        if (sending) joiner->SendUpdates();
        rt_RunInternalServer();
        ASSERT_EQ(rt_NetcoreTick(), 1) << "frame " << frame;
        sRtObjectRef* changes = nullptr;
        const int32_t created = rt_GetCreatedObjects(changes);
        for (int32_t index = 0; index < created; ++index) {
            if (changes[index].objectClass == OBJ_CLASS_REAL) {
                joinerPlayer = changes[index].id;
                ASSERT_EQ(rt_SetDirectedObjectList(data, 1, &joinerPlayer), 1);
                ++joins;
            } else {
                // The joiner's other object is its data object. It is a new object after the
                // second join, so Collect has to be registered again.
                ASSERT_EQ(rt_RegisterContinuousUpdate(changes[index].id, 0, Collect), 1);
            }
        }
        leaves += static_cast<uint32_t>(rt_GetDeletedObjects(changes));
        joiner->Read();
        // Copied after both sides have read, so this frame's updates count too. The copy of sent
        // is needed because SendUpdates goes on raising it on the killed client until the joiner
        // is replaced.
        if (frame == kKillFrame) {
            firstVisit = hostReceived;
            firstVisitReceived = joiner->received;
            firstVisitSent = joiner->sent;
            firstVisitHostSent = hostSent;
            hostReceived.clear();
            joiner->client.Kill();
            joinerPlayer = 0;
        }
        // Fifty frames leave the server time to notice the cut. The new Joiner numbers from 0, and
        // hostSent is reset to match.
        if (frame == kKillFrame + 50) {
            ASSERT_EQ(leaves, 2u) << "the cut joiner's objects were deleted at the host";
            hostSent = 0;
            joiner = std::make_unique<Joiner>(port);
        }
    }
    EXPECT_EQ(joins, 2u);
    // Guards against a run that passes by sending next to nothing. At most 60000 are possible: two
    // in each of frames 1 to 30000, as frame 0 ends before the joiner knows the host's player.
    EXPECT_GT(firstVisitSent, 50000u);
    EXPECT_TRUE(Counted(firstVisit, firstVisitSent)) << firstVisit.size() << " of " << firstVisitSent;
    EXPECT_TRUE(Counted(firstVisitReceived, firstVisitHostSent))
        << firstVisitReceived.size() << " of " << firstVisitHostSent;
    EXPECT_TRUE(Counted(hostReceived, joiner->sent)) << hostReceived.size() << " of " << joiner->sent;
    EXPECT_TRUE(Counted(joiner->received, hostSent)) << joiner->received.size() << " of " << hostSent;
    cRtServer* server = rt_IntServer();
    ASSERT_NE(server, nullptr);
    // Two objects of the host and two of the second joiner; leftovers of the first visit would
    // raise the count.
    EXPECT_EQ(server->ObjectCount(), 4u);
    joiner->client.Kill();
    for (int frame = 0; frame < 3; ++frame) {
        nettest::PauseForLoopback();
        rt_RunInternalServer();
        rt_NetcoreTick();
    }
    EXPECT_EQ(server->ObjectCount(), 2u) << "the joiner's objects are gone with it";
    EXPECT_EQ(server->ConnectionCount(), 1u);
}

}  // namespace
