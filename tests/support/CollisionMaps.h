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

}  // namespace testsupport
