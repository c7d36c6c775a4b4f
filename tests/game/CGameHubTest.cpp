#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/game/GameTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageTranscript.h"
#include "things/cGroup.h"
#include "world/CCameraman.h"

namespace {

using testsupport::MessageTranscript;
using testsupport::TranscriptLine;

class CGameHubTest : public testsupport::CGamePartyTest {
protected:
    void SetUp() override {
        CGamePartyTest::SetUp();
        transcript = std::make_unique<MessageTranscript>();
    }
    void TearDown() override {
        transcript.reset();
        CGamePartyTest::TearDown();
    }
    // Posts a message to the game's address and runs the hub once.
    void Send(int32_t code, const std::array<int32_t, 9>& params = {}, int32_t senderType = ADDRESS_GAME_MASTER,
              int32_t senderId = 0, bool network = false) {
        transcript->Post(senderType, senderId, ADDRESS_GAME, 0, code, params, 0, network);
        game.HandleMessage();
    }
    CBrelActor* AddCharacter(int32_t hitPoints, float x = 0.0f) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        character->hitPoints = hitPoints;
        character->SetPosition(Vector3(x, 0.0f, 0.0f));
        CPlayerCharacter* added = character.get();
        EXPECT_TRUE(game.GetWorld()->GetActorList().Add(std::move(character)));
        return added;
    }
    // Two party members; the first leads.
    std::array<CBrelActor*, 2> MakeParty(int32_t secondHitPoints) {
        CBrelActor* first = AddCharacter(10);
        CBrelActor* second = AddCharacter(secondHitPoints, 30.0f);
        game.GetWorld()->GetGroup().SetLeader(static_cast<int32_t>(first->id));
        Party().AddPartyMember(static_cast<int32_t>(first->id));
        game.AddToParty(static_cast<int32_t>(second->id), false);
        return {first, second};
    }

    std::unique_ptr<MessageTranscript> transcript;
};

TranscriptLine Line(int32_t code, int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId,
                    std::array<int32_t, 9> params, bool network) {
    TranscriptLine line;
    line.code = code;
    line.senderType = senderType;
    line.senderId = senderId;
    line.recipientType = recipientType;
    line.recipientId = recipientId;
    line.params = params;
    line.network = network;
    return line;
}

TEST_F(CGameHubTest, EachCodeIsTakenFromTheQueueAndPostsItsTranscript) {
    struct Case {
        const char* name;
        int32_t code;
        std::array<int32_t, 9> params;
        std::vector<TranscriptLine> posted;
    };
    const Case cases[] = {
        {"unknown code", GAMEMESSAGE_ACTION, {1, 2, 3}, {}},
        {"code 32 of other subsystems", GAMEMESSAGE_ACTOR_STATUS, {}, {}},
        {"notice text", GAMEMESSAGE_SHOW_TEXT, {954}, {}},
        {"combat starts",
         GAMEMESSAGE_FIGHT_COMMAND,
         {0, 4},
         {Line(GAMEMESSAGE_CAMERA_MODE, ADDRESS_GAME, 0, ADDRESS_CAMERA, 0, {2}, true),
          Line(GAMEMESSAGE_GROUP_MODE, ADDRESS_GAME, 0, ADDRESS_GROUP_MANAGER, 0, {0}, true)}},
        {"fight sub-code 3", GAMEMESSAGE_FIGHT_COMMAND, {3, 9, 9}, {}},
        {"combat ends",
         GAMEMESSAGE_FIGHT_COMMAND,
         {2, 0},
         {Line(GAMEMESSAGE_CAMERA_MODE, ADDRESS_GAME, 0, ADDRESS_CAMERA, 0, {1}, true)}},
        {"removal of an unknown thing", GAMEMESSAGE_REMOVE_THING, {12345, 0}, {}},
        {"network game running", GAMEMESSAGE_NETGAME_RUNNING, {}, {}},
        {"close", GAMEMESSAGE_CLOSE, {}, {}},
        {"saved game", GAMEMESSAGE_LOAD_GAME, {1}, {}},
    };
    for (const Case& c : cases) {
        Send(c.code, c.params);
        EXPECT_EQ(transcript->Take(), c.posted) << c.name;
    }
}

TEST_F(CGameHubTest, MessagesPostedToTheGameWhileDrainingAreHandledInTheSameDrain) {
    // A party defeat posts the return to the main menu to the game itself.
    Send(GAMEMESSAGE_FIGHT_COMMAND, {0, 1});
    transcript->Take();
    transcript->Post(ADDRESS_THING, 77, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE);
    Send(GAMEMESSAGE_FIGHT_COMMAND, {2, 1});
    // The close-all cleared every address, so nothing is left anywhere.
    EXPECT_TRUE(transcript->Take().empty());
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE);
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_FALSE(game.GetMainMenu()->IsDimmed());
}

TEST_F(CGameHubTest, CloseAllClearsTheQueueTheFlagsAndTheWindowsAndEndsTheDrain) {
    GetGameState()->gameFlags = std::make_unique<sGameFlag>();
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    GetGameState()->gameStartKind = 2;
    game.MarkDialoguesLoaded();
    CMappingModeInterface* oldAutomap = GetGameState()->automap;
    transcript->Post(ADDRESS_GAME, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL);
    transcript->Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, {954});
    transcript->Post(ADDRESS_THING, 5, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, {}, 5000);
    game.HandleMessage();
    EXPECT_TRUE(transcript->Take().empty());
    EXPECT_TRUE(interface->shown.empty()) << "the notice after the close-all was dropped with the queue";
    const sGameState* state = GetGameState();
    EXPECT_EQ(state->gameFlags, nullptr);
    EXPECT_EQ(state->combatState, COMBAT_STATE_NONE);
    EXPECT_EQ(state->gameStartKind, 0);
    EXPECT_EQ(state->mainMenuReturnGuard, 0);
    EXPECT_NE(state->automap, oldAutomap);
    EXPECT_EQ(game.GetPartyPanel(), nullptr);
    EXPECT_TRUE(game.DialoguesNeedLoading());
    EXPECT_NE(game.GetMainMenu(), nullptr);
}

TEST_F(CGameHubTest, ANetworkCloseAllWhileReturningIsDropped) {
    GetGameState()->networkGame = 1;
    GetGameState()->mainMenuReturnGuard = 1;
    GetGameState()->gameStartKind = 2;
    transcript->Post(ADDRESS_THING, 5, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION);
    Send(GAMEMESSAGE_CLOSE_ALL);
    EXPECT_EQ(transcript->Take().size(), 1u) << "the queue is kept";
    EXPECT_EQ(GetGameState()->gameStartKind, 2);
    // A single-player game does not look at the guard.
    GetGameState()->networkGame = 0;
    Send(GAMEMESSAGE_CLOSE_ALL);
    EXPECT_EQ(GetGameState()->gameStartKind, 0);
}

TEST_F(CGameHubTest, CameraFocusJumpsUnlessAskedToStayNearTheFocus) {
    CCameraman* camera = game.GetWorld()->GetCameraman();
    ASSERT_NE(camera, nullptr);
    struct Case {
        int32_t x;
        int32_t onlyWhenFar;
        bool moves;
    };
    const Case cases[] = {{359, 1, false}, {360, 1, true}, {100, 0, true}};
    for (const Case& c : cases) {
        camera->focus = Vector3(0.0f, 0.0f, 0.0f);
        camera->goal = Vector3(0.0f, 0.0f, 0.0f);
        Send(GAMEMESSAGE_CAMERA_FOCUS, {c.x, 0, 0, c.onlyWhenFar});
        EXPECT_EQ(camera->focus.x != 0.0f, c.moves) << c.x;
        EXPECT_EQ(camera->goal.x, camera->focus.x) << c.x;
    }
}

TEST_F(CGameHubTest, NoticeTextsShowNumbersOnlyWithTheRollsOption) {
    Send(GAMEMESSAGE_SHOW_TEXT, {100, 0, 5});
    EXPECT_TRUE(interface->shown.empty()) << "a text with numbers shows nothing while the rolls are hidden";
    GetGameState()->showRolls = 1;
    Send(GAMEMESSAGE_SHOW_TEXT, {100, 0, 5});
    EXPECT_EQ(interface->shown.size(), 1u);
    interface->shown.clear();
    // An item text for an item number that no record carries shows nothing.
    Send(GAMEMESSAGE_SHOW_TEXT, {732, 0, 31999});
    Send(GAMEMESSAGE_SHOW_TEXT, {282, 0, 31999});
    EXPECT_TRUE(interface->shown.empty());
}

TEST_F(CGameHubTest, NoticesNameTheActorAndText259OnlyForOwnCharacters) {
    CBrelActor* hero = AddCharacter(10);
    hero->name = "Hero";
    Send(GAMEMESSAGE_SHOW_TEXT, {954, static_cast<int32_t>(hero->id)});
    ASSERT_EQ(interface->shown.size(), 1u);
    EXPECT_EQ(interface->shown[0].rfind("Hero ", 0), 0u) << interface->shown[0];
    interface->shown.clear();
    GetGameState()->networkGame = 1;
    hero->localControl = 0;
    Send(GAMEMESSAGE_SHOW_TEXT, {259, static_cast<int32_t>(hero->id)});
    EXPECT_TRUE(interface->shown.empty());
    hero->localControl = 1;
    Send(GAMEMESSAGE_SHOW_TEXT, {259, static_cast<int32_t>(hero->id)});
    EXPECT_EQ(interface->shown.size(), 1u);
}

TEST_F(CGameHubTest, ALeavingMemberAtMinusTenIsDestroyedAndAtMinusNineStays) {
    for (int32_t hitPoints : {-10, -9}) {
        auto [leader, leaver] = MakeParty(hitPoints);
        const int32_t leaverId = static_cast<int32_t>(leaver->id);
        Send(GAMEMESSAGE_PARTY_CHANGED, {0, 0}, ADDRESS_THING, leaverId);
        EXPECT_FALSE(Party().IsMember(leaverId)) << hitPoints;
        EXPECT_FALSE(game.GetWorld()->GetGroup().IsMember(leaverId)) << hitPoints;
        EXPECT_EQ(game.GetWorld()->GetActorList().FindById(static_cast<uint32_t>(leaverId)) != nullptr,
                  hitPoints == -9)
            << hitPoints;
        EXPECT_EQ(game.GetWorld()->GetActorList().GetSelectedId(), static_cast<int32_t>(leader->id));
    }
}

TEST_F(CGameHubTest, TheLastMemberCannotLeaveAndKeepsItsFlag) {
    CBrelActor* only = AddCharacter(10);
    game.GetWorld()->GetGroup().SetLeader(static_cast<int32_t>(only->id));
    Party().AddPartyMember(static_cast<int32_t>(only->id));
    only->inParty = 1;
    Send(GAMEMESSAGE_PARTY_CHANGED, {0, 0}, ADDRESS_THING, static_cast<int32_t>(only->id));
    EXPECT_TRUE(Party().IsMember(static_cast<int32_t>(only->id)));
    EXPECT_EQ(only->inParty, 1);
}

TEST_F(CGameHubTest, AJoinIsAddedOnlyOnTheMachinesThatDoNotControlTheCharacter) {
    CBrelActor* leader = AddCharacter(10);
    game.GetWorld()->GetGroup().SetLeader(static_cast<int32_t>(leader->id));
    CBrelActor* joiner = AddCharacter(10, 20.0f);
    Send(GAMEMESSAGE_PARTY_CHANGED, {0, 1}, ADDRESS_THING, static_cast<int32_t>(joiner->id));
    EXPECT_FALSE(Party().IsMember(static_cast<int32_t>(joiner->id))) << "controlled here: already added";
    joiner->localControl = 0;
    Send(GAMEMESSAGE_PARTY_CHANGED, {0, 1}, ADDRESS_THING, static_cast<int32_t>(joiner->id));
    EXPECT_TRUE(Party().IsMember(static_cast<int32_t>(joiner->id)));
}

TEST_F(CGameHubTest, ANetworkRemovalFindsAPileByItsHandleAndSparesCharacters) {
    GetGameState()->networkGame = 1;
    auto pile = std::make_unique<CTreasure>();
    pile->thingType = THING_TYPE_TREASURE;
    pile->handle = 900;
    CTreasure* clientPile = pile.get();
    ASSERT_TRUE(game.GetWorld()->GetActorList().Add(std::move(pile)));
    const uint32_t pileId = clientPile->id;
    CBrelActor* hero = AddCharacter(10);
    const uint32_t heroId = hero->id;
    // The server's id of the pile is unknown here; its handle finds it.
    Send(GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(pileId + 50), 900});
    EXPECT_EQ(game.GetWorld()->GetActorList().FindById(pileId), nullptr);
    testsupport::LogCapture log;
    SetDebugLogging(true);
    Send(GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(heroId), 0});
    EXPECT_NE(game.GetWorld()->GetActorList().FindById(heroId), nullptr);
    EXPECT_TRUE(log.Contains("removal of thing"));
    // A single-player game removes whatever it is told.
    GetGameState()->networkGame = 0;
    Send(GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(heroId), 0});
    EXPECT_EQ(game.GetWorld()->GetActorList().FindById(heroId), nullptr);
}

TEST_F(CGameHubTest, LocalControlAndLevelUpChecksFromTheNetwork) {
    CBrelActor* hero = AddCharacter(10);
    auto* character = static_cast<CPlayerCharacter*>(hero);
    character->canLevelUp = 1;
    Send(GAMEMESSAGE_CHECK_LEVEL_UP, {static_cast<int32_t>(hero->id), 0});
    EXPECT_EQ(hero->localControl, 0);
    EXPECT_EQ(character->canLevelUp, 0) << "another machine decides the level-up";
    // Code 67 sets a clear flag but never clears a set one.
    Send(GAMEMESSAGE_PARTY_PANEL_UPDATE, {static_cast<int32_t>(hero->id), 1});
    EXPECT_EQ(hero->localControl, 1);
    Send(GAMEMESSAGE_PARTY_PANEL_UPDATE, {static_cast<int32_t>(hero->id), 0});
    EXPECT_EQ(hero->localControl, 1);
    GetGameState()->networkGame = 1;
    EXPECT_TRUE(game.IsLocalControl());
}

TEST_F(CGameHubTest, PauseNoticeOnAClientWaitsForTheServer) {
    system.clientFlag = 1;
    Send(GAMEMESSAGE_PAUSE_NOTICE);
    EXPECT_EQ(GetGameState()->waitingForServer, 1);
    EXPECT_EQ(interface->shown.size(), 1u);
    Send(GAMEMESSAGE_NETGAME_RUNNING);
    EXPECT_EQ(GetGameState()->waitingForServer, 0);
    system.clientFlag = 0;
}

}  // namespace
