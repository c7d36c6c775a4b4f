#pragma once

#include <cstdint>

class RtMsgWriter;

// Every engine message is a 6-byte header followed by a body whose layout
// depends on its type. Every multi-byte field is little-endian.

// The header phase of a stream reader, and none in the recovery search.
constexpr uint8_t RT_MSG_HEADER_PHASE = 47;
constexpr uint8_t RT_MSG_HEADER_SIZE = 6;
// A message is at most this long (its size byte is 8-bit).
constexpr uint32_t RT_MSG_MAX_SIZE = 255;

enum eRtMsgType : uint8_t {
    MSG_ID_MACHINE_TYPE = 1,
    MSG_ID_PING = 2,
    MSG_ID_NET_TIME = 3,
    MSG_ID_NET_OFFSET = 4,
    MSG_ID_RETRANSMIT = 5,
    MSG_ID_VERIFICATION = 6,
    MSG_ID_OPEN_CHANNEL = 7,
    MSG_ID_CLOSE_CHANNEL = 8,
    MSG_ID_FILTER_DATA = 9,
    MSG_ID_OBJECT_CREATE = 15,
    MSG_ID_OBJECT_DELETE = 16,
    MSG_ID_OBJECT_SUPPRESS = 17,
    MSG_ID_OBJECT_CONTROL = 18,
    MSG_ID_OBJECT_TYPE = 19,
    MSG_ID_UNIQUE_ID = 20,
    MSG_ID_TX_REQUEST = 21,
    MSG_ID_NAME = 22,
    MSG_ID_NAME_RESULT = 23,
    MSG_ID_REAL_UPDATE = 25,
    MSG_ID_EVENT_UPDATE = 26,
    MSG_ID_DATA_UPDATE = 27,
    MSG_ID_TEXT_WRITE = 28,
    MSG_ID_OBJ_ID_LIST = 29,
    MSG_ID_AM_MASTER = 35,
    MSG_ID_FIND_MASTER = 36,
    MSG_ID_FOUND_MASTER = 37,
    MSG_ID_CALL_MASTER = 38,
    MSG_ID_FWD_MASTER = 39,
    MSG_ID_MASTER_RESULT = 40,
    MSG_ID_SEND_MASTER_RESULT = 41,
    MSG_ID_STREAMING_DATA_UPDATE = 42,
    MSG_ID_LOOK_FOR_SERVERS = 43,
    MSG_ID_SERVER_BEACON = 44,
    MSG_ID_BANDWIDTH = 45,
    MSG_ID_BANDWIDTH_VALUE = 46,
};

// The header as a record (on the wire: size, checksum, sequence, type, time).
struct sRtMsgHeader {
    // Length of the whole message, header included.
    uint8_t size = 0;
    uint8_t checksum = 0;
    // The sending connection's message counter.
    uint8_t sequence = 0;
    uint8_t type = 0;
    // Low 16 bits of the sender's net time when the header was written.
    uint16_t time = 0;
};

// What the send and parse paths hand to every codec.
struct sRtMsgDesc {
    uint8_t type = 0;
    // After encoding, the message's size byte; on receipt, the received one.
    uint32_t length = 0;
    // The message record of the type (MSG_MACHINE_TYPE for type 1, ...;
    // sRtMsgHeader for the header-only types).
    void* record = nullptr;
};

// The in-memory record size of a type; 0 (with a console line) for a code
// that has no record. 47 gives the header's 6.
uint32_t msg_sizeof(uint32_t type);
// True for the types whose size byte is the count of bytes written rather
// than the record size.
bool msg_IsCounted(uint8_t type);

// The 8-bit sum with end-around carry of bytes 2..size-1.
uint8_t msg_ComputeChecksum(const uint8_t* message, uint8_t size);
// 1 when the message's own checksum byte is right, -1 otherwise.
int32_t msg_CheckMessage(const uint8_t* message, uint8_t size);
// 1 on a match; 0 after logging the mismatch with the message's bytes.
int32_t msg_ValidateChecksum(const uint8_t* message, uint8_t size, uint8_t checksum);

// Leaves two bytes for msg_Finish, then writes sequence, type and the low 16
// bits of the net time (the frozen one while frozen).
int32_t msg_WriteHeader(uint8_t type, uint8_t sequence, RtMsgWriter& writer);
// The same with a time of the caller's.
int32_t msg_WriteHeaderAt(uint8_t type, uint8_t sequence, uint16_t time, RtMsgWriter& writer);
// Writes the size byte, then the checksum over the finished message.
int32_t msg_Finish(uint8_t* message, uint8_t size);
// Reads the header of a received message (at least 6 bytes).
sRtMsgHeader msg_ReadHeader(const uint8_t* message);
// Copies size, type and time (not checksum and sequence) into the record.
int32_t msg_CopyHeader(const uint8_t* message, sRtMsgHeader& record);
