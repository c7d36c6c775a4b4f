/*
 * Drives the public object calls of a connected engine and checks three results together: the
 * return value with the last error, the local object record, and the messages that reach a
 * loopback peer. A refused call should leave nothing for the peer, so several tests end by
 * expecting no messages. Reading the peer also empties it; a bare Sent() therefore discards the
 * traffic of the preparation steps and has to come before the messages that a test counts.
 */
#include "net/engine/RtObjectApi.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/engine/RtEngine.h"
#include "net/engine/RtError.h"
#include "net/engine/RtObjects.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

using nettest::LoopbackPeer;

// Shared by the whole file, so a test sets it to 0 before the calls it wants to count.
int32_t callbackCalls = 0;

int32_t CountCall(uint32_t, uint8_t, sRtObject*, uint32_t) { return ++callbackCalls; }

class RtObjectApiTest : public nettest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConnectToPeer(peer_);
    }

    // The messages the engine sent since the last call.
    std::vector<std::vector<uint8_t>> Sent() { return nettest::SplitMessages(peer_.ReceiveWaiting()); }

    // Creates an object and, unless transport is 0, activates it. Transport 0 skips the control
    // call and leaves an inactive object for the tests that need one. The checks are EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    uint32_t NewObject(uint8_t objectClass, uint8_t transport = 4) {
        uint32_t id = 0;
        EXPECT_EQ(rt_CreateObject(id, objectClass, 0, nullptr), 1);
        if (transport != 0) {
            EXPECT_EQ(rt_ObjectControl(id, transport), 1);
        }
        return id;
    }

    LoopbackPeer peer_;
};

TEST_F(RtObjectApiTest, CreatingWhileDisconnectedCreatesNothing) {
    // The state is set by hand, so the engine refuses the creation although the peer from SetUp is
    // still there.
    g_RtEngine.state = RT_STATE_CREATED;
    uint32_t id = 0;
    EXPECT_EQ(rt_CreateObject(id, OBJ_CLASS_REAL, 0, nullptr), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_CONNECTION_CLOSED);
    // The lists are rebuilt before they are read; a record left behind by the refused call would
    // appear in list 5.
    clt_BuildObjectLists();
    sRtObjectRef* first = nullptr;
    EXPECT_EQ(rt_GetObjectList(5, first), 0);
}

TEST_F(RtObjectApiTest, ACreationGoesOutUnownedAndIsOwnedHere) {
    sRtObject initial;
    // The fixed part of a data creation is 36 bytes, so 219 more reach 255, the most the size byte
    // can state. The last byte is marked to show that the copy goes up to the end.
    initial.area.data.dataLength = 219;
    initial.area.data.data[218] = 0x5A;
    uint32_t id = 0;
    ASSERT_EQ(rt_CreateObject(id, OBJ_CLASS_DATA, 9, &initial), 1);
    sRtObject* record = nullptr;
    ASSERT_EQ(rt_GetObject(id, record), 1);
    EXPECT_EQ(record->owned, 1);
    EXPECT_EQ(record->area.data.data[218], 0x5A);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    MSG_OBJECT_CREATE create;
    ASSERT_EQ(msg_DecodeMessage(sent[0].data(), static_cast<uint32_t>(sent[0].size()), create), 1);
    EXPECT_EQ(sent[0].size(), 255u) << "219 bytes of data are the most a creation carries";
    EXPECT_EQ(create.objectId, id);
    // The local record says owned while the message says not owned, since ownership holds for the
    // creating client and not for those who receive the creation.
    EXPECT_EQ(create.object.owned, 0);
    EXPECT_EQ(create.object.type, 9);

    // An update may carry 220 bytes but a creation may not, because 36 + 220 = 256 does not fit
    // the size byte.
    initial.area.data.dataLength = 220;
    uint32_t refused = 0;
    EXPECT_EQ(rt_CreateObject(refused, OBJ_CLASS_DATA, 9, &initial), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_DATA_OBJECT_TOO_LARGE);
    initial.area.real.gpSize = 73;
    EXPECT_EQ(rt_CreateObject(refused, OBJ_CLASS_REAL, 9, &initial), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_PARAMETER);
    // 5 is not an object class, and this is reported even without initial data.
    EXPECT_EQ(rt_CreateObject(refused, 5, 9, nullptr), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_CLASS_INVALID);
    EXPECT_TRUE(Sent().empty()) << "refused creations send nothing";
}

TEST_F(RtObjectApiTest, TransportsAreCheckedAgainstTheClass) {
    // Each row is one class, one transport and the expected result. Transport 1, for example, is
    // taken for events but refused for text, and 0 is accepted for a real object that is not
    // active.
    const struct {
        uint8_t objectClass;
        uint8_t transport;
        int32_t result;
    } cases[] = {
        {OBJ_CLASS_DATA, 4, 1},  {OBJ_CLASS_DATA, 5, -1},  {OBJ_CLASS_REAL, 2, 1},  {OBJ_CLASS_REAL, 0, 1},
        {OBJ_CLASS_EVENT, 2, -1}, {OBJ_CLASS_EVENT, 4, 1}, {OBJ_CLASS_EVENT, 1, 1}, {OBJ_CLASS_TEXT, 4, 1},
        {OBJ_CLASS_TEXT, 1, -1}, {OBJ_CLASS_TEXT, 5, 1},   {OBJ_CLASS_SDATA, 4, 1}, {OBJ_CLASS_REAL, 9, 1},
    };
    for (const auto& entry : cases) {
        // Every row gets a new, inactive object, so a transport set by an earlier row cannot
        // influence the result.
        const uint32_t id = NewObject(entry.objectClass, 0);
        EXPECT_EQ(rt_ObjectControl(id, entry.transport), entry.result)
            << static_cast<int>(entry.objectClass) << " " << static_cast<int>(entry.transport);
        if (entry.result == -1) {
            // The error is read just for refused rows, as a successful call is not expected to set
            // one.
            EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_TRANSPORT_INVALID);
        }
    }
    EXPECT_EQ(rt_ObjectControl(999, 4), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_ID_INVALID);
}

TEST_F(RtObjectApiTest, DeadReckoningMethods) {
    const uint32_t real = NewObject(OBJ_CLASS_REAL);
    // The custom method excludes the built-in ones, so the pair is refused. Acceleration alone is
    // accepted and brings velocity with it, as the flags below show.
    EXPECT_EQ(rt_SetObjectType(real, DR_CUSTOM | DR_VELOCITY), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_DR_METHOD_CONFLICT);
    EXPECT_EQ(rt_SetObjectType(real, DR_ACCELERATION), 1);
    sRtObject* record = nullptr;
    rt_GetObject(real, record);
    EXPECT_EQ(record->flags & DR_METHOD_BITS, DR_ACCELERATION | DR_VELOCITY);
    EXPECT_EQ(rt_SetObjectType(NewObject(OBJ_CLASS_DATA), DR_VELOCITY), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_CLASS_INVALID);
}

TEST_F(RtObjectApiTest, TheCallbackTableHoldsFortyNine) {
    const uint32_t id = NewObject(OBJ_CLASS_DATA);
    Sent();
    // One object fills the whole table, so the limit is on the entries in total and not on the
    // objects. The entry number is passed as the user's value and differs each time.
    for (uint32_t entry = 0; entry < RT_MAX_UPDATE_CALLBACKS; ++entry) {
        ASSERT_EQ(rt_RegisterContinuousUpdate(id, entry, CountCall), 1);
    }
    EXPECT_EQ(rt_RegisterContinuousUpdate(id, 50, CountCall), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_CONTINUOUS_UPDATE_TABLE_FULL);
    // The registrations sent one message each, and the refused fiftieth sent none.
    EXPECT_EQ(Sent().size(), RT_MAX_UPDATE_CALLBACKS);
    callbackCalls = 0;
    ASSERT_EQ(rt_DataObjectUpdate(id, 1, reinterpret_cast<const uint8_t*>("x")), 1);
    EXPECT_EQ(callbackCalls, 49) << "every registered entry runs once";
    Sent();
    // A null callback removes all entries of the object, not just the one registered with the
    // value 0.
    EXPECT_EQ(rt_RegisterContinuousUpdate(id, 0, nullptr), 1);
    EXPECT_EQ(g_RtEngine.updateCount, 0u);
    EXPECT_EQ(Sent().size(), RT_MAX_UPDATE_CALLBACKS) << "one TX REQUEST 3 for each entry removed";
    // The table is empty again at this point, so the refusal is due to the inactive object and not
    // to a full table.
    EXPECT_EQ(rt_RegisterContinuousUpdate(NewObject(OBJ_CLASS_DATA, 0), 0, CountCall), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_NOT_ACTIVE);
}

TEST_F(RtObjectApiTest, DirectedLists) {
    const uint32_t data = NewObject(OBJ_CLASS_DATA);
    const uint32_t first = NewObject(OBJ_CLASS_REAL);
    const uint32_t second = NewObject(OBJ_CLASS_REAL);
    const uint32_t inactive = NewObject(OBJ_CLASS_REAL, 0);
    Sent();
    // A list holds at most five ids. The count is refused even though all six name the same valid
    // object.
    const uint32_t six[6] = {first, first, first, first, first, first};
    EXPECT_EQ(rt_SetDirectedObjectList(data, 6, six), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_PARAMETER);
    // One inactive member refuses the list as a whole; the valid first id is not sent on its own.
    const uint32_t withInactive[2] = {first, inactive};
    EXPECT_EQ(rt_SetDirectedObjectList(data, 2, withInactive), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_NOT_ACTIVE);
    EXPECT_TRUE(Sent().empty());
    const uint32_t both[2] = {first, second};
    EXPECT_EQ(rt_SetDirectedObjectList(data, 2, both), 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // 12 bytes before the ids and two ids of four bytes make 20.
    EXPECT_EQ(sent[0].size(), 20u);
    MSG_OBJ_ID_LIST list;
    ASSERT_EQ(msg_DecodeMessage(sent[0].data(), static_cast<uint32_t>(sent[0].size()), list), 1);
    EXPECT_EQ(list.selector, ID_LIST_DIRECTED);
    EXPECT_EQ(list.ids[1], second);
}

TEST_F(RtObjectApiTest, DataUpdatesUpTo220Bytes) {
    const uint32_t id = NewObject(OBJ_CLASS_DATA);
    Sent();
    // One byte more than the limit, so that the refused call of 221 also points at enough data.
    const std::vector<uint8_t> bytes(221, 0x33);
    for (uint8_t size : {1, 220}) {
        ASSERT_EQ(rt_DataObjectUpdate(id, size, bytes.data()), 1);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        // 13 bytes precede the data, which gives messages of 14 and 233 bytes.
        EXPECT_EQ(sent[0].size(), 13u + size);
        sRtObject* record = nullptr;
        rt_GetObject(id, record);
        EXPECT_EQ(record->area.data.dataLength, size);
    }
    EXPECT_EQ(rt_DataObjectUpdate(id, 221, bytes.data()), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_DATA_OBJECT_TOO_LARGE);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(rt_DataObjectUpdate(NewObject(OBJ_CLASS_REAL), 1, bytes.data()), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_CLASS_INVALID);
}

TEST_F(RtObjectApiTest, RealUpdatesSendWhatTheMethodAllows) {
    // A new real object has no dead reckoning method, so an acceleration selected for it is
    // dropped from the message and from the record.
    const uint32_t id = NewObject(OBJ_CLASS_REAL);
    Sent();
    const float position[3] = {1, 2, 3};
    const float acceleration[3] = {4, 5, 6};
    // The velocity may be null because its selector bit is not set.
    ASSERT_EQ(rt_RealUpdate(id, 0, position, nullptr, acceleration, 0, nullptr, nullptr,
                            REAL_SEL_POSITION | REAL_SEL_ACCELERATION),
              1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // 13 bytes up to the selector and 12 for the position; the acceleration would have added more.
    EXPECT_EQ(sent[0].size(), 25u) << "without DR_ACCELERATION only the position goes";
    sRtObject* record = nullptr;
    rt_GetObject(id, record);
    EXPECT_EQ(record->area.real.position[2], 3.0f);
    EXPECT_EQ(record->area.real.acceleration[0], 0.0f);
    // With the acceleration dropped no field is left to send, so the call fails instead of sending
    // an empty update.
    EXPECT_EQ(rt_RealUpdate(id, 0, nullptr, nullptr, acceleration, 0, nullptr, nullptr, REAL_SEL_ACCELERATION), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_PARAMETER);
    // A selected field with a null pointer is reported as a pointer error, distinct from an empty
    // selection.
    EXPECT_EQ(rt_RealUpdate(id, 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, REAL_SEL_POSITION), -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_INVALID_POINTER);
}

TEST_F(RtObjectApiTest, AnotherClientsRestrictedObjectCannotBeChanged) {
    // An object created under a given id is not owned here, which makes it stand for another
    // client's object.
    ASSERT_EQ(NewObjectWithId(41, OBJ_CLASS_DATA, 0), 1);
    sRtObject* record = nullptr;
    rt_GetObject(41, record);
    // The transport is set directly in the record, so the calls below cannot be refused for an
    // inactive object.
    record->transport = 4;
    record->flags |= OBJ_FLAG_RESTRICTED;
    const uint8_t byte = 1;
    // The calls in the braces run from left to right, so the error read afterwards is the one from
    // rt_DeleteObject.
    const std::vector<int32_t> refused = {rt_DataObjectUpdate(41, 1, &byte), rt_ObjectControl(41, 1),
                                          rt_DeleteObject(41)};
    for (int32_t result : refused) EXPECT_EQ(result, -1);
    EXPECT_EQ(rt_GetLastError(), RT_ERR_OBJECT_RESTRICTED);
    // The cast brings the int result of ~ back to the width of flags. Once the bit is gone the
    // same update succeeds, which also shows that the refused deletion left the object in place.
    record->flags &= static_cast<uint16_t>(~OBJ_FLAG_RESTRICTED);
    EXPECT_EQ(rt_DataObjectUpdate(41, 1, &byte), 1);
}

TEST_F(RtObjectApiTest, TheTickListsGroupTheObjectsByClass) {
    const uint32_t data = NewObject(OBJ_CLASS_DATA);
    const uint32_t real = NewObject(OBJ_CLASS_REAL);
    const uint32_t text = NewObject(OBJ_CLASS_TEXT);
    const uint32_t idle = NewObject(OBJ_CLASS_EVENT, 0);
    NewObject(OBJ_CLASS_SDATA);
    // The lists are a snapshot: objects created after this call would be missing until the next
    // build.
    clt_BuildObjectLists();
    sRtObjectRef* first = nullptr;
    // The lambda reads first by reference. rt_GetObjectList runs as its argument and so sets the
    // pointer before the loop uses it.
    const auto ids = [&first](int32_t count) {
        std::vector<uint32_t> listed;
        for (int32_t index = 0; index < count; ++index) listed.push_back(first[index].id);
        return listed;
    };
    EXPECT_EQ(ids(rt_GetObjectList(1, first)), std::vector<uint32_t>({data}));
    EXPECT_EQ(ids(rt_GetObjectList(2, first)), std::vector<uint32_t>({real}));
    // The event object was never activated, so it is missing from its class list but present in
    // list 5.
    EXPECT_EQ(rt_GetObjectList(3, first), 0);
    EXPECT_EQ(ids(rt_GetObjectList(4, first)), std::vector<uint32_t>({text}));
    EXPECT_EQ(ids(rt_GetObjectList(5, first)), std::vector<uint32_t>({data, real, text, idle}))
        << "streaming objects appear in no list";
    // Numbers outside 1 to 5 give 0 and leave the caller's pointer as it was, so the count must be
    // checked before the pointer is used.
    sRtObjectRef* unchanged = first;
    EXPECT_EQ(rt_GetObjectList(0, first), 0);
    EXPECT_EQ(rt_GetObjectList(6, first), 0);
    EXPECT_EQ(first, unchanged);
}

}  // namespace
