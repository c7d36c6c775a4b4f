/*
 * Looks up a marker by its position in the level's map image. One shared search picks the
 * partition entry for the point's cell and compares the marker records in it; the two public
 * functions turn the hit into the address of its state byte or into its key.
 */
#include "tests/support/MarkerStates.h"

#include <cstddef>
#include <span>

#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace testsupport {

namespace {

// The partition entry of the point and the index of the marker standing
// exactly there in it; null when no marker stands there.
sMarkerPartitionInfo* FindMarker(CMarkerManager& markers, const Vector3& point, uint32_t& index) {
    int i = 0;
    int j = 0;
    int k = 0;
    markers.CellOfPoint(point, i, j, k);
    sMarkerPartitionInfo* entry = markers.GetPartitionEntryAt(i, j, k);
    // An entry without states counts as having no marker, so FindMarkerState can index the array
    // of any entry it gets back.
    if (entry == nullptr || !entry->states) return nullptr;
    const std::span<const uint8_t> image = markers.GetImage();
    for (index = 0; index < entry->markerCount; ++index) {
        // Records are packed from the entry's offset on: index 2 starts at offset + 2 *
        // MARKER_RECORD_SIZE.
        const uint8_t* record = image.data() + entry->offset + size_t{index} * marker_map_layout::MARKER_RECORD_SIZE;
        const Vector3 at = MarkerPosition(record);
        // The floats must be equal, with no tolerance. On a hit, index is left at the marker for
        // the caller.
        if (at.x == point.x && at.y == point.y && at.z == point.z) return entry;
    }
    return nullptr;
}

}  // namespace

uint8_t* FindMarkerState(CMarkerManager& markers, const Vector3& point) {
    uint32_t index = 0;
    sMarkerPartitionInfo* entry = FindMarker(markers, point, index);
    // Points into the entry's own array, so a write through it changes the marker's state.
    return entry != nullptr ? &entry->states[index] : nullptr;
}

uint32_t FindMarkerKey(CMarkerManager& markers, const Vector3& point) {
    uint32_t index = 0;
    const sMarkerPartitionInfo* entry = FindMarker(markers, point, index);
    return entry != nullptr ? MakeMarkerKey(entry->partition, index) : 0;
}

}  // namespace testsupport
