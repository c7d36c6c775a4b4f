#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/forge/level/WmcWriter.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

namespace forge {

// The bytes of map files made by the game's own builders, for inputs that
// live in memory (fuzz seeds). Each runs its builder in a scratch folder of
// its own under the system's temporary folder; empty when the build fails.

// A ".wmd" from a text grid source.
std::vector<uint8_t> BuildWmdBytes(std::string_view source, uint8_t flag);
// A ".lcm" from ".wmc" units (by name) and a grid or list source.
std::vector<uint8_t> BuildLcmBytes(const std::vector<std::pair<std::string, WmcDesc>>& units, std::string_view source,
                                   uint8_t gridForm);

// A ".lmm" from marker and encounter records and the camera's start.
std::vector<uint8_t> BuildLmmBytes(const std::vector<sMarkerRecord>& markers,
                                   const std::vector<sEncounterRecord>& encounters, const Vector3& camera);

}  // namespace forge
