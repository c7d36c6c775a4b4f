/*
 * Publishes the engine's state, traffic, object counts, a chosen object list and one watched
 * object into a named shared memory block. shm_Open attaches the process and loads the
 * configuration entries; shm_Refresh then copies current values into the block, and the last
 * matching shm_Close lets it go. Every process that refreshes writes state, latency and drift, but
 * the rest comes from the process that created the block. Control also flows the other way: the
 * list selector and the watched id are read from the block on each refresh. Fields are written
 * byte by byte at fixed offsets.
 */
#include "net/engine/RtStatusBoard.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "net/engine/RtConfig.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/detail/RtObjectStore.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "platform/fs/File.h"
#include "platform/shm/SharedMemory.h"

namespace {

// Null while this process has no board open; the other functions test it before touching the
// memory. useCount counts the opens in this process, not the attached processes, which are counted
// in the block itself.
std::unique_ptr<platform::SharedMemory> board;
uint32_t useCount = 0;

constexpr uint32_t kStreamKind = 6;
constexpr uint32_t kObjectCounts = 9;

void PutU8(uint8_t* at, uint8_t value) { *at = value; }

void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Low byte first whatever the host's byte order, and with no alignment demand on the address:
// 0x01020304 is stored as 04 03 02 01.
void PutU32(uint8_t* at, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint32_t GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// A plain read, add and write, not an atomic step; the sum wraps past 32 bits.
void AddU32(uint8_t* at, uint32_t value) { PutU32(at, GetU32(at) + value); }

void PutFloats(uint8_t* at, const float* values, uint32_t count) {
    for (uint32_t index = 0; index < count; ++index) {
        uint32_t bits = 0;
        // Copies the float's bit pattern instead of converting its value, so 1.0 goes out as
        // 0x3F800000.
        std::memcpy(&bits, &values[index], sizeof bits);
        PutU32(at + 4 * index, bits);
    }
}

void PutIds(uint8_t* at, const uint32_t* ids, uint32_t count) {
    for (uint32_t index = 0; index < count; ++index) PutU32(at + 4 * index, ids[index]);
}

// One configuration line "id<TAB>name": false for a line that is not one.
bool ParseConfigLine(std::string_view line, int32_t& id, std::string& name) {
    const char* end = line.data() + line.size();
    // from_chars skips no leading blanks and fails on a number too large for the id, so such lines
    // are rejected. "12<TAB>Tank blue" gives id 12 and name "Tank", because the name ends at the
    // first blank, tab or line end.
    const auto [after, error] = std::from_chars(line.data(), end, id);
    if (error != std::errc() || after == end || *after != '\t') return false;
    std::string_view rest(after + 1, static_cast<size_t>(end - after - 1));
    const size_t stop = rest.find_first_of(" \t\r\n");
    rest = rest.substr(0, stop);
    if (rest.empty()) return false;
    name.assign(rest.substr(0, SHM_CONFIG_NAME));
    return true;
}

void ReadConfiguration(uint8_t* view) {
    std::string text;
    if (!platform::ReadWholeFile(SHM_CONFIG_FILE, text)) {
        // Without the file the ids are zeroed, so no entry keeps an id from an earlier load.
        for (uint32_t entry = 0; entry < SHM_CONFIG_ENTRIES; ++entry) {
            PutU32(view + SHM_CONFIG + entry * SHM_CONFIG_ENTRY_SIZE, 0);
        }
        log_Printf("Could not open shared memory configuration file: %s\n", SHM_CONFIG_FILE);
        return;
    }
    shm_ParseConfiguration(text, view);
}

void PublishSocket(uint8_t* view, int32_t socketId, bool withAddress) {
    sRtSocketMetrics metrics;
    // Reading the metrics also resets the socket's counters, so each call yields the traffic since
    // the previous one. That is why the totals below are added to and not overwritten, and why
    // another reader of the same metrics would take traffic away from the board.
    if (socketId == -1 || rts_GetMetrics(socketId, metrics) != 1) return;
    if (withAddress) {
        std::memset(view + SHM_ADDRESS, 0, 16);
        // At most 15 characters are copied over 16 cleared bytes, which leaves the text
        // terminated.
        std::memcpy(view + SHM_ADDRESS, metrics.address, strnlen(metrics.address, 15));
        PutU32(view + SHM_PORT, metrics.port);
        PutU32(view + SHM_KIND, kStreamKind);
    }
    AddU32(view + SHM_MESSAGES_SENT, metrics.sendCount);
    AddU32(view + SHM_BYTES_SENT, metrics.sendBytes);
    AddU32(view + SHM_READS, metrics.receiveCount / 2);
    AddU32(view + SHM_BYTES_RECEIVED, metrics.receiveBytes);
}

void PublishCounts(uint8_t* view, bool reset) {
    uint32_t counts[kObjectCounts] = {};
    for (uint32_t index = 0; index < kObjectCounts; ++index) {
        // obj_CountObjects is handed the counts already on the board, or zeros on a reset, and
        // what it leaves in the array is written back.
        counts[index] = reset ? 0 : GetU32(view + SHM_OBJECT_COUNTS + 4 * index);
    }
    obj_CountObjects(counts);
    for (uint32_t index = 0; index < kObjectCounts; ++index) PutU32(view + SHM_OBJECT_COUNTS + 4 * index, counts[index]);
}

void PublishList(uint8_t* view) {
    const uint8_t selector = view[SHM_LIST_SELECTOR];
    // The selector comes from the block, so it is checked here: a value outside 1..4 leaves the
    // published list as it was.
    if (selector < 1 || selector > 4) return;
    sRtObjectRef* first = nullptr;
    uint32_t count = static_cast<uint32_t>(rt_GetObjectList(selector, first));
    if (count > SHM_LIST_ENTRIES) count = SHM_LIST_ENTRIES;
    for (uint32_t index = 0; index < count; ++index) {
        uint8_t* at = view + SHM_LIST + index * SHM_LIST_ENTRY_SIZE;
        PutU32(at, first[index].id);
        PutU8(at + 4, first[index].objectClass);
        PutU32(at + 8, 1);
    }
}

// The class area of a record, laid out with each field at its natural
// alignment from offset 52 of the record image.
void PutClassArea(uint8_t* at, const sRtObject& object) {
    // Offsets are relative to the class area and must stay fixed for readers of the block. In the
    // data class the count at 221 ends at 222, so the ids start at the next multiple of four, 224.
    // Bytes skipped here, such as 12..171 of the text class, stay zero from PutRecord's clearing.
    const sRtClassArea& area = object.area;
    switch (object.objectClass) {
        case OBJ_CLASS_DATA:
            PutU8(at, area.data.dataLength);
            std::memcpy(at + 1, area.data.data, OBJ_MAX_DATA);
            PutU8(at + 221, area.data.directedCount);
            PutIds(at + 224, area.data.directed, OBJ_MAX_LIST);
            break;
        case OBJ_CLASS_REAL:
            PutU32(at, area.real.userWord);
            PutFloats(at + 4, area.real.position, 3);
            PutFloats(at + 16, area.real.velocity, 3);
            PutFloats(at + 28, area.real.acceleration, 3);
            PutU8(at + 40, area.real.gpSize);
            std::memcpy(at + 41, area.real.gpData, OBJ_GP_BYTES);
            std::memcpy(at + 77, area.real.gpRates, OBJ_GP_BYTES);
            PutU8(at + 113, area.real.childCount);
            PutIds(at + 116, area.real.children, OBJ_MAX_LIST);
            PutU8(at + 136, area.real.directedCount);
            PutIds(at + 140, area.real.directed, OBJ_MAX_LIST);
            break;
        case OBJ_CLASS_EVENT:
            PutU32(at, area.event.timeout);
            PutU32(at + 4, area.event.appearance);
            PutFloats(at + 8, area.event.location, 3);
            PutFloats(at + 20, area.event.velocity, 3);
            PutU8(at + 32, area.event.gpSize);
            std::memcpy(at + 33, area.event.gpData, OBJ_GP_BYTES);
            PutU8(at + 69, area.event.directedCount);
            PutIds(at + 72, area.event.directed, OBJ_MAX_LIST);
            break;
        case OBJ_CLASS_TEXT:
            PutU8(at, area.text.notEmpty);
            PutU32(at + 4, area.text.writeIndex);
            PutU32(at + 8, area.text.readIndex);
            PutU8(at + 172, area.text.directedCount);
            PutIds(at + 176, area.text.directed, OBJ_MAX_LIST);
            break;
        case OBJ_CLASS_SDATA:
            PutU32(at, area.sdata.capacity);
            PutU8(at + 4, area.sdata.state);
            PutU8(at + 16, area.sdata.directedCount);
            PutIds(at + 20, area.sdata.directed, OBJ_MAX_LIST);
            break;
        default: break;
    }
}

void PutRecord(uint8_t* at, const sRtObject& object) {
    // Clears what the previously watched object left, since classes fill different parts of the
    // area and the padding is not written afterwards.
    std::memset(at, 0, SHM_RECORD_SIZE);
    PutU8(at, object.objectClass);
    PutU32(at + 4, static_cast<uint32_t>(object.type));
    PutU32(at + 8, object.id);
    PutU32(at + 12, object.uniqueId);
    PutU32(at + 16, object.parentId);
    PutU8(at + 20, object.transport);
    PutU16(at + 22, object.flags);
    PutU8(at + 24, object.owned);
    std::memcpy(at + 25, object.name, OBJ_NAME_SIZE);
    // Only the low 16 bits are kept: 70000 is published as 4464.
    PutU16(at + 46, static_cast<uint16_t>(object.updateTime));
    PutU16(at + 48, static_cast<uint16_t>(object.reckoningTime));
    PutClassArea(at + 52, object);
}

void PublishWatched(uint8_t* view) {
    const uint32_t id = GetU32(view + SHM_WATCH_ID);
    int32_t result = 1;
    const sRtObject* object = id == 0 ? nullptr : obj_LookupInUse(id, result);
    if (object == nullptr) {
        // Offset 8 is the record's object id. With no object watched or found, just this id and
        // the found flag are cleared; the other record bytes keep their old contents.
        PutU32(view + SHM_WATCH_RECORD + 8, 0);
        PutU8(view + SHM_WATCH_FOUND, 0);
        return;
    }
    PutRecord(view + SHM_WATCH_RECORD, *object);
    PutU8(view + SHM_WATCH_FOUND, 1);
}

}  // namespace

int32_t shm_Open(const sRtConfig& config) {
    // A further open only raises the count; its configuration, board name included, is not looked
    // at. Each successful open therefore needs its own shm_Close.
    if (board) {
        ++useCount;
        return 1;
    }
    if (config.statusBoard == 0) return 0;
    auto opened = std::make_unique<platform::SharedMemory>();
    if (!opened->Open(config.statusBoardName, SHM_BOARD_SIZE)) {
        log_Printf("shm_Open: status board %s cannot be made\n", config.statusBoardName.c_str());
        return -1;
    }
    uint8_t* view = opened->Data();
    // A new block starts its attachment count at 1, while joining an existing one adds to the
    // count already there.
    if (opened->Created()) {
        PutU32(view + SHM_ATTACHMENTS, 1);
    } else {
        AddU32(view + SHM_ATTACHMENTS, 1);
    }
    // Stored only after the open succeeded, so a failed attempt leaves no board and a later call
    // can try again.
    board = std::move(opened);
    useCount = 1;
    ReadConfiguration(view);
    return 1;
}

void shm_Close() {
    // The null test comes first so that a close without a board does not decrement the unsigned
    // count, which would wrap from 0.
    if (!board || --useCount > 0) return;
    board.reset();
}

void shm_Refresh(bool reset) {
    if (!board) return;
    const sRtEngine& engine = g_RtEngine;
    uint8_t* view = board->Data();
    PutU8(view + SHM_STATE, static_cast<uint8_t>(engine.state));
    PutU32(view + SHM_LATENCY, engine.latency);
    PutU32(view + SHM_DRIFT, static_cast<uint32_t>(g_NetDrift));
    // Stops here in processes that joined an existing block, so their sockets' counters are
    // neither read nor reset and the totals have one source.
    if (!board->Created()) return;
    // Must precede the PublishSocket calls: the totals restart at zero and then receive the
    // traffic gathered since the last refresh. The TCP and UDP sockets add into the same totals,
    // but only TCP supplies the address and port.
    if (reset) std::memset(view + SHM_ADDRESS, 0, SHM_TRAFFIC_END - SHM_ADDRESS);
    PublishSocket(view, engine.tcp.socketId, true);
    PublishSocket(view, engine.udp.socketId, false);
    PublishCounts(view, reset);
    PublishList(view);
    PublishWatched(view);
}

uint32_t shm_ParseConfiguration(std::string_view text, uint8_t* view) {
    // Clearing every id first means a shorter text leaves no ids behind from a longer one.
    for (uint32_t entry = 0; entry < SHM_CONFIG_ENTRIES; ++entry) PutU32(view + SHM_CONFIG + entry * SHM_CONFIG_ENTRY_SIZE, 0);
    uint32_t entry = 0;
    size_t start = 0;
    while (start < text.size() && entry < SHM_CONFIG_ENTRIES) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        // The carriage return test catches blank lines of files with CRLF line ends.
        if (line.empty() || line[0] == '#' || line[0] == '\r') continue;
        int32_t id = 0;
        std::string name;
        if (!ParseConfigLine(line, id, name)) continue;
        uint8_t* at = view + SHM_CONFIG + entry * SHM_CONFIG_ENTRY_SIZE;
        PutU32(at, static_cast<uint32_t>(id));
        // Clears the rest of the entry so that a shorter name does not keep the tail of the one
        // before it. The entry index advances only for accepted lines, so skipped ones leave no
        // gaps.
        std::memset(at + 4, 0, SHM_CONFIG_ENTRY_SIZE - 4);
        std::memcpy(at + 4, name.data(), name.size());
        ++entry;
    }
    return entry;
}

// The pointer is good until the last shm_Close; callers should not keep it beyond that.
uint8_t* shm_View() { return board ? board->Data() : nullptr; }

bool shm_IsCreator() { return board && board->Created(); }
