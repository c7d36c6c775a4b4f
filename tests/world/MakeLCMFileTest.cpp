/*
 * Builds collision maps from short text sources and unit files, then checks them by casting rays
 * straight down through the loaded map. A source has one of two forms, picked by the 0 or 1 passed
 * beside it: a group count with a name and three offsets per group, or a grid width and height
 * with unit names. The failure test keeps the bytes of one good map file and compares them after
 * each refused build. The folder that units are read from outlives a call, so a test that sets it
 * clears it again afterwards.
 */
#include "world/MakeLCMFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fs/File.h"
#include "tests/support/ByteFile.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CCollisionMap.h"
#include "world/FastSqrt.h"

namespace {

class MakeLCMFileTest : public testing::Test {
protected:
    // Runs before each test body, so the tables are filled before a map is built or a ray is cast.
    void SetUp() override { BuildFastSqrtTables(); }

    // Declared before the map, so the folder is made first and removed after the map is gone.
    testsupport::TempDir dir{true};
    CCollisionMap map;
};

// A unit of one 240 cell with a floor at the height.
forge::WmcDesc FloorUnit(float height) {
    forge::WmcDesc unit;
    // The unit's box starts at z -120, which leaves room below as well as above a floor at height
    // 0; the tests use heights of 0 and 50.
    unit.origin = Vector3(0, 0, -120);
    forge::AddFloor(unit, 0, 0, 240, 240, height);
    return unit;
}

TEST_F(MakeLCMFileTest, AGroupOffTheCellGridGoesToTheNearestCell) {
    // Unit b is placed at x 240.3, which is 1.00125 cells of 240. It must snap to cell 1, so the
    // map has exactly two cells and no third one for the 0.3 that is left over.
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"a", FloorUnit(0)}, {"b", FloorUnit(50)}},
                                               "2\na 0 0 0\nb 240.3 0 0\n", 0, map));
    EXPECT_EQ(map.GetCellCount(), 2);
    Vector3 hit;
    // x 300 lies in the second cell (240 to 480), where b's floor at 50 must stop the ray; x 100
    // below lies in the first cell, with a's floor at 0.
    ASSERT_TRUE(map.IntersectRay(300, 100, 100, 300, 100, -100, hit));
    EXPECT_FLOAT_EQ(hit.z, 50.0f);
    ASSERT_TRUE(map.IntersectRay(100, 100, 100, 100, 100, -100, hit));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
}

TEST_F(MakeLCMFileTest, GridCellsStandAtTheDungeonTileSteps) {
    forge::WmcDesc tile;
    tile.origin = Vector3(0, 0, -120);
    tile.cellSize = Vector3(RANDOM_TILE_WIDTH, RANDOM_TILE_DEPTH, 240);
    forge::AddFloor(tile, 0, 0, RANDOM_TILE_WIDTH, RANDOM_TILE_DEPTH, 0);
    // The copy brings the first floor along, so the elements are cleared before the floor at 30 is
    // added; otherwise the unit would hold both floors.
    forge::WmcDesc high = tile;
    high.elements.clear();
    forge::AddFloor(high, 0, 0, RANDOM_TILE_WIDTH, RANDOM_TILE_DEPTH, 30);
    // Row 0 is the top: "high" lands at y 1 x the tile depth.
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"low", tile}, {"high", high}}, "2 2 high #\nlow low", 1, map));
    int nx, ny, nz;
    map.GetCellCounts(nx, ny, nz);
    EXPECT_EQ(nx, 2);
    EXPECT_EQ(ny, 2);
    Vector3 hit;
    ASSERT_TRUE(map.IntersectRay(100, RANDOM_TILE_DEPTH + 100, 100, 100, RANDOM_TILE_DEPTH + 100, -100, hit));
    EXPECT_FLOAT_EQ(hit.z, 30.0f);
    ASSERT_TRUE(map.IntersectRay(RANDOM_TILE_WIDTH + 100, 100, 100, RANDOM_TILE_WIDTH + 100, 100, -100, hit));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    // The top right place holds "#", an empty group, so a ray through that cell meets nothing
    // although the cell counts as part of the 2 x 2 grid.
    EXPECT_FALSE(map.IntersectRay(RANDOM_TILE_WIDTH + 100, RANDOM_TILE_DEPTH + 100, 100, RANDOM_TILE_WIDTH + 100,
                                  RANDOM_TILE_DEPTH + 100, -100, hit));
}

TEST_F(MakeLCMFileTest, BadSourcesAndUnitsFailWithTheirLineAndKeepTheOlderMap) {
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1, map));
    // The reference for the whole test: a refused build must leave the map file on disk byte for
    // byte as it is here.
    const std::vector<uint8_t> older = testsupport::ReadFileBytes("data/lcm/level.lcm");
    const std::vector<uint8_t> room = forge::BuildWmc(forge::MakeRoomUnit());
    // Takes the bytes by value, so the good unit stays unchanged and calls can be nested to set
    // several words.
    const auto patched = [](std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
        testsupport::PutWord(bytes, offset, value);
        return bytes;
    };
    forge::WmcDesc fine = FloorUnit(0);
    // Cells of 120 against the room's partition size give the case in which two units of one map
    // disagree; the reusable flag below does the same for the second rule that the units share.
    fine.cellSize = Vector3(120, 120, 120);
    forge::WmcDesc reusable = FloorUnit(0);
    reusable.reusable = 1;
    std::string manyGroups = "201\n";
    // One group line above the limit of 200, with a count that matches the lines, so the limit
    // itself is what refuses the source.
    for (int g = 0; g < 201; ++g) manyGroups += "t 0 0 0\n";
    struct Case {
        const char* what;
        std::string source;
        uint8_t gridForm;
        std::vector<uint8_t> wmc;  // replaces "t.wmc" when given
        std::vector<std::pair<std::string, forge::WmcDesc>> units;
        const char* log;
    };
    // Some cases sit right at a limit: the name of 124 characters is one past 123. In the wrapping
    // case the three counts multiply to 2^25 x 2^25 x 2^24 = 2^74, which is 0 in 32 or 64 bits, so
    // a check on the wrapped product alone would let it through.
    const std::vector<Case> cases = {
        {"no group count", "x", 0, {}, {}, "MakeLCMFile :  Failed to read the number of collision groups."},
        {"too many groups", manyGroups, 0, {}, {}, "MakeLCMFile :  A collision map holds at most 200 groups."},
        {"no offset", "1\nt 0 zero 0", 0, {}, {}, "ProcessLCM : Failed to read world offset."},
        {"no grid size", "x", 1, {}, {}, "ProcessLCM :  Failed to read dungeon collision map width and height."},
        {"names run out", "2 1 t", 1, {}, {}, "ProcessLCM : Invalid data in input file."},
        {"missing unit", "1 1 nothere", 1, {}, {}, "ProcessLCM : Failed to open a .wmc file."},
        {"unit outside the folder", "1 1 ../t", 1, {}, {}, "ProcessLCM : A unit name leads out of the .wmc folder."},
        {"unit name too long", "1 1 " + std::string(124, 'u'), 1, {}, {},
         "ProcessLCM : A unit name is longer than 123 characters."},
        {"unit header cut", "1 1 t", 1, std::vector<uint8_t>(room.begin(), room.begin() + 100), {},
         "ProcessLCM : Failed to read the wmc file header."},
        {"partition table cut", "1 1 t", 1, std::vector<uint8_t>(room.begin(), room.begin() + 578), {},
         "ProcessLCM : Failed to read the partition entries."},
        {"partition count too large", "1 1 t", 1, patched(room, 556, 0x01000000), {},
         "ProcessLCM : Failed to alloc ram for the pWMCPartitionEntries."},
        {"partition count wraps", "1 1 t", 1,
         patched(patched(patched(room, 556, 0x02000000), 560, 0x02000000), 564, 0x01000000), {},
         "ProcessLCM : Failed to alloc ram for the pWMCPartitionEntries."},
        {"partition sizes differ", "2\nt 0 0 0\nhalf 480 0 0", 0, {}, {{"half", fine}},
         ".wmc files in the map must all have the same partition size. "},
        {"reusable flags differ", "2\nt 0 0 0\nreuse 480 0 0", 0, {}, {{"reuse", reusable}},
         ".wmc files in the map must all be reuseable or all NOT reuseable. "},
        {"only empty groups", "1 1 #", 1, {}, {}, "ProcessLCM : The map names no .wmc file."},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so a damaged unit from one case does not reach the next.
        ASSERT_TRUE(forge::WriteFile("data/wmc/t.wmc", c.wmc.empty() ? room : c.wmc));
        testsupport::LogCapture log;
        // A fresh map per case keeps the fixture's loaded map out of the failing builds.
        CCollisionMap bad;
        EXPECT_FALSE(testsupport::BuildCollisionMap(c.units, c.source, c.gridForm, bad)) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes("data/lcm/level.lcm"), older) << c.what;
    }
    // The last case may have left other bytes in the unit file; with a good unit and source, the
    // missing output folder is the reason left for the failure.
    ASSERT_TRUE(forge::WriteFile("data/wmc/t.wmc", room));
    ASSERT_TRUE(forge::WriteTextFile("source.txt", "1 1 t"));
    platform::File source;
    ASSERT_TRUE(source.Open("source.txt", "rt"));
    testsupport::LogCapture log;
    SetWmcBaseFolder("data/wmc/");
    EXPECT_FALSE(MakeLCMFile("nofolder/level.lcm", source, 1));
    SetWmcBaseFolder("");
    EXPECT_TRUE(log.Contains("Failed to create .lcm file."));
}

}  // namespace

// Backslashes, a leading dot and letter case that differs from the files on disk must all resolve,
// both for the paths passed in and for the unit name: the source says "room" and the file is
// Room.wmc.
TEST_F(MakeLCMFileTest, PathsWrittenTheOriginalWayResolve) {
    ASSERT_TRUE(forge::WriteWmc("data/wmc/Room.wmc", forge::MakeRoomUnit()));
    ASSERT_TRUE(forge::WriteTextFile("data/rand/randmap.txt", "1 1 room\r\n"));
    ASSERT_TRUE(forge::WriteTextFile("data/lcm/README.txt", "collision maps\n"));
    platform::File source;
    ASSERT_TRUE(source.Open(".\\Data\\Rand\\RANDMAP.TXT", "rt"));
    SetWmcBaseFolder(".\\Data\\WMC\\");
    const bool built = MakeLCMFile(".\\Data\\LCM\\rand.lcm", source, 1);
    // Cleared before the assertion, because a failing ASSERT_TRUE returns from the test at once
    // and would leave the folder set for later tests.
    SetWmcBaseFolder("");
    ASSERT_TRUE(built);
    ASSERT_TRUE(map.LoadFile("rand.lcm"));
    Vector3 hit;
    EXPECT_TRUE(map.IntersectRay(100, 100, 100, 100, 100, -100, hit));
}
