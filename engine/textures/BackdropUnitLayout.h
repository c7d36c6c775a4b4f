#pragma once

#include <cstddef>
#include <cstdint>

// Layout of a backdrop unit file (".mcz"), little-endian. A unit is 13 x 10
// tiles of 128 x 128 pixels. The file starts with one entry per tile in
// row-major order (a 32-bit colour length, then a 32-bit depth length),
// followed by the tiles in the same order, each its colour part (a JPEG
// stream of a three-component 128 x 128 picture whose decoded bytes are
// blue, green, red) immediately followed by its depth part (a zlib stream
// that inflates to 128 x 128 16-bit depth indices, rows from the top).
inline constexpr int BACKDROP_TILE_SIZE = 128;
inline constexpr int BACKDROP_UNIT_COLUMNS = 13;
inline constexpr int BACKDROP_UNIT_ROWS = 10;
inline constexpr int BACKDROP_UNIT_TILES = BACKDROP_UNIT_COLUMNS * BACKDROP_UNIT_ROWS;
inline constexpr size_t BACKDROP_UNIT_ENTRY_SIZE = 8;
inline constexpr size_t BACKDROP_UNIT_HEADER_SIZE = BACKDROP_UNIT_TILES * BACKDROP_UNIT_ENTRY_SIZE;
inline constexpr size_t BACKDROP_TILE_PIXELS = size_t{BACKDROP_TILE_SIZE} * BACKDROP_TILE_SIZE;
inline constexpr size_t BACKDROP_DEPTH_BYTES = BACKDROP_TILE_PIXELS * 2;
inline constexpr size_t BACKDROP_COLOUR_BYTES = BACKDROP_TILE_PIXELS * 3;
// The unit every level uses where its unit table holds -1.
inline constexpr const char* BACKDROP_BLACK_UNIT = "black.mcz";
