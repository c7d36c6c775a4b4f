/*
 * Exercises the automap at two levels. The data tests write small world-map files and saved
 * sections to disk, let CMappingModeInterface create or load maps from them, and check visited
 * tiles, list order, saved bytes and the log. The pixel and light tests call the arithmetic
 * directly on hand-made values. The screen tests run the open window frame by frame with simulated
 * mouse and keyboard input, then inspect flags, widgets and pixels. In both fixtures a level's
 * world-map file has to exist before its map is created or loaded.
 */
#include "screens/ingame/CMappingModeInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "screens/ingame/AutomapMaps.h"
#include "screens/ingame/WindowPattern.h"
#include "tests/screens/WindowTest.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/MapFileBuilds.h"
#include "tools/forge/saves/AutomapSectionWriter.h"
#include "ui/cInterfaceEditBox.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"

namespace {

constexpr const char* BOUNDS = "CDungeonInfo::SetVisitation() : off the bounds of the map.\n";

// A world-map file of columns x rows units for the level name; every unit
// shows one picture.
void WriteWmd(const std::string& level, int32_t columns, int32_t rows, uint8_t detail = 1) {
    // The text lists the grid and then one unit name per cell, with the names cycling through
    // three. A 2 x 2 grid gives "2 2 u0 u1 u2 u0"; a 0 x 0 grid gives just "0 0", which is how a
    // map without units is made.
    std::string source = std::to_string(columns) + " " + std::to_string(rows);
    for (int32_t i = 0; i < columns * rows; ++i) source += " u" + std::to_string(i % 3);
    // A failed ASSERT returns from this helper alone, so the calling test goes on and fails later,
    // when it tries to create the map.
    ASSERT_TRUE(forge::WriteFile("data/wmd/" + level + ".wmd", forge::BuildWmdBytes(source, detail)));
}

bool WriteSection(const std::vector<uint8_t>& bytes) { return forge::WriteFile("section.bin", bytes); }

// Fixture for the tests that need no window. It switches debug logging on because many checks read
// the captured log, and it clears the global spRandomWorld afterwards so that one test's dungeon
// state cannot decide which map the next test gets.
class AutomapDataTest : public testing::Test {
protected:
    void SetUp() override { SetDebugLogging(true); }
    void TearDown() override {
        SetDebugLogging(false);
        spRandomWorld.reset();
    }
    // Passes the bytes through a real file, so LoadFile meets a true end of file where a section
    // is cut short. The result of LoadFile is returned unchecked because some tests expect a
    // refusal. EXPECT is used since ASSERT cannot stand in a function that returns a value.
    bool Load(CMappingModeInterface& automap, const std::vector<uint8_t>& bytes, int32_t version = 37) {
        EXPECT_TRUE(WriteSection(bytes));
        cFileHandle file;
        EXPECT_EQ(file.Open("section.bin", "rb"), 0);
        return automap.LoadFile(&file, version);
    }
    std::vector<uint8_t> Save(CMappingModeInterface& automap) {
        {
            // The inner scope destroys the writing handle before the same file is opened for
            // reading below, so the two handles never exist at once.
            cFileHandle file;
            EXPECT_EQ(file.Open("saved.bin", "wb"), 0);
            EXPECT_TRUE(automap.SaveFile(&file));
        }
        cFileHandle file;
        EXPECT_EQ(file.Open("saved.bin", "rb"), 0);
        std::string bytes;
        file.ReadRest(bytes);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    testsupport::TempDir dir{true};
    testsupport::GameStateScope game;
    testsupport::LogCapture log;
};

TEST_F(AutomapDataTest, AVisitedPointMarksTheTileUnderItAndPointsOffTheMapAreRefused) {
    WriteWmd("rhon", 2, 2);
    CMappingModeInterface automap;
    ASSERT_TRUE(automap.CreateMap(10));
    CMapInfo& map = *automap.CurrentMap();
    ASSERT_EQ(map.columns, 2);
    ASSERT_EQ(map.MapWidth(), 384);
    struct Case {
        int32_t x;
        int32_t y;
        int32_t row;
        int32_t column;
        int32_t tile;
    };
    // A unit is 192 x 128 pixels and holds 4 x 4 tiles of 48 x 32, numbered row by row. Point 50,
    // 40 falls in tile column 50 / 48 = 1 and tile row 40 / 32 = 1, so it marks tile 1 * 4 + 1 =
    // 5. The other points are first and last pixels of units, where an error of one would show.
    for (const Case c : {Case{0, 0, 0, 0, 0}, Case{191, 127, 0, 0, 15}, Case{192, 0, 0, 1, 0}, Case{383, 255, 1, 1, 15},
                         Case{50, 40, 0, 0, 5}}) {
        map.SetVisitation(c.x, c.y);
        EXPECT_TRUE(map.IsTileVisited(c.row, c.column, c.tile)) << c.x << "," << c.y;
    }
    log.Clear();
    // The map is 384 x 256 pixels, so 384 and 256 are the first coordinates past its far edges and
    // -1 the last before its near ones. Clearing the log after each point makes every point
    // produce its own message.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{384, 0}, {-1, 0}, {0, 256}, {0, -1}}) {
        map.SetVisitation(x, y);
        EXPECT_TRUE(log.Contains(BOUNDS)) << x << "," << y;
        log.Clear();
    }
    // Neighbours across unit borders count, the edge of the map does not.
    EXPECT_TRUE(map.IsNearVisited(200, 130));
    EXPECT_FALSE(map.IsNearVisited(100, 200));
}

TEST_F(AutomapDataTest, LevelsOfTheOverlandGroupShareItsMapAndAMissingFileMakesNone) {
    WriteWmd("keshvar", 14, 5);
    CMappingModeInterface automap;
    EXPECT_FALSE(automap.CreateMap(10));  // no world-map file for level 10
    EXPECT_TRUE(log.Contains("Map creation unsuccessful.\n"));
    EXPECT_EQ(automap.CurrentMap(), nullptr);
    // Levels 32, 4, 37 and 45 all resolve to the one map stored under level 4. CreateMap therefore
    // adds nothing for the later ones, and the tile visited through level 32 still shows.
    // SelectMap only looks among the maps already made, so it fails for level 10, whose creation
    // failed above.
    ASSERT_TRUE(automap.CreateMap(32));  // area group 1: the overland map
    ASSERT_EQ(automap.Maps().size(), 1u);
    EXPECT_EQ(automap.CurrentMap()->levelId, 4);
    EXPECT_EQ(automap.CurrentMap()->columns, 14);
    automap.CurrentMap()->SetVisitation(10, 10);
    ASSERT_TRUE(automap.CreateMap(4));
    ASSERT_TRUE(automap.CreateMap(37));
    EXPECT_EQ(automap.Maps().size(), 1u);
    EXPECT_TRUE(automap.CurrentMap()->IsTileVisited(0, 0, 0)) << "the same map, tiles and all";
    EXPECT_TRUE(automap.SelectMap(45));
    EXPECT_FALSE(automap.SelectMap(10));
}

TEST_F(AutomapDataTest, EachDungeonLevelHasItsMapInOrderAndAReturnReusesIt) {
    spRandomWorld = std::make_unique<sRandomDungeonState>();
    WriteWmd("rand", 2, 2);
    WriteWmd("testdung", 1, 1);
    WriteWmd("hgint1", 1, 1);
    CMappingModeInterface automap;
    // Level 3 stands for every random dungeon, so the site and its current level must be set
    // before CreateMap(3), which takes the map's identity from them. A failed ASSERT in here
    // leaves the lambda, not the test.
    const auto enter = [&](int32_t site, int32_t level) {
        ASSERT_TRUE(spRandomWorld->SetCurrentSite(site));
        spRandomWorld->sites[static_cast<size_t>(site)].currentLevel = level;
        ASSERT_TRUE(automap.CreateMap(3));
    };
    // The maps are created out of order on purpose. After 12/0/0 comes 3/2/1, whose group is new
    // and goes to the head. Then 3/2/0 goes in front of 3/2/1, 2/0/0 in front of both, and 3/5/0
    // behind the levels of site 2 but still ahead of 12/0/0.
    ASSERT_TRUE(automap.CreateMap(12));
    enter(2, 1);
    automap.CurrentMap()->SetVisitation(0, 0);
    enter(2, 0);
    ASSERT_TRUE(automap.CreateMap(2));
    enter(5, 0);
    std::vector<std::string> order;
    for (const auto& map : automap.Maps()) {
        order.push_back(std::to_string(map->levelId) + "/" + std::to_string(map->dungeonNumber) + "/" +
                        std::to_string(map->dungeonLevel));
    }
    // Group 0 (levels 2 and 3) stays together: the dungeon's levels in
    // order, the first new group went to the head.
    EXPECT_EQ(order, (std::vector<std::string>{"2/0/0", "3/2/0", "3/2/1", "3/5/0", "12/0/0"}));
    // Going back to a dungeon level already mapped must find the existing map by site and level.
    // The count stays at five and the tile visited on the first stay is still marked.
    enter(2, 1);
    EXPECT_EQ(automap.Maps().size(), 5u);
    EXPECT_TRUE(automap.CurrentMap()->IsTileVisited(0, 0, 0));
    EXPECT_EQ(automap.CurrentMap()->dungeonLevel, 1);
}

// A dungeon generated outside the campaign (the level select's), with no
// campaign state or one that names no dungeon, has a map of its own, made
// anew from the freshly written files each time it is entered; the campaign's
// dungeon maps stay apart from it.
TEST_F(AutomapDataTest, ADungeonOutsideTheCampaignHasItsOwnMapMadeAnewOnEachEntry) {
    // The pass without a campaign runs first, while spRandomWorld is still null. The second pass
    // creates a state but sets no current site, and both must behave alike.
    for (const bool campaign : {false, true}) {
        SCOPED_TRACE(campaign ? "a campaign naming no dungeon" : "no campaign");
        if (campaign) spRandomWorld = std::make_unique<sRandomDungeonState>();
        WriteWmd("keshvar", 4, 2);
        WriteWmd("rand", 5, 3);
        CMappingModeInterface automap;
        ASSERT_TRUE(automap.CreateMap(4));
        log.Clear();
        ASSERT_TRUE(automap.CreateMap(3));
        // A missing campaign state is a normal case here, so creating the map must not log it as
        // an error.
        EXPECT_FALSE(log.Contains("spRandomWorld NULL.\n"));
        ASSERT_NE(automap.CurrentMap(), nullptr);
        EXPECT_EQ(automap.CurrentMap()->levelId, 3);
        EXPECT_EQ(automap.CurrentMap()->columns, 5);
        automap.CurrentMap()->SetVisitation(0, 0);
        // SelectMap only switches between existing maps, so the visited tile survives leaving and
        // coming back. CreateMap, used further down, is what makes the dungeon's map anew.
        ASSERT_TRUE(automap.SelectMap(4));
        ASSERT_TRUE(automap.SelectMap(3));
        EXPECT_TRUE(automap.CurrentMap()->IsTileVisited(0, 0, 0));

        // The next dungeon of the level select, on another grid.
        WriteWmd("rand", 4, 6);
        // Level 4 is entered in between so that level 3 is truly entered again. The new map takes
        // its 4 x 6 grid from the rewritten file and replaces the 5 x 3 one, which is why the
        // count stays at two and the old tile is gone.
        ASSERT_TRUE(automap.CreateMap(4));
        ASSERT_TRUE(automap.CreateMap(3));
        ASSERT_EQ(automap.Maps().size(), 2u);
        EXPECT_EQ(automap.CurrentMap()->levelId, 3);
        EXPECT_EQ(automap.CurrentMap()->columns, 4);
        EXPECT_EQ(automap.CurrentMap()->rows, 6);
        EXPECT_FALSE(automap.CurrentMap()->IsTileVisited(0, 0, 0));

        if (campaign) {
            // A campaign dungeon's level gets a map beside it.
            ASSERT_TRUE(spRandomWorld->SetCurrentSite(2));
            spRandomWorld->sites[2].currentLevel = 0;
            ASSERT_TRUE(automap.CreateMap(3));
            EXPECT_EQ(automap.Maps().size(), 3u);
            EXPECT_EQ(automap.CurrentMap()->dungeonNumber, 2);
        }
    }
}

// A 2 x 2 map for level 10 that several tests load as it is or damage. The tiles lie in one flat
// list, 16 per unit and unit by unit along the rows, so index 16 * 3 + 15 is tile 15 of unit (1,
// 1). The second note has 255 characters, the most that fits in its 256-byte field with the ending
// zero.
forge::ForgedMap TwoFlagMap() {
    forge::ForgedMap map;
    map.levelId = 10;
    map.columns = 2;
    map.rows = 2;
    map.originX = 77;
    map.flags = {{0.25f, 0.5f, "first"}, {0.75f, 0.125f, std::string(255, 'n')}};
    map.objects = {{11, 0.5f, 0.5f}, {22, 0.25f, 0.25f}};
    map.tiles.assign(64, 0);
    map.tiles[0] = 1;
    map.tiles[16 * 3 + 15] = 1;
    return map;
}

TEST_F(AutomapDataTest, ASavedSectionLoadsWithItsListsInOrderAndSavesBackByteForByte) {
    WriteWmd("rhon", 2, 2);
    CMappingModeInterface automap;
    const std::vector<uint8_t> section = forge::BuildAutomapSection({TwoFlagMap()});
    ASSERT_TRUE(Load(automap, section));
    ASSERT_EQ(automap.Maps().size(), 1u);
    const CMapInfo& map = *automap.CurrentMap();
    EXPECT_EQ(map.originX, 77) << "the map stands where it was saved until tracking centres it";
    ASSERT_EQ(map.flags.size(), 2u);
    EXPECT_STREQ(map.flags[0].GetNote(), "first");
    EXPECT_EQ(std::string(map.flags[1].GetNote()), std::string(255, 'n'));
    ASSERT_EQ(map.objects.size(), 2u);
    EXPECT_EQ(map.objects[0].markerKey, 11);
    EXPECT_EQ(map.objects[1].markerKey, 22);
    EXPECT_TRUE(map.IsTileVisited(0, 0, 0));
    EXPECT_TRUE(map.IsTileVisited(1, 1, 15));
    EXPECT_FALSE(map.IsTileVisited(1, 1, 14));
    // A game saved at once after its load writes the same bytes.
    EXPECT_EQ(Save(automap), section);
}

TEST_F(AutomapDataTest, TheSectionOfAMapIsItsHeaderFlagsObjectsAndTiles) {
    WriteWmd("rhon", 1, 1);
    CMappingModeInterface automap;
    ASSERT_TRUE(automap.CreateMap(10));
    CMapInfo& map = *automap.CurrentMap();
    CFlagInfo flag;
    flag.xFraction = 0.5f;
    flag.yFraction = 1.0f;
    flag.SetNote("ab");
    map.flags.push_back(flag);
    // Point 60, 40 falls in tile column 1 and tile row 1, which is tile 5, the one byte set in the
    // expected tile list below.
    map.SetVisitation(60, 40);
    const std::vector<uint8_t> bytes = Save(automap);
    std::vector<uint8_t> golden = {1, 0, 0, 0,                                       // one map
                                   10, 0, 0, 0, 0, 0, 0, 1,                          // level, dungeon, detail
                                   0, 0, 0, 0, 0, 0, 0, 0,                           // origin: no tracking ran
                                   1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,   // grid, one flag, no object
                                   0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F, 'a', 'b'};
    // The sum is the map count (4), the map header (32), the flag's two floats (8) and its note
    // field (256). The resize fills the note with zeros after "ab". With no objects stored, the 16
    // tile bytes follow at once, 316 bytes in all.
    golden.resize(4 + 32 + 8 + 256, 0);
    std::vector<uint8_t> tiles(16, 0);
    tiles[5] = 1;
    golden.insert(golden.end(), tiles.begin(), tiles.end());
    EXPECT_EQ(bytes, golden);
}

TEST_F(AutomapDataTest, AVersionTwentySaveKeepsItsFlagsButNoVisitedTile) {
    WriteWmd("keshvar", 14, 5, 0);
    CMappingModeInterface automap;
    forge::ForgedMap map;
    map.levelId = 4;
    map.columns = 14;
    map.rows = 5;
    map.flags = {{0.5f, 0.5f, "camp"}};
    // Every tile is saved as visited, so the zeros checked after loading can only come from the
    // handling of the old version and not from the saved data.
    map.tiles.assign(14 * 5 * 16, 1);
    forge::ForgedMap after = map;
    after.levelId = 10;
    after.columns = 1;
    after.rows = 1;
    after.flags.clear();
    WriteWmd("rhon", 1, 1);
    ASSERT_TRUE(Load(automap, forge::BuildAutomapSection({map, after}), 20));
    ASSERT_EQ(automap.Maps().size(), 2u);
    for (const auto& loaded : automap.Maps()) {
        for (const sMapUnit& unit : loaded->units) {
            for (uint8_t tile : unit.tiles) EXPECT_EQ(tile, 0);
        }
    }
    // Summing over both maps keeps the check independent of the order in which the list holds
    // levels 4 and 10.
    EXPECT_EQ(automap.Maps()[0]->flags.size() + automap.Maps()[1]->flags.size(), 1u);
    EXPECT_EQ(LegacyMapLayout(4).columns, 14);
    EXPECT_EQ(LegacyMapLayout(27).rows, 3);
    // A level without a legacy layout is answered with zero columns, so callers can tell it apart
    // from a real grid.
    EXPECT_EQ(LegacyMapLayout(40).columns, 0);
    EXPECT_EQ(LegacyMapLayout(46).columns, 0);
}

TEST_F(AutomapDataTest, AChangedWorldMapKeepsTheOverlapAndTheSectionsAfterItReadRight) {
    // Saved with a 3 x 2 grid; the level's file now has 2 x 2.
    WriteWmd("rhon", 2, 2);
    WriteWmd("how", 1, 1);
    forge::ForgedMap wide;
    wide.levelId = 10;
    wide.columns = 3;
    wide.rows = 2;
    wide.tiles.assign(3 * 2 * 16, 0);
    // A saved tile's index is 16 * (row * columns + column) + tile, using the columns of the save.
    // Unit (1, 1) is number 4 in the saved 3 x 2 grid but number 3 in the new 2 x 2 one, so
    // copying the list straight across would mark the wrong units.
    wide.tiles[16 * 1 + 2] = 1;  // unit (0, 1), kept
    wide.tiles[16 * 2 + 2] = 1;  // unit (0, 2), beyond the new grid
    wide.tiles[16 * 4 + 7] = 1;  // unit (1, 1), kept
    // This second map proves the reading position. The bytes of the units that no longer fit must
    // still be read, or this header, flag and tile would be taken from the wrong place.
    forge::ForgedMap next;
    next.levelId = 11;
    next.columns = 1;
    next.rows = 1;
    next.flags = {{0.5f, 0.5f, "after"}};
    next.tiles.assign(16, 0);
    next.tiles[3] = 1;
    CMappingModeInterface automap;
    ASSERT_TRUE(Load(automap, forge::BuildAutomapSection({wide, next})));
    ASSERT_EQ(automap.Maps().size(), 2u);
    // The maps are picked by level because the list has an order of its own, which need not be
    // that of the file.
    const CMapInfo* rhon = automap.Maps()[0]->levelId == 10 ? automap.Maps()[0].get() : automap.Maps()[1].get();
    const CMapInfo* how = automap.Maps()[0]->levelId == 11 ? automap.Maps()[0].get() : automap.Maps()[1].get();
    EXPECT_EQ(rhon->columns, 2);
    EXPECT_TRUE(rhon->IsTileVisited(0, 1, 2));
    EXPECT_TRUE(rhon->IsTileVisited(1, 1, 7));
    ASSERT_EQ(how->flags.size(), 1u);
    EXPECT_STREQ(how->flags[0].GetNote(), "after");
    EXPECT_TRUE(how->IsTileVisited(0, 0, 3));
}

TEST_F(AutomapDataTest, HostileSectionsAreRefusedWithALogLineAndNothingOverruns) {
    WriteWmd("rhon", 2, 2);
    const std::vector<uint8_t> good = forge::BuildAutomapSection({TwoFlagMap()});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
        const char* line;
    };
    // The first four bytes are the number of maps, lowest byte first. Four bytes of 0xFF make it
    // -1, while 0x7F in the highest byte, as in the next case, turns 1 into 2130706433.
    std::vector<uint8_t> negative = good;
    negative[0] = 0xFF;
    negative[1] = 0xFF;
    negative[2] = 0xFF;
    negative[3] = 0xFF;
    std::vector<uint8_t> many = good;
    many[3] = 0x7F;
    // The map header starts at byte 4. Its column count is at offset 16 and its flag count at
    // offset 24, and the extra 3 reaches the highest byte of each. Such counts must be refused
    // before memory is set aside for them.
    std::vector<uint8_t> flags = good;
    flags[4 + 24 + 3] = 0x7F;
    std::vector<uint8_t> grid = good;
    grid[4 + 16 + 3] = 0x7F;
    // The first stored flag's note starts after the count (4), the header (32) and two floats (8).
    // Overwriting all 256 bytes leaves no ending zero, so reading it as a string would run on into
    // the next flag.
    std::vector<uint8_t> unended = good;
    std::fill(unended.begin() + 4 + 32 + 8, unended.begin() + 4 + 32 + 8 + 256, 'x');
    // Values that would be harmful once turned into pixels. NaN is tried as well as huge numbers
    // because every ordered comparison with it is false, so a test of the form "too small or too
    // large" would let it through.
    forge::ForgedMap offMap = TwoFlagMap();
    offMap.flags[0].x = 1e30f;
    offMap.flags[1].y = std::nanf("");
    offMap.objects[0].x = -3000.0f;
    forge::ForgedMap bigIcon = TwoFlagMap();
    bigIcon.objects[0].width = 0x7FFFFFFF;
    bigIcon.objects[1].facing = {0.0f, std::nanf(""), 0.0f};
    forge::ForgedMap farOrigin = TwoFlagMap();
    farOrigin.originY = -2000000000;
    // The cuts fall in different parts: byte 20 is inside the 32-byte header that starts at 4,
    // byte 100 is inside the first flag, which spans bytes 36 to 299, and ten bytes off the end
    // leave the tiles short. A bad flag or object costs just itself, while a bad count, grid or
    // origin refuses the section.
    const std::vector<Case> cases = {
        {"empty", {}, false, "Can't read in the number of maps"},
        {"negative count", negative, false, "out of range"},
        {"huge count", many, false, "out of range"},
        {"huge flag count", flags, false, "out of range"},
        {"huge grid", grid, false, "Can't create the tile array"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), false, "map save info"},
        {"cut in a flag", std::vector<uint8_t>(good.begin(), good.begin() + 100), false, "flag save info"},
        {"cut in the tiles", std::vector<uint8_t>(good.begin(), good.end() - 10), false, "m_tiles"},
        {"a note without its end", unended, true, ""},
        // A flag or object no map holds is dropped; the others load.
        {"flags and an object off any map", forge::BuildAutomapSection({offMap}), true, "lies off any map"},
        {"objects of impossible icons", forge::BuildAutomapSection({bigIcon}), true, "which no map holds"},
        {"an origin far off the screen", forge::BuildAutomapSection({farOrigin}), false, "origin 77, -2000000000"},
    };
    for (const Case& c : cases) {
        log.Clear();
        CMappingModeInterface automap;
        EXPECT_EQ(Load(automap, c.bytes), c.loads) << c.what;
        // An empty text means that the case has no log line to look for.
        if (c.line[0] != '\0') {
            EXPECT_TRUE(log.Contains(c.line)) << c.what;
        }
        if (c.loads && c.bytes == unended) {
            ASSERT_EQ(automap.Maps().size(), 1u);
            EXPECT_EQ(std::strlen(automap.Maps()[0]->flags[1].GetNote()), CFlagInfo::NOTE_SIZE - 1) << c.what;
        }
    }
}

TEST_F(AutomapDataTest, OnlyTheFlagsAndObjectsAMapCanHoldAreLoaded) {
    WriteWmd("rhon", 2, 2);
    forge::ForgedMap map = TwoFlagMap();
    // The bad entries come last in the flags but before a good one in the objects. Object 33 has a
    // size of -1 and is dropped, so 44 moves up to index 2. Object 44 at 2.0, -1.0 shows that
    // positions need not lie between 0 and 1 to be kept.
    map.flags.push_back({1e30f, 0.5f, "off"});
    map.objects.push_back({33, 0.5f, 0.5f, 16, -1});
    map.objects.push_back({44, 2.0f, -1.0f});
    CMappingModeInterface automap;
    ASSERT_TRUE(Load(automap, forge::BuildAutomapSection({map})));
    const CMapInfo& loaded = *automap.CurrentMap();
    ASSERT_EQ(loaded.flags.size(), 2u);
    EXPECT_STREQ(loaded.flags[1].GetNote(), std::string(255, 'n').c_str());
    ASSERT_EQ(loaded.objects.size(), 3u);
    EXPECT_EQ(loaded.objects[2].markerKey, 44) << "a thing beside the map is kept";
    EXPECT_TRUE(log.Contains("CFlagInfo::LoadFile : (ERROR) : a flag at 1e+30, 0.5 lies off any map."));
    EXPECT_TRUE(log.Contains("the map object of marker 33"));
}

TEST(AutomapPixelTest, AFractionOfAMapIsAPixelThatCannotOverflow) {
    struct Case {
        int32_t size;
        float fraction;
        int32_t pixel;
    };
    // Results are cut towards zero: 384 * 0.999 = 383.6 gives 383. Large ones stop at a limit:
    // 49152 * 1000 would be 49152000 but gives 1000000. Both the limit and the zero for NaN are
    // needed because converting a float that doesn't fit into an integer is undefined in C++.
    const Case cases[] = {
        {384, 0.5f, 192},           {384, 0.999f, 383},          {384, -0.25f, -96},
        {49152, 1000.0f, 1000000},  {49152, -1000.0f, -1000000}, {384, std::nanf(""), 0},
        {384, 1e30f, MAX_MAP_PIXEL}, {0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x " << c.fraction);
        EXPECT_EQ(MapPixel(c.size, c.fraction), c.pixel);
    }
}

TEST(AutomapLightTest, AVisitedTileLightsTheCornersAroundIt) {
    CDungeonInfo map;
    map.columns = 2;
    map.rows = 1;
    map.units.resize(2);
    for (sMapUnit& unit : map.units) {
        unit.tilesAcross = 4;
        unit.tilesDown = 4;
        unit.tiles.assign(16, 0);
    }
    // Tile 5 is the second tile of the second row. Its four corners lie evenly around it and
    // nothing else is visited, so all four get the same light. As a grey, 0.6672 * 255 is about
    // 170, or 0xAA in each colour channel.
    map.units[0].tiles[5] = 1;
    const std::array<float, 4> own = map.CornerLight(0, 0, 5);
    for (const float corner : own) EXPECT_NEAR(corner, 0.6672f, 1e-4f);
    EXPECT_EQ(MapCornerColour(own[0]), 0xFFAAAAAAu);  // grey 170
    // Far from it: dark.
    const std::array<float, 4> far = map.CornerLight(0, 1, 15);
    for (const float corner : far) EXPECT_EQ(corner, 0.0f);
    // Many visited tiles clamp to full white.
    for (uint8_t& tile : map.units[0].tiles) tile = 1;
    const std::array<float, 4> bright = map.CornerLight(0, 0, 5);
    EXPECT_EQ(bright[0], 1.0f);
    EXPECT_EQ(MapCornerColour(bright[0]), 0xFFFFFFFFu);
    // The colour conversion limits its input too, so a light above 1 cannot spill from one channel
    // into another.
    EXPECT_EQ(MapCornerColour(3.0f), 0xFFFFFFFFu);
}

// Fixture for the tests with a window. The helpers act as a player would, and nearly all of them
// end with an update, because the map reacts to input and messages only when it is updated.
class AutomapScreenTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        windowtest::WindowTest::SetUp();
        SetDebugLogging(true);
    }
    void TearDown() override {
        // The automap is destroyed before the base class takes down the window setup under it.
        automap.reset();
        SetDebugLogging(false);
        windowtest::WindowTest::TearDown();
    }
    void Make(const std::string& level, int32_t id, int32_t columns, int32_t rows) {
        WriteWmd(level, columns, rows);
        automap = std::make_unique<CMappingModeInterface>();
        ASSERT_TRUE(automap->CreateMap(id));
    }
    // Opens the screen on a map of 3 x 3 units whose top-left corner stands
    // on the window's.
    void OpenCoveringMap() {
        // At 192 x 128 a unit, the map is 576 x 384 and covers the 512 x 256 window. The origin is
        // written after Activate so that the positions the tests compute start from a known
        // corner.
        Make("rhon", 10, 3, 3);
        automap->Activate();
        automap->CurrentMap()->originX = CMappingModeInterface::WINDOW_X;
        automap->CurrentMap()->originY = CMappingModeInterface::WINDOW_Y;
        automap->Update();
    }
    // One frame of the screen: the interface routes the mouse and the map
    // takes its messages, draws and follows the mouse.
    void Step() {
        Frame();
        automap->Update();
    }
    // A press on the flag source picks up a new flag, which follows the
    // mouse; its icon's id.
    int32_t PickUpNewFlag() {
        // The button is still down on return, so the drag stays open until LetGoAt releases it.
        LeftPress(749, 400);
        Step();
        return automap->draggedIconId;
    }
    // A press on a planted flag's icon starts its drag.
    void PickUp(int32_t icon) {
        const cInterfaceObject* widget = Manager().GetObject(icon);
        ASSERT_NE(widget, nullptr);
        // The grip point is 6 across and 16 down inside the 13 x 33 icon. The icon keeps this
        // distance from the mouse while dragged, so tests subtract 6 and 16 from the drop point to
        // find its top-left corner.
        LeftPress(widget->GetX() + 6, widget->GetY() + 16);
        Step();
    }
    // The dragged icon is carried to the point and let go there.
    void LetGoAt(int32_t x, int32_t y) {
        // The move gets a frame of its own so that the icon has followed the mouse before the
        // button comes up.
        MoveMouse(x, y);
        Step();
        LeftRelease(x, y);
        Step();
    }
    void Type(const std::string& text) {
        for (const char c : text) input_.OnChar(static_cast<uint8_t>(c));
        automap->Update();
    }
    void Enter() {
        input_.OnChar('\r');
        automap->Update();
    }
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        for (const CFlagInfo& flag : automap->CurrentMap()->flags) notes.emplace_back(flag.GetNote());
        return notes;
    }
    // Plants a new flag with its note at the mouse point; its icon.
    int32_t Plant(int32_t x, int32_t y, const std::string& note) {
        // The new flag joins the map's list only when Enter closes its note, so all these steps
        // are needed before Notes() shows it.
        const int32_t icon = PickUpNewFlag();
        LetGoAt(x, y);
        Type(note);
        Enter();
        return icon;
    }

    // Ways of leaving a new flag's note open.
    enum class Leaving { NEW_FLAG, WORLD_TAB, RIGHT_CLICK, CLOSE };
    void Leave(Leaving leaving) {
        switch (leaving) {
            case Leaving::NEW_FLAG:
                // This second flag is dropped at x 60, well left of the window that starts at 94,
                // so it vanishes too and only its effect on the open note remains.
                PickUpNewFlag();
                LetGoAt(60, 300);
                return;
            case Leaving::WORLD_TAB:
                Click(256 + 80, 507 + 30);
                automap->Update();
                return;
            // Index 0 is the flag planted earlier, since the one with the open note is not in the
            // list yet.
            case Leaving::RIGHT_CLICK: RightClick(automap->CurrentMap()->flags[0].widgetId); return;
            case Leaving::CLOSE: automap->Deactivate(); return;
        }
    }
    void RightClick(int32_t icon) {
        const cInterfaceObject* widget = Manager().GetObject(icon);
        ASSERT_NE(widget, nullptr);
        RightPress(widget->GetX() + 6, widget->GetY() + 16);
        Step();
        RightRelease(widget->GetX() + 6, widget->GetY() + 16);
        Step();
    }

    std::unique_ptr<CMappingModeInterface> automap;
    testsupport::LogCapture log;
};

TEST_F(AutomapScreenTest, AFlagIsPlantedWithItsNoteMovedAndThrownAwayByDraggingItOut) {
    OpenCoveringMap();
    const int32_t icon = PickUpNewFlag();
    ASSERT_NE(icon, -1);
    LetGoAt(300, 250);
    // Planted where the icon's bottom-left corner stands, waiting for its
    // note.
    ASSERT_NE(automap->NotedFlag(), nullptr);
    EXPECT_TRUE(automap->IsNotedFlagNew());
    EXPECT_TRUE(automap->CurrentMap()->flags.empty()) << "not on the map before its note";
    EXPECT_NE(automap->noteBoxId, -1);
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    // The mouse at 300 puts the icon's left edge at 294, which is 200 pixels into the 576-wide
    // map. Downwards the icon's bottom counts: 250 - 16 + 33 = 267, which is 125 pixels into the
    // map's height of 384.
    EXPECT_FLOAT_EQ(automap->NotedFlag()->xFraction, (300.0f - 6.0f - 94.0f) / 576.0f);
    EXPECT_FLOAT_EQ(automap->NotedFlag()->yFraction, (250.0f - 16.0f - 142.0f + 33.0f) / 384.0f);
    Type("camp by the well");
    auto* box = dynamic_cast<cInterfaceEditBox*>(Manager().GetObject(automap->noteBoxId));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetText(), "camp by the well");
    Enter();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"camp by the well"}));
    EXPECT_EQ(automap->noteBoxId, -1);
    EXPECT_EQ(automap->NotedFlag(), nullptr);
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);

    // Moved: the same flag and note at the new point.
    PickUp(icon);
    EXPECT_EQ(automap->draggedIconId, icon);
    LetGoAt(400, 300);
    ASSERT_EQ(Notes(), (std::vector<std::string>{"camp by the well"}));
    EXPECT_FLOAT_EQ(automap->CurrentMap()->flags[0].xFraction, (400.0f - 6.0f - 94.0f) / 576.0f);
    EXPECT_EQ(automap->noteBoxId, -1) << "a moved flag keeps its note";

    // Dragged out of the window: gone with its icon.
    PickUp(icon);
    // At x 700 the icon's left edge is at 694, past the window's right edge at 606, so the drop
    // counts as outside.
    LetGoAt(700, 300);
    EXPECT_TRUE(automap->CurrentMap()->flags.empty());
    EXPECT_EQ(Manager().GetObject(icon), nullptr);
    EXPECT_EQ(automap->draggedIconId, -1);
}

TEST_F(AutomapScreenTest, ANewFlagDroppedOutsideLeavesNothingButOneWithinAnIconOfTheWindowIsPlanted) {
    OpenCoveringMap();
    const int32_t outside = PickUpNewFlag();
    LetGoAt(60, 300);
    EXPECT_EQ(automap->NotedFlag(), nullptr);
    EXPECT_EQ(Manager().GetObject(outside), nullptr);
    // The icon's left edge 9 pixels left of the window, within its width of
    // 13: planted, and hidden while it does not lie wholly inside.
    const int32_t icon = Plant(CMappingModeInterface::WINDOW_X - 9 + 6, 300, "edge");
    ASSERT_EQ(Notes(), (std::vector<std::string>{"edge"}));
    automap->Update();
    EXPECT_FALSE(Manager().GetObject(icon)->IsEnabled());
    // The icon stood at x 85, partly left of the window's edge at 94. Moving the map 20 pixels
    // right puts it at 105, wholly inside, and the next update shows it again.
    automap->CurrentMap()->originX += 20;
    automap->Update();
    EXPECT_TRUE(Manager().GetObject(icon)->IsEnabled());
}

TEST_F(AutomapScreenTest, ANewFlagWhoseNoteIsLeftOpenIsThrownAway) {
    struct Case {
        const char* how;
        Leaving leaving;
    };
    const Case cases[] = {
        {"another new flag", Leaving::NEW_FLAG},
        {"the world tab", Leaving::WORLD_TAB},
        {"a right click on a planted flag", Leaving::RIGHT_CLICK},
        {"closing the screen", Leaving::CLOSE},
    };
    for (const Case& c : cases) {
        WriteWmd("keshvar", 14, 5);
        OpenCoveringMap();
        // The overland map must exist for the world tab to have something to show; level 10 is
        // then selected again because creating a map makes it the current one.
        ASSERT_TRUE(automap->CreateMap(4));
        ASSERT_TRUE(automap->SelectMap(10));
        Plant(400, 300, "kept");
        const int32_t icon = PickUpNewFlag();
        LetGoAt(300, 250);
        Type("lost");
        ASSERT_TRUE(automap->IsNotedFlagNew()) << c.how;
        Leave(c.leaving);
        EXPECT_EQ(Manager().GetObject(icon), nullptr) << c.how;
        // After the right click a noted flag does exist, but it is the planted one opened for
        // editing, so the check rejects only a noted flag that is new.
        EXPECT_FALSE(automap->NotedFlag() != nullptr && automap->IsNotedFlagNew()) << c.how;
        // The world tab leaves another map current, so level 10 is selected before its notes are
        // read.
        ASSERT_TRUE(automap->SelectMap(10));
        EXPECT_EQ(Notes(), (std::vector<std::string>{"kept"})) << c.how;
        automap->Deactivate();
    }
}

TEST_F(AutomapScreenTest, ARightClickOpensAPlantedFlagsNoteForEditing) {
    OpenCoveringMap();
    RightClick(Plant(400, 300, "old note"));
    ASSERT_NE(automap->NotedFlag(), nullptr);
    EXPECT_FALSE(automap->IsNotedFlagNew());
    EXPECT_STREQ(input_.GetText(), "old note") << "the note is loaded for editing";
    auto* box = dynamic_cast<cInterfaceEditBox*>(Manager().GetObject(automap->noteBoxId));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->HasFocus());
    // Four backspaces take "note" off "old note" and leave "old " for the typed "path" to follow.
    for (int k = 0; k < 4; ++k) input_.OnChar(8);
    Type("path");
    Enter();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"old path"}));
}

TEST_F(AutomapScreenTest, WithoutAnyMapOnlyTheBackingIsDrawn) {
    automap = std::make_unique<CMappingModeInterface>();
    FillScreen(0x001F);
    automap->Activate();
    automap->Update();
    EXPECT_EQ(Pixel(CMappingModeInterface::CENTRE_X, CMappingModeInterface::CENTRE_Y), 0xFFFF);
    EXPECT_EQ(Pixel(CMappingModeInterface::WINDOW_X + 2, CMappingModeInterface::WINDOW_Y + 2), 0xFFFF);
    EXPECT_EQ(Pixel(40, 40), 0x001F) << "the page around the window is the picture taken at opening";
    // A plain map draws its unvisited units black over the backing.
    automap->Deactivate();
    Make("rhon", 10, 1, 1);
    // The screen is filled again before Activate because the picture around the window is taken at
    // that moment.
    FillScreen(0x001F);
    automap->Activate();
    // Placed here the 192-wide unit would end at x 286, short of the centre at 350. The scroll
    // limit moves it right to span 158 to 350, so a point 20 pixels before the centre is on the
    // unit and one 100 pixels past it shows the backing.
    automap->CurrentMap()->originX = CMappingModeInterface::WINDOW_X;
    automap->CurrentMap()->originY = CMappingModeInterface::WINDOW_Y;
    automap->Update();
    // The map's one unit ends at the window's centre, where the scroll
    // stops it.
    EXPECT_EQ(Pixel(CMappingModeInterface::CENTRE_X - 20, CMappingModeInterface::CENTRE_Y - 20), 0x0000);
    EXPECT_EQ(Pixel(CMappingModeInterface::CENTRE_X + 100, CMappingModeInterface::CENTRE_Y - 20), 0xFFFF);
}

TEST_F(AutomapScreenTest, AMapWithoutUnitsRefusesZoomAndTheRevealUncoversNothing) {
    platform::KeyState keys;
    platform::SetKeyState(&keys);
    GetGameState()->cheatKeys = 1;
    keys.HandleKey(platform::SCAN_LCONTROL, true);
    keys.HandleKey(platform::SCAN_R, true);
    // A map of 0 x 0 units has no size to scale and no tile to uncover, so zooming must refuse,
    // and the frames run with Ctrl and R held must pass without touching a tile.
    Make("tut1", 40, 0, 0);
    automap->Activate();
    EXPECT_FALSE(automap->ZoomIn());
    EXPECT_FALSE(automap->ZoomOut());
    for (int frame = 0; frame < 10; ++frame) automap->Update();
    EXPECT_EQ(automap->CurrentMap()->MapWidth(), 0);
    automap->Deactivate();
    // With units, holding Ctrl and R uncovers tiles, also with the screen
    // closed; without the cheat keys nothing.
    Make("rhon", 10, 2, 2);
    const auto visited = [this] {
        int count = 0;
        for (const sMapUnit& unit : automap->CurrentMap()->units) {
            for (const uint8_t tile : unit.tiles) count += tile;
        }
        return count;
    };
    GetGameState()->cheatKeys = 0;
    for (int frame = 0; frame < 20; ++frame) automap->Update();
    EXPECT_EQ(visited(), 0);
    GetGameState()->cheatKeys = 1;
    for (int frame = 0; frame < 20; ++frame) automap->Update();
    // The check asks for some uncovered tiles and not for a number, so it doesn't depend on how
    // fast the reveal works.
    EXPECT_GT(visited(), 0);
    keys.HandleKey(platform::SCAN_R, false);
    keys.Query('R');
    const int before = visited();
    for (int frame = 0; frame < 20; ++frame) automap->Update();
    EXPECT_EQ(visited(), before) << "Ctrl alone uncovers nothing";
    // The key state is a local object, so the global pointer to it is cleared before it goes out
    // of scope.
    platform::SetKeyState(nullptr);
}

TEST_F(AutomapScreenTest, ZoomingStopsAtItsLimitsAndKeepsTheCentre) {
    struct Case {
        const char* level;
        int32_t id;
        int32_t columns;
        int32_t rows;
        int zoomIns;
        int zoomOuts;
    };
    // A zoom step changes a unit's height by 8 and its width by 12. Fifteen steps in reach a
    // height of 248 on each of these levels, but the lower limit differs: 9, 13 and 11 steps out
    // leave 56, 24 and 40.
    for (const Case c : {Case{"keshvar", 4, 14, 5, 15, 9}, Case{"liztunn", 27, 3, 3, 15, 13},
                         Case{"hgint1", 12, 3, 3, 15, 11}}) {
        Make(c.level, c.id, c.columns, c.rows);
        int ins = 0;
        while (automap->ZoomIn()) ++ins;
        EXPECT_EQ(ins, c.zoomIns) << c.level;
        EXPECT_EQ(automap->CurrentMap()->unitHeight, 128 + 8 * c.zoomIns);
        // As many steps out as in must land on exactly 192 again, so repeated zooming gathers no
        // rounding error.
        for (int k = 0; k < ins; ++k) ASSERT_TRUE(automap->ZoomOut());
        EXPECT_EQ(automap->CurrentMap()->unitWidth, 192);
        int outs = 0;
        while (automap->ZoomOut()) ++outs;
        EXPECT_EQ(outs, c.zoomOuts) << c.level;
        EXPECT_FLOAT_EQ(automap->CurrentMap()->zoomScale, automap->CurrentMap()->unitHeight / 128.0f);
    }
}

TEST_F(AutomapScreenTest, TheMapStaysWithinReachOfTheWindowCentre) {
    Make("rhon", 10, 2, 2);
    CMapInfo& map = *automap->CurrentMap();
    map.originX = 2000;
    map.originY = 2000;
    // The window's centre is at 350, 270. The map's top-left corner may go no further right or
    // down than that, and its bottom-right corner no further left or up, so the 384 x 256 map's
    // origin ranges from -34 to 350 across and from 14 to 270 down.
    automap->ClampScroll();
    EXPECT_EQ(map.originX, 350);
    EXPECT_EQ(map.originY, 270);
    map.originX = -5000;
    map.originY = -5000;
    automap->ClampScroll();
    EXPECT_EQ(map.originX, 350 - 384);
    EXPECT_EQ(map.originY, 270 - 256);
}

TEST_F(AutomapScreenTest, ARightOrBottomEdgeFlagIconIsHiddenNotClipped) {
    Make("rhon", 10, 2, 2);
    CFlagInfo flag;
    // This icon belongs to a flag that is on no map, so the test has to remove the widget itself
    // at the end.
    flag.widgetId = CMapInfo::AddFlagIcon();
    ASSERT_NE(flag.widgetId, -1);
    const cInterfaceObject* icon = Manager().GetObject(flag.widgetId);
    // The window is 94..606 across: an icon 13 wide fits at x 593.
    flag.xFraction = 593.0f / 1000.0f;
    flag.yFraction = 0.5f;
    // The arguments are the map's origin and size, then the window's corner and size. The icon
    // hangs above its point: 0.5 * 400 = 200, less its height of 33. Across, 593 + 13 = 606 just
    // touches the window's right edge, while one pixel more hides the icon.
    flag.Place(0, 0, 1000, 400, 94, 142, 512, 256);
    EXPECT_EQ(icon->GetX(), 593);
    EXPECT_EQ(icon->GetY(), 200 - 33);
    EXPECT_TRUE(icon->IsEnabled());
    flag.xFraction = 594.0f / 1000.0f;
    flag.Place(0, 0, 1000, 400, 94, 142, 512, 256);
    EXPECT_FALSE(icon->IsEnabled());
    RemoveWindowWidget(flag.widgetId);
}

TEST_F(AutomapScreenTest, CombatClosesTheOpenScreen) {
    Make("rhon", 10, 2, 2);
    automap->Activate();
    EXPECT_TRUE(automap->IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_MODAL);
    EXPECT_NE(automap->zoomInId, -1);
    automap->Update();
    EXPECT_TRUE(automap->IsActive());
    // Combat is noticed at the next Update, which closes the screen, gives the game mode back to
    // play and removes the buttons, whose ids fall back to -1.
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    automap->Update();
    EXPECT_FALSE(automap->IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(automap->zoomInId, -1);
    EXPECT_EQ(Manager().GetObject(automap->closeId), nullptr);
}

TEST_F(AutomapScreenTest, TheZoomButtonsAndTheTabsWorkThroughTheirMessages) {
    WriteWmd("keshvar", 14, 5);
    Make("rhon", 10, 2, 2);
    ASSERT_TRUE(automap->CreateMap(4));
    ASSERT_TRUE(automap->SelectMap(10));
    automap->Activate();
    // The click only sends the button's message; the map acts on it in the Update that follows.
    // One step in makes a unit 192 + 12 = 204 pixels wide.
    Click(455 + 40, 495 + 30);
    automap->Update();
    EXPECT_EQ(automap->CurrentMap()->unitWidth, 204);
    Click(256 + 80, 507 + 30);  // the world tab
    automap->Update();
    EXPECT_EQ(automap->CurrentMap()->levelId, 4);
    EXPECT_EQ(automap->CurrentMap()->unitWidth, 192) << "every map shown starts at zoom 1.0";
    automap->Deactivate();
}

}  // namespace
