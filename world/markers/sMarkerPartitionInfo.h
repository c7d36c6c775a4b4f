#pragma once

#include <cstdint>
#include <memory>

class CMarkerManager;

// One partition of a level's marker grid as its marker manager keeps it: where
// its records lie in the marker map, one fired-state byte per marker (0 not
// fired, 1 fired) and the key of the partition node bound to it (-1 while no
// node is bound, so its markers are not visible).
struct sMarkerPartitionInfo {
    sMarkerPartitionInfo() = default;
    sMarkerPartitionInfo(const sMarkerPartitionInfo&) = delete;
    sMarkerPartitionInfo& operator=(const sMarkerPartitionInfo&) = delete;

    // The step run when the partition's node is released: every fired marker
    // takes down what it made, and its fired state returns to 0 unless it is
    // a once-per-game marker whose objects may come back as they were (a
    // marker whose objects nothing keeps, such as scenery, a marker of
    // another mode, or one whose release says so is reset). The node key
    // becomes -1.
    void ResetOnRelease();

    uint32_t partition = 0;
    // File offset of the partition's first 133-byte record, and the records.
    uint32_t offset = 0;
    uint32_t markerCount = 0;
    // markerCount bytes; null when the partition has no markers.
    std::unique_ptr<uint8_t[]> states;
    int32_t nodeKey = -1;
    // The marker manager that owns the entry (not owned).
    CMarkerManager* manager = nullptr;
};
