#pragma once

#include <cstdint>

namespace platform {
class File;
}

// The world size of one random-dungeon tile: the collision groups of a grid
// source are laid out at these steps.
inline constexpr float RANDOM_TILE_WIDTH = 1301.2164f;
inline constexpr float RANDOM_TILE_DEPTH = 2001.8687f;

// The folder the collision map builder reads ".wmc" files from, as a path
// prefix ("" by default: the working directory). The file of a unit is this
// folder + the unit's name + ".wmc".
void SetWmcBaseFolder(const char* folder);
const char* GetWmcBaseFolder();

// Builds a level's collision map (".lcm") at the output path from collision
// partition files (".wmc") named by an open text source, read from its
// current position (the caller rewinds and closes it).
//
// Grid form (gridForm not 0): the width W and height H, then W x H unit
// names row by row from the top; the cell at row r, column c is placed at
// (c x RANDOM_TILE_WIDTH, (H - 1 - r) x RANDOM_TILE_DEPTH, 0). List form
// (gridForm 0): a count of at most 200 groups, then per group a name and its
// world offset x y z. The name "#" is an empty group. gridForm is kept as the
// map's dungeon flag.
//
// False with one log line when the source, a ".wmc" or the output fails; the
// output is written under a temporary name and replaces the target only when
// complete. A relative output path names a file of the generated-files
// folder when one is set; the header records the path as given.
bool MakeLCMFile(const char* outputPath, platform::File& source, uint8_t gridForm);
