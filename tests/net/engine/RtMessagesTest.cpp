/*
 * Pins down the bytes the message codec writes: records are filled by hand, encoded, and compared
 * with literal sizes and values. Six header bytes come first, with the size at byte 0, the
 * checksum at 1, the sequence at 2, the type at 3 and the time in bytes 4 and 5, so body offsets
 * in the tests start at 6. Apart from the post test the tests need no engine state. The post test
 * sends over a loopback socket, because it checks what is left in a reused send buffer.
 */
#include "net/engine/RtMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtSockets.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

// The buffer is filled with 0xCC first, so a filler byte the encoder fails to write shows up as
// 0xCC and not as an accidental zero. 256 bytes leave room for 255, the largest size the one-byte
// size field can state. A result other than 1 becomes an empty vector, which the tests read as a
// refusal.
template <class Record>
std::vector<uint8_t> Encode(uint8_t type, const Record& record, uint16_t time = 0) {
    uint8_t buffer[256];
    std::memset(buffer, 0xCC, sizeof buffer);
    uint32_t size = 0;
    if (msg_EncodeMessage(type, record, time, buffer, size) != 1) return {};
    return std::vector<uint8_t>(buffer, buffer + size);
}

// The range must lie inside bytes, since nothing here checks it. The empty vector of a refused
// Encode cannot be sliced, which is why several tests stop on a wrong size with ASSERT_EQ first.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

TEST(RtChecksumTest, EndAroundCarrySum) {
    // Bytes 2 to 5 add up to 0x05 + 0x02 + 0xF0 + 0x80 = 0x177. The carry is added back into the
    // low byte, which gives 0x77 + 1 = 0x78.
    const uint8_t ping[] = {6, 0, 0x05, 0x02, 0xF0, 0x80};
    EXPECT_EQ(msg_ComputeChecksum(ping, 6), 0x78);
    EXPECT_EQ(msg_ComputeChecksum(ping, 2), 0);
    MSG_HEADER_ONLY header;
    header.header.sequence = 5;
    // The time 0x80F0 is stored low byte first as F0 80, so the encoder produces the same summed
    // bytes as the array above and the same checksum.
    const std::vector<uint8_t> encoded = Encode(MSG_ID_PING, header, 0x80F0);
    EXPECT_EQ(encoded, std::vector<uint8_t>({6, 0x78, 5, 2, 0xF0, 0x80}));
    EXPECT_EQ(msg_CheckMessage(encoded.data(), 6), 1);
    std::vector<uint8_t> changed = encoded;
    // Byte 1 holds 0x78 by now, and the sum still comes to 0x78, so the checksum byte is left out
    // of the sum as well.
    changed[0] = 9;
    EXPECT_EQ(msg_ComputeChecksum(changed.data(), 6), 0x78) << "the size byte is outside the sum";
    // 0xF0 becomes 0xF1, the sum folds to 0x79, and that no longer matches the 0x78 stored in byte
    // 1.
    changed[4] ^= 1;
    EXPECT_EQ(msg_CheckMessage(changed.data(), 6), -1);
}

TEST(RtMsgSizeofTest, RecordSizesByType) {
    // Sizes include the header, so the bare header of type 2 gives 6. 0x101 gives the 48 of type
    // 1, as if the low byte alone picked the entry. Types without a size, here 0, 46 and 48, give
    // 0.
    const struct {
        uint32_t type;
        uint32_t size;
    } cases[] = {{1, 48}, {2, 6}, {47, 6}, {4, 8}, {7, 12}, {9, 348}, {15, 316}, {22, 36}, {25, 180},
                 {26, 108}, {27, 236}, {28, 96}, {35, 10}, {41, 20}, {0x101, 48}, {46, 0}, {0, 0}, {48, 0}};
    for (const auto& entry : cases) EXPECT_EQ(msg_sizeof(entry.type), entry.size) << entry.type;
}

TEST(RtConnectionMessagesTest, MachineTypeLayout) {
    MSG_MACHINE_TYPE record;
    record.machine = 2;
    record.versionMajor = 3;
    record.versionMinor = 44;
    record.versionBuild = 1;
    record.custom = 2010;
    record.clientObjects = 40;
    record.serverObjects = 200;
    record.worldId = 7;
    std::memcpy(record.name, "host", 4);
    const std::vector<uint8_t> bytes = Encode(MSG_ID_MACHINE_TYPE, record);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes[0], 48);
    EXPECT_EQ(Slice(bytes, 6, 4), std::vector<uint8_t>({2, 3, 44, 1}));
    // 2010 is 0x07DA, and numbers in this record go out low byte first.
    EXPECT_EQ(Slice(bytes, 10, 4), std::vector<uint8_t>({0xDA, 0x07, 0, 0}));
    EXPECT_EQ(Slice(bytes, 14, 8), std::vector<uint8_t>({40, 0, 0, 0, 200, 0, 0, 0}));
    EXPECT_EQ(Slice(bytes, 22, 2), std::vector<uint8_t>({7, 0}));
    EXPECT_EQ(Slice(bytes, 24, 4), std::vector<uint8_t>({'h', 'o', 's', 't'}));
    EXPECT_EQ(Slice(bytes, 44, 4), std::vector<uint8_t>(4, 0)) << "filler is zeroed";
}

TEST(RtConnectionMessagesTest, FixedSizesCarryZeroFiller) {
    MSG_OPEN_CHANNEL open;
    open.channel = 1;
    const std::vector<uint8_t> channel = Encode(MSG_ID_OPEN_CHANNEL, open);
    EXPECT_EQ(channel.size(), 12u);
    // The size is fixed at 12: six header bytes, one byte of channel and five of filler.
    EXPECT_EQ(Slice(channel, 6, 6), std::vector<uint8_t>({1, 0, 0, 0, 0, 0}));
    MSG_TEXT_WRITE text;
    text.textId = 3;
    // The text is filled to its last byte with no terminator, so the zeros from byte 91 on show
    // exactly where the field ends and the filler begins.
    std::memset(text.text, 'x', sizeof text.text);
    const std::vector<uint8_t> written = Encode(MSG_ID_TEXT_WRITE, text);
    ASSERT_EQ(written.size(), 96u);
    EXPECT_EQ(Slice(written, 91, 5), std::vector<uint8_t>(5, 0));
    MSG_NET_OFFSET offset;
    offset.offset = -5;
    const std::vector<uint8_t> netOffset = Encode(MSG_ID_NET_OFFSET, offset);
    ASSERT_EQ(netOffset.size(), 8u);
    // -5 is 0xFFFB in 16 bits, stored low byte first.
    EXPECT_EQ(Slice(netOffset, 6, 2), std::vector<uint8_t>({0xFB, 0xFF}));
    MSG_RETRANSMIT retransmit;
    retransmit.low = retransmit.high = 9;
    EXPECT_EQ(Slice(Encode(MSG_ID_RETRANSMIT, retransmit), 6, 2), std::vector<uint8_t>({9, 9}));
}

TEST(RtConnectionMessagesTest, FilterDataIsCounted) {
    MSG_FILTER_DATA filter;
    filter.objectId = 12;
    EXPECT_EQ(Encode(MSG_ID_FILTER_DATA, filter).size(), 23u);
    // A term takes 10 bytes, so 20 terms make 23 + 200 = 223.
    filter.termCount = 20;
    const std::vector<uint8_t> full = Encode(MSG_ID_FILTER_DATA, filter);
    EXPECT_EQ(full.size(), 223u);
    EXPECT_EQ(full[0], 223);
    // 21 terms would make 233 bytes, which the size byte could still state, so the refusal comes
    // from the limit of 20 terms and not from the message size.
    filter.termCount = 21;
    EXPECT_TRUE(Encode(MSG_ID_FILTER_DATA, filter).empty());
}

// The id is set in the message and again in the object record. The rest keeps its defaults, so a
// test measures the smallest creation of a class and then adds to it.
MSG_OBJECT_CREATE Creation(uint8_t objectClass) {
    MSG_OBJECT_CREATE record;
    record.objectId = 4;
    record.object.objectClass = objectClass;
    record.object.id = 4;
    return record;
}

TEST(RtObjectMessagesTest, ObjectCreateSizesByClass) {
    MSG_OBJECT_CREATE real = Creation(OBJ_CLASS_REAL);
    EXPECT_EQ(Encode(MSG_ID_OBJECT_CREATE, real).size(), 73u);
    // Size code 3 adds 24 bytes to the 73. The name flag then adds a fixed 20, although no name
    // was filled in.
    real.object.area.real.gpSize = 3;
    EXPECT_EQ(Encode(MSG_ID_OBJECT_CREATE, real).size(), 97u);
    real.object.flags = OBJ_FLAG_NAMED;
    EXPECT_EQ(Encode(MSG_ID_OBJECT_CREATE, real).size(), 117u);

    MSG_OBJECT_CREATE data = Creation(OBJ_CLASS_DATA);
    data.object.area.data.dataLength = 5;
    std::memcpy(data.object.area.data.data, "\x11\x22\x33\x44\x55", 5);
    const std::vector<uint8_t> bytes = Encode(MSG_ID_OBJECT_CREATE, data);
    ASSERT_EQ(bytes.size(), 41u);
    // The length sits at byte 32 and the data starts at 36, so the size is 36 + 5 = 41. The gap at
    // 33 to 35 carries 11 22 33, the first three data bytes, a second time.
    EXPECT_EQ(Slice(bytes, 33, 3), Slice(bytes, 36, 3)) << "the three bytes after the length repeat the data";

    MSG_OBJECT_CREATE event = Creation(OBJ_CLASS_EVENT);
    EXPECT_EQ(Encode(MSG_ID_OBJECT_CREATE, event).size(), 102u);
    EXPECT_EQ(Encode(MSG_ID_OBJECT_CREATE, Creation(OBJ_CLASS_TEXT)).size(), 33u);
    EXPECT_EQ(Encode(MSG_ID_OBJECT_CREATE, Creation(OBJ_CLASS_SDATA)).size(), 32u);

    // A name takes 20 bytes, so this creation would need 36 + 20 + 200 = 256 bytes, one more than
    // the size byte can hold.
    data.object.flags = OBJ_FLAG_NAMED;
    data.object.area.data.dataLength = 200;
    EXPECT_TRUE(Encode(MSG_ID_OBJECT_CREATE, data).empty()) << "a creation past 255 bytes is refused";
}

TEST(RtObjectMessagesTest, RealUpdateSendsTheSelectedFields) {
    MSG_REAL_UPDATE update;
    update.object = 9;
    update.selector = REAL_SEL_POSITION;
    update.real.position[0] = 1.0f;
    const std::vector<uint8_t> position = Encode(MSG_ID_REAL_UPDATE, update);
    ASSERT_EQ(position.size(), 25u);
    // The selector is byte 12, so the position runs from 13 to 24 and the message is 25 bytes
    // long. 1.0f is 0x3F800000, low byte first.
    EXPECT_EQ(Slice(position, 13, 4), std::vector<uint8_t>({0, 0, 0x80, 0x3F}));

    update.selector = REAL_SEL_GP_DATA;
    update.real.gpSize = 38;
    const std::vector<uint8_t> gp = Encode(MSG_ID_REAL_UPDATE, update);
    ASSERT_EQ(gp.size(), 16u);
    // Selecting the gp data also sets the bit for its size: 48 is 16 for the size plus 32 for the
    // data. Code 38 stands for two data bytes, so the message is 13 + 1 + 2 = 16 bytes long.
    EXPECT_EQ(gp[12], 48) << "gp data brings its size";
    EXPECT_EQ(gp[13], 38);

    // An update that selects no field is refused instead of going out empty.
    update.selector = 0;
    EXPECT_TRUE(Encode(MSG_ID_REAL_UPDATE, update).empty());
}

TEST(RtObjectMessagesTest, DataUpdateAndIdListAreCounted) {
    MSG_DATA_UPDATE data;
    EXPECT_EQ(Encode(MSG_ID_DATA_UPDATE, data).size(), 13u);
    data.dataSize = 220;
    EXPECT_EQ(Encode(MSG_ID_DATA_UPDATE, data).size(), 233u);
    // 221 data bytes would make a message of 234, which still fits the size byte, so the limit
    // belongs to the data field.
    data.dataSize = 221;
    EXPECT_TRUE(Encode(MSG_ID_DATA_UPDATE, data).empty());

    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_DIRECTED;
    list.count = 3;
    // Twelve bytes precede the ids, and three ids of four bytes bring the size to 24.
    EXPECT_EQ(Encode(MSG_ID_OBJ_ID_LIST, list).size(), 24u);
}

TEST(RtDiscoveryMessagesTest, LookForServersCarriesTheReplyPortBigEndian) {
    MSG_LOOK_FOR_SERVERS look;
    look.replyPort = 49152;
    const std::vector<uint8_t> bytes = Encode(MSG_ID_LOOK_FOR_SERVERS, look);
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(bytes[0], 17);
    EXPECT_EQ(Slice(bytes, 6, 7), std::vector<uint8_t>(RT_BEACON_REQUEST_TEXT, RT_BEACON_REQUEST_TEXT + 7));
    // 49152 is 0xC000 in four bytes, high byte first, unlike the numbers in the records above.
    EXPECT_EQ(Slice(bytes, 13, 4), std::vector<uint8_t>({0x00, 0x00, 0xC0, 0x00}));
}

TEST(RtDiscoveryMessagesTest, BeaconReplyDecodes) {
    std::vector<uint8_t> body(RT_BEACON_REPLY_TEXT, RT_BEACON_REPLY_TEXT + RT_BEACON_REPLY_SIZE);
    // The text is followed by 16-bit numbers, high byte first: port 0x0BB8 = 3000, two worlds,
    // then an id and a client count for each, 1 with 3 clients and 2 with none.
    for (uint8_t byte : {0x0B, 0xB8, 0x00, 0x02, 0x00, 0x01, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00}) body.push_back(byte);
    EXPECT_LE(static_cast<size_t>(RT_BEACON_REPLY_TEXT[0]), body.size()) << "the text's first byte fits as a size";
    sRtServerInfo server;
    ByteReader reader(body.data(), body.size());
    ASSERT_TRUE(msg_UnpackServerBeacon(reader, server));
    EXPECT_EQ(server.port, 3000);
    EXPECT_EQ(server.worldCount, 2);
    EXPECT_EQ(server.worlds[0].worldId, 1);
    EXPECT_EQ(server.worlds[0].clients, 3);
    EXPECT_EQ(server.worlds[1].worldId, 2);
    EXPECT_EQ(server.worlds[1].clients, 0);

    uint8_t packed[64];
    RtMsgWriter writer(packed, sizeof packed);
    ASSERT_TRUE(msg_PackServerBeacon(server, writer));
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + writer.Position()), body) << "server and client agree";

    std::vector<uint8_t> wrongText = body;
    // One flipped bit is enough to have the reply refused, and the port in the result stays 0.
    wrongText[16] ^= 1;
    sRtServerInfo untouched;
    ByteReader wrong(wrongText.data(), wrongText.size());
    EXPECT_FALSE(msg_UnpackServerBeacon(wrong, untouched));
    EXPECT_EQ(untouched.port, 0);
}

TEST(RtMasterMessagesTest, ForwardedMasterCallWithoutParameters) {
    MSG_FWD_MASTER forward;
    forward.client = 5;
    EXPECT_EQ(Encode(MSG_ID_FWD_MASTER, forward).size(), 13u);
    MSG_BANDWIDTH_VALUE bandwidth;
    EXPECT_EQ(Encode(MSG_ID_BANDWIDTH_VALUE, bandwidth).size(), 10u);
}

class RtPostTest : public nettest::EngineFixture {};

TEST_F(RtPostTest, PostWritesToTheSocketAndZeroesFillerLeftInTheSendBuffer) {
    CreateModules();
    nettest::LoopbackPeer peer;
    sRtSocketRequest request;
    request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
    request.remoteAddress = "127.0.0.1";
    request.remotePort = peer.UdpPort();
    const int32_t udp = rts_Create(request, 0);
    ASSERT_GT(udp, 0);

    // The long message must go first. Its 0xEE bytes cover positions 13 to 212 of the send buffer,
    // and so the positions 44 to 47 where the shorter message has its filler.
    MSG_DATA_UPDATE data;
    data.dataSize = 200;
    std::memset(data.data, 0xEE, sizeof data.data);
    sRtMsgDesc big{MSG_ID_DATA_UPDATE, 0, &data};
    ASSERT_EQ(msg_Post(udp, big), 1);
    // msg_Post writes the encoded size, 13 + 200, back into the descriptor.
    EXPECT_EQ(big.length, 213u);
    EXPECT_EQ(peer.ReceiveDatagram().size(), 213u);

    MSG_MACHINE_TYPE machine;
    sRtMsgDesc small{MSG_ID_MACHINE_TYPE, 0, &machine};
    ASSERT_EQ(msg_PostMachineType(udp, small), 1);
    const std::vector<uint8_t> received = peer.ReceiveDatagram();
    ASSERT_EQ(received.size(), 48u);
    EXPECT_EQ(Slice(received, 44, 4), std::vector<uint8_t>(4, 0)) << "no bytes of the earlier message";

    MSG_VERIFICATION verification;
    sRtMsgDesc serverOnly{MSG_ID_VERIFICATION, 0, &verification};
    EXPECT_EQ(msg_Post(udp, serverOnly), 1) << "every record can be posted, for a server's use";
    // The socket and the record pointer are the ones that just worked, so the type alone causes
    // the refusal.
    sRtMsgDesc none{MSG_ID_AM_MASTER, 0, &verification};
    EXPECT_EQ(msg_Post(udp, none), -1);
}

}  // namespace
