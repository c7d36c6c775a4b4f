#pragma once

#include <cstdint>

#include "world/CWorld.h"

namespace testsupport {

// A bare world whose figure cache finds the character figure of type 22
// ("6mm/6mm.nat", one triangle, an idle clip): actors saved with that figure
// load into it again. Build it inside a temporary folder.
class FigureWorld {
public:
    static constexpr int32_t CHARACTER_FIGURE = 22;

    FigureWorld();

    CWorld world;
};

}  // namespace testsupport
