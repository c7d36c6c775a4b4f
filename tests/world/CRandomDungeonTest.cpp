/*
 * Covers the random dungeon from the campaign state made out of one seed, through the tile layout
 * of a level, to the treasures and encounters chosen by difficulty. Many checks replay the shared
 * generator: GeneratorDraws lists the values a seed will give, and the code must use them in the
 * same order and number. An added, dropped or reordered draw therefore fails tests even where the
 * result still looks valid. The campaign state, the monster tables and the treasure table are
 * process-wide, so tests that install them also release them.
 */
#include "world/CRandomDungeon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringTable.h"
#include "platform/rand/Random.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/GeneratorDraws.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/random/MonsterInfoWriter.h"
#include "tools/forge/random/UnitTableWriter.h"
#include "world/MonsterInfo.h"
#include "world/markers/sEncounterRecord.h"
#include "world/DungeonTileTable.h"
#include "world/sRandomDungeonState.h"

namespace {

// The grid row by row from the top, each row from the left.
std::vector<std::vector<int32_t>> Rows(const CRandomDungeon& dungeon) {
    // The result is indexed by row and then column, while GetTile takes the column first. The
    // border tiles are included, so a 6 x 6 dungeon gives six rows of six.
    std::vector<std::vector<int32_t>> rows;
    for (int32_t row = 0; row < dungeon.GetHeight(); ++row) {
        rows.emplace_back();
        for (int32_t column = 0; column < dungeon.GetWidth(); ++column) {
            rows.back().push_back(dungeon.GetTile(column, row));
        }
    }
    return rows;
}

// A working folder holding a tile table.
class DungeonFolder {
public:
    // The folder must exist before a dungeon is constructed, since the dungeon reads its tile
    // table during construction. A constructor cannot use the ASSERT macros, which return from the
    // function, so a failed write is only recorded.
    explicit DungeonFolder(const std::vector<forge::UnitTableRow>& rows) {
        EXPECT_TRUE(forge::WriteUnitTable(dir_.Path(), rows));
    }

private:
    testsupport::TempDir dir_{true};
};

// Twelve tiles with neighbour rules: tile 1 never lies right of tile 0 nor
// below tile 2, tile 4 never has tile 3 above it, tile 5 never lies right of
// the left border, tile 10 never lies left of tile 11 and tile 6 weighs most.
std::vector<forge::UnitTableRow> RuledTable() {
    // Twelve tiles of weight 10, with tile 6 raised to 40, give a total of 150. Each rule is
    // written on one side only: some belong to the neighbour that already lies there (0 and 2),
    // others to the tile being placed (4, 5 and 11). A layout that consulted one side alone would
    // break half of them.
    std::vector<forge::UnitTableRow> rows = forge::UniformUnitTable(12, 10);
    rows[0].right = {1};
    rows[2].below = {1};
    rows[4].above = {3};
    rows[5].left = {CRandomDungeon::TILE_LEFT};
    rows[11].left = {10};
    rows[6].weight = 40;
    return rows;
}

// Visits the inner cells and compares each with its left and upper neighbour, asking the lists of
// both tiles. Right and lower neighbours among the inner cells are covered when the loop reaches
// them. The left and top borders take part as neighbours, which is what tests the rule of tile 5;
// pairs with the right and bottom borders are not examined.
void ExpectNeighbourRulesHold(const CRandomDungeon& dungeon) {
    const DungeonTileTable& table = *dungeon.GetTileTable();
    for (int32_t row = 1; row < dungeon.GetHeight() - 1; ++row) {
        for (int32_t column = 1; column < dungeon.GetWidth() - 1; ++column) {
            const int32_t tile = dungeon.GetTile(column, row);
            const int32_t left = dungeon.GetTile(column - 1, row);
            const int32_t above = dungeon.GetTile(column, row - 1);
            EXPECT_FALSE(table.Excludes(left, DungeonTileTable::EXCLUDED_RIGHT, tile));
            EXPECT_FALSE(table.Excludes(tile, DungeonTileTable::EXCLUDED_LEFT, left));
            EXPECT_FALSE(table.Excludes(above, DungeonTileTable::EXCLUDED_BELOW, tile));
            EXPECT_FALSE(table.Excludes(tile, DungeonTileTable::EXCLUDED_ABOVE, above));
        }
    }
}

TEST(CRandomDungeonTest, FreeingTheCampaignStateIsSafeWhenThereIsNone) {
    // Clears whatever an earlier test may have left, so the first call really meets an empty
    // state. The result of FreeCampaignState tells whether there was a state to free.
    spRandomWorld.reset();
    EXPECT_FALSE(CRandomDungeon::FreeCampaignState());
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(3));
    EXPECT_TRUE(CRandomDungeon::FreeCampaignState());
    EXPECT_EQ(spRandomWorld, nullptr);
    EXPECT_FALSE(CRandomDungeon::FreeCampaignState());
}

TEST(CRandomDungeonTest, CampaignsFromOneSeedAreIdentical) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(0xC0FFEEu));
    // A copy and not a reference, because the next CreateCampaignState replaces the global state.
    const sRandomDungeonState first = *spRandomWorld;
    // Moves the generator elsewhere between the two runs, so equal campaigns prove that creation
    // seeds it from its own argument.
    platform::SeedRandom(99);
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(0xC0FFEEu));
    const sRandomDungeonState& second = *spRandomWorld;
    EXPECT_EQ(second.tag, 66);
    EXPECT_EQ(second.worldSeed, static_cast<int32_t>(0xC0FFEEu));
    EXPECT_EQ(second.currentSite, -1);
    for (size_t k = 0; k < first.sites.size(); ++k) {
        const sRandomDungeonSite& a = first.sites[k];
        const sRandomDungeonSite& b = second.sites[k];
        EXPECT_EQ(a.levelCount, b.levelCount) << k;
        EXPECT_EQ(a.guardianEncounter, b.guardianEncounter) << k;
        for (size_t i = 0; i < a.levels.size(); ++i) {
            EXPECT_EQ(a.levels[i].enterColumn, b.levels[i].enterColumn) << k << "." << i;
            EXPECT_EQ(a.levels[i].enterRow, b.levels[i].enterRow) << k << "." << i;
            EXPECT_EQ(a.levels[i].exitColumn, b.levels[i].exitColumn) << k << "." << i;
            EXPECT_EQ(a.levels[i].exitRow, b.levels[i].exitRow) << k << "." << i;
            EXPECT_EQ(a.levels[i].layoutSeed, b.levels[i].layoutSeed) << k << "." << i;
        }
    }
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(0xC0FFEFu));
    // One differing site is enough; demanding a difference in all of them could fail by chance.
    bool differs = false;
    for (size_t k = 0; k < first.sites.size(); ++k) {
        differs = differs || first.sites[k].levels[0].layoutSeed != spRandomWorld->sites[k].levels[0].layoutSeed;
    }
    EXPECT_TRUE(differs);
    CRandomDungeon::FreeCampaignState();
}

// A site of n levels draws once for the level count, twice more before the first level's values,
// three times for each level but the last and once for the last level's seed: 1 + 2 + 3(n - 1) + 1
// = 3n + 1. The first level has fixed columns, so it needs only two rows and a seed, and the last
// has no exit to draw.
TEST(CRandomDungeonTest, EachSiteTakesThreeDrawsPerLevelAndOne) {
    for (uint32_t seed : {1u, 42u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(CRandomDungeon::CreateCampaignState(seed));
        // Taken at once after creation, this is the first value the campaign did not use, so it
        // must equal the draw at the zero-based index "draws".
        const int32_t after = platform::Random();
        int draws = 0;
        for (const sRandomDungeonSite& site : spRandomWorld->sites) draws += 3 * site.levelCount + 1;
        EXPECT_EQ(testsupport::GeneratorDraws(seed, draws + 1)[static_cast<size_t>(draws)], after) << seed;

        // The first site, draw by draw.
        const std::vector<int32_t> d = testsupport::GeneratorDraws(seed, 13);
        const sRandomDungeonSite& site = spRandomWorld->sites[0];
        EXPECT_EQ(site.levelCount, d[0] % 3 + 2);
        EXPECT_EQ(site.levels[0].enterRow, d[3] % 4 + 1);
        EXPECT_EQ(site.levels[0].exitRow, d[4] % 4 + 1);
        EXPECT_EQ(site.levels[0].layoutSeed, d[5]);
        // With two levels, level 1 is already the last one. It draws no exit, so its seed follows
        // directly as d[6] and not d[8].
        if (site.levelCount > 2) {
            EXPECT_EQ(site.levels[1].exitColumn, d[6] % 4 + 1);
            EXPECT_EQ(site.levels[1].exitRow, d[7] % 4 + 1);
            EXPECT_EQ(site.levels[1].layoutSeed, d[8]);
        } else {
            EXPECT_EQ(site.levels[1].layoutSeed, d[6]);
        }
    }
    CRandomDungeon::FreeCampaignState();
}

// Each level is entered at the cell where the level before it was left, so the exits and entrances
// of a site line up. The grid is 6 x 6 with a border, which leaves 1 to 4 for inner rows and
// columns. The last level has -2 as its exit, meaning there is none, and the unused places behind
// it keep seed 0.
TEST(CRandomDungeonTest, SitesChainTheirLevels) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
        ASSERT_TRUE(CRandomDungeon::CreateCampaignState(seed));
        for (int k = 0; k < sRandomDungeonState::SITE_COUNT; ++k) {
            const sRandomDungeonSite& site = spRandomWorld->sites[static_cast<size_t>(k)];
            ASSERT_EQ(site.siteIndex, k);
            EXPECT_EQ(site.currentLevel, -1);
            EXPECT_EQ(site.deepestLevel, 0);
            EXPECT_EQ(site.width, 6);
            EXPECT_EQ(site.height, 6);
            EXPECT_EQ(site.guardianEncounter, -2);
            ASSERT_GE(site.levelCount, 2);
            ASSERT_LE(site.levelCount, 4);
            EXPECT_EQ(site.levels[0].enterColumn, 1);
            EXPECT_EQ(site.levels[0].exitColumn, 4);
            for (int32_t i = 0; i < site.levelCount; ++i) {
                const sRandomDungeonLevel& level = site.levels[static_cast<size_t>(i)];
                EXPECT_GE(level.enterRow, 1);
                EXPECT_LE(level.enterRow, 4);
                if (i > 0) {
                    EXPECT_EQ(level.enterColumn, site.levels[static_cast<size_t>(i - 1)].exitColumn);
                    EXPECT_EQ(level.enterRow, site.levels[static_cast<size_t>(i - 1)].exitRow);
                }
                if (i == site.levelCount - 1) {
                    EXPECT_EQ(level.exitColumn, -2);
                    EXPECT_EQ(level.exitRow, -2);
                } else {
                    EXPECT_GE(level.exitColumn, 1);
                    EXPECT_LE(level.exitColumn, 4);
                }
            }
            for (int32_t i = site.levelCount; i < sRandomDungeonSite::MAX_LEVELS; ++i) {
                EXPECT_EQ(site.levels[static_cast<size_t>(i)].layoutSeed, 0);
            }
        }
    }
    CRandomDungeon::FreeCampaignState();
}

// A 3 x 3 grid has one inner cell, and the special tile, number 9, takes it. Only its row and
// column are drawn, so the generator's next value is the third of the seed. The borders are fixed:
// 36 on top, 33 below, 34 left, 35 right and 37 in the corners.
TEST(CRandomDungeonTest, ThreeByThreeWithTheSpecialTileDrawsNoCandidate) {
    DungeonFolder folder(RuledTable());
    const std::vector<int32_t> layout = testsupport::GeneratorDraws(500, 3);
    CRandomDungeon dungeon(3, 3, 20, 500, 7, true);
    EXPECT_EQ(platform::Random(), layout[2]);
    ASSERT_TRUE(dungeon.IsLaidOut());
    EXPECT_EQ(Rows(dungeon), (std::vector<std::vector<int32_t>>{{37, 36, 37}, {34, 9, 35}, {37, 33, 37}}));
    int32_t column = 0;
    int32_t row = 0;
    dungeon.FindStartTile(column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
}

// Tile 9 has a weight in this table like its neighbours, so its absence from 50 layouts of 16
// inner cells shows that it is passed over as an ordinary candidate. FindStartTile answers -1 for
// both coordinates when the tile is not there.
TEST(CRandomDungeonTest, WithoutTheSwitchNoCellHoldsTheSpecialTile) {
    DungeonFolder folder(RuledTable());
    for (uint32_t seed = 0; seed < 50; ++seed) {
        CRandomDungeon dungeon(6, 6, 20, seed, seed, false);
        ASSERT_TRUE(dungeon.IsLaidOut());
        int32_t column = 0;
        int32_t row = 0;
        dungeon.FindStartTile(column, row);
        EXPECT_EQ(column, -1);
        EXPECT_EQ(row, -1);
        ExpectNeighbourRulesHold(dungeon);
    }
}

TEST(CRandomDungeonTest, TheSpecialTileLiesInsideTheFrame) {
    DungeonFolder folder(RuledTable());
    for (uint32_t seed = 0; seed < 50; ++seed) {
        CRandomDungeon dungeon(5, 4, 20, seed, 0, true);
        ASSERT_TRUE(dungeon.IsLaidOut());
        const std::vector<int32_t> layout = testsupport::GeneratorDraws(seed, 2);
        int32_t column = 0;
        int32_t row = 0;
        dungeon.FindStartTile(column, row);
        // The row is drawn before the column, each modulo the inner size plus 1: a height of 4
        // gives rows 1 to 2 and a width of 5 gives columns 1 to 3. Swapping the two draws would
        // move the tile.
        EXPECT_EQ(row, layout[0] % 2 + 1);
        EXPECT_EQ(column, layout[1] % 3 + 1);
        ExpectNeighbourRulesHold(dungeon);
    }
}

// Reviewed against a separate model of the layout.
TEST(CRandomDungeonTest, LayoutGoldensForFixedSeeds) {
    // These grids depend on the order of draws, the way weights pick a candidate and the rows of
    // RuledTable. A change to any of them can alter the grids while the neighbour rules still
    // hold, so this test notices what the rule checks let through.
    DungeonFolder folder(RuledTable());
    CRandomDungeon six(6, 6, 20, 1234, 1, true);
    EXPECT_EQ(Rows(six), (std::vector<std::vector<int32_t>>{
                             {37, 36, 36, 36, 36, 37},
                             {34, 1, 9, 5, 7, 35},
                             {34, 6, 10, 5, 0, 35},
                             {34, 7, 11, 8, 2, 35},
                             {34, 6, 6, 10, 6, 35},
                             {37, 33, 33, 33, 33, 37},
                         }));
    CRandomDungeon four(4, 5, 20, 987654321, 1, false);
    EXPECT_EQ(Rows(four), (std::vector<std::vector<int32_t>>{
                              {37, 36, 36, 37},
                              {34, 1, 1, 35},
                              {34, 3, 1, 35},
                              {34, 7, 6, 35},
                              {37, 33, 33, 37},
                          }));
}

TEST(CRandomDungeonTest, ACellWhereNoTileFitsFailsTheLayout) {
    std::vector<forge::UnitTableRow> rows = forge::UniformUnitTable(4, 1);
    // All four tiles refuse the left border as neighbour, so the first inner cell, (1, 1), can
    // never be filled.
    for (forge::UnitTableRow& row : rows) row.left = {CRandomDungeon::TILE_LEFT};
    DungeonFolder folder(rows);
    testsupport::LogCapture log;
    // Two draws go to the special tile's place even with the switch off, then the cell uses up its
    // whole allowance of candidates. The extra draw at the end is the one the generator must give
    // next, which proves that the search stops at the limit.
    const std::vector<int32_t> draws = testsupport::GeneratorDraws(8, 2 + CRandomDungeon::MAX_CANDIDATE_DRAWS + 1);
    CRandomDungeon dungeon(4, 4, 20, 8, 0, false);
    EXPECT_EQ(platform::Random(), draws.back());
    EXPECT_FALSE(dungeon.IsLaidOut());
    EXPECT_TRUE(log.Contains("no tile fits the cell (1, 1)"));
    // The failed layout keeps no grid at all, so even a border cell answers -1.
    EXPECT_EQ(dungeon.GetTile(0, 0), -1);
}

// Sides of 3 to 6 are accepted elsewhere in these tests; 7 and 2 lie just outside. Each refusal
// has to name its cause in the log and leave a dungeon that can still be asked for its start tile.
TEST(CRandomDungeonTest, RefusedLayouts) {
    struct Case {
        const char* name;
        std::vector<forge::UnitTableRow> rows;
        int32_t width;
        int32_t height;
        const char* logged;
    };
    const Case cases[] = {
        {"zero total weight", forge::UniformUnitTable(12, 0), 4, 4, "no weight"},
        {"wider than six", RuledTable(), 7, 6, "7 x 6"},
        {"lower than three", RuledTable(), 3, 2, "3 x 2"},
        {"no tile table", {}, 4, 4, "unit.nfo"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir(true);
        // A case without rows writes no table, so the dungeon finds no file to read.
        if (!c.rows.empty()) {
            ASSERT_TRUE(forge::WriteUnitTable(dir.Path(), c.rows));
        }
        // The capture has to exist before the dungeon, because the refusal is logged in its
        // constructor.
        testsupport::LogCapture log;
        CRandomDungeon dungeon(c.width, c.height, 20, 1, 1, true);
        EXPECT_FALSE(dungeon.IsLaidOut()) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        int32_t column = 0;
        int32_t row = 0;
        dungeon.FindStartTile(column, row);
        EXPECT_EQ(column, -1) << c.name;
    }
}

TEST(CRandomDungeonTest, FreeDropsTheGridAndTheTileTable) {
    DungeonFolder folder(RuledTable());
    CRandomDungeon dungeon(4, 4, 20, 3, 3, true);
    ASSERT_TRUE(dungeon.IsLaidOut());
    dungeon.Free();
    EXPECT_FALSE(dungeon.IsLaidOut());
    EXPECT_EQ(dungeon.GetTile(1, 1), -1);
    // The tile table object remains reachable after Free and is merely empty, so the pointer may
    // still be used.
    EXPECT_EQ(dungeon.GetTileTable()->GetCount(), 0);
}

// A stream filled right after seeding the generator.
CRandomStream SeededStream(uint32_t seed, int32_t difficulty) {
    platform::SeedRandom(seed);
    return CRandomStream(difficulty);
}

// Seeds whose stream begins with a value r: 100 (r mod 100 = 0, a fixed
// treasure), 103 (mod 100 = 3, a table treasure) and 41 (a generic one).
constexpr uint32_t SEED_FIXED = 19;
constexpr uint32_t SEED_TABLE = 20;
constexpr uint32_t SEED_GENERIC = 1;

// The difficulty passed to PickTreasure chooses a band: 0 to 17, 18 to 35, 36 to 53, 54 to 77, and
// 78 upwards. The cases sit on both edges of the bands. A negative difficulty lands in the last
// band and not the first.
TEST(CRandomDungeonTreasureTest, FixedTreasuresByDifficultyBand) {
    // Confirms the value the whole table below is worked out from, so a changed generator fails
    // here first and not in twelve puzzling cases.
    ASSERT_EQ(SeededStream(SEED_FIXED, 0).Next(), 100);
    struct Case {
        int32_t difficulty;
        uint16_t treasure;
    };
    // r = 100: entries r mod 15 = 10, 15 + 10, 30 + r mod 10 = 30,
    // 40 + r mod 8 = 44, 48 + r mod 6 = 52; above 101 counts as 101.
    const Case cases[] = {{-5, 39004}, {0, 29008},  {17, 29008}, {18, 38000},  {35, 38000},  {36, 9006},
                          {53, 9006},  {54, 39002}, {77, 39002}, {78, 39004}, {101, 39004}, {150, 39004}};
    for (const Case& c : cases) {
        CRandomStream stream = SeededStream(SEED_FIXED, c.difficulty);
        EXPECT_EQ(CRandomDungeon::PickTreasure(stream, c.difficulty), c.treasure) << c.difficulty;
    }
}

// The level follows the difficulty given to the stream, not the 10 handed to PickTreasure. Integer
// division sets the steps: 27 x 7 = 189 gives 0 + 1 = 1, while 28 x 7 = 196 gives 1 + 1 = 2. At
// 191 the product 1337 gives 6 + 1 = 7, and 192 is held there.
TEST(CRandomDungeonTreasureTest, GenericTreasuresByTheStreamsLevel) {
    struct Case {
        int32_t difficulty;
        uint16_t treasure;
    };
    // r = 41: 18000 + 100 x level + 1, level = difficulty x 7 / 192 + 1 up
    // to 7 (192 would give 8).
    const Case cases[] = {{6, 18101}, {27, 18101}, {28, 18201}, {150, 18601}, {191, 18701}, {192, 18701}};
    for (const Case& c : cases) {
        CRandomStream stream = SeededStream(SEED_GENERIC, c.difficulty);
        EXPECT_EQ(CRandomDungeon::PickTreasure(stream, 10), c.treasure) << c.difficulty;
    }
}

// Only the fourth entry names an item and the others keep their defaults, so a search that stopped
// at the first entry would find nothing.
sTreasureRecord TreasureWithItem(uint16_t label, uint16_t itemIndex) {
    sTreasureRecord record;
    record.label = label;
    record.entries[3].itemIndex = itemIndex;
    return record;
}

// A label holds the group in its ten thousands and the class in its thousands. Of the seven labels
// below, 3000, 3001, 23000 and 33005 count for class 3, and index 3 is 33005. If that record fails
// the item check the result is 0; no other record is tried in its place.
TEST(CRandomDungeonTreasureTest, TableTreasuresOfTheDifficultysClass) {
    sItemRecord modelled = testsupport::MakeItemRecord(1);
    modelled.modelIndex = 2;
    sItemRecord excludedIcon = modelled;
    excludedIcon.iconIndex = 44;
    // Copied from the item with the excluded icon, so this one has both that icon and no model. It
    // is still accepted in a network game, which shows that the icon matters only for an item that
    // has a model.
    sItemRecord noModel = excludedIcon;
    noModel.modelIndex = -1;
    // Eight records make item 7 a real one with the same data as item 3, so its refusal in a
    // network game depends on its number alone. Item 500 lies beyond the list.
    std::vector<sItemRecord> items(8, modelled);
    items[1] = excludedIcon;
    items[2] = noModel;
    testsupport::ItemTableScope itemTables({}, items);
    testsupport::GameStateScope game;

    struct Case {
        const char* name;
        uint16_t groupThreeItem;
        bool networkGame;
        uint16_t treasure;
    };
    // Class 3 (difficulty 10) has records in groups 0 (two), 2 (one) and 3
    // (one), and others that do not count: group 1, group 4, class 4. r = 103
    // gives 103 mod 4 = 3: the group-3 record, if one of its items counts.
    const Case cases[] = {
        {"single player", 3, false, 33005},
        {"no item at all", TREASURE_NO_ENTRY, false, 0},
        {"network game, plain item", 3, true, 33005},
        {"network game, item 7", 7, true, 0},
        {"network game, excluded icon", 1, true, 0},
        {"network game, no model", 2, true, 33005},
        {"network game, gold", 0xFFFE, true, 33005},
        {"network game, no such item", 500, true, 0},
    };
    for (const Case& c : cases) {
        InstallTreasureTable({TreasureWithItem(13000, 3), TreasureWithItem(3000, 3), TreasureWithItem(3001, 3),
                              TreasureWithItem(4000, 3), TreasureWithItem(23000, 3),
                              TreasureWithItem(33005, c.groupThreeItem), TreasureWithItem(43000, 3)});
        game.state.networkGame = c.networkGame ? 1 : 0;
        CRandomStream stream = SeededStream(SEED_TABLE, 10);
        EXPECT_EQ(CRandomDungeon::PickTreasure(stream, 10), c.treasure) << c.name;
    }
    // No record of the class: no treasure.
    InstallTreasureTable({TreasureWithItem(4000, 3)});
    CRandomStream stream = SeededStream(SEED_TABLE, 10);
    EXPECT_EQ(CRandomDungeon::PickTreasure(stream, 10), 0);
    ReleaseTreasureTable();
}

// The creature list and monster database of an encounter fill, put back
// afterwards.
class FillEncounterTest : public testing::Test {
protected:
    // The monster list is a process-wide object, so its contents are copied away first and put
    // back in TearDown. Each test then starts from an empty list filled with just these five
    // creatures.
    void SetUp() override {
        saved_ = GetMonsterInfo();
        // Leaders: 501 only at difficulty 2, 502 only at 0, 503 a guardian of
        // 20 to 40. 501's companions: 510 (weight 1) and 511 (weight 3).
        GetMonsterInfo() = MonsterInfo();
        // The last column gives companion weights by position in this list. For 501, positions 3
        // and 4 are 510 and 511. The range of 99 to 99 keeps those two from being chosen as
        // leaders at the difficulties used here.
        GetMonsterInfo().LoadFromText(forge::BuildMonsterInfo({
            {"imp", 501, 0, 2, 2, {0, 0, 0, 1, 3}},
            {"rat", 502, 0, 0, 0, {0, 1}},
            {"wyrm", 503, 1, 20, 40, {0, 0, 0, 0, 1}},
            {"bat", 510, 0, 99, 99, {}},
            {"toad", 511, 0, 99, 99, {}},
        }));
        std::vector<sMonsterRecord> monsters;
        // The order differs from the list above, so a record found by position and not by id would
        // give wrong values. Hit dice, treasure label and preferences are all computed from the
        // id, which lets a test work out what to expect from the id it finds. For example, 511 has
        // 2 dice and label 2511.
        for (uint32_t id : {510u, 501u, 502u, 503u, 511u}) {
            sMonsterRecord record;
            record.monsterId = id;
            record.hitDieSides = 8;
            record.hitDice = static_cast<uint8_t>(id % 10 + 1);
            record.hitPointBonus = 2;
            record.treasureLabel = static_cast<uint16_t>(id + 1000);
            for (uint8_t& value : record.aiPreferences) value = static_cast<uint8_t>(id % 100);
            monsters.push_back(record);
        }
        InstallMonsterTables(monsters, {}, {});
    }
    void TearDown() override {
        ReleaseMonsterTables();
        GetMonsterInfo() = saved_;
        CRandomDungeon::FreeCampaignState();
    }

    // An encounter of members of the given monster classes.
    static sEncounterRecord Template(const std::vector<uint16_t>& classes) {
        // No record has the id 999, so a member that was not filled is easily recognised.
        std::vector<uint32_t> ids(classes.size(), 999);
        sEncounterRecord encounter = forge::MakeEncounter("e", ids, {}, 5);
        for (uint32_t m = 0; m < classes.size(); ++m) {
            // Before filling, the distance field of a member carries its monster class.
            // FillEncounter reads the class there and overwrites it with a distance of 30, so a
            // record cannot simply be filled a second time.
            encounter.SetU16(sEncounterRecord::MemberOffset(m) + marker_map_layout::MEMBER_DISTANCE, classes[m]);
        }
        return encounter;
    }

private:
    MonsterInfo saved_;
};

// Both refusals, no members and no monster tables, must come before anything is written or drawn.
// The whole record is compared byte by byte, and the one stream shared by both calls must still
// give its first value at the end.
TEST_F(FillEncounterTest, NothingToFillLeavesTheRecordAsItWas) {
    sEncounterRecord empty = Template({});
    const sEncounterRecord before = empty;
    CRandomStream stream = SeededStream(1, 20);
    EXPECT_FALSE(CRandomDungeon::FillEncounter(stream, empty));
    EXPECT_TRUE(std::equal(std::begin(empty.bytes), std::end(empty.bytes), std::begin(before.bytes)));

    ReleaseMonsterTables();
    sEncounterRecord one = Template({2});
    const sEncounterRecord untouched = one;
    EXPECT_FALSE(CRandomDungeon::FillEncounter(stream, one));
    EXPECT_TRUE(std::equal(std::begin(one.bytes), std::end(one.bytes), std::begin(untouched.bytes)));
    // Without a filled record the stream did not move.
    EXPECT_EQ(stream.Next(), testsupport::GeneratorDraws(1, 1)[0]);
}

TEST_F(FillEncounterTest, TheLeadersClassChoosesItsDifficulty) {
    struct Case {
        int32_t difficulty;
        uint32_t leader;
    };
    // Class 2 picks at the difficulty - 6: 8 gives 2 (only 501 leads
    // there), 3 gives -3, held to 0 (only 502).
    for (const Case& c : {Case{8, 501}, Case{3, 502}}) {
        sEncounterRecord encounter = Template({2});
        CRandomStream stream = SeededStream(4, c.difficulty);
        ASSERT_TRUE(CRandomDungeon::FillEncounter(stream, encounter));
        EXPECT_EQ(encounter.GetMemberMonsterId(0), c.leader) << c.difficulty;
        const size_t member = sEncounterRecord::MemberOffset(0);
        EXPECT_EQ(encounter.U16(member + marker_map_layout::MEMBER_DISTANCE), 30);
        // The creature value is the treasure label from the monster's record, set to the id plus
        // 1000 in SetUp.
        EXPECT_EQ(encounter.U16(member + marker_map_layout::MEMBER_CREATURE_VALUE), c.leader + 1000);
    }
}

TEST_F(FillEncounterTest, CompanionsFollowTheLeadersWeightsAndHitPointsAreRolled) {
    int companions[2] = {};
    int dead = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        sEncounterRecord encounter = Template({2, 2, 2, 2});
        CRandomStream stream = SeededStream(seed, 8);
        ASSERT_TRUE(CRandomDungeon::FillEncounter(stream, encounter));
        int leaders = 0;
        for (uint32_t m = 0; m < 4; ++m) {
            const uint32_t id = encounter.GetMemberMonsterId(m);
            const size_t member = sEncounterRecord::MemberOffset(m);
            ASSERT_TRUE(id == 501 || id == 510 || id == 511) << id;
            leaders += id == 501 ? 1 : 0;
            companions[0] += id == 510 ? 1 : 0;
            companions[1] += id == 511 ? 1 : 0;
            EXPECT_EQ(encounter.U16(member + marker_map_layout::MEMBER_DISTANCE), 30);
            const int16_t hitPoints = encounter.GetMemberHitPoints(m);
            // Zero hit points mark a member placed dead. It is counted and left out of the range
            // checks, which hold for living members only.
            if (hitPoints == 0) {
                ++dead;
                continue;
            }
            const int dice = static_cast<int>(id % 10 + 1);
            // Each die of eight sides gives 1 to 8, and the bonus of 2 is added once. Creature 501
            // with 2 dice must have 4 to 18, creature 510 with 1 die 3 to 10.
            EXPECT_GE(hitPoints, dice + 2) << id;
            EXPECT_LE(hitPoints, 8 * dice + 2) << id;
            EXPECT_EQ(encounter.GetMemberMaxHitPoints(m), hitPoints);
            EXPECT_EQ(encounter.U8(member + marker_map_layout::MEMBER_VALUES + 9), id % 100);
        }
        EXPECT_GE(leaders, 1);
    }
    // Weights 1 and 3: r = (random mod 4) picks the first entry whose running
    // total reaches r, or 1 when r is 0, so 0 and 1 pick the first, 2 and 3
    // the second. One member in 50 is placed dead.
    EXPECT_NEAR(companions[1] / double(companions[0] + companions[1]), 0.5, 0.06);
    // 200 encounters of 4 members at one in 50 give about 16 dead, and the limits leave wide room
    // around that.
    EXPECT_GT(dead, 4);
    EXPECT_LT(dead, 40);
}

// Class 12 asks for a guardian, and the encounter's own treasure then follows the stream's level.
// Difficulty 10 gives level 1 and 11000 to 11007; difficulty 192 would give level 8, is held to 7
// and gives 17000 to 17007.
TEST_F(FillEncounterTest, AGuardianLeaderBringsItsOwnTreasure) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(1));
    spRandomWorld->currentSite = 6;
    struct Case {
        int32_t difficulty;
        uint16_t lowest;
    };
    // Picked at site + difficulty + 6 among guardians: 6 + 10 + 6 = 22;
    // treasure 10000 + 1000 x level + (Next mod 8).
    for (const Case& c : {Case{10, 11000}, Case{192, 17000}}) {
        sEncounterRecord encounter = Template({12, 12});
        CRandomStream stream = SeededStream(9, c.difficulty);
        ASSERT_TRUE(CRandomDungeon::FillEncounter(stream, encounter));
        const uint16_t treasure = encounter.GetTreasureId();
        // At difficulty 192 the sum is 6 + 192 + 6 = 204, far outside the 20 to 40 of creature
        // 503, so the leader is checked only for difficulty 10. Either member may be the leader,
        // hence the test of both.
        if (c.difficulty == 10) {
            EXPECT_TRUE(encounter.GetMemberMonsterId(0) == 503 || encounter.GetMemberMonsterId(1) == 503);
        }
        EXPECT_GE(treasure, c.lowest) << c.difficulty;
        EXPECT_LT(treasure, c.lowest + 8) << c.difficulty;
    }
}

}  // namespace

namespace {

// A refused write returns false and leaves the old value. For the site, -1 is a valid choice and
// means none. For the level the range runs from -1 to one less than the site's level count, and
// without a current site there is nothing to write to.
TEST(RandomDungeonStateTest, SiteAndLevelWritesOutsideTheirRangesAreRefused) {
    sRandomDungeonState state;
    state.sites[3].levelCount = 3;
    EXPECT_EQ(state.CurrentSite(), nullptr);
    EXPECT_FALSE(state.SetCurrentLevel(0)) << "no current site";
    for (int32_t site : {-2, sRandomDungeonState::SITE_COUNT, 1000}) {
        EXPECT_FALSE(state.SetCurrentSite(site)) << site;
        EXPECT_EQ(state.currentSite, -1);
    }
    ASSERT_TRUE(state.SetCurrentSite(3));
    EXPECT_EQ(state.CurrentSite(), &state.sites[3]);
    struct Case {
        int32_t level;
        bool taken;
    };
    const Case cases[] = {{0, true}, {2, true}, {-1, true}, {3, false}, {-2, false}, {4, false}};
    for (const Case& c : cases) {
        // Set back to 1 before each case, a value no case writes, so a refused write can be told
        // from one that took effect.
        state.sites[3].currentLevel = 1;
        EXPECT_EQ(state.SetCurrentLevel(c.level), c.taken) << c.level;
        EXPECT_EQ(state.sites[3].currentLevel, c.taken ? c.level : 1) << c.level;
    }
    // A level count beyond the site's level table still stops at its end.
    state.sites[3].levelCount = 9;
    EXPECT_FALSE(state.SetCurrentLevel(sRandomDungeonSite::MAX_LEVELS));
    ASSERT_TRUE(state.SetCurrentSite(-1));
    EXPECT_EQ(state.CurrentSite(), nullptr);
    // A current site written past the table directly is not followed.
    state.currentSite = 16;
    EXPECT_EQ(state.CurrentSite(), nullptr);
}

}  // namespace
