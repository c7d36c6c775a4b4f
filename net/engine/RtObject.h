#pragma once

#include <cstdint>

#include "net/engine/IdFactory.h"

// A shared object of the network engine: the objects this client created
// and the objects the server announced. Records are reused in place.

enum eRtObjectClass : uint8_t {
    OBJ_CLASS_DATA = 1,
    OBJ_CLASS_REAL = 2,
    OBJ_CLASS_EVENT = 3,
    OBJ_CLASS_TEXT = 4,
    OBJ_CLASS_SDATA = 6,
};

enum eRtObjectFlag : uint16_t {
    OBJ_FLAG_IN_USE = 1,
    // Only the owning client may change the object.
    OBJ_FLAG_RESTRICTED = 2,
    OBJ_FLAG_NAMED = 4,
    OBJ_FLAG_CONTROL = 8,
    // Dead-reckoning methods.
    DR_VELOCITY = 16,
    DR_ACCELERATION = 32,
    DR_GP_DATA = 64,
    // Moved by the application, not by dead reckoning.
    DR_CUSTOM = 128,
};

constexpr uint16_t DR_METHOD_BITS = DR_VELOCITY | DR_ACCELERATION | DR_GP_DATA | DR_CUSTOM;
constexpr uint32_t OBJ_NAME_SIZE = 20;
constexpr uint32_t OBJ_MAX_DATA = 220;
constexpr uint32_t OBJ_MAX_LIST = 5;
constexpr uint32_t OBJ_GP_BYTES = 36;
constexpr uint8_t OBJ_MAX_GP_SIZE = 72;
constexpr uint32_t OBJ_TEXT_RING = 20;
constexpr uint32_t OBJ_TEXT_LENGTH = 80;
// The longest stream a streaming data object takes.
constexpr uint32_t OBJ_MAX_STREAM = 1u << 20;

// A text object's string buffer: a link header, the attributes byte and the
// text, always zero-terminated.
struct sObjString {
    // First, so that a buffer on a list is found back from its link.
    sIdfBuff link;
    uint8_t attributes = 0;
    char text[OBJ_TEXT_LENGTH + 1] = {};
};

struct sRtDataArea {
    uint8_t dataLength;
    uint8_t data[OBJ_MAX_DATA];
    uint8_t directedCount;
    uint32_t directed[OBJ_MAX_LIST];
};

struct sRtRealArea {
    uint32_t userWord;
    float position[3];
    float velocity[3];
    float acceleration[3];
    // Size code of the general-purpose variable (0..72).
    uint8_t gpSize;
    uint8_t gpData[OBJ_GP_BYTES];
    uint8_t gpRates[OBJ_GP_BYTES];
    uint8_t childCount;
    uint32_t children[OBJ_MAX_LIST];
    uint8_t directedCount;
    uint32_t directed[OBJ_MAX_LIST];
};

struct sRtEventArea {
    uint32_t timeout;
    uint32_t appearance;
    float location[3];
    float velocity[3];
    uint8_t gpSize;
    uint8_t gpData[OBJ_GP_BYTES];
    uint8_t directedCount;
    uint32_t directed[OBJ_MAX_LIST];
};

struct sRtTextEntry {
    sObjString* buffer;
    // The attributes byte of the buffer, followed by its text.
    uint8_t* text;
};

struct sRtTextArea {
    uint8_t notEmpty;
    uint32_t writeIndex;
    uint32_t readIndex;
    sRtTextEntry texts[OBJ_TEXT_RING];
    uint8_t directedCount;
    uint32_t directed[OBJ_MAX_LIST];
};

enum eRtStreamState : uint8_t { SDATA_CREATED = 1, SDATA_RECEIVING = 2, SDATA_COMPLETE = 3 };

struct sRtSDataArea {
    uint32_t capacity;
    uint8_t state;
    // The stream buffer, owned by the record.
    uint8_t* buffer;
    // End of the data received so far.
    uint8_t* end;
    uint8_t directedCount;
    uint32_t directed[OBJ_MAX_LIST];
};

union sRtClassArea {
    sRtDataArea data;
    sRtRealArea real;
    sRtEventArea event;
    sRtTextArea text;
    sRtSDataArea sdata;
};

struct sRtObject {
    uint8_t objectClass = 0;
    int32_t type = 0;
    uint32_t id = 0;
    // Given by the server's UNIQUE ID message.
    uint32_t uniqueId = 0;
    // The real object whose child list holds this one; 0 none.
    uint32_t parentId = 0;
    // 0: not active; 1..5: active.
    uint8_t transport = 0;
    uint16_t flags = 0;
    // 1 when this client created the object.
    uint8_t owned = 0;
    // Not terminated when all 20 places are used.
    char name[OBJ_NAME_SIZE] = {};
    // Net times (ms) of the last update and of the last dead-reckoning step.
    uint32_t updateTime = 0;
    uint32_t reckoningTime = 0;
    sRtClassArea area{};
};

// Bytes of the general-purpose variable that a size code holds: 0 for 0, 4
// per float for 1..9, 4 per integer for 10..18, 2 per element for 19..36, 1
// per byte for 37..72; 0 for codes above 72.
uint32_t obj_GpBytes(uint8_t sizeCode);
