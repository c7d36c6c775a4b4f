#include "core/ByteWriter.h"
#include "things/cActorList.h"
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

}  // namespace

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
