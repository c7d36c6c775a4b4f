/*
 * Checks how the game master answers the messages that reach it: which codes it relays, approves,
 * computes or drops, and what network play and the length of a frame change. A test puts a message
 * in the fixture's queue, lets the game master handle it, then compares either the recorded lines
 * or the messages taken back out for one address. Taking messages also removes them, so a test
 * that counts answers has to clear earlier ones first. Game state, services and queue are shared
 * through the fixture and must be set before the message is handled.
 */
#include "gamemaster/CGameMaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/MessageLog.h"
#include "tests/support/RecordingNetwork.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"

namespace {

using gmtest::GameMasterFixture;
using testsupport::MessageLog;
using testsupport::ScriptedDice;

using gmtest::HostForwarder;
using testsupport::RecordingNetwork;

class DispatchTest : public GameMasterFixture {
protected:
    // The lines posted while one message from the sender is handled.
    std::vector<std::string> Handle(int32_t senderType, int32_t senderId, int32_t code,
                                    std::initializer_list<int32_t> words) {
        // The log has to exist before Send, because it records what is posted from then on. The
        // incoming message is therefore the first line, and a message that draws no answer still
        // gives one line.
        MessageLog transcript(queue_.queue);
        Send(senderType, senderId, code, words);
        return transcript.Lines();
    }
};

TEST_F(DispatchTest, RelaysAndAnswersByCode) {
    struct Case {
        int32_t senderType;
        int32_t senderId;
        int32_t code;
        std::vector<std::string> posted;
    };
    // Nine distinct words go in, so an expected line shows how many of them the answer keeps: two
    // for a party change or a removal, six for a status report, a move or level-up choices, then
    // zeros. The party change goes on under the sender's id, while the approvals return to the
    // sender from id 0.
    const std::vector<Case> cases = {
        {2, 200000001, GAMEMESSAGE_PARTY_CHANGED, {"31 14:200000001 -> 6:0 [1 2 0 0 0 0 0 0 0] +0 net"}},
        // Outside a fight moves and status reports are approved unchanged.
        {2, 200000001, GAMEMESSAGE_ACTOR_STATUS, {"32 14:0 -> 2:200000001 [1 2 3 4 5 6 0 0 0] +0 net"}},
        {2, 200000001, GAMEMESSAGE_MOVE_TO, {"33 14:0 -> 2:200000001 [1 2 3 4 5 6 0 0 0] +0 net"}},
        {2, 200000001, GAMEMESSAGE_LEVEL_UP_CHOICES, {"56 14:0 -> 2:200000001 [1 2 3 4 5 6 0 0 0] +0 net"}},
        {27, 0, GAMEMESSAGE_REMOVE_THING, {"75 14:0 -> 6:0 [1 2 0 0 0 0 0 0 0] +0 net"}},
        // Fight commands outside a fight, and codes without a rule here.
        {2, 200000001, GAMEMESSAGE_FIGHT_COMMAND, {}},
        {2, 200000001, GAMEMESSAGE_KEY_COMMAND, {}},
        {2, 200000001, GAMEMESSAGE_ENCOUNTER_EVENT, {}},
        {2, 200000001, 99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> posted = Handle(c.senderType, c.senderId, c.code, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        // Erasing the first element of an empty vector is undefined, so the test stops here if
        // nothing was recorded.
        ASSERT_FALSE(posted.empty());
        posted.erase(posted.begin());  // the message sent in
        EXPECT_EQ(posted, c.posted);
    }
}

TEST_F(DispatchTest, ClassHitPointsRollTheHitDieWithConstitution) {
    testsupport::TestRulesActor* hero = AddCharacter({0, 0, 0});
    hero->characterLevel = 4;
    struct Case {
        int32_t constitution;
        int32_t raised;
        int32_t face;
        int32_t expected;
    };
    // Class 1 rolls a d12. Raising Constitution adds level + 1 only when the
    // modifier goes up; a total below 1 gives 1.
    for (const Case& c : {Case{14, 0, 7, 9}, Case{15, 2, 7, 14}, Case{14, 2, 7, 9}, Case{3, 0, 1, 1}}) {
        SCOPED_TRACE(c.constitution);
        // Index 2 is Constitution, both here and in the second word sent. At 14 the modifier is
        // +2, so 7 + 2 = 9. Raising 15 to 16 lifts the modifier and adds 4 + 1, so 7 + 2 + 5 = 14.
        // Raising 14 to 15 leaves the modifier alone and stays at 9. At 3 the sum is 1 - 4 = -3,
        // which becomes 1.
        hero->abilityScores[2] = c.constitution;
        ScriptedDice dice({ScriptedDice::Face(c.face)});
        Send(ADDRESS_THING, Id(hero), GAMEMESSAGE_LEVEL_UP_CLASS, {1, c.raised});
        const std::vector<sGameMessage> answer = Take(ADDRESS_THING, Id(hero));
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].code, GAMEMESSAGE_LEVEL_UP_CLASS);
        EXPECT_EQ(answer[0].p1, 1);
        EXPECT_EQ(answer[0].p2, c.raised);
        EXPECT_EQ(answer[0].p3, c.expected);
    }
}

TEST_F(DispatchTest, ANetworkClientDropsEverything) {
    game_.state.networkGame = 1;
    services_.server = false;
    const std::vector<std::string> posted =
        Handle(ADDRESS_THING, 200000001, GAMEMESSAGE_PARTY_CHANGED, {1, 2});
    // The single line is the message sent in; the empty queue shows that it was consumed, not left
    // for a later frame.
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(queue_.queue.GetCount(), 0);
}

TEST_F(DispatchTest, AServerDropsRequestsForThingsTheSenderDoesNotDrive) {
    game_.state.networkGame = 1;
    services_.server = true;
    RecordingNetwork session;
    HostForwarder forwarder;
    services_.networkObject = &session;
    queue_.queue.SetForwarder(&forwarder);
    testsupport::TestRulesActor* hero = AddCharacter({0, 0, 0});
    // Machine 7 drives the hero. Its requests pass, those of machine 8 are dropped, and owner 0
    // passes without being the controller.
    session.SetActorController(Id(hero), 7);

    struct Case {
        int32_t owner;
        int32_t code;
        bool relayed;
    };
    for (const Case& c : {Case{7, GAMEMESSAGE_PARTY_CHANGED, true}, Case{8, GAMEMESSAGE_PARTY_CHANGED, false},
                          Case{0, GAMEMESSAGE_PARTY_CHANGED, true}, Case{8, GAMEMESSAGE_LEVEL_UP_CLASS, false},
                          Case{7, GAMEMESSAGE_LEVEL_UP_CLASS, true}}) {
        // Joins owner and code into one number for the failure output: owner 8 with code 31 prints
        // 831.
        SCOPED_TRACE(c.owner * 100 + c.code);
        queue_.queue.PostMessage(ADDRESS_THING, Id(hero), ADDRESS_GAME_MASTER, 0, c.code, 1, 0, 0, 0, 0, 0, 0, true,
                                 0, 0, 0, 0, c.owner);
        ScriptedDice dice({0});
        master_.HandleMessage();
        // A party change is relayed to the game and a class answer returns to the hero, so both
        // addresses are counted. Taking the messages also clears them for the next case.
        const size_t answers = Take(ADDRESS_GAME, 0).size() + Take(ADDRESS_THING, Id(hero)).size();
        EXPECT_EQ(answers, c.relayed ? 1u : 0u);
    }
    // Another machine removes only treasure piles.
    queue_.queue.PostMessage(27, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REMOVE_THING, Id(hero), 0, 0, 0, 0, 0, 0, true,
                             0, 0, 0, 0, 7);
    // Owner 7 does drive the hero, yet the removal is refused: control of a thing gives no right
    // to remove it.
    master_.HandleMessage();
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
    EXPECT_TRUE(log_.Contains("removal of thing"));
    // The forwarder and the session are locals, while the queue and the services belong to the
    // fixture and outlive them, so both pointers are cleared before the test returns.
    queue_.queue.SetForwarder(nullptr);
    services_.networkObject = nullptr;
}

TEST_F(DispatchTest, ShortFramesHandleMessagesButDoNotAdvanceAFight) {
    game_.state.combatSpeed = 4.0f;  // a 30 s turn limit
    master_.combat.active = 1;
    // The 2 serves as a marker: a full frame overwrites it with -1, so its value tells whether
    // that part of Update ran.
    master_.partyLinks[0] = 2;
    Send(ADDRESS_THING, 200000001, GAMEMESSAGE_PARTY_CHANGED, {});
    // Discards the relay of the first party change, so that the count after the short frame covers
    // only the second.
    Take(ADDRESS_GAME, 0);
    queue_.queue.PostMessage(ADDRESS_THING, 5, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_PARTY_CHANGED, 0, 0, 0, 0, 0, 0, 0,
                             false, 0, 0, 0, 0, -1);
    EXPECT_TRUE(master_.Update(1.0f));
    EXPECT_EQ(Take(ADDRESS_GAME, 0).size(), 1u);
    EXPECT_EQ(master_.combat.turnElapsed, 0.0f);
    EXPECT_EQ(master_.partyLinks[0], 2);
    // A frame of 16.0 is long enough to advance the fight, yet in modal mode the turn clock stands
    // still. Back in play mode the same length is added in full.
    game_.state.gameMode = GAME_MODE_MODAL;
    master_.Update(16.0f);
    EXPECT_EQ(master_.combat.turnElapsed, 0.0f);
    game_.state.gameMode = GAME_MODE_PLAY;
    master_.Update(16.0f);
    EXPECT_EQ(master_.combat.turnElapsed, 16.0f);
    EXPECT_EQ(master_.partyLinks[0], -1);
    master_.combat.active = 0;
    master_.ready = 0;
    EXPECT_FALSE(master_.Update(16.0f));
}

TEST_F(DispatchTest, TheDebugKeyAwardsExperienceEveryFrameWhileHeld) {
    const int32_t member = Id(AddCharacter({0, 0, 0}));
    const int32_t outsider = Id(AddCharacter({10, 0, 0}, 10, false));
    platform::KeyState keys;
    platform::SetKeyState(&keys);
    // The key is pressed once and not released, so both updates after the flag is set find it down
    // and award 1000 again.
    keys.HandleKey(platform::SCAN_ADD, true);
    master_.Update(16.0f);
    EXPECT_TRUE(Take(ADDRESS_THING, member).empty());  // the debug flag is off
    game_.state.cheatKeys = 1;
    master_.Update(16.0f);
    master_.Update(16.0f);
    const std::vector<sGameMessage> awards = Take(ADDRESS_THING, member);
    ASSERT_EQ(awards.size(), 2u);
    EXPECT_EQ(awards[0].code, GAMEMESSAGE_AWARD_EXPERIENCE);
    EXPECT_EQ(awards[0].p1, 1000);
    EXPECT_TRUE(Take(ADDRESS_THING, outsider).empty());
    // The key state is a local, so the global pointer to it has to be reset before it goes out of
    // scope.
    platform::SetKeyState(nullptr);
}

}  // namespace
