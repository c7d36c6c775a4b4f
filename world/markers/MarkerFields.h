#pragma once

#include <cstdint>
#include <cstring>

#include "core/math/Vector3.h"
#include "world/markers/MarkerMapLayout.h"

// The common fields of a 133-byte marker record read in place, for the
// passes that look at every marker near the party each frame and must not
// copy them. The caller hands a pointer to a whole record.

inline uint32_t MarkerWord(const uint8_t* record, size_t offset) {
    return uint32_t{record[offset]} | uint32_t{record[offset + 1]} << 8 | uint32_t{record[offset + 2]} << 16 |
           uint32_t{record[offset + 3]} << 24;
}

inline Vector3 MarkerPosition(const uint8_t* record) {
    float xyz[3];
    for (int axis = 0; axis < 3; ++axis) {
        const uint32_t word = MarkerWord(record, marker_map_layout::MARKER_X + 4 * static_cast<size_t>(axis));
        std::memcpy(&xyz[axis], &word, sizeof word);
    }
    return Vector3(xyz[0], xyz[1], xyz[2]);
}

inline uint8_t MarkerType(const uint8_t* record) { return record[marker_map_layout::MARKER_TYPE]; }
inline uint8_t MarkerTriggerMode(const uint8_t* record) { return record[marker_map_layout::MARKER_TRIGGER_MODE]; }
inline uint32_t MarkerRadius(const uint8_t* record) { return MarkerWord(record, marker_map_layout::MARKER_RADIUS); }
inline uint32_t MarkerEncounterIndex(const uint8_t* record) {
    return MarkerWord(record, marker_map_layout::ENCOUNTER_INDEX);
}
// Condition slot 1 empty and slot 2 a dialogue variable: not tested.
inline bool IsUnconditionalMarker(const uint8_t* record) {
    return record[marker_map_layout::MARKER_CONDITIONS] == 0 &&
           record[marker_map_layout::MARKER_CONDITIONS + marker_map_layout::CONDITION_SIZE] == 1;
}
