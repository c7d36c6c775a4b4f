#pragma once

#include <cstddef>
#include <cstdint>

#include "core/math/GeometryLayout.h"

// Layout of a level's collision map (".lcm") and of the collision partition
// files (".wmc") it is built from, little-endian. Shared by the collision
// map's reader, the map builder and the content builder's ".wmc" writer.
//
// ".lcm": a 576-byte header, F partition file names (128 bytes each), G
// groups (partition file index u32, then the group's world offset as three
// floats), then nx x ny x nz cells (group index i32, -1 for an empty cell;
// byte offset u32 of the cell's first plane element in that group's
// partition file; element count u32). Cell (i, j, k) has index
// (ny x i + j) x nz + k.
//
// ".wmc": the first 568 bytes of the same header, then nx x ny x nz
// partition entries (element count u32, then byte offset u32 from the start
// of the file), then the 52-byte plane elements of each partition in the
// unit's local coordinates.
namespace collision_map_layout {

inline constexpr uint32_t LCM_VERSION = 2;

inline constexpr size_t VERSION_OFFSET = 0;
inline constexpr size_t NAME_OFFSET = 4;
inline constexpr size_t NAME_SIZE = 128;
inline constexpr size_t BOX_OFFSET = 132;
inline constexpr size_t CELL_SIZE_OFFSET = BOX_OFFSET + BOX_RECORD_SIZE;  // 540: three floats
inline constexpr size_t FLAG_OFFSET = 552;                                // one byte, then 3 of padding
inline constexpr size_t COUNTS_OFFSET = 556;                              // nx, ny, nz
inline constexpr size_t FILE_COUNT_OFFSET = 568;
inline constexpr size_t GROUP_COUNT_OFFSET = 572;
inline constexpr size_t LCM_HEADER_SIZE = 576;
// A ".wmc" header stops before the two counts.
inline constexpr size_t WMC_HEADER_SIZE = FILE_COUNT_OFFSET;

inline constexpr size_t FILE_ENTRY_SIZE = 128;
inline constexpr size_t GROUP_ENTRY_SIZE = 16;
inline constexpr size_t CELL_ENTRY_SIZE = 12;
inline constexpr size_t PARTITION_ENTRY_SIZE = 8;
inline constexpr size_t ELEMENT_SIZE = PLANE_RECORD_SIZE;

inline constexpr int32_t EMPTY_GROUP = -1;
inline constexpr const char* WMC_EXTENSION = ".wmc";

}  // namespace collision_map_layout
