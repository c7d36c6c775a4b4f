/*
 * Drives the engine's client receive path with messages from a scripted peer and checks the effect
 * on its objects, its carried bytes and its log. Messages usually travel over a real loopback TCP
 * connection: Deliver sends them, pauses and lets clt_Receive read once, which gives 3 when
 * something was handled and 1 when there was nothing to apply. Datagrams and malformed messages
 * take their own routes, the latter straight into clt_ParseMessage.
 */
#include "net/engine/RtClientReceive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/engine/RtClientParse.h"
#include "net/engine/RtClientSend.h"
#include "net/engine/RtConnections.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtSockets.h"
#include "platform/net/Socket.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

namespace net = platform::net;
using nettest::Encode;
using nettest::Join;
using nettest::LoopbackPeer;
using nettest::PauseForLoopback;

// A server object of the class under the server's id, active.
std::vector<uint8_t> Create(uint32_t id, uint8_t objectClass = OBJ_CLASS_DATA) {
    MSG_OBJECT_CREATE record;
    record.objectId = id;
    record.object.objectClass = objectClass;
    record.object.id = id;
    record.object.transport = 4;
    record.object.flags = OBJ_FLAG_IN_USE;
    // Derived from the id so that a test can tell an untouched object from a changed one: object
    // 41 starts with 410.
    record.object.uniqueId = id * 10;
    return Encode(MSG_ID_OBJECT_CREATE, record);
}

size_t Created() { return g_RtEngine.createdObjects.entries.size(); }

// Global, so the count survives from one test to the next; a test that relies on it sets it to 0
// first.
int32_t callbackCalls = 0;

int32_t CountCall(uint32_t, uint8_t, sRtObject*, uint32_t) { return ++callbackCalls; }

// Whether the object is among the objects in use (a deleted record keeps
// its contents, so its own flags do not tell).
bool InUse(uint32_t id) {
    // Rebuilt on every call so that the answer covers the messages handled since the last one.
    clt_BuildObjectLists();
    sRtObjectRef* first = nullptr;
    const int32_t count = rt_GetObjectList(5, first);
    for (int32_t index = 0; index < count; ++index) {
        if (first[index].id == id) return true;
    }
    return false;
}

class RtClientReceiveTest : public nettest::EngineFixture {
protected:
    void SetUp() override {
        // The base must run first: it resets the engine state, which would undo the connection
        // made by ConnectToPeer.
        EngineFixture::SetUp();
        ConnectToPeer(peer_);
    }

    // Sends the bytes and lets the engine read them once.
    int32_t Deliver(const std::vector<uint8_t>& bytes) {
        peer_.SendStream(bytes);
        // Without the pause the single read below could find nothing, or only part of the bytes.
        PauseForLoopback();
        return clt_Receive();
    }

    // Outlives TearDown, since gtest destroys the fixture object only afterwards, so the engine
    // shuts down while the peer's sockets are still open.
    LoopbackPeer peer_;
};

TEST_F(RtClientReceiveTest, AMessageCutByAReadIsCompletedByTheNext) {
    const std::vector<uint8_t> first = Create(41);
    const std::vector<uint8_t> second = Create(42);
    EXPECT_EQ(Deliver(first), 3);
    EXPECT_EQ(g_RtEngine.tcp.carryCount, 0u) << "a read that ends on a message boundary keeps nothing";
    std::vector<uint8_t> stream = Join({Create(43), second});
    // Creations of the same class have the same length here, so this cut falls seven bytes into
    // the second message, the creation of 42, and those seven bytes are what the engine has to
    // carry over.
    const size_t cut = first.size() + 7;
    EXPECT_EQ(Deliver(std::vector<uint8_t>(stream.begin(), stream.begin() + static_cast<long>(cut))), 3);
    EXPECT_EQ(Created(), 2u);
    EXPECT_EQ(g_RtEngine.tcp.carryCount, 7u);
    EXPECT_NE(Log().find("CRM: tcp frag of size 7 stored"), std::string::npos);
    // The remainder completes the seven kept bytes, which makes 42 the third entry after 41 and
    // 43.
    EXPECT_EQ(Deliver(std::vector<uint8_t>(stream.begin() + static_cast<long>(cut), stream.end())), 3);
    EXPECT_EQ(Created(), 3u);
    EXPECT_EQ(g_RtEngine.createdObjects.entries[2].id, 42u) << "in order";
    EXPECT_EQ(g_RtEngine.tcp.carryCount, 0u);
    EXPECT_EQ(clt_Receive(), 1) << "nothing left";
}

TEST_F(RtClientReceiveTest, ASizeBelowTheHeaderDropsTheRestOfTheRead) {
    // The size shifts the ids as well, giving 41 and 50 in the first round and 44 and 53 in the
    // second, so objects of one round cannot satisfy the checks of the other.
    for (uint8_t size : {0, 3}) {
        std::vector<uint8_t> stream = Create(41 + size);
        stream.push_back(size);
        // Without a usable size byte the start of the next message cannot be known. The intact
        // creation behind this filler is therefore lost too, and nothing is carried into the next
        // read.
        stream.insert(stream.end(), {9, 9, 9, 9, 9, 9, 9});
        const std::vector<uint8_t> after = Create(50 + size);
        stream.insert(stream.end(), after.begin(), after.end());
        EXPECT_EQ(Deliver(stream), 3);
        EXPECT_TRUE(InUse(41 + size));
        EXPECT_FALSE(InUse(50 + size)) << static_cast<int>(size);
        EXPECT_EQ(g_RtEngine.tcp.carryCount, 0u);
    }
}

TEST_F(RtClientReceiveTest, DatagramsCountOnlyFromTheServerAndWithARightChecksum) {
    ASSERT_EQ(Deliver(Create(41)), 3);
    ASSERT_EQ(clt_CreateUdpConn("127.0.0.1", 0, peer_.UdpPort()), 1);
    const uint16_t enginePort = rts_LocalPort(g_RtEngine.udp.socketId);
    const auto uniqueIdMessage = [](uint32_t value, uint8_t sequence) {
        MSG_UNIQUE_ID record;
        record.header.sequence = sequence;
        record.object = 41;
        record.uniqueId = value;
        return Encode(MSG_ID_UNIQUE_ID, record);
    };
    std::vector<uint8_t> damaged = uniqueIdMessage(7, 0);
    // Flipping a bit after encoding leaves the checksum that was computed for the old bytes, so
    // the two no longer agree.
    damaged[12] ^= 0x40;
    peer_.SendDatagram(damaged, enginePort);
    const net::SocketHandle stranger = net::OpenSocket(true);
    net::Bind(stranger, net::Ipv4Endpoint{nettest::kLoopback, 0});
    // This message is correctly encoded and comes from the same loopback address as the peer's, so
    // its source port is all that gives the stranger away.
    const std::vector<uint8_t> injected = uniqueIdMessage(8, 0);
    net::SendTo(stranger, injected.data(), injected.size(), net::Ipv4Endpoint{nettest::kLoopback, enginePort});
    PauseForLoopback();
    // Two calls for the two datagrams; a dropped one gives 1, the same result as having nothing to
    // read.
    EXPECT_EQ(clt_Receive(), 1);
    EXPECT_EQ(clt_Receive(), 1);
    sRtObject* record = nullptr;
    obj_GetObject(41, record);
    EXPECT_EQ(record->uniqueId, 410u) << "neither the damaged nor the stranger's message was applied";
    EXPECT_NE(Log().find("bad checksum on udp socket!!!"), std::string::npos);
    EXPECT_NE(Log().find("CRM: udp datagram from 127.0.0.1 port"), std::string::npos);
    peer_.SendDatagram(uniqueIdMessage(9, 1), enginePort);
    PauseForLoopback();
    EXPECT_EQ(clt_Receive(), 3);
    // The pointer fetched earlier still refers to the object's own record, so the applied value
    // shows through it without another lookup.
    EXPECT_EQ(record->uniqueId, 9u);
    net::CloseSocket(stranger);
}

TEST_F(RtClientReceiveTest, SendingAServerTypeFailsAndMarksTheConnectionClosed) {
    for (uint8_t type : {MSG_ID_UNIQUE_ID, MSG_ID_NAME_RESULT}) {
        // Set again in each round because the failed send clears it; otherwise the second type
        // would pass the last check without proving anything.
        g_RtEngine.tcp.open = true;
        MSG_UNIQUE_ID record;
        sRtMsgDesc desc{type, 0, &record};
        EXPECT_EQ(clt_SendMessage(g_RtEngine.tcp.socketId, desc), -1);
        EXPECT_FALSE(g_RtEngine.tcp.open);
    }
}

TEST_F(RtClientReceiveTest, DeletionsOfUnknownObjectsOnlyLog) {
    ASSERT_EQ(Deliver(Join({Create(41), Create(42, OBJ_CLASS_REAL)})), 3);
    MSG_OBJECT_DELETE unknown;
    unknown.objectId = 77;
    MSG_OBJECT_DELETE known;
    known.objectId = 41;
    // The unknown deletion goes first in the same read, which also shows that it does not hold up
    // the valid one behind it.
    ASSERT_EQ(Deliver(Join({Encode(MSG_ID_OBJECT_DELETE, unknown), Encode(MSG_ID_OBJECT_DELETE, known)})), 3);
    ASSERT_EQ(g_RtEngine.deletedObjects.entries.size(), 1u);
    EXPECT_EQ(g_RtEngine.deletedObjects.entries[0].id, 41u);
    EXPECT_EQ(g_RtEngine.deletedObjects.entries[0].record, nullptr);
    EXPECT_FALSE(InUse(41));
    EXPECT_TRUE(InUse(42));
    EXPECT_NE(Log().find("CLT: Delete object id is not valid."), std::string::npos);
}

TEST_F(RtClientReceiveTest, ARetransmitRangeWrapsPast255) {
    MSG_RETRANSMIT request;
    // Sequence numbers wrap after 255, so a low above the high means a range that runs through 255
    // to 0: six numbers from 250 and four from 0 make the ten plans expected below.
    request.low = 250;
    request.high = 3;
    ASSERT_EQ(Deliver(Encode(MSG_ID_RETRANSMIT, request)), 3);
    const std::string log = Log();
    size_t plans = 0;
    for (size_t at = log.find("msg recovery plan"); at != std::string::npos; at = log.find("msg recovery plan", at + 1)) {
        ++plans;
    }
    EXPECT_EQ(plans, 10u) << "250..255 and 0..3";
}

// Each message changes the engine's state as the server meant it.
TEST_F(RtClientReceiveTest, ServerMessagesChangeTheirObjects) {
    ASSERT_EQ(Deliver(Join({Create(41), Create(42, OBJ_CLASS_REAL), Create(43, OBJ_CLASS_TEXT)})), 3);
    callbackCalls = 0;
    // Only 41 and 42 are registered, so the text written to 43 cannot add to the count.
    g_RtEngine.updates[0] = sRtUpdateEntry{41, 5, CountCall};
    g_RtEngine.updates[1] = sRtUpdateEntry{42, 5, CountCall};
    g_RtEngine.updateCount = 2;

    MSG_UNIQUE_ID unique;
    unique.object = 42;
    unique.uniqueId = 1234;
    MSG_OBJECT_TYPE type;
    type.object = 42;
    type.type = -7;
    MSG_NAME name;
    name.object = 42;
    // The name fills its 20 bytes with no terminator, hence the explicit length where it is read
    // back.
    std::memcpy(name.name, "twenty-characters-xx", 20);
    MSG_OBJECT_CONTROL control;
    control.object = 42;
    control.control = 4;
    control.method = OBJ_FLAG_CONTROL;
    MSG_REAL_UPDATE real;
    real.object = 42;
    real.selector = REAL_SEL_POSITION;
    real.real.position[1] = 2.5f;
    MSG_DATA_UPDATE data;
    data.dataId = 41;
    data.dataSize = 3;
    // Index 2 is the last of the three bytes, so a copy that stopped one short would be noticed.
    data.data[2] = 0xAB;
    MSG_TEXT_WRITE text;
    text.textId = 43;
    std::memcpy(text.text, "hello", 5);
    MSG_VERIFICATION verification;
    verification.value = 7;
    MSG_BANDWIDTH_VALUE bandwidth;
    bandwidth.value = 512;
    // All nine messages share one read, so each is also a check that the one before it was cut at
    // the right length.
    ASSERT_EQ(Deliver(Join({Encode(MSG_ID_UNIQUE_ID, unique), Encode(MSG_ID_OBJECT_TYPE, type),
                            Encode(MSG_ID_NAME, name), Encode(MSG_ID_OBJECT_CONTROL, control),
                            Encode(MSG_ID_REAL_UPDATE, real), Encode(MSG_ID_DATA_UPDATE, data),
                            Encode(MSG_ID_TEXT_WRITE, text), Encode(MSG_ID_VERIFICATION, verification),
                            Encode(MSG_ID_BANDWIDTH_VALUE, bandwidth)})),
              3);
    sRtObject* object = nullptr;
    ASSERT_EQ(obj_GetObject(42, object), 1);
    EXPECT_EQ(object->uniqueId, 1234u);
    EXPECT_EQ(object->type, -7);
    EXPECT_EQ(std::string(object->name, 20), "twenty-characters-xx");
    EXPECT_TRUE(object->flags & OBJ_FLAG_CONTROL);
    EXPECT_EQ(object->area.real.position[1], 2.5f);
    ASSERT_EQ(obj_GetObject(41, object), 1);
    EXPECT_EQ(object->area.data.dataLength, 3);
    EXPECT_EQ(object->area.data.data[2], 0xAB);
    // Object 42 also gets a new unique id, type, name and control in this batch, so a count of 2
    // shows that those changes do not run the callback.
    EXPECT_EQ(callbackCalls, 2) << "once for the real update, once for the data update";
    ASSERT_EQ(obj_GetObject(43, object), 1);
    EXPECT_EQ(object->area.text.notEmpty, 1);
    EXPECT_EQ(g_RtEngine.pings.verified, 7);
    EXPECT_EQ(g_RtEngine.bandwidth, 512u);
    EXPECT_NE(Log().find("MSG_ID_OBJECT_TYPE recved, oid 42, type -7"), std::string::npos);
}

// Hostile messages are dropped and change nothing: no object is made, and
// the objects they name keep every byte and see no callback.
TEST_F(RtClientReceiveTest, MalformedMessagesChangeNothing) {
    ASSERT_EQ(Deliver(Join({Create(41, OBJ_CLASS_REAL), Create(42), Create(43, OBJ_CLASS_SDATA)})), 3);
    callbackCalls = 0;
    // Registering all three objects means that a dropped message which still reached a callback
    // would lift the count above 0.
    for (uint32_t id : {41u, 42u, 43u}) g_RtEngine.updates[g_RtEngine.updateCount++] = sRtUpdateEntry{id, 0, CountCall};
    const size_t createdBefore = Created();
    // Copies the raw bytes of the three records, so a change to a field shows up without the test
    // naming that field. An empty result means that an object was not found; the assertion below
    // rules this out for the first snapshot, so a later empty one cannot compare equal to it.
    const auto snapshot = []() {
        std::vector<uint8_t> bytes;
        for (uint32_t id : {41u, 42u, 43u}) {
            sRtObject* record = nullptr;
            if (obj_GetObject(id, record) != 1) return std::vector<uint8_t>();
            const auto* raw = reinterpret_cast<const uint8_t*>(record);
            bytes.insert(bytes.end(), raw, raw + sizeof *record);
        }
        return bytes;
    };
    const std::vector<uint8_t> before = snapshot();
    ASSERT_FALSE(before.empty());
    // Works on its own copy and overwrites one byte after encoding, which yields sizes, types and
    // lengths that do not fit the rest of the message.
    const auto patched = [](std::vector<uint8_t> message, size_t at, uint8_t value) {
        message[at] = value;
        return message;
    };
    MSG_REAL_UPDATE real;
    real.object = 41;
    real.selector = REAL_SEL_GP_SIZE;
    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_CHILDREN;
    list.referenceId = 41;
    list.count = 1;
    list.ids[0] = 42;
    MSG_DATA_UPDATE data;
    data.dataId = 42;
    data.dataSize = 1;
    MSG_STREAMING_DATA_UPDATE piece;
    piece.objectId = 43;
    piece.pieceSize = 1;
    piece.totalSize = 8;
    // Offsets count from the start of the encoded message, where byte 0 is the size and byte 3 the
    // type. The first case lowers the size to 30, while the second raises it to 255 along with a
    // data length of 221. The two cases with ids 5 and 5000 need no patch, as the id alone must
    // get them refused.
    const struct {
        const char* what;
        std::vector<uint8_t> message;
    } cases[] = {
        {"creation cut short", patched(Create(60), 0, 30)},
        {"data longer than 220", patched(patched(Create(60), 32, 221), 0, 255)},
        {"a client id", Create(5)},
        {"an id past the table", Create(5000)},
        {"class 5", patched(Create(60), 10, 5)},
        {"gp size 73", patched(Encode(MSG_ID_REAL_UPDATE, real), 13, 73)},
        {"six ids", patched(Encode(MSG_ID_OBJ_ID_LIST, list), 11, 6)},
        {"data size 221", patched(Encode(MSG_ID_DATA_UPDATE, data), 12, 221)},
        {"piece size 221", patched(Encode(MSG_ID_STREAMING_DATA_UPDATE, piece), 12, 221)},
        {"unknown type", patched(Create(60), 3, 200)},
    };
    for (const auto& entry : cases) {
        // The parser is called directly because clt_Receive cuts the stream by the size byte and
        // would keep an incomplete message for the next read. The length passed is the smaller of
        // the size byte and the bytes really present, so a claimed 255 never reaches past the
        // vector; being at most 255, it also fits the cast.
        EXPECT_EQ(clt_ParseMessage(g_RtEngine.tcp.socketId, entry.message.data(),
                                   static_cast<uint8_t>(std::min<size_t>(entry.message[0], entry.message.size()))),
                  1)
            << entry.what;
        // Checked after each case rather than once at the end, so that a failure names the message
        // that caused it.
        EXPECT_EQ(Created(), createdBefore) << entry.what;
        EXPECT_TRUE(snapshot() == before) << entry.what;
        EXPECT_EQ(callbackCalls, 0) << entry.what;
    }
    // The patched creations all carry id 60, so one lookup covers them together.
    EXPECT_FALSE(InUse(60));
    EXPECT_NE(Log().find("CLT: Failed to create object on network receive, error 33."), std::string::npos);
    EXPECT_NE(Log().find("CLT: Failed to create object on network receive, error 34."), std::string::npos);
    EXPECT_NE(Log().find("malformed OBJ CREATE"), std::string::npos);
}

}  // namespace
