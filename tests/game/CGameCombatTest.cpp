/*
 * Sends the game object fight commands and reads back what it keeps from them: the initiative
 * strip and list, the mirror of the current turn, the actors held out of the world, and the game
 * flags and engagement slots changed when an encounter finishes. Messages the game sends in turn
 * land in the transcript, and taking it also empties it, so a test takes it once after the setup
 * to look only at what follows. Table rows run in order against one game object: a row's expected
 * values include what earlier rows left behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEncounter.h"
#include "rules/CEquipment.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "tests/game/GameHubFixture.h"
#include "tests/support/LogCapture.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/level/LevelFiles.h"
#include "world/markers/CMarkerPartitionManager.h"

namespace {

using testsupport::Line;
using testsupport::TranscriptLine;

class CGameCombatTest : public testsupport::CGameHubTest {
protected:
    // The first value selects the fight sub-code and the rest are its arguments. A shorter list is
    // filled up with zeros by the array's initialisation, so {FIGHT_COMBAT_STARTS, 1} carries
    // seven zeros after it.
    void Fight(std::array<int32_t, 9> params) { Send(GAMEMESSAGE_FIGHT_COMMAND, params); }
    cActorList& Registry() { return game.GetWorld()->GetActorList(); }
};

TEST_F(CGameCombatTest, TheInitiativeStripAndListFollowTheSessionsAnnouncements) {
    // The list reads empty outside combat, so the fight has to start before any step can see its
    // entries.
    Fight({FIGHT_COMBAT_STARTS, 1});
    transcript->Take();
    struct Step {
        const char* what;
        // The second value is the operation: 0 works on places, 1 highlights, 2 adds to the list
        // only. For operation 0, place -1 begins a strip and the next value is the expected count.
        // Otherwise {1, 0, 1, 502, 9, 602} puts combatant 502 at place 1 and actor 602 on the
        // list.
        std::array<int32_t, 9> params;
        int32_t placed;
        int32_t expected;
        int32_t highlighted;
        std::vector<int32_t> list;
    };
    // The strip's own count of placed entries grows as places are drawn.
    const Step steps[] = {
        {"begin a strip of two", {1, 0, -1, 2}, 0, 2, 0, {}},
        {"first place", {1, 0, 0, 501, 1, 601}, 1, 2, 0, {601}},
        {"second place", {1, 0, 1, 502, 9, 602}, 2, 2, 0, {601, 602}},
        {"highlight the next", {1, 1, -1}, 2, 2, 1, {601, 602}},
        {"highlight place 0", {1, 1, 0}, 2, 2, 0, {601, 602}},
        {"unknown operation", {1, 7, 5, 5, 5, 5}, 2, 2, 0, {601, 602}},
        // A full strip that was begun is taken down and the list emptied.
        {"list only after a full strip", {1, 2, 603}, 0, 0, 0, {603}},
        {"list only again", {1, 2, 604}, 0, 0, 0, {603, 604}},
    };
    // The order of the rows matters: "highlight the next" gives 1 only because the strip was begun
    // at 0, and the list-only row takes the strip down only because both expected places are
    // filled by then.
    for (const Step& step : steps) {
        Fight(step.params);
        const CInitiativeInterface* strip = game.GetInitiativeStrip();
        ASSERT_NE(strip, nullptr) << step.what;
        EXPECT_EQ(strip->slotCount, step.placed) << step.what;
        EXPECT_EQ(strip->expectedCount, step.expected) << step.what;
        EXPECT_EQ(strip->current, step.highlighted) << step.what;
        std::vector<int32_t> list;
        for (int32_t k = 0; k < game.GetInitiativeCount(); ++k) list.push_back(game.GetInitiativeActor(k));
        EXPECT_EQ(list, step.list) << step.what;
        EXPECT_TRUE(transcript->Take().empty()) << step.what;
    }
    // Taking the strip down reset its counts to 0 but left the ids of its places standing, so
    // slotCount and not the array tells what is valid.
    EXPECT_EQ(game.GetInitiativeStrip()->combatantIds[1], 502);
    // The list holds two entries, 603 and 604, so index 2 is the first one past the end and reads
    // as -1.
    EXPECT_EQ(game.GetInitiativeActor(2), -1);
    // Outside combat the list reads empty, though it still holds ids.
    GetGameState()->combatState = COMBAT_STATE_NONE;
    EXPECT_EQ(game.GetInitiativeCount(), 0);
    EXPECT_EQ(game.GetInitiativeActor(0), -1);
}

TEST_F(CGameCombatTest, PlacesOutsideTheStripAndEntriesBeyondThirtyAreDroppedWithALogLine) {
    Fight({FIGHT_COMBAT_STARTS, 1});
    // The announced count of 40 is larger than 13, so place 13 is refused although it lies within
    // the number of places announced.
    Fight({FIGHT_INITIATIVE_STRIP, 0, -1, 40});
    testsupport::LogCapture log;
    SetDebugLogging(true);
    // The negative case is -2 because -1 in this position begins a strip and would not count as a
    // place.
    for (int32_t place : {-2, 13, 1000}) {
        Fight({FIGHT_INITIATIVE_STRIP, 0, place, 77, 1, 88});
        EXPECT_TRUE(log.Contains("initiative place " + std::to_string(place) + " dropped")) << place;
    }
    EXPECT_EQ(game.GetInitiativeCount(), 0) << "a dropped place adds nothing to the list";
    EXPECT_EQ(game.GetInitiativeStrip()->slotCount, 0);
    // Actors 1000 to 1030 make 31 entries for 30 places: 1029 lands at index 29 and 1030 is the
    // one dropped. The entries already stored are not pushed out.
    for (int32_t actor = 0; actor < 31; ++actor) Fight({FIGHT_INITIATIVE_STRIP, 2, 1000 + actor});
    EXPECT_EQ(game.GetInitiativeCount(), CGame::MAX_INITIATIVE);
    EXPECT_EQ(game.GetInitiativeActor(29), 1029);
    EXPECT_TRUE(log.Contains("initiative list full, actor 1030 dropped"));
}

TEST_F(CGameCombatTest, CombatStartsAndTheTurnMirrorKeepsTheSessionsReports) {
    struct Case {
        const char* what;
        std::array<int32_t, 9> params;
        // The whole mirror is compared after each row, so a report that touches a field it does
        // not carry fails too. The message order differs from the field order: {1, 2, 75, 0x12345}
        // means 1 action used, 2 attacks, distance 75, and flags of which the low 16 bits stay,
        // 0x2345.
        sCombatTurnMirror mirror;
    };
    // The mirror's fields in order: combatant, actions used, budget,
    // distance, attacks, flags.
    const Case cases[] = {
        {"turn state", {FIGHT_TURN_STATE, 1, 2, 75, 0x12345}, {-1, 1, 0, 75, 2, 0x2345}},
        {"budget", {FIGHT_ACTION_BUDGET, 2}, {-1, 1, 2, 75, 2, 0x2345}},
        {"combatant", {FIGHT_CURRENT_COMBATANT, 501}, {501, 1, 2, 75, 2, 0x2345}},
        {"sub-code 3", {3, 9, 9, 9, 9}, {501, 1, 2, 75, 2, 0x2345}},
        {"unknown sub-code", {99, 9, 9, 9, 9}, {501, 1, 2, 75, 2, 0x2345}},
        // A new fight clears the turn but keeps distance and flags.
        {"combat starts", {FIGHT_COMBAT_STARTS, 3}, {-1, 0, 0, 75, 0, 0x2345}},
    };
    for (const Case& c : cases) {
        Fight(c.params);
        const sCombatTurnMirror& mirror = game.GetTurnMirror();
        EXPECT_EQ(mirror.currentCombatant, c.mirror.currentCombatant) << c.what;
        EXPECT_EQ(mirror.actionsUsed, c.mirror.actionsUsed) << c.what;
        EXPECT_EQ(mirror.actionBudget, c.mirror.actionBudget) << c.what;
        EXPECT_EQ(mirror.distanceMoved, c.mirror.distanceMoved) << c.what;
        EXPECT_EQ(mirror.attacksThisTurn, c.mirror.attacksThisTurn) << c.what;
        EXPECT_EQ(mirror.combatantFlags, c.mirror.combatantFlags) << c.what;
    }
    // The last row started a fight, which is what leaves the combat state set here.
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    EXPECT_EQ(game.GetOutOfWorldCount(), 0);
}

TEST_F(CGameCombatTest, AfterAWonFightMonstersAreGoneAndEveryoneElseReturnsWithTheirItems) {
    auto [leader, member] = MakeParty(10);
    const int32_t leaderId = static_cast<int32_t>(leader->id);
    const int32_t memberId = static_cast<int32_t>(member->id);
    const int32_t monster = AddRulesActor(THING_TYPE_MONSTER, 200.0f);
    auto sword = std::make_unique<CEquipment>();
    // The plain pointer is taken before the move, which empties the unique_ptr. The registry owns
    // the sword from then on.
    CEquipment* carried = sword.get();
    ASSERT_TRUE(Registry().Add(std::move(sword)));
    const uint32_t swordId = carried->id;
    ASSERT_NE(member->AppendInventoryEntry(carried), nullptr);
    // The group is switched off here and the selection cleared further down, so that finding both
    // restored at the end proves the end of combat did it.
    game.GetWorld()->GetGroup().SetActive(false);

    Fight({FIGHT_COMBAT_STARTS, 1});
    transcript->Take();
    for (int32_t id : {monster, memberId}) Fight({FIGHT_COMBATANT_REMOVED, id});
    // The sword leaves the registry along with its bearer but is not counted: two removals give a
    // count of 2, not 3.
    ASSERT_EQ(game.GetOutOfWorldCount(), 2);
    EXPECT_EQ(Registry().FindById(static_cast<uint32_t>(memberId)), nullptr);
    EXPECT_EQ(Registry().FindById(swordId), nullptr);
    // Member and sword are out of the registry but still alive, so the pointers may be written
    // through. The faded alpha makes the reset to 1 on their return visible.
    member->alpha = 0.25f;
    carried->alpha = 0.25f;
    Registry().SelectById(-1);

    // The second value is the outcome: 0 for a won fight here, 1 for the defeat in the next test.
    Fight({FIGHT_COMBAT_ENDED, 0});
    // The comparison is exact in content and order: the camera message comes first, then one
    // combat mode message to the returning member. The destroyed monster gets none.
    EXPECT_EQ(transcript->Take(),
              (std::vector<TranscriptLine>{
                  Line(GAMEMESSAGE_CAMERA_MODE, ADDRESS_GAME, 0, ADDRESS_CAMERA, 0, {1}, true),
                  Line(GAMEMESSAGE_FIGHT_COMMAND, ADDRESS_GAME, 0, ADDRESS_THING, memberId, {FIGHT_COMBAT_MODE}, true),
              }));
    EXPECT_EQ(Registry().FindById(static_cast<uint32_t>(monster)), nullptr);
    // Comparing pointers shows that the same object comes back, not a new one under the old id.
    EXPECT_EQ(Registry().FindById(static_cast<uint32_t>(memberId)), member);
    EXPECT_EQ(Registry().FindById(swordId), carried);
    EXPECT_FLOAT_EQ(member->alpha, 1.0f);
    EXPECT_FLOAT_EQ(carried->alpha, 1.0f);
    EXPECT_EQ(game.GetOutOfWorldCount(), 0);
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE);
    EXPECT_EQ(game.GetTurnMirror().currentCombatant, -1);
    EXPECT_EQ(Registry().GetSelectedId(), leaderId);
    EXPECT_TRUE(game.GetWorld()->GetGroup().IsActive());
}

TEST_F(CGameCombatTest, ADefeatPlaysItsMovieDestroysTheHeldActorsAndReturnsToTheMainMenu) {
    // The defeat movie: "movie011.bik" unless the game flag "CPC1001" of
    // kind 2 is 2 or the game runs on the network ("death.bik", which the
    // movie status does not list). The status remembers a movie once seen,
    // so the case that plays it comes last.
    constexpr int MOVIE_011 = 1;
    struct Case {
        const char* what;
        int8_t flagValue;  // -1: flag not set
        bool network;
        int32_t seen;
    };
    const Case cases[] = {
        {"flag at 2", 2, false, 0},
        {"network game", -1, true, 0},
        {"flag at another value", 1, false, 1},
    };
    // The cases tell the movies apart by this status alone, so it must start at 0.
    ASSERT_EQ(game.GetMovieStatus(MOVIE_011), 0);
    // Each round sets up its own flag, network state and held actor, because the defeat before it
    // emptied the game flags and destroyed the actor. The flag value 2 of the first case therefore
    // cannot decide the second, where only the network setting does.
    for (const Case& c : cases) {
        if (c.flagValue >= 0) game.GetGameMaster()->SetGameFlag("CPC1001", 2, c.flagValue);
        GetGameState()->networkGame = c.network ? 1 : 0;
        const int32_t held = AddRulesActor(THING_TYPE_CREATURE, 50.0f);
        Fight({FIGHT_COMBAT_STARTS, 1});
        Fight({FIGHT_COMBATANT_REMOVED, held});
        ASSERT_EQ(game.GetOutOfWorldCount(), 1) << c.what;
        transcript->Take();

        Fight({FIGHT_COMBAT_ENDED, 1});
        EXPECT_EQ(game.GetMovieStatus(MOVIE_011), c.seen) << c.what;
        EXPECT_EQ(game.GetMovie(), nullptr) << c.what << ": the movie was played to its end and closed";
        EXPECT_EQ(game.GetOutOfWorldCount(), 0) << c.what;
        EXPECT_EQ(Registry().FindById(static_cast<uint32_t>(held)), nullptr) << c.what;
        // The return to the main menu ran in the same drain and emptied the
        // queue and the game flags.
        EXPECT_TRUE(transcript->Take().empty()) << c.what;
        EXPECT_NE(game.GetMainMenu(), nullptr) << c.what;
        EXPECT_EQ(GetGameState()->gameFlags, nullptr) << c.what;
        EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE) << c.what;
    }
}

TEST_F(CGameCombatTest, AFinishedEncounterSetsTheGameFlagNamedInItsRecord) {
    // The level takes the name recorded for level 1, so that loading level 1 finds the files
    // written here.
    const forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(1)->name);
    ASSERT_TRUE(forge::WriteLevelFiles(dir.Path(), level));
    ASSERT_FALSE(level.encounters.empty());
    // The encounter records are read through the partition cache.
    system.markerPartitionManager = std::make_unique<CMarkerPartitionManager>();
    ASSERT_TRUE(system.markerPartitionManager->Create(600));
    game.MarkDialoguesLoaded();
    Send(GAMEMESSAGE_LEVEL_LOAD, {1, -1}, ADDRESS_MAIN_MENU, 0);
    SetLevelChanging(false);
    ASSERT_EQ(game.GetWorld()->GetLevelId(), 1);
    const std::string name = level.encounters[0].GetName();
    ASSERT_FALSE(name.empty());
    // The arguments are encounter index, flag kind and value. Kind and value are both 2 here; the
    // next command, with kind 3 and value 7, shows which is which.
    Fight({FIGHT_ENCOUNTER_FLAG, 0, 2, 2});
    EXPECT_EQ(game.GetGameMaster()->GetGameFlag(name.c_str(), 2), 2);
    Fight({FIGHT_ENCOUNTER_FLAG, 0, 3, 7});
    EXPECT_EQ(game.GetGameMaster()->GetGameFlag(name.c_str(), 3), 7);
    // An encounter the level does not have sets no flag.
    Fight({FIGHT_ENCOUNTER_FLAG, 99, 4, 1});
    // -1 is what an unset flag reads as. Kind 4 was not used before, so a flag wrongly set for
    // encounter 0 would show.
    EXPECT_EQ(game.GetGameMaster()->GetGameFlag(name.c_str(), 4), -1);
    // The game exits while the partition cache its level was read through still exists; the cache
    // goes afterwards.
    game.Exit();
    system.markerPartitionManager.reset();
}

TEST_F(CGameCombatTest, AFinishedEncounterFreesItsEngagementSlots) {
    CGameMaster& master = *game.GetGameMaster();
    // Slots 0 and 1 get encounters 12 and 13, with links equal to the slot index. As the numbers
    // differ from the slots, the command for 12 can only free slot 0 by matching the encounter's
    // number.
    for (uint32_t slot = 0; slot < 2; ++slot) {
        master.encounters[slot] = std::make_unique<CEncounter>();
        master.encounters[slot]->encounterNumber = slot == 0 ? 12 : 13;
        master.encounterLinks[slot] = static_cast<int32_t>(slot);
        master.partyLinks[slot] = static_cast<int32_t>(slot);
    }
    // The slots were filled directly, so the count has to be set by hand to agree with them.
    master.encounterCount = 2;
    Fight({FIGHT_ENCOUNTER_FLAG, 12, 2, 2});
    // -1 marks a link as free, while 0 is a valid link.
    EXPECT_EQ(master.encounterLinks[0], -1);
    EXPECT_EQ(master.partyLinks[0], -1);
    EXPECT_EQ(master.encounterLinks[1], 1) << "another encounter keeps its link";
    EXPECT_EQ(master.partyLinks[1], 1);
    EXPECT_TRUE(transcript->Take().empty());
}

}  // namespace
