#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/textures/BackdropUnitLayout.h"

// Layout of a level's world-map data (".wmd"), little-endian, shared by the
// reader and the builder. A 40-byte header of ten 32-bit words (version,
// units across W, units down H, tiles across 13 W, tiles down 10 H, tile
// width and height 128, texture entries 130 U, unit image count U, and the
// dungeon flag in the low byte of the last word); U unit image names of 128
// bytes (".mcz" included); the W x H unit index array (i32, row by row from
// the top, -1 for a square without an image); then one 16-byte entry per
// tile and one 20-byte entry per texture, which only the builder writes.
namespace world_map_layout {

inline constexpr uint32_t VERSION = 8;
inline constexpr size_t HEADER_SIZE = 40;
inline constexpr size_t FLAG_OFFSET = 36;
inline constexpr size_t UNIT_RECORD_SIZE = 128;
inline constexpr size_t UNIT_INDEX_SIZE = 4;
inline constexpr size_t TILE_ENTRY_SIZE = 16;
inline constexpr size_t TEXTURE_ENTRY_SIZE = 20;

inline constexpr int32_t TILE_SIZE = BACKDROP_TILE_SIZE;
inline constexpr int32_t UNIT_TILE_COLUMNS = BACKDROP_UNIT_COLUMNS;
inline constexpr int32_t UNIT_TILE_ROWS = BACKDROP_UNIT_ROWS;
inline constexpr int32_t UNIT_TILES = BACKDROP_UNIT_TILES;

inline constexpr int32_t NO_UNIT = -1;
inline constexpr const char* UNIT_EXTENSION = ".mcz";

}  // namespace world_map_layout
