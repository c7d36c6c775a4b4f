/*
 * Runs byte messages through the engine's decoders, first encoded ones whose values must come
 * back, then hand-built ones that must be refused with -1. Message builds the bytes and Receive
 * passes them on. The decoder gets two lengths, the one the size byte claims and the number of
 * body bytes really present, and the malformed cases play these and the counts inside the body
 * against each other. A few messages at the limits must still be accepted, so that a decoder
 * refusing everything would not pass.
 */
#include "net/engine/RtMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/engine/RtMsgCodec.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

class RtMsgDecodeTest : public nettest::EngineFixture {};

// Decodes a whole message through the engine's decoder of its type.
int32_t Receive(const std::vector<uint8_t>& message, void* record) {
    // The type is byte 3 and the claimed size byte 0. The claimed size counts the header, while
    // the count passed to msg_Recv is body bytes alone. The message needs at least six bytes, or
    // the subtraction of 6 wraps around.
    sRtMsgDesc desc{message[3], message[0], record};
    return msg_Recv(desc, message.data() + 6, static_cast<uint32_t>(message.size() - 6));
}

// A message of the type with the body; its size byte fits the body unless
// one is given.
std::vector<uint8_t> Message(uint8_t type, std::vector<uint8_t> body, int size = -1) {
    // The header bytes other than size and type stay 0, the checksum included. msg_Recv takes the
    // well-formed messages without a matching checksum, so these tests exercise the body rules
    // alone.
    std::vector<uint8_t> message(6 + body.size(), 0);
    message[3] = type;
    std::copy(body.begin(), body.end(), message.begin() + 6);
    // The size byte holds at most 255, so a body may have up to 249 bytes before the default size
    // wraps.
    message[0] = static_cast<uint8_t>(size < 0 ? message.size() : static_cast<size_t>(size));
    return message;
}

TEST_F(RtMsgDecodeTest, WellFormedMessagesRoundTrip) {
    MSG_OBJECT_CREATE sent;
    sent.objectId = 1001;
    sent.object.objectClass = OBJ_CLASS_REAL;
    sent.object.flags = OBJ_FLAG_IN_USE | OBJ_FLAG_NAMED | DR_VELOCITY;
    // Six characters are copied without a terminator, so the check below builds its string from
    // exactly six.
    std::memcpy(sent.object.name, "runner", 6);
    sent.object.reckoningTime = 0x1234;
    sent.object.area.real.position[1] = 2.5f;
    sent.object.area.real.gpSize = 20;
    sent.object.area.real.gpRates[3] = 7;
    sent.object.area.real.childCount = 3;
    uint8_t bytes[256];
    uint32_t size = 0;
    ASSERT_EQ(msg_EncodeMessage(MSG_ID_OBJECT_CREATE, sent, 0, bytes, size), 1);
    MSG_OBJECT_CREATE got;
    ASSERT_EQ(msg_DecodeMessage(bytes, size, got), 1);
    EXPECT_EQ(got.objectId, 1001u);
    EXPECT_STREQ(std::string(got.object.name, 6).c_str(), "runner");
    EXPECT_EQ(got.object.reckoningTime, 0x1234u) << "the raw wire stamp";
    EXPECT_EQ(got.object.area.real.position[1], 2.5f);
    EXPECT_EQ(got.object.area.real.gpRates[3], 7);
    EXPECT_EQ(got.object.area.real.childCount, 0) << "children are not taken from the wire";

    MSG_OBJECT_CREATE text;
    text.object.objectClass = OBJ_CLASS_TEXT;
    // The sender claims text is present, and got still holds the real object decoded before. The 0
    // expected below therefore has to come from decoding this message.
    text.object.area.text.notEmpty = 1;
    ASSERT_EQ(msg_EncodeMessage(MSG_ID_OBJECT_CREATE, text, 0, bytes, size), 1);
    ASSERT_EQ(msg_DecodeMessage(bytes, size, got), 1);
    EXPECT_EQ(got.object.area.text.notEmpty, 0) << "a created text object starts empty";

    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_CHILDREN;
    list.referenceId = 3;
    list.count = 2;
    list.ids[0] = 8;
    list.ids[1] = 9;
    ASSERT_EQ(msg_EncodeMessage(MSG_ID_OBJ_ID_LIST, list, 0, bytes, size), 1);
    MSG_OBJ_ID_LIST listed;
    // The list decoder is called directly here. The descriptor carries the size of the whole
    // message, while the pointer and the count skip the six header bytes.
    sRtMsgDesc desc{MSG_ID_OBJ_ID_LIST, size, &listed};
    ASSERT_EQ(msg_RecvObjIdList(desc, bytes + 6, size - 6), 1);
    EXPECT_EQ(listed.count, 2);
    EXPECT_EQ(listed.ids[1], 9u);
}

TEST_F(RtMsgDecodeTest, MalformedMessagesAreDroppedAndLogged) {
    std::vector<uint8_t> beacon(RT_BEACON_REPLY_TEXT, RT_BEACON_REPLY_TEXT + RT_BEACON_REPLY_SIZE);
    for (uint8_t byte : {0x0B, 0xB8, 0x00, 0x09, 0x00, 0x01}) beacon.push_back(byte);
    std::vector<uint8_t> streamPiece(16, 0);
    streamPiece[6] = 221;
    std::vector<uint8_t> createData = {1, 0, 0, 0, OBJ_CLASS_DATA, 0, 0, 0, 0, 1, 0, 0, 0};
    createData.resize(26, 0);
    // This is body byte 26, the data length of the creation, set one above the limit of 220.
    createData.push_back(221);
    createData.resize(40, 0);
    // The cases break a count limit, claim more than the bytes present, or carry a size byte that
    // cannot be right. The third id list claims three ids, which need 6 + 12 = 18 body bytes, but
    // has 10. Size bytes 5 and 1 are smaller than the header, and taking 6 from them in unsigned
    // arithmetic would wrap to a huge length.
    const struct {
        const char* name;
        std::vector<uint8_t> message;
    } cases[] = {
        {"id list over 5", Message(MSG_ID_OBJ_ID_LIST, std::vector<uint8_t>{2, 1, 0, 0, 0, 6}, 36)},
        {"id list count 6 with room", Message(MSG_ID_OBJ_ID_LIST, [] {
             std::vector<uint8_t> body = {2, 1, 0, 0, 0, 6};
             // 6 + 6 * 4 = 30, so all six ids are really there and the limit of five is what
             // refuses the list. The case before it claims the matching 36 bytes but brings 12.
             body.resize(30, 0);
             return body;
         }())},
        {"id list past the bytes", Message(MSG_ID_OBJ_ID_LIST, {2, 1, 0, 0, 0, 3, 1, 0, 0, 0})},
        {"gp size over 72", Message(MSG_ID_REAL_UPDATE, {0, 0, 1, 0, 0, 0, 16, 73})},
        {"gp data past the bytes", Message(MSG_ID_REAL_UPDATE, {0, 0, 1, 0, 0, 0, 48, 72, 0})},
        {"data update over 220", Message(MSG_ID_DATA_UPDATE, {0, 0, 1, 0, 0, 0, 221, 0})},
        {"data update past the bytes", Message(MSG_ID_DATA_UPDATE, {0, 0, 1, 0, 0, 0, 20, 1, 2, 3, 4, 5, 6, 7})},
        {"stream piece over 220", Message(MSG_ID_STREAMING_DATA_UPDATE, streamPiece)},
        {"fwd master size past the bytes", Message(MSG_ID_FWD_MASTER, {1, 0, 0, 0, 0, 0, 40, 1, 2, 3})},
        {"size byte 5", Message(MSG_ID_NET_OFFSET, {0xFB, 0xFF}, 5)},
        {"size byte 1", Message(MSG_ID_OBJECT_DELETE, {1, 0, 0, 0, 0, 0}, 1)},
        {"size past the bytes received", Message(MSG_ID_MACHINE_TYPE, {2, 3, 44, 1}, 48)},
        {"fixed body cut short", Message(MSG_ID_OBJECT_CONTROL, {1, 0, 0})},
        {"create data length over 220", Message(MSG_ID_OBJECT_CREATE, createData)},
        {"beacon count over the bytes", Message(MSG_ID_SERVER_BEACON, beacon)},
    };
    for (const auto& entry : cases) {
        const std::vector<uint8_t>& message = entry.message;
        // The void pointer drops the type, so the switch must pick the record that belongs to the
        // type byte. A new case with another type needs its own record and branch here, or the
        // decoder is handed null.
        void* target = nullptr;
        MSG_OBJECT_CREATE create;
        MSG_OBJ_ID_LIST list;
        MSG_REAL_UPDATE real;
        MSG_DATA_UPDATE data;
        MSG_STREAMING_DATA_UPDATE stream;
        MSG_FWD_MASTER master;
        MSG_NET_OFFSET offset;
        MSG_OBJECT_DELETE deleted;
        MSG_MACHINE_TYPE machine;
        MSG_OBJECT_CONTROL control;
        sRtServerInfo server;
        switch (message[3]) {
            case MSG_ID_OBJECT_CREATE: target = &create; break;
            case MSG_ID_OBJ_ID_LIST: target = &list; break;
            case MSG_ID_REAL_UPDATE: target = &real; break;
            case MSG_ID_DATA_UPDATE: target = &data; break;
            case MSG_ID_STREAMING_DATA_UPDATE: target = &stream; break;
            case MSG_ID_FWD_MASTER: target = &master; break;
            case MSG_ID_NET_OFFSET: target = &offset; break;
            case MSG_ID_OBJECT_DELETE: target = &deleted; break;
            case MSG_ID_MACHINE_TYPE: target = &machine; break;
            case MSG_ID_OBJECT_CONTROL: target = &control; break;
            case MSG_ID_SERVER_BEACON: target = &server; break;
            default: break;
        }
        EXPECT_EQ(Receive(message, target), -1) << entry.name;
    }
    // The log is searched once after the loop, which shows that a drop was logged, but not that
    // each case logged one.
    EXPECT_NE(Log().find("dropped"), std::string::npos);
    // Seven body bytes precede the data, and the last of them is the count.
    std::vector<uint8_t> fullBody(7 + 220, 0);
    fullBody[6] = 220;
    MSG_DATA_UPDATE full;
    EXPECT_EQ(Receive(Message(MSG_ID_DATA_UPDATE, fullBody), &full), 1) << "220 bytes is the limit, not past it";
    std::vector<uint8_t> createEmpty = createData;
    // With a data length of 0 the body ends three bytes after the length byte, at 27 + 3 = 30.
    // Being accepted shows that the other fields of the table's creation are valid.
    createEmpty[26] = 0;
    createEmpty.resize(30);
    MSG_OBJECT_CREATE created;
    EXPECT_EQ(Receive(Message(MSG_ID_OBJECT_CREATE, createEmpty), &created), 1) << "the table's fixture is well-formed";
}

}  // namespace
