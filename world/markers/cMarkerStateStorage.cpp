/*
 * Holds marker states per level and moves them to and from a saved game. Entries carry no level id
 * in the file, so saving and loading must walk them in the same order.
 */
#include "world/markers/cMarkerStateStorage.h"

#include "core/LevelInfo.h"
#include "world/markers/detail/MarkerStateBlocks.h"

namespace {

constexpr const char* OWNER = "cMarkerStateStorage::LoadFile";
constexpr int32_t NO_LEVEL = 0;

}  // namespace

bool cMarkerStateStorage::KeepsStatesOf(int32_t leftLevel) {
    return leftLevel != NO_LEVEL && leftLevel != RANDOM_LEVEL;
}

bool cMarkerStateStorage::RestoresStatesOf(int32_t newLevel, int32_t leftLevel) {
    return newLevel != RANDOM_LEVEL && leftLevel != NO_LEVEL;
}

void cMarkerStateStorage::Clear() {
    for (Entry& entry : entries_) entry.clear();
}

cMarkerStateStorage::Entry* cMarkerStateStorage::GetEntry(int32_t levelId) {
    if (levelId < 0 || levelId >= LEVEL_COUNT) return nullptr;
    return &entries_[levelId];
}

bool cMarkerStateStorage::SaveFile(cFileHandle* file) const {
    for (const Entry& entry : entries_) {
        // Stops at the first failure; entries already written stay in the file.
        if (!WriteMarkerStateBlocks(file, entry, "cMarkerStateStorage::SaveFile")) return false;
    }
    return true;
}

bool cMarkerStateStorage::LoadFile(cFileHandle* file, int32_t version) {
    // A version 18 save yields 43 entries, so levels 43 to 45 end up empty.
    const int32_t count = version < FIRST_FULL_VERSION ? OLD_LEVEL_COUNT : LEVEL_COUNT;
    // Reading into a local array keeps entries_ untouched until every block has been read.
    Entry loaded[LEVEL_COUNT];
    for (int32_t level = 0; level < count; ++level) {
        if (!ReadMarkerStateBlocks(file, loaded[level], OWNER)) return false;
    }
    // A save replaces the whole storage; levels an old save cannot hold are
    // left empty.
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) entries_[level] = std::move(loaded[level]);
    return true;
}
