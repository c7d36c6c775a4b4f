#pragma once

#include <cstdint>

#include "core/ByteReader.h"
#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtMsgWriter.h"
#include "net/engine/RtState.h"

// The wire form of every engine message record, shared by every side of the
// protocol. Pack writes a record's fields after the header; Unpack reads a
// body (the message from byte 6, as many bytes as its size byte gives) and
// fails on a body that is too short, a count or size above the record's
// capacity, or a value the record cannot hold. Wire stamps stay 16-bit in
// the records that carry them as such; an object's update and reckoning
// times come out of OBJ CREATE as the raw 16-bit stamp.

// A header-only message (PING, NET TIME).
struct MSG_HEADER_ONLY {
    sRtMsgHeader header;
};

// The fixed texts of the discovery beacon, the same in every client and
// server. The reply text's first byte, read as a size, is the length of the
// shortest reply (no worlds).
constexpr char RT_BEACON_REQUEST_TEXT[RT_BEACON_REQUEST_SIZE + 1] = "NETCORE";
constexpr char RT_BEACON_REPLY_TEXT[RT_BEACON_REPLY_SIZE + 1] = "\x15NETCORE SERVER 1";

bool msg_PackFields(const MSG_HEADER_ONLY& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_HEADER_ONLY& record);
bool msg_PackFields(const MSG_MACHINE_TYPE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_MACHINE_TYPE& record);
bool msg_PackFields(const MSG_NET_OFFSET& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_NET_OFFSET& record);
bool msg_PackFields(const MSG_RETRANSMIT& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_RETRANSMIT& record);
bool msg_PackFields(const MSG_VERIFICATION& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_VERIFICATION& record);
bool msg_PackFields(const MSG_OPEN_CHANNEL& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_OPEN_CHANNEL& record);
bool msg_PackFields(const MSG_CLOSE_CHANNEL& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_CLOSE_CHANNEL& record);
bool msg_PackFields(const MSG_FILTER_DATA& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_FILTER_DATA& record);
bool msg_PackFields(const MSG_OBJECT_CREATE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_CREATE& record);
bool msg_PackFields(const MSG_OBJECT_DELETE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_DELETE& record);
bool msg_PackFields(const MSG_OBJECT_CONTROL& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_CONTROL& record);
bool msg_PackFields(const MSG_OBJECT_TYPE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_TYPE& record);
bool msg_PackFields(const MSG_UNIQUE_ID& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_UNIQUE_ID& record);
bool msg_PackFields(const MSG_TX_REQUEST& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_TX_REQUEST& record);
bool msg_PackFields(const MSG_NAME& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_NAME& record);
bool msg_PackFields(const MSG_NAME_RESULT& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_NAME_RESULT& record);
bool msg_PackFields(const MSG_REAL_UPDATE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_REAL_UPDATE& record);
bool msg_PackFields(const MSG_EVENT_UPDATE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_EVENT_UPDATE& record);
bool msg_PackFields(const MSG_DATA_UPDATE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_DATA_UPDATE& record);
bool msg_PackFields(const MSG_TEXT_WRITE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_TEXT_WRITE& record);
bool msg_PackFields(const MSG_OBJ_ID_LIST& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_OBJ_ID_LIST& record);
bool msg_PackFields(const MSG_STREAMING_DATA_UPDATE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_STREAMING_DATA_UPDATE& record);
bool msg_PackFields(const MSG_FOUND_MASTER& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_FOUND_MASTER& record);
bool msg_PackFields(const MSG_FWD_MASTER& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_FWD_MASTER& record);
bool msg_PackFields(const MSG_LOOK_FOR_SERVERS& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_LOOK_FOR_SERVERS& record);
bool msg_PackFields(const MSG_BANDWIDTH_VALUE& record, RtMsgWriter& writer);
bool msg_UnpackFields(ByteReader& reader, MSG_BANDWIDTH_VALUE& record);

// The server beacon reply's body (no engine header in a datagram): fails,
// changing nothing, when the reply text differs, the body is short or the
// world count passes the bytes received or the table's capacity.
bool msg_UnpackServerBeacon(ByteReader& reader, sRtServerInfo& server);
// The body of a reply (servers build it).
bool msg_PackServerBeacon(const sRtServerInfo& server, RtMsgWriter& writer);

// Ends a message whose header and fields the writer holds: zero filler up to
// the record size for fixed-size types, then size byte and checksum. 1 with
// the size; -1 when the message passed 255 bytes.
int32_t msg_FinishMessage(uint8_t type, RtMsgWriter& writer, uint32_t& size);

// A whole message from a record: header (the record's sequence, the given
// time), fields, filler, size and checksum into out (RT_MSG_MAX_SIZE + 1
// bytes). 1 with the size; -1 when the record cannot be sent.
template <class Record>
int32_t msg_EncodeMessage(uint8_t type, const Record& record, uint16_t time, uint8_t* out, uint32_t& size) {
    RtMsgWriter writer(out, RT_MSG_MAX_SIZE + 1);
    msg_WriteHeaderAt(type, record.header.sequence, time, writer);
    if (!msg_PackFields(record, writer)) return -1;
    return msg_FinishMessage(type, writer, size);
}

// Reads the fields of a body of bodySize bytes: 1, or -1 when it is
// malformed (the record may be partly filled).
template <class Record>
int32_t msg_DecodeBody(const uint8_t* body, uint32_t bodySize, Record& record) {
    ByteReader reader(body, bodySize);
    return msg_UnpackFields(reader, record) && reader.Ok() ? 1 : -1;
}

// Reads a whole received message of at most received bytes: the header
// (size byte at least 6 and at most the bytes received), then the body.
// 1, or -1 when malformed.
template <class Record>
int32_t msg_DecodeMessage(const uint8_t* message, uint32_t received, Record& record) {
    if (received < RT_MSG_HEADER_SIZE || message[0] < RT_MSG_HEADER_SIZE || message[0] > received) return -1;
    record.header = msg_ReadHeader(message);
    return msg_DecodeBody(message + RT_MSG_HEADER_SIZE, message[0] - RT_MSG_HEADER_SIZE, record);
}
