/*
 * Writes new contents into the class areas of objects in use and runs the pool of text buffers.
 * Each update function finds its record through OfClass, checks sizes against that area and then
 * copies; none of them sends anything or touches the record's times. AllocateStrings has to fill
 * the pool before obj_TextWrite can succeed. A buffer taken from the pool moves from the free list
 * into a text object's ring, and obj_ReleaseString puts it back.
 */
#include <cstring>
#include <new>

#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtObjects.h"
#include "net/engine/detail/RtObjectStore.h"

namespace {

// A stream whose end lies this close to the buffer's end, getting a piece
// that ends this close to its start, has wrapped around.
constexpr uint32_t kStreamWrapMargin = 200;

// Looks up an object in use of the class, or gives the result code.
sRtObject* OfClass(uint32_t id, uint8_t objectClass, int32_t& result) {
    sRtObject* record = obj_LookupInUse(id, result);
    if (record != nullptr && record->objectClass != objectClass) {
        result = RT_ERR_OBJECT_CLASS_INVALID;
        return nullptr;
    }
    return record;
}

}  // namespace

// The codes form bands that count units of 4, 4, 2 and 1 bytes, each band starting again at one
// unit: code 9 gives 36 bytes, 10 gives 4, 19 gives 2 and 37 gives 1. Code 0 and codes above the
// limit both give 0, so a caller that must tell them apart has to test the code itself.
uint32_t obj_GpBytes(uint8_t sizeCode) {
    if (sizeCode == 0 || sizeCode > OBJ_MAX_GP_SIZE) return 0;
    if (sizeCode <= 9) return 4u * sizeCode;
    if (sizeCode <= 18) return 4u * (sizeCode - 9u);
    if (sizeCode <= 36) return 2u * (sizeCode - 18u);
    return sizeCode - 36u;
}

// Source and destination may overlap or be the same array. With code 0 nothing is read, so the
// source may then be null.
int32_t obj_CopyGpData(uint8_t sizeCode, uint8_t* destination, const uint8_t* source) {
    if (sizeCode > OBJ_MAX_GP_SIZE) return RT_ERR_INVALID_PARAMETER;
    const uint32_t bytes = obj_GpBytes(sizeCode);
    if (bytes > 0 && destination != source) std::memmove(destination, source, bytes);
    return 1;
}

// A failure part way returns -1 but keeps the buffers made so far listed and counted, so that
// ReleaseStrings can still free them.
int32_t AllocateStrings(uint32_t count) {
    sRtObjectStore& store = obj_Store();
    if (store.strings > 0) {
        log_Debug("OBJ AllocateString... buffers already allocated.\n");
        return -1;
    }
    store.stringFree.first = nullptr;
    for (uint32_t made = 0; made < count; ++made) {
        auto* buffer = new (std::nothrow) sObjString();
        if (buffer == nullptr) return -1;
        // The vector owns the buffers; the free list only links those not taken. ReleaseStrings
        // therefore deletes buffers that text objects still hold as well, and the objects must
        // have let go of them first.
        store.stringBuffers.push_back(buffer);
        LinkIdLast(&store.stringFree, &buffer->link);
        ++store.strings;
    }
    return 1;
}

int32_t ReleaseStrings() {
    sRtObjectStore& store = obj_Store();
    if (store.strings == 0) {
        log_Debug("OBJ: ReleaseStrings... strings already de-allocated.\n");
        return -1;
    }
    const size_t freed = store.stringBuffers.size();
    for (sObjString* buffer : store.stringBuffers) delete buffer;
    store.stringBuffers.clear();
    store.stringFree.first = nullptr;
    log_Printf("ReleaseStrings...Deallocated %zu of %u strings\n", freed, store.strings);
    store.strings = 0;
    return 1;
}

int32_t obj_GetString(sObjString*& buffer) {
    sIdfBuff* link = obj_Store().stringFree.first;
    if (link == nullptr) {
        buffer = nullptr;
        return -1;
    }
    UnlinkId(link);
    // A use count of 1 marks the buffer as taken. obj_ReleaseString accepts no other count, so a
    // second release gives -1 instead of linking the buffer into the free list twice.
    link->useCount = 1;
    buffer = obj_StringOf(link);
    return 1;
}

int32_t obj_ReleaseString(sObjString* buffer) {
    if (buffer == nullptr || buffer->link.useCount != 1) return -1;
    buffer->link.useCount = 0;
    LinkIdFirst(&obj_Store().stringFree, &buffer->link);
    return 1;
}

int32_t obj_ReleaseText(sObjString* buffer) { return obj_ReleaseString(buffer); }

int32_t obj_DataUpdate(uint32_t id, uint8_t length, const uint8_t* data) {
    obj_DebugLine("OBJ: obj_DataUpdate\n");
    int32_t result = 1;
    sRtObject* record = OfClass(id, OBJ_CLASS_DATA, result);
    if (record == nullptr) return result;
    if (length > OBJ_MAX_DATA) return RT_ERR_DATA_OBJECT_TOO_LARGE;
    sRtDataArea& area = record->area.data;
    area.dataLength = length;
    // A caller may have filled the record's own array already; then only the length needed
    // storing.
    if (data == area.data) {
        obj_DebugLine("OBJ: + local copy of object already updated\n");
    } else {
        obj_DebugLine("OBJ: + copying object data\n");
        std::memcpy(area.data, data, length);
    }
    return 1;
}

int32_t obj_SDataUpdate(uint32_t id, uint32_t length, const uint8_t* data, uint32_t offset, uint32_t totalSize,
                        bool lastPiece) {
    obj_DebugLine("OBJ: obj_SDataUpdate\n");
    int32_t result = 1;
    sRtObject* record = OfClass(id, OBJ_CLASS_SDATA, result);
    if (record == nullptr) return result;
    sRtSDataArea& area = record->area.sdata;
    // Without the null test, null data for an object that has no buffer yet would pass for an
    // update made in place.
    if (data == area.buffer && data != nullptr) {
        obj_DebugLine("OBJ: + local copy of object already updated\n");
    } else {
        obj_DebugLine("OBJ: + copying object data\n");
        if (offset == 0 && totalSize > OBJ_MAX_STREAM) {
            log_Printf("OBJ: stream of %u bytes for object %u refused, more than %u\n", totalSize, id, OBJ_MAX_STREAM);
            return RT_ERR_INVALID_PARAMETER;
        }
        // Only the piece at offset 0 can size the buffer, and the buffer only grows: a 500-byte
        // stream after a 900-byte one keeps the 900 bytes. Old contents are not carried over.
        if (offset == 0 && totalSize > area.capacity) {
            delete[] area.buffer;
            area.buffer = new (std::nothrow) uint8_t[totalSize];
            // The end must move with the buffer, because the code below measures it from the
            // buffer's start.
            area.end = area.buffer;
            if (area.buffer == nullptr) {
                area.capacity = 0;
                return -1;
            }
            area.capacity = totalSize;
        }
        // The offset is compared first so that the subtraction cannot go below zero. With a
        // capacity of 1000, a piece of 200 bytes at 900 is refused because only 100 remain.
        if (area.buffer == nullptr || offset > area.capacity || length > area.capacity - offset) {
            log_Printf("OBJ: stream piece of %u bytes at %u outside the %u-byte buffer of object %u\n", length, offset,
                       area.capacity, id);
            return RT_ERR_INVALID_PARAMETER;
        }
        if (length > 0) std::memcpy(area.buffer + offset, data, length);
    }
    area.state = SDATA_RECEIVING;
    uint32_t end = offset + length;
    // A copied piece never ends past the capacity, so this acts only on updates made in place:
    // capacity 1000, offset 900 and length 150 give an end of 50.
    if (end > area.capacity) end -= area.capacity;
    if (lastPiece) {
        area.state = SDATA_COMPLETE;
        area.end = area.buffer + end;
        return 1;
    }
    const uint32_t currentEnd = static_cast<uint32_t>(area.end - area.buffer);
    // The end normally only moves forward, so a late piece from further back does not pull it
    // back. The wrap is the exception: with a capacity of 1000 and the end at 900, a piece ending
    // at 50 moves the end to 50.
    const bool wrapped = area.capacity - currentEnd < kStreamWrapMargin && end < kStreamWrapMargin;
    if (end > currentEnd || wrapped) area.end = area.buffer + end;
    return 1;
}

int32_t obj_RealUpdate(uint32_t id, const float position[3], const float velocity[3], const float acceleration[3],
                       uint8_t gpSize, const uint8_t* gpData, const uint8_t* gpRates, uint32_t userWord,
                       uint8_t selector) {
    if (selector == 0) return RT_ERR_INVALID_PARAMETER;
    int32_t result = 1;
    sRtObject* record = OfClass(id, OBJ_CLASS_REAL, result);
    if (record == nullptr) return result;
    // Checked before the first store, so a refused update leaves the record as it was.
    if ((selector & 16) && gpSize > OBJ_MAX_GP_SIZE) return RT_ERR_INVALID_PARAMETER;
    sRtRealArea& real = record->area.real;
    if (selector & 2) std::memcpy(real.position, position, sizeof real.position);
    if (selector & 4) std::memcpy(real.velocity, velocity, sizeof real.velocity);
    if (selector & 8) std::memcpy(real.acceleration, acceleration, sizeof real.acceleration);
    // The size code must be stored before the data and rates, whose copies take their byte count
    // from it. When bit 16 is clear, they use the code already in the record.
    if (selector & 16) real.gpSize = gpSize;
    if (selector & 32) obj_CopyGpData(real.gpSize, real.gpData, gpData);
    if (selector & 64) obj_CopyGpData(real.gpSize, real.gpRates, gpRates);
    if (selector & 1) real.userWord = userWord;
    return 1;
}

int32_t obj_TextWrite(uint32_t id, uint8_t attributes, const char* text) {
    int32_t result = 1;
    sRtObject* record = OfClass(id, OBJ_CLASS_TEXT, result);
    if (record == nullptr) return result;
    sRtTextArea& area = record->area.text;
    // Equal indices mean either an empty or a full ring, and notEmpty tells which. The test comes
    // before a buffer is taken, so a refused text costs none.
    if (area.notEmpty && area.writeIndex == area.readIndex) return RT_ERR_TEXT_OBJECT_FULL;
    sObjString* buffer = nullptr;
    if (obj_GetString(buffer) != 1) {
        obj_DebugLine("OBJ: text write  -- no free string bufs.\n");
        return -1;
    }
    buffer->attributes = attributes;
    // A reused buffer still holds its previous text. A null text is stored as an empty one.
    std::memset(buffer->text, 0, sizeof buffer->text);
    const size_t length = text == nullptr ? 0 : strnlen(text, OBJ_TEXT_LENGTH);
    if (length > 0) std::memcpy(buffer->text, text, length);
    // The entry points into the buffer for its attributes too, so the buffer must stay taken for
    // as long as the entry is in the ring.
    area.texts[area.writeIndex] = sRtTextEntry{buffer, &buffer->attributes};
    area.writeIndex = (area.writeIndex + 1) % OBJ_TEXT_RING;
    area.notEmpty = 1;
    return 1;
}
