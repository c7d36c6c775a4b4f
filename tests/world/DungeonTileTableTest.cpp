/*
 * Feeds tile tables, as text or as a file, to DungeonTileTable and checks the resulting tiles,
 * their exclusion lists and the weighted pick. A line holds a name, a weight and then lists of
 * tile numbers, each closed by "#", in the order above, below, left, right. A tile's number is its
 * position among the lines that are not comments, so the lists and the pick depend on line order.
 * Parse is lenient about missing or surplus separators and strict about names and numbers, and a
 * refused text leaves the previous contents in place.
 */
#include "world/DungeonTileTable.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/random/UnitTableWriter.h"

namespace {

TEST(DungeonTileTableTest, ReadsNamesWeightsAndTheFourExclusionLists) {
    const std::string text = forge::BuildUnitTable({
        {"dunga", 5, {1, 2}, {3}, {}, {4, 5}},
        {"dungb", 0, {}, {}, {0}, {}},
    });
    DungeonTileTable table;
    ASSERT_TRUE(table.Parse(text));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetTotalWeight(), 5);
    const sDungeonTileRecord& a = *table.GetTile(0);
    EXPECT_EQ(a.name, "dunga");
    EXPECT_EQ(a.weight, 5);
    EXPECT_EQ(a.excluded[DungeonTileTable::EXCLUDED_ABOVE], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(a.excluded[DungeonTileTable::EXCLUDED_BELOW], (std::vector<int32_t>{3}));
    EXPECT_TRUE(a.excluded[DungeonTileTable::EXCLUDED_LEFT].empty());
    EXPECT_EQ(a.excluded[DungeonTileTable::EXCLUDED_RIGHT], (std::vector<int32_t>{4, 5}));
    // The second row lists 0 under left alone, so tile 1 excludes tile 0 on that side and not on
    // the right. Tile 7 does not exist, and asking about it answers false.
    EXPECT_TRUE(table.Excludes(1, DungeonTileTable::EXCLUDED_LEFT, 0));
    EXPECT_FALSE(table.Excludes(1, DungeonTileTable::EXCLUDED_RIGHT, 0));
    EXPECT_FALSE(table.Excludes(7, DungeonTileTable::EXCLUDED_LEFT, 0));
    EXPECT_EQ(table.GetTile(2), nullptr);
    EXPECT_EQ(table.GetTile(-1), nullptr);
}

TEST(DungeonTileTableTest, LineRulesOfTheTextFile) {
    struct Case {
        const char* name;
        std::string text;
        int32_t count;
        int32_t totalWeight;
    };
    // One line more than the table holds. The surplus line is dropped without failing the parse
    // and its weight is not counted, so count and total both stop at 64.
    std::string sixtyFive;
    for (int i = 0; i < 65; ++i) sixtyFive += "t" + std::to_string(i) + " 1 # # # #\n";
    // Each total shows which weights were counted: a blank line adds a tile but no weight, and a
    // negative weight is summed as it stands, -2 + 2 = 0. Words after the fourth separator are not
    // even checked for being numbers.
    const Case cases[] = {
        {"comments are skipped, blank lines are tiles", "// a comment\n\nx 3 # # # #\n   \n// y 4\n", 3, 3},
        {"LF line ends and no last line end", "x 3 # # # #\ny 4 # # # #", 2, 7},
        {"missing separators", "x 3 1 2\n", 1, 3},
        {"tokens after the fourth separator", "x 3 # # # # 9 9 junk\n", 1, 3},
        {"two spaces in a row", "x 3  #  # # #\n", 1, 3},
        {"at most 64 tiles", sixtyFive, 64, 64},
        {"negative weight", "x -2 # # # #\ny 2 # # # #\n", 2, 0},
    };
    for (const Case& c : cases) {
        DungeonTileTable table;
        ASSERT_TRUE(table.Parse(c.text)) << c.name;
        EXPECT_EQ(table.GetCount(), c.count) << c.name;
        EXPECT_EQ(table.GetTotalWeight(), c.totalWeight) << c.name;
    }
}

TEST(DungeonTileTableTest, EveryLineButCommentsIsATileSoNumbersStayWhereTheFilePutsThem) {
    DungeonTileTable table;
    ASSERT_TRUE(table.Parse("a 1 # # # #\n// b\n\nc 2 # # # #\n   \nd 4 1  2 # # # #\n"));
    ASSERT_EQ(table.GetCount(), 5);
    EXPECT_EQ(table.GetTile(0)->name, "a");
    // The blank line and the line of spaces are tiles 1 and 3, without name
    // or weight.
    EXPECT_EQ(table.GetTile(1)->name, "");
    EXPECT_EQ(table.GetTile(1)->weight, 0);
    EXPECT_EQ(table.GetTile(2)->name, "c");
    EXPECT_EQ(table.GetTile(3)->name, "");
    EXPECT_EQ(table.GetTile(3)->weight, 0);
    EXPECT_EQ(table.GetTile(4)->name, "d");
    EXPECT_EQ(table.GetTotalWeight(), 7);
    // Two spaces in a row leave an empty word, which reads as tile 0.
    EXPECT_EQ(table.GetTile(4)->excluded[DungeonTileTable::EXCLUDED_ABOVE], (std::vector<int32_t>{1, 0, 2}));
}

TEST(DungeonTileTableTest, TileNumbersOutsideTheTableAreLeftOut) {
    DungeonTileTable table;
    // A number is dropped by itself while the rest of its list stays. The bound is the capacity of
    // 64, not the tiles read: 63 is kept although this table has a single tile, while 64, -1 and
    // 1000000 go.
    ASSERT_TRUE(table.Parse("x 1 64 -1 63 # 1000000 # # 2 #\n"));
    EXPECT_EQ(table.GetTile(0)->excluded[DungeonTileTable::EXCLUDED_ABOVE], (std::vector<int32_t>{63}));
    EXPECT_TRUE(table.GetTile(0)->excluded[DungeonTileTable::EXCLUDED_BELOW].empty());
    EXPECT_EQ(table.GetTile(0)->excluded[DungeonTileTable::EXCLUDED_RIGHT], (std::vector<int32_t>{2}));
}

TEST(DungeonTileTableTest, RefusesHostileTablesAndKeepsTheOldOne) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Several cases sit just past a limit: "x 1 #" plus 1019 spaces makes 1024 characters, and
    // 2147483647 + 1 no longer fits the signed 32-bit total although each weight does.
    const Case cases[] = {
        {"name of 16 characters", "abcdefghijklmnop 1 # # # #\n"},
        {"name with a folder", "../../etc 1 # # # #\n"},
        {"name with a backslash", "..\\x 1 # # # #\n"},
        {"name with a tab", "x\t 1 # # # #\n"},
        {"no weight", "x\n"},
        {"weight not a number", "x heavy # # # #\n"},
        {"weight beyond 32 bits", "x 4294967296 # # # #\n"},
        {"tile number not a number", "x 1 2a # # # #\n"},
        {"line of 1024 characters", "x 1 #" + std::string(1019, ' ') + "\n"},
        {"total weight beyond 32 bits", "x 2147483647 # # # #\ny 1 # # # #\n"},
    };
    for (const Case& c : cases) {
        DungeonTileTable table;
        // A good table goes in first, so the checks after the failed parse can tell that name,
        // count and total all survived. Each refusal logs exactly one line.
        ASSERT_TRUE(table.Parse("kept 7 # # # #\n"));
        testsupport::LogCapture log;
        EXPECT_FALSE(table.Parse(c.text)) << c.name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_TRUE(log.Contains("DungeonTileTable::Parse")) << c.name;
        ASSERT_EQ(table.GetCount(), 1) << c.name;
        EXPECT_EQ(table.GetTile(0)->name, "kept") << c.name;
        EXPECT_EQ(table.GetTotalWeight(), 7) << c.name;
    }
}

TEST(DungeonTileTableTest, WeightedPickSkipsTheSpecialTile) {
    // Twelve tiles of weight 10 with tile 3 set to zero leave 11 * 10 = 110, so the valid pick
    // values run from 0 to 109.
    std::vector<forge::UnitTableRow> rows = forge::UniformUnitTable(12, 10);
    rows[3].weight = 0;
    DungeonTileTable table;
    ASSERT_TRUE(table.Parse(forge::BuildUnitTable(rows)));
    ASSERT_EQ(table.GetTotalWeight(), 110);
    struct Case {
        int32_t value;
        int32_t tile;
    };
    // Tiles 0..2 take 0..29, tile 3 has no weight, tiles 4..8 take 30..79;
    // tile 9's values 80..89 are placed as if tile 10 began at 80, and values
    // past tile 9 keep their places: tile 10 90..99, tile 11 100..109.
    const Case cases[] = {{0, 0},   {9, 0},   {10, 1},  {29, 2},   {30, 4},   {79, 8},   {80, 10},
                          {89, 10}, {90, 10}, {99, 10}, {100, 11}, {109, 11}, {5000, 11}};
    for (const Case& c : cases) EXPECT_EQ(table.PickWeighted(c.value), c.tile) << c.value;
    // A value past the total, such as 5000 above, lands on the last tile; a table without tiles
    // answers 0.
    EXPECT_EQ(DungeonTileTable().PickWeighted(3), 0);
}

TEST(DungeonTileTableTest, LoadsItsFileFromTheRandomDungeonFolder) {
    testsupport::TempDir dir(true);
    DungeonTileTable table;
    {
        testsupport::LogCapture log;
        // Nothing has been written yet, so the load fails and the log names the file. The same
        // table object then loads once the file exists.
        EXPECT_FALSE(table.LoadFile());
        EXPECT_TRUE(log.Contains("unit.nfo"));
    }
    ASSERT_TRUE(forge::WriteUnitTable(dir.Path(), forge::UniformUnitTable(3, 2)));
    ASSERT_TRUE(table.LoadFile());
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetTile(2)->name, "tile02");
}

}  // namespace
