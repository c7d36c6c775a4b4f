#pragma once

#include <cstdint>
#include <span>

struct sMarkerPartitionInfo;

// One node of the partition cache: while bound it makes the markers of one
// partition of the current level visible. The records are not copied; the
// node points at them in the level's in-memory marker map.
class CMarkerPartitionManagerNode {
public:
    // At most this many markers of a partition exist at run time.
    static constexpr uint32_t MAX_MARKERS = 50;

    // Points the node at count 133-byte records starting at the offset of the
    // image. More than MAX_MARKERS are cut (with a log line); records that
    // would lie outside the image are refused (false, empty marker list).
    bool Load(std::span<const uint8_t> image, uint32_t offset, uint32_t count);
    // An empty marker list; owner and links are left alone.
    void ClearMarkers();

    // The node's index in the node array, fixed for its life.
    uint32_t key = 0;
    // System milliseconds of the last bind or use.
    uint32_t lastUse = 0;
    const uint8_t* markers = nullptr;
    uint32_t markerCount = 0;
    // The partition entry bound to the node, null while free.
    sMarkerPartitionInfo* owner = nullptr;
    // In-use list links (next toward the least recently used end); the free
    // list uses next.
    CMarkerPartitionManagerNode* next = nullptr;
    CMarkerPartitionManagerNode* prev = nullptr;
};
