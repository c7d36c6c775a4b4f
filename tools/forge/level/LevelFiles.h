#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Vector3.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

namespace forge {

// The files of a level of one unit: its collision partition file and
// backdrop image (named after the unit), the level's strings, world-map data,
// collision map and marker map (named after the level; the maps made by the
// game's own builders), and the scene every level shares.
struct LevelFilesDesc {
    std::string name;
    std::string unit;
    // The level's strings, one a line.
    std::vector<std::string> strings;
    WmcDesc collision;
    std::vector<sMarkerRecord> markers;
    std::vector<sEncounterRecord> encounters;
    Vector3 camera;
    // The backdrop's grid of units, every square showing the one unit.
    uint32_t unitsAcross = 1;
    uint32_t unitsDown = 1;
    // The colour of the unit's backdrop and its depth index (0 the nearest,
    // 0xFFFF the farthest).
    uint8_t backdropRed = 128;
    uint8_t backdropGreen = 128;
    uint8_t backdropBlue = 128;
    uint16_t backdropDepth = 0x8000;
};

// A small level of the room unit (a 480 x 480 floor with a wall at x 300):
// start points 1 and 2, two path nodes linked through an open door, a
// container, a light, and an encounter of two monsters (ids 100 and 200) with
// its marker.
LevelFilesDesc MakeSmallLevel(std::string_view name);

// One file of a level: its path under the data folder's parent ("data/...")
// and its bytes.
struct LevelFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// The bytes of every file WriteLevelFiles writes, in its order; empty when a
// map cannot be built.
std::vector<LevelFile> BuildLevelFiles(const LevelFilesDesc& level);

// Writes "data/wmc/<unit>.wmc", "data/mcz/<unit>.mcz" (one solid unit of
// the backdrop colour and depth), "data/str/<name>.str", "data/wmd/<name>.wmd", "data/lcm/<name>.lcm",
// "data/lmm/<name>.lmm" and the shared scene "data/wsd/scene.wsd" (its
// camera "UnitCamera" looking down at 45 degrees, and "DungeonCamera", the
// one the levels made of tiles take) under the folder; false
// when any fails.
bool WriteLevelFiles(std::string_view folder, const LevelFilesDesc& level);

}  // namespace forge
