/*
 * Defines the fixed-size structs that carry message contents between callers and the codecs. A
 * sender fills the fields and passes the struct's address in an sRtMsgDesc, whose type tells what
 * the pointer refers to. Alignment can pad a struct: MSG_OPEN_CHANNEL has 11 bytes of fields but
 * takes 12 where a uint32_t is aligned to 4, so copying a struct whole would not give the wire
 * layout.
 */
#pragma once

#include <cstdint>

#include "net/engine/RtMsgHeader.h"
#include "net/engine/RtObject.h"

// The in-memory records of the engine messages. Each begins with the header;
// the codecs move them to and from the wire field by field.

constexpr uint32_t RT_MACHINE_NAME_SIZE = 20;
constexpr uint8_t RT_MAX_FILTER_TERMS = 20;
constexpr uint32_t RT_BEACON_REQUEST_SIZE = 7;
constexpr uint32_t RT_BEACON_REPLY_SIZE = 17;

struct MSG_MACHINE_TYPE {
    sRtMsgHeader header;
    uint8_t machine = 0;
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    uint8_t versionBuild = 0;
    // The sender's UDP port.
    uint32_t custom = 0;
    uint32_t clientObjects = 0;
    uint32_t serverObjects = 0;
    uint16_t worldId = 0;
    char name[RT_MACHINE_NAME_SIZE] = {};
};

struct MSG_NET_OFFSET {
    sRtMsgHeader header;
    int16_t offset = 0;
};

struct MSG_RETRANSMIT {
    sRtMsgHeader header;
    uint8_t low = 0;
    uint8_t high = 0;
};

struct MSG_VERIFICATION {
    sRtMsgHeader header;
    uint8_t value = 0;
};

struct MSG_OPEN_CHANNEL {
    sRtMsgHeader header;
    uint8_t channel = 0;
    uint32_t reserved = 0;
};

struct MSG_CLOSE_CHANNEL {
    sRtMsgHeader header;
    uint32_t reserved = 0;
};

// rt_SendFilterData fills only second, from the caller's values; the other three fields go out as
// zero.
struct sRtFilterTerm {
    uint8_t first = 0;
    uint32_t second = 0;
    uint32_t third = 0;
    uint8_t fourth = 0;
};

struct MSG_FILTER_DATA {
    sRtMsgHeader header;
    uint32_t objectId = 0;
    uint32_t filter[3] = {};
    // The number of leading entries of terms in use, at most RT_MAX_FILTER_TERMS.
    uint8_t termCount = 0;
    sRtFilterTerm terms[RT_MAX_FILTER_TERMS] = {};
};

struct MSG_OBJECT_CREATE {
    sRtMsgHeader header;
    uint32_t objectId = 0;
    // A plain copy of the object's record. Pointers in a text or stream area are copied as they
    // are, so the buffers still belong to the stored object.
    sRtObject object;
};

struct MSG_OBJECT_DELETE {
    sRtMsgHeader header;
    uint32_t objectId = 0;
};

struct MSG_OBJECT_CONTROL {
    sRtMsgHeader header;
    uint32_t object = 0;
    // Chooses which field below counts: rt_ObjectControl sends 2 with transport, rt_SetObjectType
    // sends 3 with method, and the unused one is 0.
    uint8_t control = 0;
    uint8_t transport = 0;
    uint16_t method = 0;
};

struct MSG_OBJECT_TYPE {
    sRtMsgHeader header;
    uint32_t object = 0;
    int32_t type = 0;
};

struct MSG_UNIQUE_ID {
    sRtMsgHeader header;
    uint32_t object = 0;
    uint32_t uniqueId = 0;
};

struct MSG_TX_REQUEST {
    sRtMsgHeader header;
    // 2 when an update callback is registered, 3 for each one removed.
    uint8_t request = 0;
    uint32_t object = 0;
};

struct MSG_NAME {
    sRtMsgHeader header;
    uint32_t object = 0;
    uint8_t flag = 0;
    char name[OBJ_NAME_SIZE] = {};
};

struct MSG_NAME_RESULT {
    sRtMsgHeader header;
    uint32_t object = 0;
    uint8_t status = 0;
    uint8_t selector = 0;
};

// Selector bits of REAL UPDATE.
enum eRtRealSelector : uint8_t {
    REAL_SEL_USER = 1,
    REAL_SEL_POSITION = 2,
    REAL_SEL_VELOCITY = 4,
    REAL_SEL_ACCELERATION = 8,
    REAL_SEL_GP_SIZE = 16,
    REAL_SEL_GP_DATA = 32,
    REAL_SEL_GP_RATES = 64,
};

struct MSG_REAL_UPDATE {
    sRtMsgHeader header;
    // The low 16 bits of the net time of the update, set apart from the time in the header.
    uint16_t time = 0;
    uint32_t object = 0;
    uint8_t selector = 0;
    // rt_RealUpdate copies the object's whole real area here; selector tells which parts the
    // update concerns.
    sRtRealArea real{};
};

struct MSG_EVENT_UPDATE {
    sRtMsgHeader header;
    uint16_t timestamp = 0;
    uint32_t eventId = 0;
    uint32_t timeout = 0;
    uint32_t appearance = 0;
    float location[3] = {};
    float velocity[3] = {};
    uint8_t gpSize = 0;
    uint8_t gpData[OBJ_GP_BYTES] = {};
};

struct MSG_DATA_UPDATE {
    sRtMsgHeader header;
    uint16_t timestamp = 0;
    uint32_t dataId = 0;
    uint8_t dataSize = 0;
    uint8_t data[OBJ_MAX_DATA] = {};
};

struct MSG_TEXT_WRITE {
    sRtMsgHeader header;
    uint32_t textId = 0;
    uint8_t attributes = 0;
    // Has no place for a terminator after 80 characters, unlike the 81-byte text of sObjString.
    char text[OBJ_TEXT_LENGTH] = {};
};

enum eRtIdListSelector : uint8_t { ID_LIST_CHILDREN = 1, ID_LIST_DIRECTED = 2 };

struct MSG_OBJ_ID_LIST {
    sRtMsgHeader header;
    uint8_t selector = 0;
    uint32_t referenceId = 0;
    // Entries of ids in use, 0 to OBJ_MAX_LIST; 0 stands for an empty list.
    uint8_t count = 0;
    uint32_t ids[OBJ_MAX_LIST] = {};
};

// Bytes of stream data one piece carries at most.
constexpr uint32_t RT_MAX_STREAM_PIECE = 220;

struct MSG_STREAMING_DATA_UPDATE {
    sRtMsgHeader header;
    uint16_t timestamp = 0;
    uint32_t objectId = 0;
    uint8_t pieceSize = 0;
    uint32_t totalSize = 0;
    uint32_t offset = 0;
    uint8_t lastPiece = 0;
    uint8_t data[RT_MAX_STREAM_PIECE] = {};
};

struct MSG_FOUND_MASTER {
    sRtMsgHeader header;
    uint8_t callId = 0;
    uint32_t masterId = 0;
};

// Parameter bytes a forwarded master call carries at most.
constexpr uint32_t RT_MAX_MASTER_PARAMETERS = RT_MSG_MAX_SIZE - 13;

// FWD MASTER; FWD MASTER RESULT has the same layout.
struct MSG_FWD_MASTER {
    sRtMsgHeader header;
    uint32_t client = 0;
    uint8_t callId = 0;
    uint8_t function = 0;
    // At most 242: the 255-byte message less the 6-byte header, 4 for client and 1 each for
    // callId, function and this size.
    uint8_t parameterSize = 0;
    uint8_t parameters[RT_MAX_MASTER_PARAMETERS] = {};
};

struct MSG_SEND_MASTER_RESULT : MSG_FWD_MASTER {};

struct MSG_LOOK_FOR_SERVERS {
    sRtMsgHeader header;
    // The local port of the client's beacon receive socket.
    uint32_t replyPort = 0;
};

struct MSG_BANDWIDTH_VALUE {
    sRtMsgHeader header;
    uint32_t value = 0;
};
