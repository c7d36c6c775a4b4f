#include <cmath>

#include "core/ByteWriter.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

// The registry's save record: selected id, five highlight bytes, padding,
// focus id and area number, cut to the size of a version's layout.
std::vector<uint8_t> Record(int32_t selected, uint8_t highlight, int32_t focus, int32_t area, uint32_t size) {
    ByteWriter bytes;
    bytes.I32(selected);
    for (int type = 0; type < ActorListSaveData::HIGHLIGHT_COUNT; ++type) bytes.U8(highlight);
    bytes.Zeros(3);
    bytes.I32(focus);
    bytes.I32(area);
    std::vector<uint8_t> record = bytes.Take();
    record.resize(size);
    return record;
}

std::vector<uint8_t> ActorRecord(const char* kindName, int32_t model, float x, float heading) {
    cActorSaveData record;
    record.kindName = kindName;
    record.thingType = THING_TYPE_PLAYER_CHARACTER;
    record.id = 200000001;
    record.modelId = model;
    record.position = Vector3(x, 20.0f, 2.0f);
    record.heading = heading;
    record.baseVariant = 3;
    record.firstOverlay = 98;
    record.ringColour = 0x80FF4020u;
    ByteWriter bytes;
    record.Write(bytes);
    return bytes.Take();
}

// The group section: its record, the facing, then the followers.
std::vector<uint8_t> GroupSection(int32_t leader, int32_t count, const std::vector<int32_t>& followers,
                                  float offsetY) {
    ByteWriter bytes;
    bytes.I32(leader);
    bytes.I32(count);
    bytes.U8(1);
    bytes.Zeros(3);
    bytes.F32(90.0f);
    for (int32_t id : followers) {
        bytes.I32(id);
        bytes.F32(-42.0f);
        bytes.F32(offsetY);
        bytes.F32(0.0f);
    }
    return bytes.Take();
}

}  // namespace

std::vector<CorpusInput> ActorSaveCorpus() {
    std::vector<uint8_t> longName = ActorRecord("walker", 22, 10.0f, 90.0f);
    for (size_t i = 0; i < cActorSaveData::KIND_NAME_SIZE; ++i) longName[i] = 'k';
    std::vector<uint8_t> cut = ActorRecord("walker", 22, 10.0f, 0.0f);
    cut.resize(100);
    return {
        {"character", ActorRecord("walker", 22, 10.0f, 90.0f)},
        {"unknown-figure", ActorRecord("walker", 400, 10.0f, 0.0f)},
        {"cut", cut},
        // A kind name that fills its field, a position and a heading that
        // are no numbers.
        {"regression-unterminated-name", longName},
        {"regression-position-not-a-number", ActorRecord("walker", 22, std::nanf(""), 0.0f)},
        {"regression-heading-not-a-number", ActorRecord("walker", 22, 10.0f, std::nanf(""))},
    };
}

std::vector<CorpusInput> GroupSaveCorpus() {
    return {
        {"two-followers", GroupSection(200000001, 2, {200000002, 200000003}, 42.0f)},
        {"no-followers", GroupSection(200000001, 0, {}, 0.0f)},
        // A count far beyond five and one below zero.
        {"regression-huge-count", GroupSection(200000001, 0x7FFFFFFF, {200000002, 200000003}, 42.0f)},
        {"regression-negative-count", GroupSection(200000001, -4, {}, 0.0f)},
        {"regression-offset-not-a-number", GroupSection(200000001, 1, {200000002}, std::nanf(""))},
    };
}

std::vector<CorpusInput> ThingSaveCorpus() {
    return {
        {"current", Record(200000001, 1, 200000001, 3, ActorListSaveData::SIZE)},
        {"before-area", Record(400000002, 0, -1, -1, ActorListSaveData::SIZE_BEFORE_AREA)},
        {"before-focus", Record(-1, 0, -1, -1, ActorListSaveData::SIZE_BEFORE_FOCUS)},
        // Highlight bytes other than 0 and 1 count as switched on.
        {"regression-highlight-bytes", Record(-1, 0xFF, 0x7FFFFFFF, -2, ActorListSaveData::SIZE)},
    };
}

}  // namespace forge
