/*
 * Points a node at marker records inside the caller's image, which must therefore stay in memory
 * and unmoved while the node uses it.
 */
#include "world/markers/CMarkerPartitionManagerNode.h"

#include "core/DebugLog.h"
#include "world/markers/MarkerMapLayout.h"

bool CMarkerPartitionManagerNode::Load(std::span<const uint8_t> image, uint32_t offset, uint32_t count) {
    if (count > MAX_MARKERS) {
        DebugLog("CMarkerPartitionManagerNode::Load() : ERROR!  Too many markers in this partition.  Some markers "
                 "will be lost.\n");
        // Cutting comes before the range test, so only the records kept must lie inside the image.
        count = MAX_MARKERS;
    }
    ClearMarkers();
    if (count == 0) return true;
    // The sum is 64-bit so that it cannot wrap.
    const uint64_t end = uint64_t{offset} + uint64_t{count} * marker_map_layout::MARKER_RECORD_SIZE;
    if (end > image.size()) {
        DebugLog("CMarkerPartitionManagerNode::Load : (ERROR) : markers at %u lie outside the marker map.\n",
                 static_cast<unsigned>(offset));
        return false;
    }
    markers = image.data() + offset;
    markerCount = count;
    return true;
}

void CMarkerPartitionManagerNode::ClearMarkers() {
    markers = nullptr;
    markerCount = 0;
}
