#pragma once

#include <cstddef>
#include <cstdint>

#include "world/markers/MarkerMapLayout.h"

// Layout of the random dungeon's tile files, shared by the generator that
// reads them and the content builder that writes them. Each tile has three
// files named after it:
//   "Data\Rand\ENC\<name>.enc": encounter records one after another, each
//     its 56-byte header and as many 56-byte members as the header says;
//   "Data\Rand\STR\<name>.str": text lines numbered from 0;
//   "Data\Rand\MRK\<name>.mrk": a word that is not read, the marker count,
//     the camera's start position (three floats), then the 133-byte marker
//     records.
// The markers use the value bytes of condition slots 2 and 3 and a few
// bytes of their type data for the composition's roles.
namespace random_tile_layout {

inline constexpr const char* ENCOUNTER_FOLDER = "Data\\Rand\\ENC\\";
inline constexpr const char* STRING_FOLDER = "Data\\Rand\\STR\\";
inline constexpr const char* MARKER_FOLDER = "Data\\Rand\\MRK\\";

inline constexpr size_t MARKER_FILE_COUNT = 4;
inline constexpr size_t MARKER_FILE_CAMERA = 8;
inline constexpr size_t MARKER_FILE_HEADER_SIZE = 20;

// Start points and transporters: tag 0 enter, 1 exit, 2 the special tile.
// Things and items: chance in percent. Doors and encounter markers:
// placement kind.
inline constexpr size_t ROLE = marker_map_layout::MARKER_CONDITIONS + marker_map_layout::CONDITION_SIZE +
                               marker_map_layout::CONDITION_VALUE;  // 37
// Things and items: group (0 none). Path nodes: edge (1 top, 2 right,
// 3 bottom, 4 left). Encounter markers: pick role (1 single, 2 pair).
inline constexpr size_t GROUP = marker_map_layout::MARKER_CONDITIONS + 2 * marker_map_layout::CONDITION_SIZE +
                                marker_map_layout::CONDITION_VALUE;  // 47

inline constexpr uint8_t TAG_ENTER = 0;
inline constexpr uint8_t TAG_EXIT = 1;
inline constexpr uint8_t TAG_SPECIAL = 2;

inline constexpr uint8_t DOOR_WALL = 0;
inline constexpr uint8_t DOOR_RANDOM = 1;
inline constexpr uint8_t DOOR_WALL_OR_RANDOM = 2;
inline constexpr uint8_t DOOR_LIST_A = 3;
inline constexpr uint8_t DOOR_SHARED = 4;
inline constexpr uint8_t DOOR_LIST_B = 5;

inline constexpr uint8_t EDGE_TOP = 1;
inline constexpr uint8_t EDGE_RIGHT = 2;
inline constexpr uint8_t EDGE_BOTTOM = 3;
inline constexpr uint8_t EDGE_LEFT = 4;

inline constexpr uint8_t PICK_SINGLE = 1;
inline constexpr uint8_t PICK_PAIR = 2;

}  // namespace random_tile_layout
