#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/cNetworkObject.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/game/GameHubFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageTranscript.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CCameraman.h"

namespace {

using testsupport::CGameHubTest;
using testsupport::Line;
using testsupport::TranscriptLine;

// Runs the rows one after another on the same game object, so what a row changes is still there
// for the next one. Order therefore matters: the fight rows start combat before they end it, and
// the rows checked with the unchanged lambda stand ahead of those that alter combat, clock or
// windows.
TEST_F(CGameHubTest, EachCodeIsTakenFromTheQueueAndPostsItsTranscript) {
    // What a row's code did besides posting: checked after the hub ran;
    // set up before it by the row's own preparation.
    struct Case {
        const char* name;
        int32_t code;
        // Nine slots as in a queued message; a shorter list in a row leaves the remaining slots at
        // 0.
        std::array<int32_t, 9> params;
        // Compared as a whole, so order and count matter too, and an empty list demands that the
        // code posts nothing.
        std::vector<TranscriptLine> posted;
        std::function<void()> before;
        std::function<void()> after;
    };
    // A real callable is needed even for rows without preparation or check, because the loop calls
    // both functions unconditionally and an empty std::function would throw.
    const auto nothing = [] {};
    // These four values are read once, before the first row runs, and not again per row. A row
    // that is to use them must come before a row that changes any of them.
    const int32_t combatBefore = GetGameState()->combatState;
    const int32_t modeBefore = GetGameState()->gameMode;
    const bool clockStoppedBefore = game.GetGameClock().IsStopped();
    const int32_t selectedBefore = game.GetWorld()->GetActorList().GetSelectedId();
    // Nothing of the game changed and nothing was shown.
    const auto unchanged = [&] {
        EXPECT_TRUE(interface->shown.empty());
        EXPECT_EQ(GetGameState()->combatState, combatBefore);
        EXPECT_EQ(GetGameState()->gameMode, modeBefore);
        EXPECT_EQ(game.GetGameClock().IsStopped(), clockStoppedBefore);
        EXPECT_EQ(game.GetWorld()->GetActorList().GetSelectedId(), selectedBefore);
    };
    const Case cases[] = {
        {"unknown code", GAMEMESSAGE_ACTION, {1, 2, 3}, {}, nothing, unchanged},
        // The actors' turn code and the talk window's: not the game
        // object's, whatever its parameters say.
        {"code 32 of other subsystems", GAMEMESSAGE_ACTOR_STATUS, {1, 200000001, 2}, {}, nothing, unchanged},
        {"notice text", GAMEMESSAGE_SHOW_TEXT, {954}, {}, [&] { interface->shown.clear(); },
         [&] {
             // The notice goes to the message panel, without a name.
             ASSERT_EQ(interface->shown.size(), 1u);
             // Reached only with exactly one notice; a failed assertion above leaves just this
             // lambda, and the remaining rows still run. The expected text is read from the string
             // table, so the check does not depend on its wording.
             char text[256] = {};
             GetString(954, text, sizeof text);
             EXPECT_EQ(interface->shown[0], text);
             interface->shown.clear();
         }},
        {"combat starts",
         GAMEMESSAGE_FIGHT_COMMAND,
         {0, 4},
         {Line(GAMEMESSAGE_CAMERA_MODE, ADDRESS_GAME, 0, ADDRESS_CAMERA, 0, {2}, true),
          Line(GAMEMESSAGE_GROUP_MODE, ADDRESS_GAME, 0, ADDRESS_GROUP_MANAGER, 0, {0}, true)},
         nothing, nothing},
        {"fight sub-code 3", GAMEMESSAGE_FIGHT_COMMAND, {3, 9, 9}, {}, nothing, nothing},
        {"combat ends",
         GAMEMESSAGE_FIGHT_COMMAND,
         {2, 0},
         {Line(GAMEMESSAGE_CAMERA_MODE, ADDRESS_GAME, 0, ADDRESS_CAMERA, 0, {1}, true)},
         nothing, nothing},
        {"removal of an unknown thing", GAMEMESSAGE_REMOVE_THING, {12345, 0}, {}, nothing, nothing},
        {"network game running", GAMEMESSAGE_NETGAME_RUNNING, {}, {}, [&] { game.Pause(); },
         // The stopped game clock runs again.
         [&] { EXPECT_FALSE(game.GetGameClock().IsStopped()); }},
        {"close", GAMEMESSAGE_CLOSE, {}, {}, nothing,
         // No closable window is left open (CGameKeysTest opens some first).
         [&] {
             EXPECT_EQ(game.GetDebugConsole(), nullptr);
             EXPECT_EQ(game.GetLevelSelect(), nullptr);
             EXPECT_EQ(game.GetTradeWindow(), nullptr);
         }},
        {"saved game", GAMEMESSAGE_LOAD_GAME, {1}, {}, nothing,
         // The running level stays: the world keeps its things.
         [&] { EXPECT_NE(game.GetWorld(), nullptr); }},
    };
    for (const Case& c : cases) {
        // The checks sit in lambdas shared by several rows, so without this trace a failure would
        // not tell which row it belongs to.
        SCOPED_TRACE(c.name);
        c.before();
        Send(c.code, c.params);
        // The message was taken: what is queued now is what the code posted.
        EXPECT_EQ(transcript->Take(), c.posted);
        c.after();
    }
}

// Follows a chain inside a single drain: the end of the fight posts a message to the game, and
// that message must be handled before Send returns rather than wait for the next call.
TEST_F(CGameHubTest, MessagesPostedToTheGameWhileDrainingAreHandledInTheSameDrain) {
    // A party defeat posts the return to the main menu to the game itself.
    Send(GAMEMESSAGE_FIGHT_COMMAND, {0, 1});
    // Throws away what the start of combat posted, so that the final check of the queue speaks for
    // the defeat alone.
    transcript->Take();
    // A message for another address, which the game's own drain would leave in the queue. Its
    // disappearance is what proves that the whole queue was cleared.
    transcript->Post(ADDRESS_THING, 77, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE);
    // Sub-code 2 ends the fight, as in the table above, but there the second value is 0 and just
    // the camera message follows. With 1 the party has lost and the way leads to the main menu.
    Send(GAMEMESSAGE_FIGHT_COMMAND, {2, 1});
    // The close-all cleared every address, so nothing is left anywhere.
    EXPECT_TRUE(transcript->Take().empty());
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE);
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_FALSE(game.GetMainMenu()->IsDimmed());
}

// Three messages wait in the queue together and the first one is the close-all. The other two must
// vanish unhandled, and the state that belongs to a running game must fall back to its starting
// values.
TEST_F(CGameHubTest, CloseAllClearsTheQueueTheFlagsAndTheWindowsAndEndsTheDrain) {
    // The fields get values other than their cleared ones first; otherwise the checks at the end
    // would pass even if nothing had been reset.
    GetGameState()->gameFlags = std::make_unique<sGameFlag>();
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    GetGameState()->gameStartKind = 2;
    game.MarkDialoguesLoaded();
    // Kept just as an address to compare with the new automap; it must not be dereferenced after
    // the close-all.
    CMappingModeInterface* oldAutomap = GetGameState()->automap;
    // The close-all has to be posted ahead of the notice. The other way round the notice would be
    // handled first and shown.
    transcript->Post(ADDRESS_GAME, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL);
    transcript->Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, {954});
    // Addressed to the game master and delayed by 5000, so it is neither the game's own message
    // nor due yet. The clearing must reach it all the same.
    transcript->Post(ADDRESS_THING, 5, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, {}, 5000);
    // Called directly because all three messages have to be queued before the drain begins, while
    // Send handles its message at once.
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

// In a network game a set guard makes the hub swallow the close-all. The start kind of 2 is the
// witness: a close-all that was carried out would have set it to 0.
TEST_F(CGameHubTest, ANetworkCloseAllWhileReturningIsDropped) {
    GetGameState()->networkGame = 1;
    GetGameState()->mainMenuReturnGuard = 1;
    GetGameState()->gameStartKind = 2;
    // A bystander in the queue. One message left afterwards means that the close-all itself was
    // taken and that it cleared nothing.
    transcript->Post(ADDRESS_THING, 5, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION);
    Send(GAMEMESSAGE_CLOSE_ALL);
    EXPECT_EQ(transcript->Take().size(), 1u) << "the queue is kept";
    EXPECT_EQ(GetGameState()->gameStartKind, 2);
    // A single-player game does not look at the guard.
    GetGameState()->networkGame = 0;
    // The test leaves the guard at 1 and changes just the network flag, so the different outcome
    // can come from that flag alone.
    Send(GAMEMESSAGE_CLOSE_ALL);
    EXPECT_EQ(GetGameState()->gameStartKind, 0);
}

// The fourth parameter asks the camera to stay when the new point is near. The limit is 360 from
// the present focus: with the flag set, 359 leaves the camera alone and 360 moves it, while
// without the flag even 100 moves it.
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
        // Put back to the origin for each row, so that the row's x is also the distance from the
        // focus.
        camera->focus = Vector3(0.0f, 0.0f, 0.0f);
        camera->goal = Vector3(0.0f, 0.0f, 0.0f);
        Send(GAMEMESSAGE_CAMERA_FOCUS, {c.x, 0, 0, c.onlyWhenFar});
        // The x of each row is nonzero, so a focus that has left 0 means that the camera moved.
        EXPECT_EQ(camera->focus.x != 0.0f, c.moves) << c.x;
        // Holds in both outcomes: after a move goal and focus have jumped together, and without
        // one both are still 0.
        EXPECT_EQ(camera->goal.x, camera->focus.x) << c.x;
    }
}

// The third parameter carries the number for text 100 and the item number for texts 732 and 282.
// The second is the actor to name, and 0 names nobody.
TEST_F(CGameHubTest, NoticeTextsShowNumbersOnlyWithTheRollsOption) {
    Send(GAMEMESSAGE_SHOW_TEXT, {100, 0, 5});
    EXPECT_TRUE(interface->shown.empty()) << "a text with numbers shows nothing while the rolls are hidden";
    GetGameState()->showRolls = 1;
    // The same message as before with just the option changed, so the single notice is owed to the
    // option.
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
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for the prefix. A name further on in the text gives npos and fails.
    EXPECT_EQ(interface->shown[0].rfind("Hero ", 0), 0u) << interface->shown[0];
    interface->shown.clear();
    GetGameState()->networkGame = 1;
    // Text 259 is sent twice with the same parameters, first for a character that another machine
    // controls and then for one controlled here.
    hero->localControl = 0;
    Send(GAMEMESSAGE_SHOW_TEXT, {259, static_cast<int32_t>(hero->id)});
    EXPECT_TRUE(interface->shown.empty());
    hero->localControl = 1;
    Send(GAMEMESSAGE_SHOW_TEXT, {259, static_cast<int32_t>(hero->id)});
    EXPECT_EQ(interface->shown.size(), 1u);
}

// Tests both sides of the limit at which a leaving character dies for good. Party and group lose
// the member in either case; the limit decides just whether the actor stays in the world.
TEST_F(CGameHubTest, ALeavingMemberAtMinusTenIsDestroyedAndAtMinusNineStays) {
    for (int32_t hitPoints : {-10, -9}) {
        auto [leader, leaver] = MakeParty(hitPoints);
        // Copied before the message is sent, because at -10 the actor is destroyed and its pointer
        // may no longer be read.
        const int32_t leaverId = static_cast<int32_t>(leaver->id);
        // The character concerned is the sender. The second parameter is 0 for leaving and 1 for
        // joining; a first parameter of 1 means that a replacement takes the place.
        Send(GAMEMESSAGE_PARTY_CHANGED, {0, 0}, ADDRESS_THING, leaverId);
        EXPECT_FALSE(Party().IsMember(leaverId)) << hitPoints;
        EXPECT_FALSE(game.GetWorld()->GetGroup().IsMember(leaverId)) << hitPoints;
        // Compares two truth values: at -10 the lookup must fail, at -9 it must succeed.
        EXPECT_EQ(game.GetWorld()->GetActorList().FindById(static_cast<uint32_t>(leaverId)) != nullptr,
                  hitPoints == -9)
            << hitPoints;
        EXPECT_EQ(game.GetWorld()->GetActorList().GetSelectedId(), static_cast<int32_t>(leader->id));
    }
}

// The swap works through the registry's focus thing: the message names the one who leaves, and the
// one who joins is found as the focus thing. Afterwards the two have changed roles.
TEST_F(CGameHubTest, AMemberLeavingForAReplacementHandsItsPlaceToTheWaitingCharacter) {
    auto [leader, leaver] = MakeParty(10);
    // The character waiting to join is the registry's focus thing.
    auto* waiting = dynamic_cast<CPlayerCharacter*>(AddCharacter(10, 60.0f));
    ASSERT_NE(waiting, nullptr);
    // Any value but -1 would do; it makes the reset on joining visible.
    waiting->levelBinding = 7;
    cActorList& registry = game.GetWorld()->GetActorList();
    registry.SetFocusThing(static_cast<int32_t>(waiting->id));
    const int32_t leaverId = static_cast<int32_t>(leaver->id);
    Send(GAMEMESSAGE_PARTY_CHANGED, {1, 0}, ADDRESS_THING, leaverId);
    EXPECT_FALSE(Party().IsMember(leaverId));
    // The pointer can still be read here, since a leaver with 10 hit points is above the limit of
    // -10 and is not destroyed.
    EXPECT_EQ(leaver->inParty, 0);
    EXPECT_TRUE(Party().IsMember(static_cast<int32_t>(waiting->id)));
    EXPECT_EQ(waiting->levelBinding, -1) << "the joiner is no longer bound to a level";
    // The one who left waits now, still in the world at 10 hit points.
    EXPECT_EQ(registry.GetFocusThingId(), leaverId);
    EXPECT_NE(registry.FindById(static_cast<uint32_t>(leaverId)), nullptr);
    EXPECT_EQ(registry.GetSelectedId(), static_cast<int32_t>(leader->id));
}

TEST_F(CGameHubTest, TheLastMemberCannotLeaveAndKeepsItsFlag) {
    CBrelActor* only = AddCharacter(10);
    // Membership is kept in three places: the world's group, the party and the actor's own flag.
    // The test sets all three by hand to get a party of one.
    game.GetWorld()->GetGroup().SetLeader(static_cast<int32_t>(only->id));
    Party().AddPartyMember(static_cast<int32_t>(only->id));
    only->inParty = 1;
    Send(GAMEMESSAGE_PARTY_CHANGED, {0, 0}, ADDRESS_THING, static_cast<int32_t>(only->id));
    EXPECT_TRUE(Party().IsMember(static_cast<int32_t>(only->id)));
    // The refusal must come before the flag is touched; a cleared flag on a character still in the
    // party would leave the two records in conflict.
    EXPECT_EQ(only->inParty, 1);
}

TEST_F(CGameHubTest, AJoinIsAddedOnlyOnTheMachinesThatDoNotControlTheCharacter) {
    CBrelActor* leader = AddCharacter(10);
    game.GetWorld()->GetGroup().SetLeader(static_cast<int32_t>(leader->id));
    CBrelActor* joiner = AddCharacter(10, 20.0f);
    // Sent twice with the same content; between the two just the control flag of the joiner
    // changes. Where the character is controlled, the join message must not add it, as that
    // machine has done so already.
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
    // The registry takes ownership with the move below. The raw pointer serves to read the id and
    // is dead once the pile has been removed.
    CTreasure* clientPile = pile.get();
    ASSERT_TRUE(game.GetWorld()->GetActorList().Add(std::move(pile)));
    const uint32_t pileId = clientPile->id;
    CBrelActor* hero = AddCharacter(10);
    // Both ids are copied while the things exist, because the lookups after the removals need
    // them.
    const uint32_t heroId = hero->id;
    // The server's id of the pile is unknown here; its handle finds it.
    Send(GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(pileId + 50), 900});
    EXPECT_EQ(game.GetWorld()->GetActorList().FindById(pileId), nullptr);
    testsupport::LogCapture log;
    // The refusal is visible as a debug line, so capture and debug logging must be on before the
    // message is sent.
    SetDebugLogging(true);
    Send(GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(heroId), 0});
    EXPECT_NE(game.GetWorld()->GetActorList().FindById(heroId), nullptr);
    EXPECT_TRUE(log.Contains("removal of thing"));
    // A single-player game removes whatever it is told.
    GetGameState()->networkGame = 0;
    Send(GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(heroId), 0});
    EXPECT_EQ(game.GetWorld()->GetActorList().FindById(heroId), nullptr);
}

// The same removal is sent twice for an item in an inventory. In a network game it must change
// nothing, and in a single-player game it must remove the item together with the entry that points
// to it.
TEST_F(CGameHubTest, ARemovalNeverTakesACarriedItemFromTheNetworkAndUnlinksItAtHome) {
    CBrelActor* hero = AddCharacter(10);
    cActorList& registry = game.GetWorld()->GetActorList();
    auto carried = std::make_unique<CEquipment>();
    carried->thingType = THING_TYPE_EQUIPMENT;
    CEquipment* sword = carried.get();
    ASSERT_TRUE(registry.Add(std::move(carried)));
    // A carried item is linked both ways: the carrier has an inventory entry for it and the item
    // knows its owner's id. Both links are set so that the hub meets a complete case.
    ASSERT_NE(hero->AppendInventoryEntry(sword), nullptr);
    sword->SetOwnerId(static_cast<int32_t>(hero->id));
    const int32_t swordId = static_cast<int32_t>(sword->id);

    // A joiner told by the host to remove the carried item keeps it.
    GetGameState()->networkGame = 1;
    testsupport::LogCapture log;
    SetDebugLogging(true);
    Send(GAMEMESSAGE_REMOVE_THING, {swordId, 0});
    EXPECT_EQ(registry.FindById(static_cast<uint32_t>(swordId)), sword);
    // Must hold before the entry is read in the next check.
    ASSERT_NE(hero->inventory, nullptr);
    EXPECT_EQ(hero->inventory->item, sword);
    EXPECT_TRUE(log.Contains("removal of thing " + std::to_string(swordId) + " of type 6 dropped"));

    // At home the item goes, and out of its carrier's inventory first.
    GetGameState()->networkGame = 0;
    Send(GAMEMESSAGE_REMOVE_THING, {swordId, 0});
    EXPECT_EQ(registry.FindById(static_cast<uint32_t>(swordId)), nullptr);
    // The sword was the only entry, so the list is empty again. An entry left behind would point
    // to an item that no longer exists.
    EXPECT_EQ(hero->inventory, nullptr);
}

// First come the requests that a server must drop, each with its log line, then the matching ones
// that it must carry out. The dropped ones run first because a successful removal would take away
// the thing they are about.
TEST_F(CGameHubTest, AServerActsOnlyForWhatTheSendingMachineControls) {
    BecomeServer();
    game.GetGameMaster()->world = game.GetWorld();  // the level was started
    auto [leader, leaver] = MakeParty(10);
    const int32_t leaverId = static_cast<int32_t>(leaver->id);
    const int32_t leaderId = static_cast<int32_t>(leader->id);
    // Player 7 controls the one who leaves and player 8 the leader. The same party change is later
    // sent by both, and it may succeed for 7 alone.
    system.networkObject->SetActorController(leaverId, 7);
    system.networkObject->SetActorController(leaderId, 8);
    auto pile = std::make_unique<CTreasure>();
    pile->thingType = THING_TYPE_TREASURE;
    pile->handle = 900;
    CTreasure* added = pile.get();
    cActorList& registry = game.GetWorld()->GetActorList();
    ASSERT_TRUE(registry.Add(std::move(pile)));
    const uint32_t pileId = added->id;
    auto loose = std::make_unique<CEquipment>();
    loose->thingType = THING_TYPE_EQUIPMENT;
    CEquipment* item = loose.get();
    ASSERT_TRUE(registry.Add(std::move(loose)));
    const int32_t itemId = static_cast<int32_t>(item->id);
    testsupport::LogCapture log;
    SetDebugLogging(true);

    // Player 8 speaks for the leader, not for the leaver.
    SendFromPlayer(8, GAMEMESSAGE_PARTY_CHANGED, {0, 0}, ADDRESS_THING, leaverId);
    EXPECT_TRUE(Party().IsMember(leaverId));
    EXPECT_TRUE(game.GetWorld()->GetGroup().IsMember(leaverId));
    EXPECT_TRUE(log.Contains("party change for " + std::to_string(leaverId) + " from player 8 dropped"));
    // Another machine removes only treasure piles it emptied.
    SendFromPlayer(8, GAMEMESSAGE_REMOVE_THING, {itemId, 0}, ADDRESS_GAME_MASTER, 0);
    // A loose item is not a pile, so the request fails even though nobody carries it.
    EXPECT_NE(registry.FindById(static_cast<uint32_t>(itemId)), nullptr);
    EXPECT_TRUE(log.Contains("removal of thing " + std::to_string(itemId) + " from player 8 dropped"));
    EXPECT_TRUE(transcript->Take().empty());

    // Nor a pile that still holds goods, named by its id or, where the ids
    // differ, by its marker key.
    auto full = std::make_unique<CTreasure>();
    full->thingType = THING_TYPE_TREASURE;
    full->handle = 901;
    CTreasure* fullPile = full.get();
    ASSERT_TRUE(registry.Add(std::move(full)));
    auto goods = std::make_unique<CEquipment>();
    CEquipment* held = goods.get();
    ASSERT_TRUE(registry.Add(std::move(goods)));
    // One item inside is enough to make the pile count as not empty. This is what sets it apart
    // from pile 900, whose removal by the same player goes through below.
    ASSERT_TRUE(fullPile->AddItem(held));
    const auto fullId = static_cast<int32_t>(fullPile->id);
    // The second value is an id that does not match the pile, so the hub has to find it through
    // key 901. The rule about goods must hold on both ways of finding it.
    for (const int32_t named : {fullId, fullId + 7}) {
        // Emptied in each pass, so the line found belongs to the request just sent.
        log.Clear();
        SendFromPlayer(8, GAMEMESSAGE_REMOVE_THING, {named, 901}, ADDRESS_GAME_MASTER, 0);
        EXPECT_EQ(registry.FindById(static_cast<uint32_t>(fullId)), fullPile) << named;
        EXPECT_TRUE(log.Contains("removal of thing " + std::to_string(named) + " from player 8 dropped")) << named;
    }
    EXPECT_TRUE(transcript->Take().empty());

    // What the machines may do goes through.
    SendFromPlayer(7, GAMEMESSAGE_PARTY_CHANGED, {0, 0}, ADDRESS_THING, leaverId);
    // The same request as the one refused to player 8, now from the machine that controls the
    // character.
    EXPECT_FALSE(Party().IsMember(leaverId));
    SendFromPlayer(8, GAMEMESSAGE_REMOVE_THING, {static_cast<int32_t>(pileId), 900}, ADDRESS_GAME_MASTER, 0);
    EXPECT_EQ(registry.FindById(pileId), nullptr);
    // The server's own removal of the item is not questioned.
    SendFromPlayer(cNetworkObject::HOST_MESSAGE_OWNER, GAMEMESSAGE_REMOVE_THING, {itemId, 0}, ADDRESS_GAME_MASTER, 0);
    // Player 8 was refused this very item above; what differs is the sender.
    EXPECT_EQ(registry.FindById(static_cast<uint32_t>(itemId)), nullptr);
    system.StopNetwork();
}

TEST_F(CGameHubTest, LocalControlAndLevelUpChecksFromTheNetwork) {
    CBrelActor* hero = AddCharacter(10);
    // The cast is unchecked and relies on AddCharacter making a player character, which the
    // replacement test confirms with a dynamic_cast.
    auto* character = static_cast<CPlayerCharacter*>(hero);
    character->canLevelUp = 1;
    // With 0 as second parameter the message takes the control of the hero away from this machine,
    // and with it the pending level-up.
    Send(GAMEMESSAGE_CHECK_LEVEL_UP, {static_cast<int32_t>(hero->id), 0});
    EXPECT_EQ(hero->localControl, 0);
    EXPECT_EQ(character->canLevelUp, 0) << "another machine decides the level-up";
    // Code 67 sets a clear flag but never clears a set one.
    Send(GAMEMESSAGE_PARTY_PANEL_UPDATE, {static_cast<int32_t>(hero->id), 1});
    // The flag was 0 after the level-up check, so the 1 comes from this message. The next one
    // carries 0 and must leave it at 1.
    EXPECT_EQ(hero->localControl, 1);
    Send(GAMEMESSAGE_PARTY_PANEL_UPDATE, {static_cast<int32_t>(hero->id), 0});
    EXPECT_EQ(hero->localControl, 1);
    GetGameState()->networkGame = 1;
    EXPECT_TRUE(game.IsLocalControl());
}

// The notice puts the client into waiting and shows one text; the message that the network game
// runs must end the waiting again.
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
