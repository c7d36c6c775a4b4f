/*
 * Writes a small backdrop level to disk with the forge tools, then reads it back through the map
 * data and the backdrop tiles. Paths are relative, so the working folder must be a writable one,
 * such as a temporary folder. Each checked step of Load records a test failure and returns false,
 * which keeps later steps from running on absent data. ShowIn gives a world a pointer to the
 * tiles, so this object must outlive their use there.
 */
#include "tests/support/StripBackdrop.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/textures/BackdropUnitLayout.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/HeadlessScreen.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/MakeWMDFile.h"

namespace testsupport {

namespace {

bool BuildWorldMap(const char* source, const char* output) {
    platform::File text;
    return text.Open(source, "rt") && MakeWMDFile(output, text, 0);
}

BackdropDevice DeviceOf(HeadlessScreen& screen) {
    BackdropDevice device;
    device.drawSystem = &screen.system;
    // Ownership stays with the screen, which must therefore outlive the backdrop.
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
        // The remainder is the tile's column, so columns 0 to 2 of every row become near and the
        // others keep the unit's 0xFFFF.
        if (i % BACKDROP_UNIT_COLUMNS < 3) unit.tiles[i].depth = near;
    }
    const bool written = forge::WriteMcz("data/mcz/blue.mcz", unit);
    EXPECT_TRUE(written);
    if (!written) return false;
    // The level's world-map data: 2 x 2 squares of the one unit.
    const bool mapped = forge::WriteTextFile("strip.txt", "2 2 blue blue blue blue") &&
                        platform::MakeDirectory("data/wmd") && BuildWorldMap("strip.txt", "data/wmd/strip.wmd");
    EXPECT_TRUE(mapped);
    if (!mapped) return false;
    // Linked before the map is read, because that read hands the level to the tiles.
    mapData.backdropTiles = &tiles;
    tiles.SetDepthTable(depthTable);
    const bool read = mapData.Load("strip.wmd");
    EXPECT_TRUE(read);
    if (!read) return false;
    const bool loaded = tiles.LoadLevel(40, 0, 26, 20, 13, 10, 14);
    EXPECT_TRUE(loaded);
    if (!loaded) return false;
    tiles.SetViewCentre(40, 0);
    tiles.Update();
    return true;
}

void StripBackdrop::ShowIn(CWorld& world) {
    world.GetLevel().Init(&world);
    // Only the tiles are shared; the world keeps its own map data, not mapData.
    world.GetWorldMapData()->backdropTiles = &tiles;
    world.GetLevel().showBackdrop = 1;
}

}  // namespace testsupport
