/*
 * Checks which packets a session agrees to send and which actor position reports it accepts, using
 * a recording network in place of an engine. A report is a text of seven numbers: the actor, five
 * values that become p1 to p5 of a game message, and a gathering marker flag. Accepted reports are
 * seen by draining the actor's message queue, and refused ones must leave it empty. Who may report
 * depends on the side, host or joiner, and on the actor's controller.
 */
#include "net/session/cNetworkObject.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/RecordingNetwork.h"

namespace {

constexpr int32_t ACTOR = 200000002;
constexpr int32_t JOINER = 7;

std::span<const uint8_t> Bytes(const std::string& text) {
    // The span only points into the text, so the text must outlive its use. A temporary made from
    // a literal lasts until the end of the full call expression, which is enough here.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(cNetworkObjectTest, PacketsBelowKindTwoAreNeverSent) {
    testsupport::RecordingNetwork network;
    EXPECT_FALSE(network.Send(1, 0, -1, nullptr, 0));
    EXPECT_FALSE(network.Send(-5, 0, -1, nullptr, 0));
    EXPECT_TRUE(network.Send(2, 0, -1, "hi", 2));
    // A packet without data is allowed; only the kind decides the refusals above.
    EXPECT_TRUE(network.Send(29, 0, -1, nullptr, 0));
}

// On the host a position report is taken only from the player who commands
// the actor, and reaches it as code 36 from the session.
TEST(cNetworkObjectTest, TheHostTakesAReportOnlyFromTheActorsController) {
    testsupport::MessageQueueScope messages;
    testsupport::RecordingNetwork host(true);
    host.SetActorController(ACTOR, JOINER);
    testsupport::LogCapture log;
    EXPECT_FALSE(host.HandleActorState(JOINER + 1, Bytes("200000002 1234 -500 200 4 -1 0")));
    EXPECT_TRUE(log.Contains("player 8 reported actor 200000002, which it does not command"));
    // An actor without a controller is refused on the host even when the sender commands another
    // actor.
    EXPECT_FALSE(host.HandleActorState(JOINER, Bytes("200000003 1234 -500 200 4 -1 0"))) << "nobody's actor";
    EXPECT_TRUE(messages.Drain(ADDRESS_THING, ACTOR).empty());

    EXPECT_TRUE(host.HandleActorState(JOINER, Bytes("200000002 1234 -500 200 4 -1 0")));
    const std::vector<sGameMessage> taken = messages.Drain(ADDRESS_THING, ACTOR);
    ASSERT_EQ(taken.size(), 1u);
    const sGameMessage& m = taken[0];
    EXPECT_EQ(m.code, GAMEMESSAGE_NET_ACTOR_UPDATE);
    EXPECT_EQ(m.senderType, ADDRESS_NETWORK);
    EXPECT_EQ(m.senderId, 0);
    EXPECT_EQ(m.p1, 1234);
    EXPECT_EQ(m.p2, -500);
    EXPECT_EQ(m.p3, 200);
    EXPECT_EQ(m.p4, 4);
    EXPECT_EQ(m.p5, -1);
}

// A joiner takes reports from the host only, and none about its own actors.
TEST(cNetworkObjectTest, AJoinerTakesReportsFromTheHostAboutOthersActors) {
    testsupport::MessageQueueScope messages;
    testsupport::RecordingNetwork joiner(false);
    joiner.SetLocalPlayerId(JOINER);
    // No controller is set for the actor yet, so it does not count as the joiner's own and the
    // host's report is taken.
    EXPECT_TRUE(joiner.HandleActorState(cNetworkObject::HOST_PLAYER_ID, Bytes("200000002 0 0 200 4 -1 0")));
    EXPECT_FALSE(joiner.HandleActorState(JOINER + 1, Bytes("200000002 0 0 200 4 -1 0")));
    joiner.SetActorController(ACTOR, JOINER);
    EXPECT_FALSE(joiner.HandleActorState(cNetworkObject::HOST_PLAYER_ID, Bytes("200000002 0 0 200 4 -1 0")));
    // Only the first of the three reports was posted; the wrong sender and the joiner's own actor
    // added nothing.
    EXPECT_EQ(messages.Drain(ADDRESS_THING, ACTOR).size(), 1u);
}

TEST(cNetworkObjectTest, AReportFromAGatheringMarkerEntersTheGameMastersCount) {
    testsupport::GameStateScope game;
    CGameMaster master;
    game.state.gameMaster = &master;
    testsupport::MessageQueueScope messages;
    testsupport::RecordingNetwork host(true);
    host.SetActorController(ACTOR, JOINER);
    // The last number is 1 here instead of 0, which enters the reporting actor in the game
    // master's marker list.
    ASSERT_TRUE(host.HandleActorState(JOINER, Bytes("200000002 0 0 200 4 -1 1")));
    EXPECT_EQ(master.markerPlayers[0], ACTOR);
}

// Malformed reports change nothing: exactly seven decimal numbers separated
// by single spaces, within the packet's size.
TEST(cNetworkObjectTest, MalformedReportsAreDropped) {
    testsupport::MessageQueueScope messages;
    testsupport::RecordingNetwork host(true);
    host.SetActorController(ACTOR, JOINER);
    for (const std::string& text : {
             // The texts break the form in different ways: too few or too many numbers, a letter,
             // extra spaces, a line end, a plus sign, a value beyond 32 bits, a fraction and a
             // trailing zero byte. The last one has seven valid numbers, but its padding makes it
             // 20 + 90 + 1 = 111 characters long.
             std::string(""),
             std::string("200000002 1 2 3 4 5"),
             std::string("200000002 1 2 3 4 5 6 7"),
             std::string("200000002 1 2 3 4 5 x"),
             std::string("200000002  1 2 3 4 5 6"),
             std::string(" 200000002 1 2 3 4 5 6"),
             std::string("200000002 1 2 3 4 5 6 "),
             std::string("200000002 1 2 3 4 5 6\n"),
             std::string("200000002 +1 2 3 4 5 6"),
             std::string("200000002 99999999999 2 3 4 5 6"),
             std::string("200000002 1.5 2 3 4 5 6"),
             std::string("200000002 1 2 3 4 5 6") + std::string(1, '\0'),
             std::string("200000002 1 2 3 4 5 ") + std::string(90, '0') + "6",
         }) {
        // A new capture for each text makes every refusal show its own log line.
        testsupport::LogCapture log;
        EXPECT_FALSE(host.HandleActorState(JOINER, Bytes(text))) << text;
        EXPECT_TRUE(log.Contains("dropped a malformed position report")) << text;
    }
    EXPECT_TRUE(messages.Drain(ADDRESS_THING, ACTOR).empty());
    // The same sender and actor pass with a well-formed text, so the refusals above came from the
    // form and not from the controller check.
    EXPECT_TRUE(host.HandleActorState(JOINER, Bytes("200000002 -1 -2 -3 4 -1 0")));
}

}  // namespace
