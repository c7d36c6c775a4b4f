#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/textures/BackdropUnitLayout.h"

// The compressed parts of one tile of a backdrop unit.
struct BackdropUnitTile {
    std::vector<uint8_t> colour;  // JPEG stream
    std::vector<uint8_t> depth;   // zlib stream
};

// The 130 tiles of one ".mcz" unit file, row-major (10 rows of 13).
struct BackdropUnit {
    std::array<BackdropUnitTile, BACKDROP_UNIT_TILES> tiles;
};

// Reads a unit file from its bytes. Every length of the header is checked
// against the bytes that follow before anything is copied. False (with one
// log line naming the file) for a file too short for its header or its
// parts; the unit is then left unchanged. Bytes after the last tile are
// ignored. The parts' own contents are checked when a tile is decoded.
bool ReadBackdropUnit(std::span<const uint8_t> bytes, BackdropUnit& unit, const char* name);
