/*
 * Drives a level through its world and checks four things: the ground height under a point, the
 * handling of queued sound messages, the base name of its sound files and the seeding of the
 * random generator at load. The tests lean on process-wide state such as the message manager, the
 * system time, the campaign state and the configuration. They set that state up before calling the
 * level and clear what would reach into the next test.
 */
#include "world/CLevel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "platform/config/Config.h"
#include "platform/rand/Random.h"
#include "platform/time/TestClock.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PathWorlds.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/MapFileBuilds.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/sRandomDungeonState.h"

namespace {

TEST(CLevelTest, TheGroundNearestTheAskedHeight) {
    testsupport::PathWorld world;
    // A floor at 0 everywhere and a gallery floor at 100 over x 0..300.
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddFloor(unit, 0.0f, -300.0f, 300.0f, 300.0f, 100.0f);
    ASSERT_TRUE(world.BuildLevel(unit));
    CLevel& level = world.World().GetLevel();
    struct Case {
        float x;
        float z;
        float ground;
    };
    // The top-down floor within 24 of z, else the bottom-up one within 24,
    // else the top-down one; a height no floor can be near (far beyond the
    // range of an int, or not a number) gets the top-down one.
    const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    // With floors at 0 and 100, a height of 123 is 23 from the gallery and gets 100, while 10 is
    // 90 from the gallery but 10 from the lower floor and gets 0. Heights 70 and -40 are more than
    // 24 from both, so the top-down floor of 100 answers. At x -100 there is only the floor at 0.
    const Case cases[] = {{100, 90, 100},      {100, 123, 100},    {100, 70, 100},          {100, 10, 0},
                          {100, -23, 0},       {100, -40, 100},    {-100, 70, 0},           {100, -1.0e34f, 100},
                          {100, 1.0e34f, 100}, {-100, 3.0e9f, 0}, {100, NOT_A_NUMBER, 100}};
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected result, so a call that never writes it
        // fails the check.
        bool hit = false;
        EXPECT_FLOAT_EQ(level.GetGroundHeightEx(c.x, 0.0f, c.z, hit), c.ground) << c.x << " " << c.z;
        EXPECT_TRUE(hit);
    }
    // Where the map has no floor, and without a map, the level's lower bound
    // of -200 answers.
    bool hit = true;
    EXPECT_FLOAT_EQ(level.GetGroundHeightEx(5000.0f, 0.0f, 0.0f, hit), -200.0f);
    EXPECT_FALSE(hit);
    world.World().GetLevel().Unload();
    // With the map unloaded the answer comes from the level table, which is looked up by the
    // world's level id, so the world needs a valid id here.
    world.World().SetLevelId(1);
    hit = true;
    EXPECT_FLOAT_EQ(level.GetGroundHeightEx(100.0f, 0.0f, 0.0f, hit), -200.0f);
    EXPECT_FALSE(hit);
    EXPECT_FLOAT_EQ(level.GetGroundHeight(100.0f, 0.0f, 0.0f), -200.0f);
}

// Once a dungeon map is loaded, the level id decides the ground: the fixed floor height is
// returned as a hit without asking any collision map, and none is loaded here. Level 21 takes the
// ordinary route and reports a miss.
TEST(CLevelGroundTest, DungeonMapsStandOnTheirFixedFloorExceptLevel21) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    ASSERT_TRUE(forge::WriteFile("data/wmd/crypt.wmd", forge::BuildWmdBytes("1 1 cryptroom", 1)));
    CLevel& level = world.GetLevel();
    ASSERT_TRUE(level.Init(&world));
    ASSERT_TRUE(level.GetWorldMapData()->Load("crypt.wmd"));
    struct Case {
        int32_t mainLevel;
        float ground;
        bool hit;
    };
    // Level 21 asks its collision map like any other level: without one, the
    // level table's lower bound answers.
    const Case cases[] = {{5, CLevel::DUNGEON_FLOOR_HEIGHT, true},
                          {0, CLevel::DUNGEON_FLOOR_HEIGHT, true},
                          {21, GetLevelInfo(21)->lowHeight, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainLevel);
        world.SetLevelId(c.mainLevel);
        bool hit = !c.hit;
        EXPECT_FLOAT_EQ(level.GetGroundHeightEx(10.0f, 20.0f, 300.0f, hit), c.ground);
        EXPECT_EQ(hit, c.hit);
    }
    level.Unload();
}

}  // namespace

namespace {

// A level of a world with a message queue, a settable clock and the log.
class LevelMessagesTest : public testing::Test {
protected:
    // The queue and the system time are in place before the level is initialised. Play mode with
    // no combat is the state in which a conversation may run; the tests block it by setting the
    // combat state.
    LevelMessagesTest() {
        SetMessageManager(&queue_);
        StampSystemTime();
        game_.state.world = &world_;
        game_.state.gameMode = GAME_MODE_PLAY;
        EXPECT_TRUE(world_.GetLevel().Init(&world_));
    }
    // This body runs before the members are destroyed, so the level is unloaded while the queue
    // still exists, and the global pointer is cleared before the queue goes away.
    ~LevelMessagesTest() override {
        world_.GetLevel().Unload();
        SetMessageManager(nullptr);
    }
    void Post(int32_t conversation) {
        queue_.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_LEVEL, 0, GAMEMESSAGE_LEVEL_SOUND, conversation, 0, 0, 0, 0,
                           0, 0, false, 0, 0, 0, 0, 0);
    }
    // The clock moves first, then the system time is stamped from it, then the level updates.
    // Without the stamp the update would still see the old time and a delayed message would never
    // come due.
    void Frame(uint32_t milliseconds) {
        clock_->Advance(milliseconds);
        StampSystemTime();
        world_.GetLevel().Update(static_cast<float>(milliseconds));
    }
    // Counts the log lines that begin with "PlayConversation" and name this number. The space
    // after the number keeps 1 from matching a line about 12.
    int Played(int32_t conversation) const {
        const std::string line = "conversation " + std::to_string(conversation) + " ";
        int count = 0;
        for (const std::string& logged : log_.Lines()) {
            if (logged.rfind("PlayConversation", 0) == 0 && logged.find(line) != std::string::npos) ++count;
        }
        return count;
    }

    platform::ScopedTestClock clock_{10000};
    testsupport::GameStateScope game_;
    testsupport::LogCapture log_;
    cMessageManager queue_;
    CWorld world_;
};

// The first attempt happens at 10010 ms and puts the message back with a delay of 2000 ms, so it
// is due at 12010. The frame ending at 11990 must leave it queued and the one ending at 12010 must
// take it. The retry flag marks that the second chance is used, which is why the message is not
// posted a third time.
TEST_F(LevelMessagesTest, ABlockedConversationComesBackOnceAfterTwoSecondsThenIsDropped) {
    game_.state.combatState = COMBAT_STATE_COMBAT;
    Post(12);
    Frame(10);
    EXPECT_EQ(Played(12), 0);
    ASSERT_EQ(queue_.GetCount(), 1) << "re-posted";
    EXPECT_EQ(world_.GetLevel().conversationRetry[12], 1);
    Frame(1980);
    EXPECT_EQ(queue_.GetCount(), 1) << "not due before 2000 ms";
    Frame(20);
    EXPECT_EQ(queue_.GetCount(), 0) << "still blocked: dropped";
    EXPECT_EQ(Played(12), 0);
    // Once play is free the conversation runs and its flag clears.
    game_.state.combatState = COMBAT_STATE_NONE;
    Post(12);
    Frame(10);
    EXPECT_EQ(Played(12), 1);
    EXPECT_EQ(world_.GetLevel().conversationRetry[12], 0);
}

// Each number is tried both while play is blocked and while it is free, because the blocked path
// indexes the retry table and the free path plays the conversation. An empty queue after the
// blocked frame shows that a bad number is not re-posted either.
TEST_F(LevelMessagesTest, AConversationNumberOutsideTheTableIsDropped) {
    for (int32_t number : {-1, CLevel::CONVERSATION_COUNT, 1 << 30}) {
        SCOPED_TRACE(number);
        game_.state.combatState = COMBAT_STATE_COMBAT;
        Post(number);
        Frame(10);
        EXPECT_EQ(queue_.GetCount(), 0);
        game_.state.combatState = COMBAT_STATE_NONE;
        Post(number);
        Frame(10);
        EXPECT_EQ(Played(number), 0);
    }
    EXPECT_TRUE(log_.Contains("is outside the table; dropped"));
    Post(CLevel::CONVERSATION_COUNT - 1);
    Frame(10);
    EXPECT_EQ(Played(CLevel::CONVERSATION_COUNT - 1), 1);
}

}  // namespace

namespace {

// The random level has no sound name of its own: it is resolved through the current site of the
// campaign state and that site's current level, which picks the level to borrow from. An empty
// name is the answer whenever a step of that chain is missing or out of range.
TEST(CLevelSoundsTest, SoundFilesAreNamedAfterTheLevelOrTheLevelTheyBorrow) {
    EXPECT_EQ(CLevel::SoundBaseName(42), CLevel::SoundBaseName(37));
    EXPECT_EQ(CLevel::SoundBaseName(45), CLevel::SoundBaseName(39));
    EXPECT_FALSE(CLevel::SoundBaseName(37).empty());
    CRandomDungeon::FreeCampaignState();
    EXPECT_EQ(CLevel::SoundBaseName(RANDOM_LEVEL), "") << "no campaign";
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(7));
    EXPECT_EQ(CLevel::SoundBaseName(RANDOM_LEVEL), "") << "outside every site";
    ASSERT_TRUE(spRandomWorld->SetCurrentSite(5));
    const int32_t borrowed[] = {37, 28, 23, 25, 7};
    for (int32_t depth = 0; depth < 5; ++depth) {
        // Written straight into the field because SetCurrentLevel refuses numbers at or above the
        // site's level count. A created site has at most four levels, so depth 4 could not be
        // reached that way.
        spRandomWorld->sites[5].currentLevel = depth;
        EXPECT_EQ(CLevel::SoundBaseName(RANDOM_LEVEL), CLevel::SoundBaseName(borrowed[depth])) << depth;
    }
    // Values written past their ranges (a saved session, a peer) name
    // nothing rather than reading past the tables.
    for (int32_t depth : {-1, 5, 1 << 20}) {
        spRandomWorld->sites[5].currentLevel = depth;
        EXPECT_EQ(CLevel::SoundBaseName(RANDOM_LEVEL), "") << depth;
    }
    spRandomWorld->sites[5].currentLevel = 0;
    spRandomWorld->currentSite = sRandomDungeonState::SITE_COUNT;
    EXPECT_EQ(CLevel::SoundBaseName(RANDOM_LEVEL), "");
    EXPECT_TRUE(CRandomDungeon::FreeCampaignState());
}

}  // namespace

namespace {

// The first value the shared generator gives after the seed.
int FirstDraw(uint32_t seed) {
    // This reseeds the shared generator and loses its position, so a caller must take the draw it
    // wants to compare beforehand.
    platform::SeedRandom(seed);
    return platform::Random();
}

// An empty or unreadable setting falls back to the system time, here 123456, whereas "0" is a
// number and seeds with zero.
TEST(CLevelSeedTest, ASinglePlayerLevelLoadSeedsTheGeneratorFromTheSeedSettingOrElseTheClock) {
    platform::ScopedTestClock clock(123456);
    StampSystemTime();
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    CLevel& level = world.GetLevel();
    ASSERT_TRUE(level.Init(&world));
    struct Case {
        const char* setting;
        uint32_t seed;
    };
    const Case cases[] = {{"", GetSystemTime()}, {"777", 777}, {"0", 0}, {"not a number", GetSystemTime()}};
    for (const Case& c : cases) {
        platform::GetConfig().SetValue("platform", "seed", c.setting);
        // A known seed goes in first, so a load that fails to seed would give the first draw of
        // seed 1 and not match.
        platform::SeedRandom(1);
        // Not a level: the load stops after seeding.
        EXPECT_FALSE(level.LoadFile(-1));
        const int drawn = platform::Random();
        EXPECT_EQ(drawn, FirstDraw(c.seed)) << '"' << c.setting << '"';
    }
    // The configuration outlives the test, and a seed left in it would fix the generator for later
    // level loads.
    platform::GetConfig().SetValue("platform", "seed", "");
    level.Unload();
}

}  // namespace
