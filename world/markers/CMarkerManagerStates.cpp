/*
 * Carries the fired states of markers through save files and through level changes. SaveFile and
 * StoreMarkerStates pass the states through ResetForKeeping, which uses PersistentState to drop
 * those that must not last; LoadFile and RestoreMarkerStates copy them back and rearm markers that
 * remake what they made. Blocks are matched to partitions by position alone, so the order of
 * entries_ must be the same when storing and when reading back.
 */
#include <cstring>

#include "core/DebugLog.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerTriggering.h"
#include "world/markers/cMarkerStateStorage.h"
#include "world/markers/detail/MarkerStateBlocks.h"

namespace layout = marker_map_layout;

// Only a state of 1 is ever changed. It survives for a mode 0 marker that does not remake what it
// made, and only if KeepEncounterMarkerState agrees.
uint8_t CMarkerManager::PersistentState(const uint8_t* record, uint32_t key, uint8_t state) {
    if (state != 1) return state;
    if (MarkerRemakesWhatItMade(record) || MarkerTriggerMode(record) != 0) return 0;
    return KeepEncounterMarkerState(*this, record, key) ? 1 : 0;
}

const uint8_t* CMarkerManager::StoredRecord(const sMarkerPartitionInfo& entry, uint32_t index) const {
    const std::span<const uint8_t> image = map_.GetImage();
    const size_t at = size_t{entry.offset} + size_t{index} * layout::MARKER_RECORD_SIZE;
    // The first test keeps the subtraction from wrapping below zero when the offset lies past the
    // image.
    if (at > image.size() || image.size() - at < layout::MARKER_RECORD_SIZE) return nullptr;
    return image.data() + at;
}

// Reads records from the map image and not from a partition node, so it also works for partitions
// that are not bound.
void CMarkerManager::RearmRemadeMarkers(sMarkerPartitionInfo& entry) {
    for (uint32_t i = 0; i < entry.markerCount; ++i) {
        if (entry.states[i] != 0 && MarkerRemakesWhatItMade(StoredRecord(entry, i))) entry.states[i] = 0;
    }
}

// Writes only to the states passed in, which may be a copy or the live array and must hold
// entry.markerCount bytes.
void CMarkerManager::ResetForKeeping(sMarkerPartitionInfo& entry, uint8_t* states) {
    const CMarkerPartitionManagerNode* node =
        partitionManager_ != nullptr ? partitionManager_->Lookup(entry.nodeKey) : nullptr;
    // Markers of a partition that is not bound were reset when it was
    // released.
    if (node == nullptr || node->owner != &entry) return;
    for (uint32_t i = 0; i < entry.markerCount && i < node->markerCount; ++i) {
        states[i] = PersistentState(node->markers + size_t{i} * layout::MARKER_RECORD_SIZE,
                                    MakeMarkerKey(entry.partition, i), states[i]);
    }
}

bool CMarkerManager::SaveFile(cFileHandle* file) {
    MarkerStateBlocks blocks(entries_.size());
    for (size_t p = 0; p < entries_.size(); ++p) {
        sMarkerPartitionInfo& entry = *entries_[p];
        // Works on a copy, because play goes on after saving and the live states must stay as they
        // are.
        blocks[p].assign(entry.states.get(), entry.states.get() + entry.markerCount);
        ResetForKeeping(entry, blocks[p].data());
    }
    return WriteMarkerStateBlocks(file, blocks, "CMarkerManager::SaveFile");
}

bool CMarkerManager::LoadFile(cFileHandle* file) {
    MarkerStateBlocks blocks;
    // A failed read returns before any state is touched.
    if (!ReadMarkerStateBlocks(file, blocks, "CMarkerManager::LoadFile")) return false;
    for (size_t p = 0; p < blocks.size() && p < entries_.size(); ++p) {
        sMarkerPartitionInfo& entry = *entries_[p];
        const std::vector<uint8_t>& block = blocks[p];
        if (block.size() > entry.markerCount) {
            DebugLog("WARNING: more markers in save file than in lmm\n");
            continue;
        }
        // A shorter block overwrites only the front: with 3 saved states for 5 markers, the last
        // two keep their current values.
        if (!block.empty()) std::memcpy(entry.states.get(), block.data(), block.size());
        if (block.size() < entry.markerCount) DebugLog("WARNING: less markers in save file than in lmm\n");
        // A save written before such markers were kept unfired holds them
        // fired, though it holds nothing they made.
        RearmRemadeMarkers(entry);
    }
    // Makes the next Update run at once instead of waiting for its throttle.
    fullScan = 1;
    return true;
}

bool CMarkerManager::StoreMarkerStates(int32_t levelId, cMarkerStateStorage& storage) {
    cMarkerStateStorage::Entry* stored = storage.GetEntry(levelId);
    // A level without a storage entry counts as success; nothing is stored and the live states are
    // not reset.
    if (stored == nullptr) return true;
    stored->assign(entries_.size(), {});
    for (size_t p = 0; p < entries_.size(); ++p) {
        sMarkerPartitionInfo& entry = *entries_[p];
        // The level is being left: its live states are reset as well.
        ResetForKeeping(entry, entry.states.get());
        (*stored)[p].assign(entry.states.get(), entry.states.get() + entry.markerCount);
    }
    return true;
}

bool CMarkerManager::RestoreMarkerStates(int32_t levelId, cMarkerStateStorage& storage) {
    const cMarkerStateStorage::Entry* stored = storage.GetEntry(levelId);
    for (size_t p = 0; stored != nullptr && p < stored->size() && p < entries_.size(); ++p) {
        sMarkerPartitionInfo& entry = *entries_[p];
        const std::vector<uint8_t>& block = (*stored)[p];
        // Cleared first, so a block that is too long or too short leaves the uncovered markers
        // unfired, unlike in LoadFile.
        if (entry.markerCount > 0) std::memset(entry.states.get(), 0, entry.markerCount);
        if (block.size() > entry.markerCount) {
            DebugLog("WARNING: more markers in global data storage than in lmm\n");
            continue;
        }
        if (!block.empty()) std::memcpy(entry.states.get(), block.data(), block.size());
        if (block.size() < entry.markerCount) DebugLog("WARNING: less markers in global data storage than in lmm\n");
        RearmRemadeMarkers(entry);
    }
    // Both lists are emptied even when nothing was stored for the level, so no entry from before
    // the restore remains.
    activeCount_ = 0;
    pendingCount_ = 0;
    return true;
}
