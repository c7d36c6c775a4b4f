/*
 * Pins the number tables of the random dungeon campaign: where a dungeon lets the party out, where
 * the ways up and down at each depth lead, which slot keeps a level's object state, and what a
 * multiplayer map adds to the difficulty. The expected values are written out, so changing a rule
 * means changing its row here.
 */
#include "game/DungeonCampaign.h"

#include <gtest/gtest.h>

#include "world/sRandomDungeonState.h"

namespace {

TEST(DungeonCampaignTest, ExitLevelByBaseValue) {
    // Base values go in fours: 0 to 3 leave to 45, 4 to 7 to 43, 8 to 11 to 44, and from 12 on to
    // 42.
    const int32_t expected[] = {45, 45, 45, 45, 43, 43, 43, 43, 44, 44, 44, 44, 42, 42};
    for (int32_t base = 0; base < 14; ++base) EXPECT_EQ(DungeonExitLevel(base), expected[base]) << base;
    // In C++ -1 / 4 is 0, so grouping by division alone would give 45 here.
    EXPECT_EQ(DungeonExitLevel(-1), 42);
}

TEST(DungeonCampaignTest, WaysOfEachDepth) {
    // Only a fresh entry leads back up to level 20; depth 0 reached from below leads up to the
    // exit level 43 instead.
    struct Case {
        const char* name;
        bool entering;
        int32_t depth;
        bool last;
        bool cameFromBelow;
        sDungeonWays expected;
    };
    // Entered from level 20; base value 5 leads out to level 43.
    const Case cases[] = {
        {"entering", true, 0, false, false, {20, 5, 3, 0}},
        {"middle depth", false, 1, false, false, {3, 1, 3, 0}},
        {"middle depth from below", false, 1, false, true, {3, 1, 3, 0}},
        {"last depth", false, 2, true, false, {3, 1, 43, 5}},
        {"depth 0 again from below", false, 0, false, true, {43, 5, 3, 0}},
        {"entering a dungeon of one depth", true, 0, true, false, {20, 5, 43, 5}},
    };
    for (const Case& c : cases) {
        const sDungeonWays ways = DungeonCampaignWays(c.entering, c.depth, c.last, c.cameFromBelow, 20, 5);
        EXPECT_EQ(ways.upLevel, c.expected.upLevel) << c.name;
        EXPECT_EQ(ways.upMarker, c.expected.upMarker) << c.name;
        EXPECT_EQ(ways.downLevel, c.expected.downLevel) << c.name;
        EXPECT_EQ(ways.downMarker, c.expected.downMarker) << c.name;
    }
}

TEST(DungeonCampaignTest, ObjectStateSlots) {
    sRandomDungeonState campaign;
    campaign.sites[2].currentLevel = 1;
    campaign.sites[15].currentLevel = 3;
    campaign.sites[15].levelCount = 4;
    struct Case {
        const char* name;
        int32_t level;
        bool network;
        int32_t currentSite;
        int32_t slot;
    };
    // Both dungeon slots fit 4 + 5 * site + depth: 4 + 10 + 1 = 15 and 4 + 75 + 3 = 82, which
    // leaves 0 to 3 to the maps 42 to 45.
    const Case cases[] = {
        {"single-player level", 17, false, 2, 17},
        {"single-player random level", 3, false, 2, 3},
        {"first map", 42, true, -1, 0},
        {"last map", 45, true, -1, 3},
        {"random level outside the campaign", 3, true, -1, 3},
        {"dungeon 2, depth 1", 3, true, 2, 15},
        {"dungeon 15, depth 3", 3, true, 15, 82},
        {"dungeon outside the campaign", 3, true, 16, 3},
    };
    for (const Case& c : cases) {
        // The cases share one campaign, so each must set its site before the call.
        campaign.currentSite = c.currentSite;
        EXPECT_EQ(ObjectStateSlotOf(c.level, c.network, &campaign), c.slot) << c.name;
    }
    EXPECT_EQ(ObjectStateSlotOf(3, true, nullptr), 3) << "no campaign";
}

}  // namespace

TEST(DungeonCampaignTest, MultiplayerMapsAddTheirDifficulty) {
    // The bonus grows by 6 with each group of exit levels above: 45, 43, 44, 42 give 0, 6, 12, 18.
    const std::pair<int32_t, int32_t> cases[] = {{42, 18}, {43, 6}, {44, 12}, {45, 0}, {41, 0}, {3, 0}, {32, 0}};
    for (const auto& [level, bonus] : cases) EXPECT_EQ(MultiplayerMapDifficultyBonus(level), bonus) << level;
}
