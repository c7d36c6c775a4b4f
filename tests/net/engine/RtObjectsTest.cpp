/*
 * Tests the object table itself, below the public calls: ids and their reuse, walks, directed and
 * child lists, text rings, stream buffers and field updates. The functions return 1 or a numeric
 * error, and the tests compare the numbers directly. Create sets up the id factory and then a
 * table in which client ids come first, from 1, and server ids follow. Records stay in the table
 * after deletion, and several tests rely on reading or writing them there.
 */
#include "net/engine/RtObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/engine/IdFactory.h"
#include "tests/net/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Tests choose their own table sizes and so call Create before anything else. With 5 clients and
// 10 servers, ids 1 to 5 are client ids and 6 to 15 server ids.
class RtObjectsTest : public nettest::EngineFixture {
protected:
    // The id factory has to exist before the module. Its room grows with the three limits, for
    // example 3 * 15 + 8 = 53 for a table of 5 and 10. A failed ASSERT leaves this helper but not
    // the test that called it.
    void Create(uint32_t clients, uint32_t servers, uint32_t strings) {
        ASSERT_EQ(CreateIdFact(static_cast<int32_t>(3 * (clients + servers + strings) + 8)), 1);
        ASSERT_EQ(obj_CreateModule(clients, servers, strings), 1);
    }

    uint32_t Make(uint8_t objectClass) {
        uint32_t id = 0;
        EXPECT_EQ(NewObject(id, objectClass, 0), 1);
        return id;
    }

    // The id must lie inside the table, because the pointer is used unchecked. A deleted id is
    // fine and gives its old record.
    sRtObject& Record(uint32_t id) {
        sRtObject* record = nullptr;
        obj_GetObject(id, record);
        return *record;
    }
};

TEST_F(RtObjectsTest, ClientIdsComeBackFirstInFirstOut) {
    Create(5, 10, 0);
    EXPECT_EQ(Make(OBJ_CLASS_DATA), 1u);
    EXPECT_EQ(Make(OBJ_CLASS_DATA), 2u);
    EXPECT_EQ(Make(OBJ_CLASS_DATA), 3u);
    // Id 1 goes to the back of the queue of free ids. The next creations take 4 and 5, which were
    // free before it, and then 1.
    EXPECT_EQ(DeleteObject(1), 1);
    EXPECT_EQ(Make(OBJ_CLASS_REAL), 4u);
    EXPECT_EQ(Make(OBJ_CLASS_REAL), 5u);
    EXPECT_EQ(Make(OBJ_CLASS_REAL), 1u);
    uint32_t none = 0;
    EXPECT_EQ(NewObject(none, OBJ_CLASS_REAL, 0), 91);
    EXPECT_NE(Log().find("-- ERROR -- \tOBJ New Object... no free id"), std::string::npos);
    // No id is free here, yet the class error comes back, so the class is checked before an id is
    // taken.
    EXPECT_EQ(NewObject(none, 5, 0), 34);
    EXPECT_EQ(DeleteObject(0), 33);
    // 5 + 10 = 15 is the last id, so 16 is just past the table.
    EXPECT_EQ(DeleteObject(16), 33);
}

TEST_F(RtObjectsTest, ADeletedObjectKeepsItsRecordButLeavesTheWalks) {
    Create(3, 3, 0);
    const uint32_t first = Make(OBJ_CLASS_DATA);
    const uint32_t second = Make(OBJ_CLASS_DATA);
    obj_SetTransport(first, 1);
    obj_SetTransport(second, 1);
    uint32_t id = 0;
    sRtObject* record = nullptr;
    obj_FirstData(id, record);
    EXPECT_EQ(id, second) << "newest first";
    ASSERT_EQ(DeleteObject(second), 1);
    // The walk continues from the object it returned last, so deleting that object in the middle
    // of a walk loses the rest. Code that deletes while walking has to fetch the next object
    // first.
    obj_NextData(id, record);
    EXPECT_EQ(id, 0u) << "deleting the object returned last ends the walk";
    EXPECT_EQ(record, nullptr);
    sRtObject* kept = nullptr;
    EXPECT_EQ(obj_GetObject(second, kept), 1);
    EXPECT_EQ(kept->transport, 1) << "the old record stays until the id is created again";
    obj_FirstData(id, record);
    EXPECT_EQ(id, first);
    obj_NextData(id, record);
    EXPECT_EQ(id, 0u);
}

TEST_F(RtObjectsTest, ServerIdsMustBeFreeServerIdsOfAClass) {
    // Client ids are 1 to 3 and server ids 4 to 6, so the ids tried below are a client id and the
    // first one past the end.
    Create(3, 3, 0);
    EXPECT_EQ(NewObjectWithId(4, OBJ_CLASS_REAL, 9), 1);
    EXPECT_EQ(Record(4).owned, 0);
    EXPECT_EQ(NewObjectWithId(4, OBJ_CLASS_REAL, 9), 33) << "an id in use";
    EXPECT_EQ(NewObjectWithId(2, OBJ_CLASS_REAL, 9), 33) << "a client id";
    EXPECT_EQ(NewObjectWithId(7, OBJ_CLASS_REAL, 9), 33) << "past the table";
    EXPECT_EQ(NewObjectWithId(5, 5, 9), 34);
    EXPECT_EQ(DeleteObject(4), 1);
    EXPECT_EQ(NewObjectWithId(4, OBJ_CLASS_DATA, 1), 1) << "a deleted server id can be created again";
    uint32_t counts[9] = {};
    Make(OBJ_CLASS_TEXT);
    obj_CountObjects(counts);
    // Two objects exist: id 4, created again as a data object, and the new text object. The
    // refused creations count for nothing.
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[8], 1u);
    EXPECT_EQ(counts[7], 1u);
}

TEST_F(RtObjectsTest, LimitsApplyToEachCreation) {
    testsupport::LogCapture console;
    Create(40, 200, 0);
    // With no strings in the module there is nothing to release, so destroying it logs that and
    // returns -1. The module can still be created again afterwards.
    EXPECT_EQ(obj_DestroyModule(), -1);
    EXPECT_NE(Log().find("OBJ: ReleaseStrings... strings already de-allocated."), std::string::npos);
    ASSERT_EQ(obj_CreateModule(40, 200, 100), 1);
    EXPECT_EQ(obj_StringCount(), 100u) << "an earlier engine's counts do not lower a later one";
    // This has to be checked before the creation with 600 strings, whose message would be captured
    // by the same console.
    EXPECT_FALSE(console.Contains("exceeds maximum"));
    EXPECT_EQ(obj_DestroyModule(), 1);
    // Asking for more than 500 strings is not an error: the count is lowered to 500 and a message
    // is printed.
    ASSERT_EQ(obj_CreateModule(40, 200, 600), 1);
    EXPECT_EQ(obj_StringCount(), 500u);
    EXPECT_TRUE(console.Contains("number of string objects exceeds maximum"));
}

TEST_F(RtObjectsTest, DirectedListsNameActiveObjectsOnly) {
    Create(5, 5, 0);
    const uint32_t owner = Make(OBJ_CLASS_REAL);
    const uint32_t active = Make(OBJ_CLASS_DATA);
    const uint32_t inactive = Make(OBJ_CLASS_DATA);
    obj_SetTransport(active, 2);
    const uint32_t six[6] = {active, active, active, active, active, active};
    // The count of six is refused with 5 before a list could overflow its five places. An inactive
    // member gives 38.
    EXPECT_EQ(obj_SetDirectedList(owner, 6, six), 5);
    const uint32_t two[2] = {active, inactive};
    EXPECT_EQ(obj_SetDirectedList(owner, 2, two), 38);
    EXPECT_EQ(Record(owner).area.real.directedCount, 0) << "nothing changes";
    // A count of 1 reads just the first id, so the inactive second one does not matter. The owner
    // has no transport itself and still takes the list.
    EXPECT_EQ(obj_SetDirectedList(owner, 1, two), 1);
    EXPECT_EQ(Record(owner).area.real.directed[0], active);
}

TEST_F(RtObjectsTest, ChildListsKeepTheirOrder) {
    Create(8, 2, 0);
    const uint32_t parent = Make(OBJ_CLASS_REAL);
    std::vector<uint32_t> children;
    for (int i = 0; i < 6; ++i) children.push_back(Make(OBJ_CLASS_REAL));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(obj_AddChild(parent, children[i]), 1);
    EXPECT_EQ(obj_AddChild(parent, children[5]), 43);
    // The list is full at this point, yet the duplicate is reported as 44 and not as 43, so
    // duplicates are looked for before the room is checked.
    EXPECT_EQ(obj_AddChild(parent, children[1]), 44);
    EXPECT_EQ(obj_AddChild(children[0], 10), 5) << "a child not in use";
    EXPECT_EQ(Record(children[2]).parentId, parent);
    // The later children move down one place and the freed last place becomes 0. With ids 2 to 6
    // in the list, removing 4 leaves 2, 3, 5, 6, 0.
    EXPECT_EQ(obj_RemoveChild(parent, children[2]), 1);
    const sRtRealArea& list = Record(parent).area.real;
    EXPECT_EQ(list.childCount, 4);
    EXPECT_EQ(std::vector<uint32_t>(list.children, list.children + 5),
              std::vector<uint32_t>({children[0], children[1], children[3], children[4], 0}));
    EXPECT_EQ(Record(children[2]).parentId, 0u);
    EXPECT_EQ(obj_RemoveChild(parent, children[2]), 45);
    const uint32_t text = Make(OBJ_CLASS_TEXT);
    EXPECT_EQ(obj_AddChild(text, children[5]), 5);
    EXPECT_EQ(obj_SetParent(text, parent), 34);
}

TEST_F(RtObjectsTest, DeadReckoningMethodBits) {
    Create(4, 2, 0);
    const uint32_t real = Make(OBJ_CLASS_REAL);
    // 32 is acceleration and 16 velocity, so 32 turns into 48. The flag passed along with it is
    // masked off.
    EXPECT_EQ(obj_SetDRMethod(real, 32 | OBJ_FLAG_RESTRICTED), 1);
    EXPECT_EQ(Record(real).flags & DR_METHOD_BITS, 48) << "acceleration brings velocity";
    EXPECT_EQ(Record(real).flags & OBJ_FLAG_RESTRICTED, 0) << "only method bits are used";
    // 160 is 128 + 32, the custom method together with acceleration, which is a conflict.
    EXPECT_EQ(obj_SetDRMethod(real, 160), 19);
    EXPECT_EQ(obj_SetDRMethod(Make(OBJ_CLASS_DATA), 16), 34);
    // The new method replaces the old bits instead of being added to them: 48 is gone and 128
    // remains.
    EXPECT_EQ(obj_SetDRMethod(real, 128), 1);
    EXPECT_EQ(Record(real).flags & DR_METHOD_BITS, 128);
}

TEST_F(RtObjectsTest, ATextRingTakesTwentyTexts) {
    // 30 buffers are more than the 20 places of the ring, so the refused text below is due to the
    // full ring and not to missing buffers.
    Create(2, 2, 30);
    const uint32_t text = Make(OBJ_CLASS_TEXT);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(obj_TextWrite(text, static_cast<uint8_t>(i), "hello"), 1) << i;
    EXPECT_EQ(obj_TextWrite(text, 0, "full"), 41);
    const sRtTextArea& ring = Record(text).area.text;
    // The write index wraps from 20 to 0, so it cannot tell a full ring from an empty one by
    // itself.
    EXPECT_EQ(ring.writeIndex, 0u);
    EXPECT_EQ(*ring.texts[7].text, 7) << "the entry points at the attributes byte";
    EXPECT_STREQ(ring.texts[7].buffer->text, "hello");
    const std::string longText(100, 'z');
    // The class error comes back although the data pointer is null, so the class is checked first.
    EXPECT_EQ(obj_DataUpdate(text, 1, nullptr), 34);
    sObjString* buffer = ring.texts[0].buffer;
    EXPECT_EQ(obj_ReleaseText(buffer), 1);
    EXPECT_EQ(obj_ReleaseText(buffer), -1) << "a buffer goes back once";
    const uint32_t other = Make(OBJ_CLASS_TEXT);
    ASSERT_EQ(obj_TextWrite(other, 1, longText.c_str()), 1);
    // A text of 100 characters is cut to the 80 that a buffer holds and is still accepted.
    EXPECT_EQ(std::string(Record(other).area.text.texts[0].buffer->text).size(), 80u);
}

TEST_F(RtObjectsTest, StreamPiecesFillARing) {
    Create(2, 2, 0);
    const uint32_t stream = Make(OBJ_CLASS_SDATA);
    std::vector<uint8_t> piece(100, 0x5A);
    // The arguments after the data are the piece's offset, the size of the whole buffer and
    // whether this is the last piece. The first piece allocates the 1000 bytes.
    ASSERT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 0, 1000, false), 1);
    sRtSDataArea& area = Record(stream).area.sdata;
    EXPECT_EQ(area.capacity, 1000u);
    EXPECT_EQ(area.state, SDATA_RECEIVING);
    const uint8_t* buffer = area.buffer;
    // The end is moved by hand to 900, as if more pieces had arrived, to see what a piece at 300
    // does to it.
    area.end = area.buffer + 900;
    ASSERT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 300, 1000, false), 1);
    EXPECT_EQ(area.end - area.buffer, 900) << "a piece behind the end does not move it";
    ASSERT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 0, 1000, false), 1);
    EXPECT_EQ(area.end - area.buffer, 100) << "the data wrapped around";
    EXPECT_EQ(area.buffer, buffer) << "the buffer is reused";
    // 950 + 100 passes the capacity of 1000. The 50 bytes of the next call end exactly there and
    // are accepted.
    EXPECT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 950, 1000, false), 5) << "a piece past the buffer";
    EXPECT_EQ(obj_SDataUpdate(stream, 50, piece.data(), 950, 1000, true), 1);
    EXPECT_EQ(area.state, SDATA_COMPLETE);
    EXPECT_EQ(area.end - area.buffer, 1000);
    EXPECT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 0, 0xF8FFFFFFu, false), 5)
        << "a stream of nearly 4 GB is refused, not allocated";
    // One byte over the limit is refused before the old buffer is given up, while exactly the
    // limit is accepted and replaces the buffer.
    EXPECT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 0, OBJ_MAX_STREAM + 1, false), 5);
    EXPECT_EQ(area.capacity, 1000u) << "the buffer stays";
    EXPECT_EQ(obj_SDataUpdate(stream, 100, piece.data(), 0, OBJ_MAX_STREAM, false), 1);
    EXPECT_EQ(area.capacity, OBJ_MAX_STREAM);
}

// The test build's leak checker reports the stream's buffer if creating the
// id again loses it.
TEST_F(RtObjectsTest, AStreamTakenByADeletedRecordIsFreedWhenItsIdIsCreatedAgain) {
    // With two client ids, 3 is the first server id.
    Create(2, 2, 0);
    ASSERT_EQ(NewObjectWithId(3, OBJ_CLASS_SDATA, 0), 1);
    ASSERT_EQ(DeleteObject(3), 1);
    std::vector<uint8_t> piece(64, 1);
    ASSERT_EQ(obj_SDataUpdate(3, 64, piece.data(), 0, 4096, false), 1) << "the deleted record still takes pieces";
    ASSERT_NE(Record(3).area.sdata.buffer, nullptr);
    // The record is about to be reset for another class, so the buffer it took after its deletion
    // has to be freed first, while the pointer is still known.
    ASSERT_EQ(NewObjectWithId(3, OBJ_CLASS_DATA, 0), 1);
    EXPECT_EQ(Record(3).objectClass, OBJ_CLASS_DATA);
}

TEST_F(RtObjectsTest, DataUpdatesAreHeldToTheDataField) {
    Create(2, 2, 0);
    const uint32_t data = Make(OBJ_CLASS_DATA);
    std::vector<uint8_t> bytes(255, 1);
    EXPECT_EQ(obj_DataUpdate(data, 221, bytes.data()), 40);
    // 220 is the last length that fits the data field; the refused 221 gives 40.
    EXPECT_EQ(obj_DataUpdate(data, 220, bytes.data()), 1);
    EXPECT_EQ(Record(data).area.data.dataLength, 220);
    const float zero[3] = {};
    EXPECT_EQ(obj_RealUpdate(data, zero, zero, zero, 0, nullptr, nullptr, 0, 2), 34);
    const uint32_t real = Make(OBJ_CLASS_REAL);
    const float position[3] = {1, 2, 3};
    // A selector of 0 names no field and is refused. The next call selects the gp size with 73,
    // one above the highest code of 72.
    EXPECT_EQ(obj_RealUpdate(real, position, zero, zero, 0, nullptr, nullptr, 0, 0), 5);
    EXPECT_EQ(obj_RealUpdate(real, position, zero, zero, 73, nullptr, nullptr, 0, 16), 5);
    const uint8_t gp[36] = {9, 8, 7, 6, 5};
    // The selector combines 2 for the position, 16 for the gp size, 32 for the gp data and 1 for
    // the user word. Code 38 copies two bytes, so the 7 in the third place of gp does not arrive.
    EXPECT_EQ(obj_RealUpdate(real, position, zero, zero, 38, gp, nullptr, 77, 2 | 16 | 32 | 1), 1);
    const sRtRealArea& area = Record(real).area.real;
    EXPECT_EQ(area.position[2], 3.0f);
    EXPECT_EQ(area.gpData[1], 8);
    EXPECT_EQ(area.gpData[2], 0) << "two bytes for size code 38";
    EXPECT_EQ(area.userWord, 77u);
}

}  // namespace
