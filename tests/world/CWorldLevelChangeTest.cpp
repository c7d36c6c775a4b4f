/*
 * Drives CWorld through level loads, reloads, failed loads and releases, and checks what they
 * leave behind in the camera, marker storage, level strings, backdrop tiles and shared random
 * generator. The fixture writes small levels to a temporary folder, points the game state and
 * services at its own objects and starts the world. The tests then call LoadLevel and read the
 * outcome from the world, the recorded loading steps, the message queue or the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/config/Config.h"
#include "platform/fs/FileSystem.h"
#include "platform/rand/Random.h"
#include "platform/time/TestClock.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/RecordingLoadingScreen.h"
#include "tests/support/GeneratorDraws.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingNetwork.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldDisplay.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/level/LevelFiles.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CLevelStrings.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/cMarkerStateStorage.h"

namespace {

// Level ids of the fixture's levels: the random dungeon, the overland map
// and an indoor level.
constexpr int32_t RAND = 3;
constexpr int32_t OVERLAND = 4;
constexpr int32_t SHRINE = 5;

using testsupport::RecordingLoadingScreen;

// A started main world over a data folder holding the demo world and the
// small level under the names of levels 3, 4 and 5, with a loading screen,
// a message queue, a marker partition cache and no cache things.
class LevelChangeTest : public testing::Test {
protected:
    // Level files, message manager, services and game state are in place before Init runs. The
    // system time is stamped from the test clock, already at 100000 because members are built
    // before this body.
    LevelChangeTest() {
        EXPECT_TRUE(forge::WriteDemoWorld(dir_.Path()));
        for (const char* name : {"rand", "keshvar", "nr_shrine"}) {
            EXPECT_TRUE(forge::WriteLevelFiles(dir_.Path(), forge::MakeSmallLevel(name)));
        }
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetMessageManager(&queue_);
        StampSystemTime();
        EXPECT_TRUE(partitions_.Create(600));
        display_.services.markerPartitionManager = &partitions_;
        game_.state.world = &world_;
        game_.state.loadingScreen = &loading_;
        EXPECT_TRUE(world_.Init());
    }
    // The world is released while the message manager is still set. The configuration and the
    // manager pointer live outside the fixture, so values left in them would carry over into later
    // tests.
    ~LevelChangeTest() override {
        world_.Release();
        platform::GetConfig().SetValue("platform", "cachethings", "");
        SetMessageManager(nullptr);
    }
    // Leaves a marker for the level's storage entry: a restore of the entry
    // reports that it holds more states than the level has markers.
    void SeedStorage(int32_t id) {
        cMarkerStateStorage::Entry* entry = world_.GetMarkerStateStorage().GetEntry(id);
        ASSERT_NE(entry, nullptr);
        // One state of 500 bytes is the mark that Seeded looks for; assign replaces whatever the
        // entry held.
        entry->assign(1, std::vector<uint8_t>(500, 1));
    }
    bool Seeded(int32_t id) {
        const cMarkerStateStorage::Entry* entry = world_.GetMarkerStateStorage().GetEntry(id);
        return entry->size() == 1 && (*entry)[0].size() == 500;
    }
    // Any content other than the seed counts as stored, so the entry has to be cleared or seeded
    // before the load for the answer to mean anything.
    bool Stored(int32_t id) {
        const cMarkerStateStorage::Entry* entry = world_.GetMarkerStateStorage().GetEntry(id);
        return !entry->empty() && !Seeded(id);
    }

    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{100000};
    testsupport::WorldDisplay display_;
    testsupport::GameStateScope game_;
    cMessageManager queue_;
    CMarkerPartitionManager partitions_;
    RecordingLoadingScreen loading_;
    testsupport::RecordingNetwork session_;
    CWorld world_;
};

TEST_F(LevelChangeTest, ALoadRunsItsStepsInOrderAndEndsInPartyFraming) {
    testsupport::LogCapture log;
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 2));
    EXPECT_EQ(world_.GetLevelId(), SHRINE);
    // The whole list is compared, so a skipped, repeated or reordered step fails the test.
    const std::vector<float> steps = {0.1f, 0.15f, 0.2f, 0.225f, 0.25f, 0.28f, 0.33f, 0.37f, 0.42f, 0.45f, 0.46f};
    EXPECT_EQ(loading_.steps, steps);
    EXPECT_FLOAT_EQ(loading_.GetProgress(), 0.46f);
    // The automap's pictures are the application's part of the load.
    EXPECT_FALSE(log.Contains("Unable to load world map"));
    EXPECT_FALSE(log.Contains("Unable to load current level map"));
    ASSERT_NE(world_.GetCameraman()->GetCamera(), nullptr);
    EXPECT_EQ(world_.GetActorList().GetCollisionMap(), world_.GetCollisionMap());
    sGameMessage message;
    ASSERT_EQ(queue_.GetMessage(message, ADDRESS_CAMERA, 0), GAMEMESSAGE_CAMERA_MODE);
    EXPECT_EQ(message.p1, CCameraman::MODE_PARTY);
    EXPECT_EQ(message.senderType, ADDRESS_GAME_MASTER);
}

TEST_F(LevelChangeTest, MarkerStatesAreKeptForTheLevelLeftAndGivenBackOnReturn) {
    struct Step {
        int32_t to;
        bool storesLeft;
        bool restores;
    };
    // 0 -> 4: nothing kept, nothing restored; 4 -> 5: both; 5 -> 4: both;
    // 4 -> 3: 4 kept, the random level never restored; 3 -> 4: the random
    // level never kept, 4 restored.
    const Step steps[] = {{OVERLAND, false, false}, {SHRINE, true, true}, {OVERLAND, true, true},
                          {RAND, true, false},      {OVERLAND, false, true}};
    for (const Step& step : steps) {
        const int32_t from = world_.GetLevelId();
        SCOPED_TRACE(testing::Message() << from << " -> " << step.to);
        if (from != 0) {
            // Emptied so that content found after the load can only come from that load. In the
            // second step, for example, entry 4 is cleared and entry 5 seeded; the load must then
            // fill entry 4 and log the warning for entry 5.
            world_.GetMarkerStateStorage().GetEntry(from)->clear();
            // The random level's entry gets the seed instead, so that a write to it would show up
            // as a lost mark.
            if (from == RAND) SeedStorage(RAND);
        }
        SeedStorage(step.to);
        testsupport::LogCapture log;
        ASSERT_TRUE(world_.LoadLevel(step.to, 1));
        if (from != 0 && from != RAND) {
            EXPECT_EQ(Stored(from), step.storesLeft);
        }
        if (from == RAND) {
            EXPECT_TRUE(Seeded(RAND)) << "the random level's entry is left alone";
        }
        EXPECT_EQ(log.Contains("WARNING: more markers in global data storage than in lmm"), step.restores);
    }
}

TEST_F(LevelChangeTest, ASinglePlayerReloadOfTheLevelKeepsItsSceneAndCamera) {
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 1));
    const CScene* scene = world_.GetScene();
    CCameraman& man = *world_.GetCameraman();
    const Vector3 home = man.homePosition;
    // Overwritten as a mark: it survives a load that skips the camera set-up, while a fresh set-up
    // brings the first position back.
    man.homePosition = Vector3(1, 2, 3);
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 1));
    EXPECT_EQ(world_.GetScene(), scene);
    EXPECT_EQ(man.homePosition, Vector3(1, 2, 3)) << "the camera is not set up again";
    // In a network game the level loads anew.
    game_.state.networkGame = 1;
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 1));
    EXPECT_EQ(man.homePosition, home);
    game_.state.networkGame = 0;
}

TEST_F(LevelChangeTest, ReleasingTheWorldUnloadsTheLevelsBackdropTiles) {
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 2));
    CBackdropTiles* tiles = world_.GetBackdropTiles();
    ASSERT_EQ(tiles, display_.tiles.get());
    ASSERT_TRUE(tiles->HasLevel());
    world_.Release();
    EXPECT_FALSE(tiles->HasLevel());
    EXPECT_EQ(world_.GetLevelId(), 0);
    EXPECT_TRUE(world_.Init());
}

TEST_F(LevelChangeTest, AWorldReleasedAfterTheSystemFreedItsStreamerReachesNone) {
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 2));
    // The system's shutdown frees the streamer before the world goes.
    display_.services.backdropTiles = nullptr;
    // The service pointer is cleared before the object is freed, so GetBackdropTiles has no
    // dangling pointer to hand out and returns null.
    display_.tiles.reset();
    EXPECT_EQ(world_.GetBackdropTiles(), nullptr);
    // The fixture's destructor calls Release again on this already released world, so Release has
    // to bear a repeat call.
    world_.Release();
    EXPECT_EQ(world_.GetLevelId(), 0);
}

TEST_F(LevelChangeTest, AMissingLevelLeavesTheWorldWithoutOne) {
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 1));
    testsupport::LogCapture log;
    // The fixture wrote no files for level 6. The old level is gone by the time the failed load
    // returns, so the id ends at 0 and not at 5, and the actor list no longer points at a
    // collision map.
    EXPECT_FALSE(world_.LoadLevel(6, 1));
    EXPECT_TRUE(log.Contains("CGame::LoadFile : Can't load the level"));
    EXPECT_EQ(world_.GetLevelId(), 0);
    EXPECT_EQ(world_.GetActorList().GetCollisionMap(), nullptr);
    // The world can go on to a level that exists.
    EXPECT_TRUE(world_.LoadLevel(SHRINE, 1));
}

TEST_F(LevelChangeTest, EachLoadReplacesTheLevelStringsAndALevelWithoutThemDoesNotLoad) {
    // The small level's strings begin with the level's own name.
    ASSERT_TRUE(world_.LoadLevel(SHRINE, 1));
    EXPECT_EQ(GetLevelStrings().GetCount(), 3);
    EXPECT_STREQ(GetLevelStrings().Get(0), "nr_shrine");
    EXPECT_STREQ(GetLevelStrings().Get(2), "a chest");
    ASSERT_TRUE(world_.LoadLevel(OVERLAND, 1));
    EXPECT_STREQ(GetLevelStrings().Get(0), "keshvar");

    // Only the string file goes; the level's other files stay, so the missing strings alone make
    // the load fail.
    ASSERT_TRUE(platform::RemoveFile(dir_.File("data/str/nr_shrine.str")));
    testsupport::LogCapture log;
    EXPECT_FALSE(world_.LoadLevel(SHRINE, 1));
    EXPECT_TRUE(log.Contains("Couldn't load level string file.\n"));
    EXPECT_EQ(world_.GetLevelId(), 0);
    EXPECT_EQ(GetLevelStrings().GetCount(), 0) << "the level left took its strings along";
    ASSERT_TRUE(world_.LoadLevel(OVERLAND, 1));
    world_.Release();
    EXPECT_EQ(GetLevelStrings().GetCount(), 0);
    EXPECT_TRUE(world_.Init());
}

TEST_F(LevelChangeTest, TheLevelLoadSeedsTheSharedGeneratorWithTheSessionSeed) {
    struct Case {
        bool network;
        uint32_t seed;
    };
    // Single player: the system time; a network game: the session's seed.
    const Case cases[] = {{false, 100000u}, {true, 4242u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        game_.state.networkGame = c.network ? 1 : 0;
        // Set in both cases, so the single-player pass also shows that the session's seed is
        // ignored while networkGame is 0.
        session_.worldSeed = 4242u;
        display_.services.networkObject = &session_;
        // A single-player load of the level already loaded keeps its scene, so the level is
        // dropped first to make the second pass load in full. In the first pass there is no level
        // to drop.
        world_.UnloadLevel();
        const uint64_t before = platform::RandomDrawCount();
        ASSERT_TRUE(world_.LoadLevel(SHRINE, 1));
        const uint64_t draws = platform::RandomDrawCount() - before;
        // The fixture level takes no draws of its own; what comes next is
        // the seed's first value.
        EXPECT_EQ(draws, 0u);
        // A braced list evaluates its calls from left to right, so the three draws are stored in
        // the order they were made.
        const std::vector<int32_t> next = {platform::Random(), platform::Random(), platform::Random()};
        const std::vector<int32_t> expected = testsupport::GeneratorDraws(c.seed, static_cast<int>(draws) + 3);
        // Skips as many values as the load drew: with 0 draws the list holds 3 values and all are
        // compared; with 2 it would hold 5 and only the last 3 would count.
        EXPECT_EQ(next, std::vector<int32_t>(expected.end() - 3, expected.end()));
    }
    display_.services.networkObject = nullptr;
    game_.state.networkGame = 0;
}

}  // namespace
