#include "world/CRandomDungeon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rand/Random.h"
#include "tests/support/GeneratorDraws.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/random/UnitTableWriter.h"
#include "world/DungeonTileTable.h"
#include "world/sRandomDungeonState.h"

namespace {

// The grid row by row from the top, each row from the left.
std::vector<std::vector<int32_t>> Rows(const CRandomDungeon& dungeon) {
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
    std::vector<forge::UnitTableRow> rows = forge::UniformUnitTable(12, 10);
    rows[0].right = {1};
    rows[2].below = {1};
    rows[4].above = {3};
    rows[5].left = {CRandomDungeon::TILE_LEFT};
    rows[11].left = {10};
    rows[6].weight = 40;
    return rows;
}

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
    spRandomWorld.reset();
    EXPECT_FALSE(CRandomDungeon::FreeCampaignState());
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(3));
    EXPECT_TRUE(CRandomDungeon::FreeCampaignState());
    EXPECT_EQ(spRandomWorld, nullptr);
    EXPECT_FALSE(CRandomDungeon::FreeCampaignState());
}

TEST(CRandomDungeonTest, CampaignsFromOneSeedAreIdentical) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(0xC0FFEEu));
    const sRandomDungeonState first = *spRandomWorld;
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
    bool differs = false;
    for (size_t k = 0; k < first.sites.size(); ++k) {
        differs = differs || first.sites[k].levels[0].layoutSeed != spRandomWorld->sites[k].levels[0].layoutSeed;
    }
    EXPECT_TRUE(differs);
    CRandomDungeon::FreeCampaignState();
}

TEST(CRandomDungeonTest, EachSiteTakesThreeDrawsPerLevelAndOne) {
    for (uint32_t seed : {1u, 42u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(CRandomDungeon::CreateCampaignState(seed));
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
        EXPECT_EQ(row, layout[0] % 2 + 1);
        EXPECT_EQ(column, layout[1] % 3 + 1);
        ExpectNeighbourRulesHold(dungeon);
    }
}

// Reviewed against a separate model of the layout.
TEST(CRandomDungeonTest, LayoutGoldensForFixedSeeds) {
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
    for (forge::UnitTableRow& row : rows) row.left = {CRandomDungeon::TILE_LEFT};
    DungeonFolder folder(rows);
    testsupport::LogCapture log;
    const std::vector<int32_t> draws = testsupport::GeneratorDraws(8, 2 + CRandomDungeon::MAX_CANDIDATE_DRAWS + 1);
    CRandomDungeon dungeon(4, 4, 20, 8, 0, false);
    EXPECT_EQ(platform::Random(), draws.back());
    EXPECT_FALSE(dungeon.IsLaidOut());
    EXPECT_TRUE(log.Contains("no tile fits the cell (1, 1)"));
    EXPECT_EQ(dungeon.GetTile(0, 0), -1);
}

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
        if (!c.rows.empty()) {
            ASSERT_TRUE(forge::WriteUnitTable(dir.Path(), c.rows));
        }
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
    EXPECT_EQ(dungeon.GetTileTable()->GetCount(), 0);
}

}  // namespace
