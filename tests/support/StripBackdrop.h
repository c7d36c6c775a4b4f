#pragma once

#include <cstdint>

#include "engine/textures/CBackdropTiles.h"
#include "world/CWorldMapData.h"

class CWorld;

namespace testsupport {

class HeadlessScreen;

// A level backdrop of one solid blue unit, "data/mcz/blue.mcz" in the
// working folder, whose tile columns 0 to 2 are painted at the nearest depth
// and the rest at the farthest. Loaded with the view 40 pixels in, the
// border between near and far lies at screen x 344.
class StripBackdrop {
public:
    explicit StripBackdrop(HeadlessScreen& screen);
    StripBackdrop(const StripBackdrop&) = delete;
    StripBackdrop& operator=(const StripBackdrop&) = delete;

    // Writes the unit and the level's world-map data ("data/wmd/strip.wmd",
    // 2 x 2 squares of the unit), reads the map, which hands the level to
    // the tiles, loads the level through the renderer's depth table and
    // streams in the view; a step that fails is a test failure.
    bool Load(const uint16_t* depthTable);
    // Hands the backdrop to the world's level (initialised when it is not)
    // and turns its drawing on.
    void ShowIn(CWorld& world);

    CBackdropTiles tiles;
    CWorldMapData mapData;
};

}  // namespace testsupport
