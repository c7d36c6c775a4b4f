#pragma once

#include <map>
#include <string>

#include "tests/support/RecordingDevice.h"

namespace testsupport {

// The recorded draws as text, one block per draw, for golden comparisons:
// the primitive, the vertex layout, the counts, the texture's name (from
// the map; "none" for no texture, "?" for one not in the map) and the depth,
// blend, alpha-test and cull states in force, then one line per vertex with
// its position, colour and texture coordinates as the layout holds them
// (two decimals).
std::string DrawTrace(const RecordingDevice& device,
                      const std::map<const platform::gfx::Surface*, std::string>& textureNames);

}  // namespace testsupport
