/*
 * Checks the host's bookkeeping of players without a running engine: the player table, its wire
 * format, and the links from engine objects and actors to players. The fixture builds a fresh
 * wired host for each test, with a test clock, game state and message queue around it. Several
 * tests rely on the IP text as the key of a machine, which both refuses duplicate records and
 * leads from an actor to its player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "platform/time/TestClock.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/TempDir.h"

namespace {

using nettest::WiredHost;

sNetPlayer Player(const char* name, const char* ip, uint32_t id) {
    sNetPlayer player;
    std::string_view(name).copy(player.name, sizeof player.name - 1);
    std::string_view(ip).copy(player.ip, sizeof player.ip - 1);
    player.playerId = id;
    return player;
}

class SessionPlayersTest : public ::testing::Test {
protected:
    testsupport::TempDir folder{true};
    platform::ScopedTestClock clock{5000};
    testsupport::GameStateScope state;
    testsupport::MessageQueueScope queue;
    // Declared last, the host is built after the clock, state and queue and destroyed before them.
    WiredHost host{cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true};
};

TEST_F(SessionPlayersTest, ASixthPlayerAndASecondRecordOfOneMachineAreRefused) {
    for (uint32_t index = 0; index < 5; ++index) {
        const std::string ip = "10.0.0." + std::to_string(index + 1);
        EXPECT_TRUE(host.AddPlayer(Player("Aldo", ip.c_str(), index + 2)));
    }
    EXPECT_FALSE(host.AddPlayer(Player("Bea", "10.0.0.9", 9)));
    EXPECT_EQ(host.GetPlayerCount(), 5);
    ASSERT_TRUE(host.RemovePlayer(4));
    EXPECT_FALSE(host.AddPlayer(Player("Cato", "10.0.0.2", 10)));
    EXPECT_TRUE(host.AddPlayer(Player("Cato", "10.0.0.3", 10)));
    EXPECT_STREQ(host.GetPlayer(1)->ip, "10.0.0.2");
    EXPECT_STREQ(host.GetPlayer(2)->ip, "10.0.0.4");
    EXPECT_STREQ(host.GetPlayer(4)->name, "Cato");
    EXPECT_FALSE(host.RemovePlayer(4));
}

TEST_F(SessionPlayersTest, BlanksOfAPlayerNameBecomeUnderscores) {
    char typed[] = "Red Hawk";
    host.SetPlayerName(typed);
    EXPECT_STREQ(typed, "Red_Hawk");
    EXPECT_EQ(host.GetPlayerName(), "Red_Hawk");
    host.SetPlayerName(std::string_view("A very long name of many words"));
    // The field holds 15 characters and a terminator, so the name is cut in the middle of a word.
    EXPECT_EQ(host.GetPlayerName(), "A_very_long_nam");
}

TEST_F(SessionPlayersTest, ARecordTravelsAs38Bytes) {
    sNetPlayer player = Player("Aldo", "192.168.1.20", 0x01020304);
    player.ready = 1;
    player.lateJoin = 1;
    std::array<uint8_t, sNetPlayer::WIRE_SIZE> bytes{};
    player.Write(bytes);
    // The two 16-byte texts fill bytes 0 to 31. The id follows with its lowest byte first, so
    // 0x01020304 puts 4 at byte 32 and 1 at byte 35, and the flags come after it.
    EXPECT_EQ(bytes[32], 4);
    EXPECT_EQ(bytes[35], 1);
    EXPECT_EQ(bytes[36], 1);
    sNetPlayer back;
    ASSERT_TRUE(back.Read(bytes));
    EXPECT_STREQ(back.name, "Aldo");
    EXPECT_STREQ(back.ip, "192.168.1.20");
    EXPECT_EQ(back.playerId, 0x01020304u);
    // Texts without their terminator are cut inside their fields.
    std::fill(bytes.begin(), bytes.begin() + 32, 'x');
    ASSERT_TRUE(back.Read(bytes));
    EXPECT_EQ(std::strlen(back.name), 15u);
    EXPECT_EQ(std::strlen(back.ip), 15u);
    EXPECT_FALSE(back.Read(std::span<const uint8_t>(bytes.data(), 37)));
}

TEST_F(SessionPlayersTest, RemovingAConnectionTakesItsPlayerWithOneLeftLine) {
    testsupport::LogCapture log;
    ASSERT_TRUE(host.AddPlayer(Player("Aldo", "10.0.0.1", 2)));
    host.AddConnection(40, 2);
    // A second player id for a known object does not replace the first, so object 40 still leads
    // to player 2.
    host.AddConnection(40, 5);
    EXPECT_EQ(host.FindPlayerId(40), 2);
    EXPECT_EQ(host.FindPlayerId(41), -1);
    EXPECT_TRUE(host.RemoveConnection(40));
    EXPECT_EQ(host.GetPlayerCount(), 0);
    EXPECT_FALSE(host.RemoveConnection(40));
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& line) { return line.find("Aldo (10.0.0.1) left") != std::string::npos; }),
              1);
}

TEST_F(SessionPlayersTest, ActorControlKeepsTheFirstMachineOfAnActor) {
    ASSERT_TRUE(host.AddPlayer(Player("Aldo", "10.0.0.1", 2)));
    host.AddActorControl("10.0.0.1", 200000002);
    host.AddActorControl("10.0.0.7", 200000002);
    host.AddActorControl("10.0.0.7", 200000003);
    EXPECT_TRUE(host.HasActorControl("10.0.0.1"));
    EXPECT_TRUE(host.HasActorControl("10.0.0.7"));
    EXPECT_FALSE(host.HasActorControl("10.0.0.2"));
    EXPECT_EQ(host.GetActorControl().at(200000002), "10.0.0.1");
    EXPECT_EQ(host.GetActorController(200000002), 2);
    EXPECT_EQ(host.GetActorController(200000003), -1);
    host.ClearActorControl();
    EXPECT_FALSE(host.HasActorControl("10.0.0.1"));
}

TEST_F(SessionPlayersTest, ThePlayerIdWaitIsTimed) {
    const uint32_t since = GetSystemTime();
    EXPECT_EQ(host.PollLocalPlayerId(since), 0);
    // One millisecond past the limit turns the answer from 0, still waiting, into -1. The system
    // time must be stamped after the advance for the poll to see it.
    clock->Advance(cNetworkObject::PLAYER_ID_WAIT_MS + 1);
    StampSystemTime();
    EXPECT_EQ(host.PollLocalPlayerId(since), -1);
}

}  // namespace
