#include "tests/support/StripBackdrop.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/textures/BackdropUnitLayout.h"
#include "tests/support/HeadlessScreen.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "world/CWorld.h"

namespace testsupport {

namespace {

BackdropDevice DeviceOf(HeadlessScreen& screen) {
    BackdropDevice device;
    device.drawSystem = &screen.system;
    device.device = screen.device.get();
    device.depthBuffer = screen.depth;
    return device;
}

}  // namespace

StripBackdrop::StripBackdrop(HeadlessScreen& screen) : tiles(DeviceOf(screen)) {}

bool StripBackdrop::Load(const uint16_t* depthTable) {
    forge::MczUnit unit = forge::MakeSolidUnit(0, 0, 255, forge::MakeConstantDepthPart(0xFFFF));
    const std::vector<uint8_t> near = forge::MakeConstantDepthPart(0);
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
        if (i % BACKDROP_UNIT_COLUMNS < 3) unit.tiles[i].depth = near;
    }
    const bool written = forge::WriteMcz("data/mcz/blue.mcz", unit);
    EXPECT_TRUE(written);
    if (!written) return false;
    BackdropLevelData level;
    level.unitFileNames = {"blue.mcz"};
    level.unitIndices = {0, 0, 0, 0};
    tiles.SetDepthTable(depthTable);
    tiles.SetLevelData(level);
    const bool loaded = tiles.LoadLevel(40, 0, 26, 20, 13, 10, 14);
    EXPECT_TRUE(loaded);
    if (!loaded) return false;
    tiles.SetViewCentre(40, 0);
    tiles.Update();
    return true;
}

void StripBackdrop::ShowIn(CWorld& world) {
    mapData.backdropTiles = &tiles;
    world.SetWorldMapData(&mapData);
    world.backdropFlag = 1;
}

}  // namespace testsupport
