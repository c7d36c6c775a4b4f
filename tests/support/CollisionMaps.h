#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/forge/level/WmcWriter.h"

class CCollisionMap;

namespace testsupport {

// Writes each unit as "data/wmc/<name>.wmc" under the working folder and the
// source text as "source.txt", builds "data/lcm/level.lcm" with the game's
// collision map builder (reading ".wmc" files from "data/wmc/") and loads it
// into the map. False when any step fails.
bool BuildCollisionMap(const std::vector<std::pair<std::string, forge::WmcDesc>>& units, const std::string& source,
                       uint8_t gridForm, CCollisionMap& map);

// A 480 x 480 unit cut into 2 x 2 partitions of 240 (z from -120 to 120): a
// floor at z 0 over all of it and a wall in the plane x = 300, 100 high.
forge::WmcDesc RoomUnit();

}  // namespace testsupport
