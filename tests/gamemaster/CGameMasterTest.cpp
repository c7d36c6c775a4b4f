#include "gamemaster/CGameMaster.h"

#include <gtest/gtest.h>

#include "tests/support/GameStateScope.h"
#include "things/cGroup.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

TEST(CGameMasterTest, GameFlagsAreReadIgnoringCaseAndWrittenWithIt) {
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    CGameMaster master;
    EXPECT_EQ(master.GetGameFlag("ORCS", 2), -1);
    EXPECT_TRUE(master.SetGameFlag("ORCS", 2, 8));
    EXPECT_TRUE(master.SetGameFlag("ORCS", 2, 2));
    EXPECT_TRUE(master.SetGameFlag("orcs", 2, 1));
    EXPECT_TRUE(master.SetGameFlag("ORCS", 3, 5));
    // Reading finds the older of the two names set in different case.
    EXPECT_EQ(master.GetGameFlag("Orcs", 2), 2);
    EXPECT_EQ(master.GetGameFlag("orcs", 3), 5);
    int flags = 0;
    for (const sGameFlag* flag = game.state.gameFlags.get(); flag != nullptr; flag = flag->next.get()) ++flags;
    EXPECT_EQ(flags, 3);
    // Tags of the object-state buffer are not game flags.
    EXPECT_TRUE(master.SetGameFlag("1ZZ5", 3, 1));
    EXPECT_EQ(master.GetGameFlag("1ZZ5", 3), -1);
    game.state.world = nullptr;
}

TEST(CGameMasterTest, RestIsAllowedWhileTheWholeGroupStandsInTheRestMarker) {
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    world.GetGroup().SetLeader(200000001);
    ASSERT_TRUE(world.GetGroup().AddFollower(200000002, Vector3(0, 0, 0)));
    CGameMaster master;
    master.AddPlayerAtMarker(200000001);
    EXPECT_EQ(master.restAllowed, 0);
    master.AddPlayerAtMarker(200000002);
    master.AddPlayerAtMarker(200000002);
    EXPECT_EQ(master.restAllowed, 1);
    EXPECT_EQ(master.markerPlayers[2], -1);
    master.RemovePlayerAtMarker(200000001);
    EXPECT_EQ(master.restAllowed, 0);
    EXPECT_EQ(master.markerPlayers[0], -1);
    game.state.world = nullptr;
}

TEST(CGameMasterTest, RemovingAnEncounterClosesTheGap) {
    CGameMaster master;
    master.encounterNumbers = {4, 5, 6, -1, -1, -1, -1, -1, -1, -1};
    master.encounterInstances = {1, 2, 3, -1, -1, -1, -1, -1, -1, -1};
    master.encounterCount = 3;
    EXPECT_TRUE(master.HasEncounter(5));
    EXPECT_FALSE(master.RemoveEncounter(5, 1, 9));
    EXPECT_TRUE(master.RemoveEncounter(5, 1, 2));
    EXPECT_FALSE(master.HasEncounter(5));
    EXPECT_EQ(master.encounterCount, 2u);
    EXPECT_EQ(master.encounterNumbers[1], 6);
    EXPECT_TRUE(master.RemoveEncounter(4, 1, -1));
    EXPECT_EQ(master.encounterNumbers[0], 6);
    EXPECT_FALSE(master.IsEncounterActive(6, -1));
}

}  // namespace
