/*
 * Checks how the game object answers a request to change the level: which requests it refuses or
 * puts off, what it does to campaign, movies, object states, party and flags on the way, and in
 * which state it ends the load. The fixture class adds a log capture to the hub fixture, and its
 * Change method sends one request under the conditions of a normal frame of play. Refusals are
 * recognised by their log lines, successful loads by the world's level id and the messages posted.
 * Some tests write small level files first, while others count on a load that fails and check what
 * was already done before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "net/session/cNetworkObject.h"
#include "screens/ingame/CLoadingInterface.h"
#include "tests/game/GameHubFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageLog.h"
#include "tools/forge/level/LevelFiles.h"
#include "world/CRandomDungeon.h"
#include "things/cGroup.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/sRandomDungeonState.h"

namespace {

using testsupport::Line;
using testsupport::TranscriptLine;

// A transporter item of the level, the usual sender of a campaign step.
constexpr int32_t TRANSPORTER = 800000001;

// Extends the hub fixture with a log capture that lives as long as the test. It also cleans up two
// things that are not its members and would otherwise reach the next test: the random campaign and
// the flag for a running level change.
class CGameLevelChangeTest : public testsupport::CGameHubTest {
protected:
    void SetUp() override {
        CGameHubTest::SetUp();
        game.MarkDialoguesLoaded();
        // The capture has to exist before debug logging is turned on, so that no line of the test
        // is missed.
        log = std::make_unique<testsupport::LogCapture>();
        SetDebugLogging(true);
    }
    void TearDown() override {
        // A campaign left behind would change later results: the test for a missing campaign
        // relies on there being none. The base class is torn down last, as it was set up first.
        spRandomWorld.reset();
        SetLevelChanging(false);
        log.reset();
        CGameHubTest::TearDown();
    }
    // One level change as the sender asks for it, in a frame of play.
    void Change(std::array<int32_t, 9> params, int32_t senderType = ADDRESS_MAIN_MENU, int32_t senderId = 0) {
        // A load leaves this flag set, and a request that finds it set is dropped without a word.
        // Without the reset, a test could make just one change. The play mode is needed as well,
        // since a transporter's request outside play is put off.
        SetLevelChanging(false);
        GetGameState()->gameMode = GAME_MODE_PLAY;
        Send(GAMEMESSAGE_LEVEL_LOAD, params, senderType, senderId);
    }
    // Makes the campaign on first use and returns the same one as long as it exists. A test that
    // needs the game without a campaign must not call this.
    sRandomDungeonState& Campaign() {
        if (!spRandomWorld) spRandomWorld = std::make_unique<sRandomDungeonState>();
        return *spRandomWorld;
    }

    std::unique_ptr<testsupport::LogCapture> log;
};

TEST_F(CGameLevelChangeTest, ALevelLoadInAFrameThatAlreadyChangesLevelIsDropped) {
    // Sent without the Change helper, which would clear the flag that this test is about.
    SetLevelChanging(true);
    Send(GAMEMESSAGE_LEVEL_LOAD, {1, -1}, ADDRESS_MAIN_MENU, 0);
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
    // The request is dropped silently: no log line, no loading screen and no message put back for
    // later.
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_TRUE(transcript->Take().empty());
    // The next frame's request goes ahead and loads the level.
    Change({1, -1});
    EXPECT_TRUE(IsLevelChanging());
    EXPECT_EQ(game.GetWorld()->GetLevelId(), 1);
}

TEST_F(CGameLevelChangeTest, RequestsOutsideTheLevelsAndTheCampaignAreRefusedWithTheirLine) {
    struct Case {
        const char* what;
        bool network;
        int32_t senderType;
        int32_t currentSite;
        std::array<int32_t, 9> params;
        const char* line;
    };
    // The level rows sit around the valid ids: 0 and 46 lie just outside levels 1 to 45, and 41
    // lies just below 42, the first map with a state slot in a network game. The dungeon rows do
    // the same for the number asked for and, in the last one, for the dungeon the party is already
    // in.
    const Case cases[] = {
        {"level 0", false, ADDRESS_MAIN_MENU, -1, {0}, "level id 0 is outside the level table.\n"},
        {"level 46", false, ADDRESS_MAIN_MENU, -1, {46}, "level id 46 is outside the level table.\n"},
        {"negative level", false, ADDRESS_MAIN_MENU, -1, {-7}, "level id -7 is outside the level table.\n"},
        {"network level below the maps", true, ADDRESS_MAIN_MENU, -1, {41}, "level 41 has no state slot in a network game.\n"},
        {"network level 1", true, ADDRESS_MAIN_MENU, -1, {1}, "level 1 has no state slot in a network game.\n"},
        {"dungeon 16", false, ADDRESS_THING, -1, {RANDOM_LEVEL, 16}, "dungeon 16 is not in the campaign.\n"},
        {"dungeon -1", false, ADDRESS_THING, -1, {RANDOM_LEVEL, -1}, "dungeon -1 is not in the campaign.\n"},
        {"current dungeon 16", false, ADDRESS_THING, 16, {RANDOM_LEVEL, 0}, "current dungeon 16 is not in the campaign.\n"},
    };
    for (const Case& c : cases) {
        GetGameState()->networkGame = c.network ? 1 : 0;
        // This also makes sure that a campaign exists, so the dungeon rows fail for their number
        // and not for a missing campaign.
        Campaign().currentSite = c.currentSite;
        log->Clear();
        Change(c.params, c.senderType, TRANSPORTER);
        EXPECT_TRUE(log->Contains(std::string("CGame::HandleMessage : (ERROR) : ") + c.line)) << c.what;
        // The helper cleared the flag just before, and a refusal must not set it; otherwise a
        // valid request later in the same frame would be dropped.
        EXPECT_FALSE(IsLevelChanging()) << c.what;
        EXPECT_EQ(game.GetLoadingScreen(), nullptr) << c.what;
        // The checks come before any bookkeeping, so a refused request leaves the party's place in
        // the campaign as it was.
        EXPECT_EQ(Campaign().currentSite, c.currentSite) << c.what;
        EXPECT_TRUE(transcript->Take().empty()) << c.what;
    }
}

TEST_F(CGameLevelChangeTest, StoryMoviesPlayOnceBeforeTheirLevels) {
    struct Case {
        const char* what;
        int32_t senderType;
        int32_t level;
        int32_t startMarker;
        int movie;  // index in the movie list, -1 none
    };
    // Pairs of rows differ in one condition only. Level 32 has its movie when the single-player
    // menu asks, but not when the main menu does; level 36 has it at marker 200 but not at 201;
    // level 37 has it at 106 but not at 5.
    const Case cases[] = {
        {"single-player menu to level 32", ADDRESS_SINGLE_PLAYER_MENU, 32, -1, 2},
        {"main menu to level 32", ADDRESS_MAIN_MENU, 32, -1, -1},
        {"level 36 at 200", ADDRESS_MAIN_MENU, 36, 200, 4},
        {"level 36 at 201", ADDRESS_MAIN_MENU, 36, 201, -1},
        {"level 35 at 990", ADDRESS_MAIN_MENU, 35, 990, 5},
        {"level 22 at 5", ADDRESS_MAIN_MENU, 22, 5, 7},
        {"level 37 at 106", ADDRESS_MAIN_MENU, 37, 106, 8},
        {"level 37 at 5", ADDRESS_MAIN_MENU, 37, 5, -1},
    };
    for (const Case& c : cases) {
        std::array<int32_t, CGame::MOVIE_COUNT> before{};
        // The status of a movie outlasts its row, so each row is compared with the values just
        // before it. Movie 2, for example, is at 1 after the first row and must still be 1 after
        // the second, which plays none.
        for (int k = 0; k < CGame::MOVIE_COUNT; ++k) before[static_cast<size_t>(k)] = game.GetMovieStatus(k);
        Change({c.level, c.startMarker}, c.senderType);
        for (int k = 0; k < CGame::STORY_MOVIE_COUNT; ++k) {
            // A row with movie -1 matches no index, so all the statuses must then keep their
            // earlier values.
            const int32_t expected = k == c.movie ? 1 : before[static_cast<size_t>(k)];
            EXPECT_EQ(game.GetMovieStatus(k), expected) << c.what << ", movie " << k;
        }
        EXPECT_EQ(game.GetMovie(), nullptr) << c.what;
    }
}

TEST_F(CGameLevelChangeTest, ATransporterUsedDuringATransitionAsksAgainOneSecondLater) {
    game.GetWorld()->SetLevelId(4);
    SetLevelChanging(false);
    // Anything but play mode counts as a transition here. The request is sent directly because the
    // Change helper would set play mode.
    GetGameState()->gameMode = GAME_MODE_FRONT_END;
    Send(GAMEMESSAGE_LEVEL_LOAD, {5, 2, 3, 4, 5, 6}, ADDRESS_THING, TRANSPORTER);
    EXPECT_EQ(transcript->Take(),
              (std::vector<TranscriptLine>{[] {
                  // The expected request repeats sender and parameters exactly, so that the second
                  // attempt means the same as the first. Line takes no delay, which is why a
                  // lambda sets it afterwards.
                  TranscriptLine line = Line(GAMEMESSAGE_LEVEL_LOAD, ADDRESS_THING, TRANSPORTER, ADDRESS_GAME, 0,
                                             {5, 2, 3, 4, 5, 6}, true);
                  line.delay = 1000;
                  return line;
              }()}));
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
}

// Walks through one dungeon step by step, each step starting where the one before ended. The first
// parameter after the level id has two meanings: outside the campaign it is the number of the
// dungeon to enter, inside it is 0 for down and 1 for up.
TEST_F(CGameLevelChangeTest, TheCampaignEntersGoesDownAndUpAndIsLeft) {
    sRandomDungeonState& campaign = Campaign();
    sRandomDungeonSite& site = campaign.sites[2];
    site.siteIndex = 5;
    // Three levels give the depths 0, 1 and 2. The size of 3 by 3 is the smallest that a random
    // dungeon may have.
    site.levelCount = 3;
    site.width = 3;
    site.height = 3;
    // The value before the dungeon is left; leaving must turn it into -2, which is checked at the
    // end.
    site.guardianEncounter = -1;
    struct Step {
        const char* what;
        std::array<int32_t, 9> params;
        int32_t currentSite;
        int32_t depth;
        // Follows the depth on the way down but not on the way up: after depth 2 and one step up
        // the depth is 1 and this stays 2. A fourth step down is refused by the limit and changes
        // neither.
        int32_t deepest;
    };
    const Step steps[] = {
        {"enter dungeon 2", {RANDOM_LEVEL, 2, 1, 77}, 2, 0, 0},
        {"one down", {RANDOM_LEVEL, 0, 1, 78}, 2, 1, 1},
        {"another down", {RANDOM_LEVEL, 0, 1, 79}, 2, 2, 2},
        {"below the last depth", {RANDOM_LEVEL, 0, 1, 80}, 2, 2, 2},
        {"one up", {RANDOM_LEVEL, 1, 1, 81}, 2, 1, 2},
        // Leaving a dungeon whose guardian fell marks it and forgets the
        // depth reached.
        {"out to level 43", {43, 5}, -1, -1, 0},
    };
    for (const Step& step : steps) {
        // Emptied for each step, so the failure line looked for after the loop must come from the
        // last step, the one to level 43.
        log->Clear();
        transcript->Take();
        // What the step posts, also when the game gives the level change up
        // (the fixture folder holds no dungeon tiles) and clears its queue on
        // its way back to the main menu.
        testsupport::MessageLog posted(transcript->Queue());
        Change(step.params, ADDRESS_THING, TRANSPORTER);
        // The position is updated before the level is built, so these values hold even when the
        // load fails afterwards.
        EXPECT_EQ(campaign.currentSite, step.currentSite) << step.what;
        EXPECT_EQ(site.currentLevel, step.depth) << step.what;
        EXPECT_EQ(site.deepestLevel, step.deepest) << step.what;
        if (step.params[0] == RANDOM_LEVEL) {
            // The game bar hears of every random level.
            const std::string told = "5 " + std::to_string(ADDRESS_THING) + ":" + std::to_string(TRANSPORTER) +
                                     " -> 12:0 [3 " + std::to_string(step.params[1]) + " 1 " +
                                     std::to_string(step.params[3]) + " 0 0 0 0 0] +0 local";
            // Searched for among all lines, because a step may post other messages too. Entering
            // dungeon 2 with seed 77 gives the values 3 2 1 77, followed by five zeros.
            EXPECT_NE(std::find(posted.Lines().begin(), posted.Lines().end(), told), posted.Lines().end())
                << step.what << "\n" << posted.Text();
        }
    }
    EXPECT_TRUE(log->Contains("LoadLevel() failed on level id = 43.\n"));
    EXPECT_EQ(site.guardianEncounter, -2);
}

TEST_F(CGameLevelChangeTest, TheCampaignsDifficultyIsKeptWithinItsRange) {
    BecomeServer();
    // Play stands on a level, to which the game goes back when the dungeon
    // cannot be made (the fixture folder holds no dungeon tiles).
    game.GetWorld()->SetLevelId(4);
    struct Case {
        int32_t levelValue;
        int32_t baseValue;
        int32_t difficulty;
    };
    // The level value plus twice the base value less 2, within 6 and 192.
    const Case cases[] = {{1, 0, 6}, {10, 5, 18}, {190, 10, 192}};
    // Worked through: 1 + 0 - 2 is -1 and is raised to 6; 10 + 10 - 2 is 18 and stays; 190 + 20 -
    // 2 is 208 and is cut to 192.
    for (const Case& c : cases) {
        sRandomDungeonState& campaign = Campaign();
        // With -1 the party is outside, so the 0 in the request chooses dungeon 0. Left inside
        // from the row before, the same 0 would mean one level down.
        campaign.currentSite = -1;
        // The index stored in the site serves as the base value of the formula, here set apart
        // from its position 0 in the list.
        campaign.sites[0].siteIndex = c.baseValue;
        campaign.sites[0].width = 3;
        campaign.sites[0].height = 3;
        Change({RANDOM_LEVEL, 0, c.levelValue, 1234}, ADDRESS_THING, TRANSPORTER);
        EXPECT_EQ(system.networkObject->levelDifficulty, c.difficulty) << c.levelValue;
        // The fourth parameter reaches the session unchanged as the seed.
        EXPECT_EQ(system.networkObject->levelSeed, 1234) << c.levelValue;
    }
    system.StopNetwork();
}

// Two failures that have a log line of their own. In both cases the general line about a failed
// level id must not appear as well.
TEST_F(CGameLevelChangeTest, ARandomDungeonFromTheMenusMustBeThreeByThreeAndTheCampaignMustExist) {
    Change({RANDOM_LEVEL, 2, 5, 1, 2, 3}, ADDRESS_DEVELOPER_WINDOW);
    EXPECT_TRUE(log->Contains("LoadLevel() failed: Random dungeon must be at least 3 x 3!\n"));
    EXPECT_FALSE(log->Contains("LoadLevel() failed on level id"));
    log->Clear();
    // This test never calls Campaign, so none exists when the transporter asks for a random level.
    Change({RANDOM_LEVEL, 0, 1, 2}, ADDRESS_THING, TRANSPORTER);
    EXPECT_TRUE(log->Contains(" Random World not found\n"));
    EXPECT_FALSE(log->Contains("LoadLevel() failed on level id"));
}

// Shows which slot was read by giving each slot a first byte of its own. After the load the
// buffer's first byte must be the slot number plus one: map 45 reads slot 3 and so gives 4.
TEST_F(CGameLevelChangeTest, TheLevelsObjectStatesComeFromItsSlotOfTheStateFile) {
    // The multiplayer maps 42 and 45 lie on the maps of levels 37 and 39.
    for (int32_t level : {1, 37, 39, 42, 45}) {
        ASSERT_TRUE(forge::WriteLevelFiles(dir.Path(), forge::MakeSmallLevel(GetLevelInfo(level)->name)));
    }
    struct Case {
        const char* what;
        bool network;
        std::array<int32_t, 9> params;
        int32_t senderType;
        int32_t slot;
    };
    // A network game keeps the four maps in slots 0 to 3.
    const Case cases[] = {
        {"single-player level 1", false, {1, -1}, ADDRESS_MAIN_MENU, 1},
        {"network map 42", true, {42, -1}, ADDRESS_MAIN_MENU, 0},
        {"network map 45", true, {45, -1}, ADDRESS_MAIN_MENU, 3},
    };
    clOBJECTSTATEMGR& states = GetObjectStateManager();
    for (const Case& c : cases) {
        GetGameState()->networkGame = c.network ? 1 : 0;
        // Comes before the file is made and the slot size is asked for, since the size differs
        // between single-player and network games.
        states.SetBufferSize(c.network);
        // Slot k of the state file starts with the byte k + 1.
        ASSERT_EQ(states.CreateInitFile(dir.File(c.network ? "network" : "single")), 0) << c.what;
        // Stops after 46 slots or at the last one that fits whole into the file, whichever comes
        // first.
        for (int32_t slot = 0; slot < 46 && (slot + 1) * states.GetSlotSize() <= clOBJECTSTATEMGR::FILE_SIZE; ++slot) {
            states.GetBuffer()[0] = static_cast<uint8_t>(slot + 1);
            ASSERT_EQ(states.SaveOBjectStates(slot, 0), 0) << c.what;
        }
        // The buffer still holds the byte of the last slot written. With 0, a value no slot
        // carries, a match can come from the load alone.
        states.GetBuffer()[0] = 0;
        log->Clear();
        Change(c.params, c.senderType, TRANSPORTER);
        EXPECT_FALSE(log->Contains("LoadLevel() failed")) << c.what;
        EXPECT_EQ(states.GetBuffer()[0], c.slot + 1) << c.what;
    }
    // The manager is shared and the last row leaves it at the network size, so the single-player
    // size is put back for other tests.
    states.SetBufferSize(false);
}

TEST_F(CGameLevelChangeTest, ANetworkLoadResetsThePartyGroupToItsLeader) {
    // Map 42 lies on the map of level 37, so the files of both are needed.
    ASSERT_TRUE(forge::WriteLevelFiles(dir.Path(), forge::MakeSmallLevel(GetLevelInfo(37)->name)));
    ASSERT_TRUE(forge::WriteLevelFiles(dir.Path(), forge::MakeSmallLevel(GetLevelInfo(42)->name)));
    CBrelActor* leader = MakeParty(10)[0];
    GetGameState()->networkGame = 1;
    cGroup& group = game.GetWorld()->GetGroup();
    // Starting from 0 makes it visible that the load has moved the destination.
    ASSERT_EQ(group.GetDestination().x, 0.0f);
    // The party is placed at (40, 60, 0).
    Change({42, -2, 40, 60, 0, 1});
    ASSERT_EQ(game.GetWorld()->GetLevelId(), 42);
    Vector3 at;
    leader->GetPosition(at);
    // Guards the comparison below: with leader and destination both still at 0 it would pass
    // although nothing had been placed.
    EXPECT_NE(at.x, 0.0f);
    EXPECT_FLOAT_EQ(group.GetDestination().x, at.x);
    EXPECT_FLOAT_EQ(group.GetDestination().y, at.y);
}

TEST_F(CGameLevelChangeTest, ANetworkLevelChangeSetsTheDifficultyClearsTheFlagsAndClosesTheGameBar) {
    AddActor("hero", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    game.GetGameMaster()->ready = 1;
    // The game bar must exist before the first change, since its closing is one of the messages
    // checked.
    ASSERT_TRUE(game.CreateInterfaces(-1, 0.0f, 0.0f, 0.0f, 0));
    ASSERT_NE(game.GetGameBar(), nullptr);
    GetGameState()->networkGame = 1;
    // Drops whatever making the interfaces has posted, so the first row's list starts clean.
    transcript->Take();
    // The multiplayer maps lie on the maps of the levels 33 and 36 to 39.
    for (int32_t level : {33, 36, 37, 38, 39, 42, 43, 44}) {
        ASSERT_TRUE(forge::WriteLevelFiles(dir.Path(), forge::MakeSmallLevel(GetLevelInfo(level)->name)));
    }
    struct Case {
        std::array<int32_t, 9> params;
        int32_t difficulty;
    };
    // The level value (p3, or p6 when the party is placed at a point) and
    // 18, 6 or 12 more on maps 42, 43 and 44.
    const Case cases[] = {
        {{42, -1, 5}, 23}, {{43, 0, 5}, 11}, {{44, -1, 5}, 17}, {{45, -1, 5}, 5}, {{44, -2, 5, 0, 0, 7}, 19},
    };
    // With a level value of 5 the maps 42, 43, 44 and 45 give 23, 11, 17 and 5. In the last row
    // the party is placed at a point, so the value is the 7 in the sixth place and not the 5 in
    // the third: 7 + 12 is 19.
    for (const Case& c : cases) {
        // New flags for each row, because the change before has thrown the previous ones away.
        GetGameState()->gameFlags = std::make_unique<sGameFlag>();
        Change(c.params);
        EXPECT_EQ(GetGameState()->levelDifficulty, c.difficulty) << c.params[0];
        EXPECT_EQ(GetGameState()->gameFlags, nullptr) << c.params[0];
        // The bar closes; the loaded level turns the camera on and tells the
        // session the game begins.
        const std::vector<TranscriptLine> expected = {
            Line(GAMEMESSAGE_CLOSE, ADDRESS_GAME, 0, ADDRESS_GAME_BAR, 0, {}, false),
            Line(GAMEMESSAGE_CAMERA_MODE, ADDRESS_GAME_MASTER, 0, ADDRESS_CAMERA, 0, {1}, true),
            Line(GAMEMESSAGE_NETGAME_BEGIN, ADDRESS_GAME, 0, ADDRESS_NETWORK, 0, {}, false)};
        EXPECT_EQ(transcript->Take(), expected) << c.params[0];
    }
}

TEST_F(CGameLevelChangeTest, AClientEndsTheLoadPausedUntilTheServerRunsAndAServerWaitsForItsSession) {
    for (int32_t level : {37, 42}) {
        ASSERT_TRUE(forge::WriteLevelFiles(dir.Path(), forge::MakeSmallLevel(GetLevelInfo(level)->name)));
    }
    GetGameState()->networkGame = 1;
    system.clientFlag = 1;
    Change({42, -1});
    // A widget number of -1 would mean that no pause notice is up. The client must show one and
    // keep its clock stopped until the server reports that the game runs.
    EXPECT_NE(game.GetPauseNoticeWidget(), -1);
    EXPECT_TRUE(game.GetGameClock().IsStopped());
    EXPECT_EQ(game.GetLoadingScreen(), nullptr) << "the loading screen is taken down at once";
    // The same game now takes the other role; the client flag has to go first, or the second load
    // would end like the first.
    system.clientFlag = 0;
    BecomeServer();
    Change({42, -1});
    EXPECT_NE(game.GetLoadingScreen(), nullptr) << "the update ends the load once the session is ready";
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    system.StopNetwork();
}

TEST_F(CGameLevelChangeTest, TheConversationValuesAreZeroedWhenTheDialoguesAreLoadedAgain) {
    // The two tables are separate, so each gets a nonzero value at a different index before the
    // dialogues are loaded again.
    GetDialogueVariables()[7] = 5;
    GetConversationValues()[1499] = 9;
    game.LoadDialogues();
    EXPECT_EQ(GetDialogueVariables()[7], 0);
    EXPECT_EQ(GetConversationValues()[1499], 0);
}

TEST_F(CGameLevelChangeTest, AfterTheLoadTheMarkersAreScannedAtOnce) {
    // Cleared on the old manager, so a 1 found after the load cannot be a value left from before.
    game.GetWorld()->GetMarkerManager()->fullScan = 0;
    Change({1, -1});
    // Without a finished load the checks below would look at the old manager, so the test stops
    // here in that case.
    ASSERT_EQ(game.GetWorld()->GetLevelId(), 1);
    // The level loaded has a marker manager of its own.
    ASSERT_NE(game.GetWorld()->GetMarkerManager(), nullptr);
    EXPECT_EQ(game.GetWorld()->GetMarkerManager()->fullScan, 1);
}

}  // namespace
