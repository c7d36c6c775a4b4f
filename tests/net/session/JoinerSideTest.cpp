// The joining side's handshake, heartbeat watch and packets, with the
// engine replaced by a record of what the joiner hands it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetPacket.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "things/cActor.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"
#include "tests/net/engine/PumpClock.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/ActorWorld.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t HOST_OBJECT = 10;

// Builds the bytes as they cross the wire: the header first, then the data directly behind it. The
// byte count comes from the data, so Text("1") gives NET_HEADER_SIZE + 1 bytes with a count of 1.
// The transfer fields keep their defaults; HearSave fills those in itself for payloads sent in
// pieces.
std::vector<uint8_t> Packet(int32_t kind, int32_t sender, const std::vector<uint8_t>& data) {
    sNetPacketHeader header;
    header.kind = kind;
    header.sender = sender;
    header.byteCount = static_cast<int32_t>(data.size());
    std::vector<uint8_t> bytes(NET_HEADER_SIZE + data.size());
    header.Write(bytes);
    std::copy(data.begin(), data.end(), bytes.begin() + NET_HEADER_SIZE);
    return bytes;
}

// The text goes out without a closing zero, so an empty string makes a packet that is a bare
// header.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// googletest builds a new fixture for each test, so a test starts with its own folder and with the
// clock back at 100000. Nothing here resets the process-wide pointers, such as the message manager
// and the game state; tests that set those through their setters put them back to null themselves.
class JoinerSideTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the stamp is taken with the test's clock already in
    // place.
    void SetUp() override { StampSystemTime(); }
    // The clock and the stamp move together. Advancing the clock alone would leave code that reads
    // the stamped time at the old moment.
    void Pass(uint32_t milliseconds) {
        clock_->Advance(milliseconds);
        StampSystemTime();
    }
    // A joiner that knows the host and its own player id.
    static void MeetHost(nettest::WiredJoiner& joiner) { joiner.AddConnection(HOST_OBJECT, cNetworkObject::HOST_PLAYER_ID); }
    // Receiving and handling are separate steps on the joiner. Doing both here means the packet
    // has taken its effect when Hear returns, so a test can check the state on the next line.
    // Passing 3 as the sender plays another joiner.
    static void Hear(nettest::WiredJoiner& joiner, int32_t kind, const std::string& text,
                     int32_t sender = cNetworkObject::HOST_PLAYER_ID) {
        joiner.ReceiveUpdate(60, Packet(kind, sender, Text(text)));
        joiner.HandlePackets();
    }
    // A save payload arriving as a transfer from the host.
    static void HearSave(nettest::WiredJoiner& joiner, const std::vector<uint8_t>& payload, int32_t transferId) {
        const int32_t pieces = PieceCountOf(static_cast<uint32_t>(payload.size()));
        for (int32_t index = 0; index < pieces; ++index) {
            const size_t from = static_cast<size_t>(index) * NET_PIECE_SIZE;
            // The last piece carries what is left over, so the copy below stays inside the payload
            // when its size is no multiple of NET_PIECE_SIZE.
            const size_t length = std::min<size_t>(NET_PIECE_SIZE, payload.size() - from);
            sNetPacketHeader header;
            header.kind = NETPACKET_SAVE_GAME;
            header.sender = cNetworkObject::HOST_PLAYER_ID;
            // The count in the header is that of this piece, not of the payload. The transfer id
            // and the piece count stay the same through the loop, and the index tells the pieces
            // apart.
            header.byteCount = static_cast<int32_t>(length);
            header.transferId = transferId;
            header.pieceIndex = index;
            header.pieceCount = pieces;
            std::vector<uint8_t> bytes(NET_HEADER_SIZE + length);
            header.Write(bytes);
            std::copy(payload.begin() + static_cast<std::ptrdiff_t>(from),
                      payload.begin() + static_cast<std::ptrdiff_t>(from + length), bytes.begin() + NET_HEADER_SIZE);
            joiner.ReceiveUpdate(60, bytes);
        }
        // Handled once, after the last piece is in, so the joiner has the whole transfer before it
        // looks at its packets.
        joiner.HandlePackets();
    }
    // Counts over everything handed out since the joiner was made, so expected counts grow through
    // a test instead of starting again. It counts pieces: a message that leaves as a transfer
    // would count once for each piece.
    static int Sent(const nettest::WiredJoiner& joiner, int32_t kind) {
        int count = 0;
        for (const auto& piece : joiner.handed) count += piece.Header().kind == kind ? 1 : 0;
        return count;
    }

    testsupport::TempDir folder_{true};
    nettest::ScopedPumpClock clock_{100000};
};

TEST_F(JoinerSideTest, TheHandshakeReachesTheLobbyOrItsFailureState) {
    struct Case {
        const char* what;
        const char* passwordAnswer;
        const char* joinAnswer;
        int32_t state;
    };
    // A null join answer ends the case after the password step, because a joiner with a refused
    // password sends no join request that could be answered.
    const Case cases[] = {
        {"accepted", "1", "1", NETSTATE_JOINED},
        {"wrong password", "0", nullptr, NETSTATE_WRONG_PASSWORD},
        {"refused join", "1", "0", NETSTATE_JOIN_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nettest::WiredJoiner joiner(5);
        joiner.SetSessionPassword("Secret");
        joiner.SetSessionState(NETSTATE_WAIT_HOST);
        joiner.Tick();
        EXPECT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_HOST) << "the host is not known yet";
        MeetHost(joiner);
        // Two ticks take the joiner from waiting for the host to having sent the password. One
        // would not be enough to count on the state checked next.
        joiner.Tick();
        joiner.Tick();
        ASSERT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_PASSWORD_ANSWER);
        ASSERT_EQ(Sent(joiner, NETPACKET_PASSWORD), 1);
        // This refers into the joiner's record of handed pieces, so it is read before the next
        // Tick can add to that record.
        const auto& password = joiner.handed.back().bytes;
        EXPECT_EQ(std::string(password.begin() + NET_HEADER_SIZE, password.end()), "Secret");
        Hear(joiner, NETPACKET_PASSWORD_ANSWER, c.passwordAnswer);
        if (c.joinAnswer != nullptr) {
            joiner.Tick();
            ASSERT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_JOIN_ANSWER);
            ASSERT_EQ(Sent(joiner, NETPACKET_JOIN_REQUEST), 1);
            Hear(joiner, NETPACKET_JOIN_ANSWER, c.joinAnswer);
        }
        EXPECT_EQ(joiner.GetSessionState(), c.state);
    }
}

// The first join and the rejoin share the state that waits for the password answer, so the joiner
// has to remember which way it came. The test checks that the way back leads to the late join
// request and that no plain join request goes out.
TEST_F(JoinerSideTest, AReconnectedJoinerGivesThePasswordBeforeItAsksToRejoin) {
    nettest::WiredJoiner joiner(5);
    joiner.SetSessionPassword("Secret");
    joiner.SetSessionState(NETSTATE_REJOIN_WAIT_HOST);
    joiner.Tick();
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_REJOIN_WAIT_HOST) << "the host is not known yet";
    MeetHost(joiner);
    joiner.Tick();
    joiner.Tick();
    ASSERT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_PASSWORD_ANSWER);
    ASSERT_EQ(Sent(joiner, NETPACKET_PASSWORD), 1);
    EXPECT_EQ(Sent(joiner, NETPACKET_LATE_JOIN_REQUEST), 0);
    Hear(joiner, NETPACKET_PASSWORD_ANSWER, "1");
    joiner.Tick();
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_LATE_JOIN_ANSWER);
    EXPECT_EQ(Sent(joiner, NETPACKET_LATE_JOIN_REQUEST), 1);
    EXPECT_EQ(Sent(joiner, NETPACKET_JOIN_REQUEST), 0);
}

TEST_F(JoinerSideTest, SilenceEndsInNoAnswerAfterTheFourthSend) {
    testsupport::LogCapture log;
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_SEND_PASSWORD);
    // The bound of 40 steps, 40 seconds of test time, makes a joiner that keeps on trying fail the
    // check below instead of hanging the test.
    for (int step = 0; step < 40 && joiner.GetSessionState() != NETSTATE_NO_ANSWER; ++step) {
        joiner.Tick();
        Pass(1000);
    }
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_NO_ANSWER);
    // The first send and three resends.
    EXPECT_EQ(Sent(joiner, NETPACKET_PASSWORD), 4);
}

TEST_F(JoinerSideTest, TheHandshakeAsAWholeHasATimeLimit) {
    // A host that answers every password but never the join request keeps
    // the joiner no longer than the limit, however it resets the resends.
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_CONNECTED);
    uint32_t waited = 0;
    // The loop may run a second past the limit so that it ends even if the joiner does not give
    // up; the state check after it then fails.
    while (waited <= cClientObject::HANDSHAKE_LIMIT_MS + 1000 && joiner.GetSessionState() != NETSTATE_NO_ANSWER) {
        joiner.Tick();
        if (joiner.GetSessionState() == NETSTATE_WAIT_PASSWORD_ANSWER) Hear(joiner, NETPACKET_PASSWORD_ANSWER, "1");
        if (joiner.GetSessionState() == NETSTATE_WAIT_JOIN_ANSWER) {
            // A hostile host sends the joiner back to the password step.
            joiner.SetSessionState(NETSTATE_SEND_PASSWORD);
        }
        Pass(500);
        // Added after the tick, so on leaving the loop the sum is one step ahead of the tick that
        // gave up. A joiner that gives up at the limit + 500 leaves the sum at the limit + 1000,
        // the largest value the last check accepts.
        waited += 500;
    }
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_NO_ANSWER);
    EXPECT_LE(waited, cClientObject::HANDSHAKE_LIMIT_MS + 1000);
}

TEST_F(JoinerSideTest, HeartbeatMissesAtSixTwelveAndEighteenSecondsLoseTheConnection) {
    testsupport::LogCapture log;
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_RUNNING);
    // No miss is counted before the first heartbeat of the session.
    Pass(20000);
    joiner.Tick();
    EXPECT_FALSE(log.Contains("Client missed heartbeat"));
    Hear(joiner, NETPACKET_HEARTBEAT, "");
    // Times are milliseconds since the heartbeat, with the misses logged by then. A miss needs
    // more than 6000 ms and is timed from the tick that noticed the one before. The first is
    // noticed at 6001, so 12001 is exactly 6000 later and adds none. 12003 adds the second, and
    // 18004, which is 6001 after that, the third.
    const struct {
        uint32_t at;
        int misses;
    } steps[] = {{5999, 0}, {6001, 1}, {12001, 1}, {12003, 2}, {18004, 3}};
    uint32_t now = 0;
    for (const auto& step : steps) {
        // Pass takes a span, not a moment, so the steps become waits of 5999, 2, 6000, 2 and 6001
        // ms.
        Pass(step.at - now);
        now = step.at;
        joiner.Tick();
        size_t count = 0;
        for (const std::string& line : log.Lines()) {
            // The full sentence is searched for, because the disconnect line also begins with
            // "Client missed heartbeat" but goes on with "3 in a row" and must not be counted as a
            // fourth miss.
            count += line.find("Client missed heartbeat from server.") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(count, static_cast<size_t>(step.misses)) << step.at;
    }
    EXPECT_TRUE(log.Contains("Client missed heartbeat 3 in a row from server....disconnecting"));
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_CONNECTION_LOST);
    EXPECT_FALSE(joiner.IsConnected());
}

TEST_F(JoinerSideTest, PacketsOnlyCountFromTheHostAndOnlyInTheirStates) {
    testsupport::LogCapture log;
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_WAIT_PASSWORD_ANSWER);
    // Another joiner cannot answer for the host.
    Hear(joiner, NETPACKET_PASSWORD_ANSWER, "0", 3);
    // The answer was "0", which from the host would have ended in the wrong-password state, so an
    // unchanged state shows that the packet was ignored.
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_PASSWORD_ANSWER);
    EXPECT_TRUE(log.Contains("did not come from the host"));
    // A join answer is no password answer.
    Hear(joiner, NETPACKET_JOIN_ANSWER, "1");
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_WAIT_PASSWORD_ANSWER);
    // The world seed and the session name count in any state.
    Hear(joiner, NETPACKET_WORLD_SEED, "4000000000l");
    Hear(joiner, NETPACKET_SESSION_NAME, "Caverns");
    // The seed is above 2147483647, so it has to be read as an unsigned number. The "l" after the
    // digits is accepted, while the "x" in the next seed makes the joiner keep the old one.
    EXPECT_EQ(joiner.GetWorldSeed(), 4000000000u);
    EXPECT_EQ(joiner.GetSessionName(), "Caverns");
    Hear(joiner, NETPACKET_WORLD_SEED, "12x");
    EXPECT_EQ(joiner.GetWorldSeed(), 4000000000u);
    // A kick ends in state 33; the session end of a running session in 32.
    joiner.SetSessionState(NETSTATE_JOINED);
    Hear(joiner, NETPACKET_KICKED, "");
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_KICKED);
    joiner.SetSessionState(NETSTATE_RUNNING);
    Hear(joiner, NETPACKET_SESSION_END, "");
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_SESSION_CLOSED);
}

// The start has two effects that come at different times. The lobby message is posted at once,
// while the change to the lobby state is held back until the outgoing transfer is done.
TEST_F(JoinerSideTest, TheHostsStartArrivingWhileThisMachineSendsATransferWaitsForTheTransfersEnd) {
    cMessageManager queue;
    SetMessageManager(&queue);
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_JOINED);
    // The character upload leaves as a transfer.
    const std::vector<uint8_t> upload(2000, 0x5A);
    ASSERT_TRUE(joiner.Send(NETPACKET_CHARACTER_UPLOAD, 0, cNetworkObject::HOST_PLAYER_ID, upload.data(),
                            static_cast<uint32_t>(upload.size())));
    ASSERT_EQ(joiner.GetSessionState(), NETSTATE_TRANSFER);
    Hear(joiner, NETPACKET_NEW_GAME, "45 0 9 12345 0 0");
    sGameMessage message;
    ASSERT_NE(queue.GetMessage(message, ADDRESS_MULTIPLAYER_SCREEN, 3), GAMEMESSAGE_NONE);
    EXPECT_EQ(message.code, GAMEMESSAGE_LOBBY_UPDATE);
    // The third and fourth numbers of the packet's text, 9 and 12345, arrive as p3 and p4.
    EXPECT_EQ(message.p3, 9);
    EXPECT_EQ(message.p4, 12345);
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_TRANSFER);
    // SendFrame moves the pieces out and Tick lets the joiner notice the end of the transfer, so
    // both are needed in a frame. The bound stops the loop if the transfer does not finish.
    for (int frame = 0; frame < 40 && joiner.GetSessionState() == NETSTATE_TRANSFER; ++frame) {
        joiner.SendFrame();
        joiner.Tick();
    }
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_IN_LOBBY);
    // The queue lives on this test's stack, so the global pointer to it must be cleared before the
    // test returns.
    SetMessageManager(nullptr);
}

TEST_F(JoinerSideTest, LosingTheHostWhileSendingATransferOfTheRunningGameOffersTheReconnect) {
    struct Case {
        int32_t state;
        int32_t following;
        int32_t after;
    };
    // During a transfer the state itself does not tell whether a game was running; the state that
    // follows it does. With NETSTATE_RUNNING to follow, the loss counts as a lost connection, the
    // state Reconnect starts from. With the lobby to follow, the session is closed. The 0 stands
    // where no transfer is going on.
    const Case cases[] = {
        {NETSTATE_RUNNING, 0, NETSTATE_CONNECTION_LOST},
        {NETSTATE_TRANSFER, NETSTATE_RUNNING, NETSTATE_CONNECTION_LOST},
        {NETSTATE_TRANSFER, NETSTATE_IN_LOBBY, NETSTATE_SESSION_CLOSED},
        {NETSTATE_JOINED, 0, NETSTATE_SESSION_CLOSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        nettest::WiredJoiner joiner(5);
        MeetHost(joiner);
        joiner.SetSessionState(c.state);
        joiner.followingState = c.following;
        joiner.OnServerDrop();
        EXPECT_EQ(joiner.GetSessionState(), c.after);
        EXPECT_FALSE(joiner.IsConnected());
    }
}

TEST_F(JoinerSideTest, TheHostsCampaignSeedMakesTheSameCampaignHere) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(4000000000u));
    // Taken by value, because the campaign behind the pointer is freed on the next line.
    const sRandomDungeonState expected = *spRandomWorld;
    // Freed before the joiner hears anything, so that the null checks below show that a malformed
    // seed made no campaign, and the later comparison is with one made from the packet.
    CRandomDungeon::FreeCampaignState();
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_JOINED);
    testsupport::LogCapture log;
    // Nothing at all, a letter after the digits, a minus sign, and a number above 4294967295, the
    // largest a 32-bit seed can hold.
    for (const char* malformed : {"", "12x", "-3", "99999999999"}) {
        Hear(joiner, NETPACKET_CAMPAIGN_SEED, malformed);
        EXPECT_EQ(spRandomWorld, nullptr) << malformed;
    }
    EXPECT_TRUE(log.Contains("dropped a malformed campaign seed"));
    Hear(joiner, NETPACKET_CAMPAIGN_SEED, "4000000000");
    ASSERT_NE(spRandomWorld, nullptr);
    EXPECT_EQ(spRandomWorld->worldSeed, expected.worldSeed);
    for (size_t site = 0; site < expected.sites.size(); ++site) {
        SCOPED_TRACE(site);
        EXPECT_EQ(spRandomWorld->sites[site].levelCount, expected.sites[site].levelCount);
        EXPECT_EQ(spRandomWorld->sites[site].width, expected.sites[site].width);
        EXPECT_EQ(spRandomWorld->sites[site].levels[0].layoutSeed, expected.sites[site].levels[0].layoutSeed);
    }
    // The campaign is global and would otherwise still be there for the next test that expects
    // none.
    CRandomDungeon::FreeCampaignState();
}

// The host relays a player's entry at a gathering marker as two numbers and
// a space; the second is the character that stands in it.
TEST_F(JoinerSideTest, TheHostsMarkerReportEntersTheCharacterIntoTheGameMastersCount) {
    testsupport::GameStateScope game;
    CGameMaster master;
    game.state.gameMaster = &master;
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_RUNNING);
    testsupport::LogCapture log;
    // Counts the entries that hold an id. Free entries hold -1, so when the count of -1 equals the
    // size of the list, no one has been entered.
    const auto entered = [&master](int32_t id) {
        return std::count(master.markerPlayers.begin(), master.markerPlayers.end(), id);
    };
    // In order: nothing, no closing space, a letter for the character, two spaces between the
    // numbers, a third number, a character too large for 32 bits, the first number missing, and a
    // good report followed by 200 more spaces.
    for (const std::string& malformed :
         {std::string(""), std::string("7 200000002"), std::string("7 x "), std::string("7  200000002 "),
          std::string("7 200000002 9 "), std::string("7 99999999999 "), std::string(" 200000002 "),
          "7 200000002 " + std::string(200, ' ')}) {
        Hear(joiner, NETPACKET_MARKER_PLAYER, malformed);
        EXPECT_EQ(entered(-1), static_cast<long>(master.markerPlayers.size())) << '"' << malformed << '"';
    }
    EXPECT_TRUE(log.Contains("dropped a malformed marker report"));
    Hear(joiner, NETPACKET_MARKER_PLAYER, "7 200000002 ", 3);
    EXPECT_EQ(entered(200000002), 0) << "only the host's packets count";
    Hear(joiner, NETPACKET_MARKER_PLAYER, "7 200000002 ");
    Hear(joiner, NETPACKET_MARKER_PLAYER, "8 200000002 ");
    // The same character reported with 7 and then with 8 is entered once. The count is of
    // characters, so a repeated report must not add to it.
    EXPECT_EQ(entered(200000002), 1);
    Hear(joiner, NETPACKET_MARKER_PLAYER, "7 200000003 ");
    EXPECT_EQ(entered(200000003), 1);
}

TEST_F(JoinerSideTest, AnEncounterListIsCutToTenAndAShortOneFilledWithMinusOne) {
    sGameState state;
    SetGameState(&state);
    // The joiner has not met the host here. The host's player id in the packet header is enough
    // for the list to be taken.
    nettest::WiredJoiner joiner(5);
    joiner.SetSessionState(NETSTATE_RUNNING);
    // The long list comes first on purpose. It fills the ten entries, so the short one has to
    // overwrite entries 3 to 9 with -1 and not merely leave them as they were.
    for (const int pairs : {12, 3}) {
        SCOPED_TRACE(pairs);
        // A pair is two 4-byte words, the encounter number and the instance, so 12 pairs make 96
        // bytes.
        std::vector<uint8_t> data(static_cast<size_t>(pairs) * 8);
        for (int n = 0; n < pairs * 2; ++n) {
            const int32_t word = 100 + n;
            std::memcpy(data.data() + n * 4, &word, 4);
        }
        joiner.ReceiveUpdate(60, Packet(NETPACKET_ENCOUNTERS, cNetworkObject::HOST_PLAYER_ID, data));
        joiner.HandlePackets();
        for (int n = 0; n < sGameState::NETWORK_ENCOUNTER_COUNT; ++n) {
            const bool sent = n < std::min(pairs, 10);
            // The words count up from 100, so pair n starts at 100 + 2n: entry 2 holds 104 and
            // 105. With 12 pairs sent, the last two, from 120 on, are cut off.
            EXPECT_EQ(state.networkEncounters[n].encounterNumber, sent ? 100 + 2 * n : -1) << n;
            EXPECT_EQ(state.networkEncounters[n].instance, sent ? 101 + 2 * n : -1) << n;
        }
    }
    SetGameState(nullptr);
}

TEST_F(JoinerSideTest, ARefusedUploadIsAskedForAgainAfterAWhile) {
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_JOINED);
    // The host refuses by sending the request back. Its text names the character, 200000001, and
    // the slot, 2, and the joiner later repeats it unchanged.
    Hear(joiner, NETPACKET_UPLOAD_REQUEST, "200000001 2 0\n");
    joiner.Tick();
    EXPECT_EQ(Sent(joiner, NETPACKET_UPLOAD_REQUEST), 0);
    Pass(cClientObject::UPLOAD_RETRY_MS + 1);
    joiner.Tick();
    ASSERT_EQ(Sent(joiner, NETPACKET_UPLOAD_REQUEST), 1);
    const auto& bytes = joiner.handed.back().bytes;
    EXPECT_EQ(std::string(bytes.begin() + NET_HEADER_SIZE, bytes.end()), "200000001 2 0\n");
    // A choice the host keeps refusing is asked for a few times, then given
    // up; another choice is asked for again.
    testsupport::LogCapture log;
    // Starts at 2 because the first refusal was answered above. The last round refuses once more
    // than there are retries, and that refusal brings the log line and no further request.
    for (int refusal = 2; refusal <= cClientObject::UPLOAD_RETRIES + 1; ++refusal) {
        Hear(joiner, NETPACKET_UPLOAD_REQUEST, "200000001 2 0\n");
        Pass(cClientObject::UPLOAD_RETRY_MS + 1);
        joiner.Tick();
    }
    EXPECT_EQ(Sent(joiner, NETPACKET_UPLOAD_REQUEST), cClientObject::UPLOAD_RETRIES);
    // The "4 times" is UPLOAD_RETRIES + 1 written out, so this text has to change along with that
    // constant.
    EXPECT_TRUE(log.Contains("refused the character 200000001 for slot 2 4 times"));
    Hear(joiner, NETPACKET_UPLOAD_REQUEST, "216777350 3 0\n");
    Pass(cClientObject::UPLOAD_RETRY_MS + 1);
    joiner.Tick();
    // One more than before: the new choice has its own count of refusals and is not held back by
    // the one given up.
    EXPECT_EQ(Sent(joiner, NETPACKET_UPLOAD_REQUEST), cClientObject::UPLOAD_RETRIES + 1);
}

TEST_F(JoinerSideTest, ReconnectWithoutAHostAddressFails) {
    nettest::WiredJoiner joiner(5);
    joiner.SetSessionState(NETSTATE_CONNECTION_LOST);
    EXPECT_FALSE(joiner.Reconnect());
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_RECONNECT_FAILED);
    // A new joiner has not lost a connection, so it is turned down for its state, not for the
    // missing address. Both ways end in the same failure state.
    nettest::WiredJoiner idle(5);
    EXPECT_FALSE(idle.Reconnect()) << "only after a lost connection";
    EXPECT_EQ(idle.GetSessionState(), NETSTATE_RECONNECT_FAILED);
}

TEST_F(JoinerSideTest, TheHostsSavedGameIsWrittenAndLoadedAndAFolderInItsNameRefused) {
    cMessageManager queue;
    SetMessageManager(&queue);
    const std::vector<uint8_t> save(5000, 0x33);
    struct Case {
        const char* name;
        int32_t state;
        bool loaded;
        int32_t after;
        int32_t number;
    };
    // The number is the digits of the save's name, handed on in the load message. A joiner in the
    // lobby's joined state moves on when the save is in, a late joiner keeps its state, and a
    // running game takes no save.
    const Case cases[] = {
        {"tqs_0000000005.sav", NETSTATE_JOINED, true, NETSTATE_IN_LOBBY, 5},
        {"tqs_0000000006.sav", NETSTATE_LATE_JOIN_ACCEPTED, true, NETSTATE_LATE_JOIN_ACCEPTED, 6},
        {"../tqs_0000000008.sav", NETSTATE_JOINED, false, NETSTATE_JOINED, 0},
        {"save.sav", NETSTATE_JOINED, false, NETSTATE_JOINED, 0},
        {"tqs_0000000009.sav", NETSTATE_RUNNING, false, NETSTATE_RUNNING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nettest::WiredJoiner joiner(5);
        joiner.SetSessionState(c.state);
        std::vector<uint8_t> payload;
        if (!PackPayload(c.name, save, payload)) {
            // A name the packer refuses is put in by hand.
            ASSERT_TRUE(PackPayload("x", save, payload));
            std::string head(c.name);
            head += " 5000 " + std::to_string(payload.size() - NET_COMPRESSED_HEAD);
            // The head has a fixed size and its text is shorter, so the rest is cleared to zeros
            // and nothing of the head packed for "x" remains. The text is the name, the unpacked
            // size and the packed size, with a space between them.
            std::fill(payload.begin(), payload.begin() + NET_COMPRESSED_HEAD, 0);
            std::copy(head.begin(), head.end(), payload.begin());
        }
        HearSave(joiner, payload, 1234);
        const std::string path = std::string("mpsaves/") + c.name;
        // For the name with a folder in it this path leads out of mpsaves, so the check looks at
        // the very place where such a file would land.
        EXPECT_EQ(platform::PathExists(path), c.loaded);
        if (c.loaded) {
            EXPECT_EQ(platform::FileSize(path), 5000);
        }
        sGameMessage load;
        // Reading also takes the message out, which leaves the queue, shared by the cases, empty
        // for the next one.
        const bool posted = queue.GetMessage(load, 6, 0) != 0;
        EXPECT_EQ(posted, c.loaded);
        if (posted) {
            EXPECT_EQ(load.code, GAMEMESSAGE_LOAD_GAME);
            EXPECT_EQ(load.p1, c.number);
        }
        EXPECT_EQ(joiner.GetSessionState(), c.after);
    }
    SetMessageManager(nullptr);
}

// The object states of the host's save come before it, under the save's
// name with ".sta": written beside the save when it comes, and only then;
// states of another save, of a name that is no save's or of a size that is
// no state file's are dropped, and the save loads without them.
TEST_F(JoinerSideTest, TheHostsObjectStatesAreWrittenBesideTheirSaveOnly) {
    cMessageManager queue;
    SetMessageManager(&queue);
    const std::vector<uint8_t> save(5000, 0x33);
    std::vector<uint8_t> states(460000, 0);
    // One byte that is not zero, well inside the block, lets the comparison at the end notice
    // states that were shifted or replaced by zeros.
    states[12345] = 0x44;
    struct Case {
        const char* what;
        const char* statesName;
        size_t statesSize;
        const char* saveName;
        bool ownSave;
        // Where the save and its states are written; "" none.
        const char* written;
        bool statesWritten;
        bool dropLogged;
    };
    // States with a wrong size or name are refused on arrival and logged. States of another save
    // look right by themselves and are left out without that log line. In the second case this
    // machine already has a save 6, so the host's is written as 5, and the states follow the name
    // written, not the name sent.
    const Case cases[] = {
        {"the states, then their save", "tqs_0000000006.sav.sta", 460000, "tqs_0000000006.sav", false,
         "mpsaves/tqs_0000000006.sav", true, false},
        {"beside the next free number", "tqs_0000000006.sav.sta", 460000, "tqs_0000000006.sav", true,
         "mpsaves/tqs_0000000005.sav", true, false},
        {"the states of another save", "tqs_0000000005.sav.sta", 460000, "tqs_0000000006.sav", false,
         "mpsaves/tqs_0000000006.sav", false, false},
        {"cut states", "tqs_0000000006.sav.sta", 1000, "tqs_0000000006.sav", false, "mpsaves/tqs_0000000006.sav",
         false, true},
        {"too many states", "tqs_0000000006.sav.sta", 460001, "tqs_0000000006.sav", false,
         "mpsaves/tqs_0000000006.sav", false, true},
        {"states of no save's name", "notes.sta", 460000, "tqs_0000000006.sav", false, "mpsaves/tqs_0000000006.sav",
         false, true},
        {"states without their save", "tqs_0000000006.sav.sta", 460000, nullptr, false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, in place of the fixture's, so that files written by one case are
        // not found by the next.
        testsupport::TempDir folder(true);
        if (c.ownSave) {
            platform::MakeDirectory("mpsaves");
            ASSERT_TRUE(platform::WriteWholeFile("mpsaves/tqs_0000000006.sav", "this machine's own"));
        }
        nettest::WiredJoiner joiner(5);
        joiner.SetSessionState(NETSTATE_LATE_JOIN_ACCEPTED);
        std::vector<uint8_t> sentStates(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(
                                                                             std::min(c.statesSize, states.size())));
        // Cuts nothing here but adds the one extra byte of the 460001 case, which the copy above
        // cannot take from the 460000 bytes there are.
        sentStates.resize(c.statesSize, 0);
        std::vector<uint8_t> payload;
        ASSERT_TRUE(PackPayload(c.statesName, sentStates, payload));
        testsupport::LogCapture log;
        HearSave(joiner, payload, 1234);
        if (c.saveName != nullptr) {
            ASSERT_TRUE(PackPayload(c.saveName, save, payload));
            // Another transfer id than that of the states, so the two are told apart as separate
            // transfers.
            HearSave(joiner, payload, 1235);
        }
        sGameMessage load;
        // States alone post no load message; it is the save that starts the loading.
        EXPECT_EQ(queue.GetMessage(load, 6, 0) != 0, c.written[0] != '\0');
        EXPECT_EQ(log.Contains("NETWORK: dropped object states from the host"), c.dropLogged);
        const std::vector<std::string> stateFiles = platform::ListFiles("mpsaves", "*.sta");
        if (c.written[0] == '\0') {
            EXPECT_TRUE(stateFiles.empty());
            EXPECT_TRUE(platform::ListFiles("mpsaves", "*.sav").empty());
            continue;
        }
        EXPECT_EQ(platform::FileSize(c.written), 5000);
        EXPECT_EQ(platform::PathExists(std::string(c.written) + ".sta"), c.statesWritten);
        // Counting the files also catches states written under some other name than that of the
        // save.
        EXPECT_EQ(stateFiles.size(), c.statesWritten ? 1u : 0u);
        if (c.statesWritten) {
            std::string written;
            ASSERT_TRUE(platform::ReadWholeFile(std::string(c.written) + ".sta", written));
            EXPECT_EQ(written, std::string(states.begin(), states.end()));
        }
    }
    SetMessageManager(nullptr);
}

// A joiner believes a busy report only when the host passes it on, and
// never one about a character this machine commands itself.
TEST_F(JoinerSideTest, BusyReportsCountFromTheHostAboutOthersCharacters) {
    testsupport::ActorWorld scene;
    cActor* actor = scene.SpawnWalker(Vector3(0, 0, 0));
    ASSERT_NE(actor, nullptr);
    const std::string id = std::to_string(actor->id);
    nettest::WiredJoiner joiner(5);
    MeetHost(joiner);
    joiner.SetSessionState(NETSTATE_RUNNING);
    testsupport::LogCapture log;
    Hear(joiner, NETPACKET_ACTOR_BUSY, id + " 1", 3);
    EXPECT_EQ(actor->remoteReport, 0);
    Hear(joiner, NETPACKET_ACTOR_BUSY, id + " x");
    EXPECT_EQ(actor->remoteReport, 0);
    Hear(joiner, NETPACKET_ACTOR_BUSY, id + " 1");
    EXPECT_EQ(actor->remoteReport, 1);
    Hear(joiner, NETPACKET_ACTOR_BUSY, id + " 0");
    EXPECT_EQ(actor->remoteReport, 0);
    // Gives the command of the actor to player 5, which is this joiner. The report was set back to
    // 0 just before, so a busy report wrongly taken would show as 1.
    joiner.SetActorController(static_cast<int32_t>(actor->id), 5);
    Hear(joiner, NETPACKET_ACTOR_BUSY, id + " 1");
    EXPECT_EQ(actor->remoteReport, 0);
    EXPECT_TRUE(log.Contains("did not come from the host"));
    EXPECT_TRUE(log.Contains("dropped a malformed busy report"));
    // Player 1 is the sender, here the host: even its report is dropped when the character is
    // commanded on this machine.
    EXPECT_TRUE(log.Contains("player 1 reported actor " + id + " busy, which it does not command"));
}

// The host's game loaded on a late join keeps the host's flags of command;
// the joiner gives them up when it reports ready, and the host's
// actor-control packets give it back only its own characters. A joiner
// starting from the lobby keeps the flags the lobby set.
TEST_F(JoinerSideTest, ALateJoinerCommandsOnlyTheCharactersTheHostGivesIt) {
    for (const int32_t state : {NETSTATE_LATE_JOIN_ACCEPTED, NETSTATE_IN_LOBBY}) {
        SCOPED_TRACE(state);
        const bool late = state == NETSTATE_LATE_JOIN_ACCEPTED;
        testsupport::ActorWorld scene;
        cActor* hosts = scene.SpawnWalker(Vector3(0, 0, 0));
        cActor* own = scene.SpawnWalker(Vector3(2, 0, 0));
        ASSERT_NE(hosts, nullptr);
        ASSERT_NE(own, nullptr);
        // Both flags start set, as after loading the host's game, so the test can tell flags given
        // up from flags that were not set to begin with.
        hosts->localControl = 1;
        own->localControl = 1;
        nettest::WiredJoiner joiner(5);
        MeetHost(joiner);
        // Actor-control packets name the commanding machine by its address, and the joiner
        // compares that with this text to find its own characters.
        joiner.SetLocalIpText("10.0.0.5");
        joiner.SetSessionState(state);
        sGameMessage begin;
        begin.code = GAMEMESSAGE_NETGAME_BEGIN;
        // The state must be set before this message: it decides whether reporting ready also
        // clears the flags.
        joiner.HandleLocalMessage(begin);
        EXPECT_EQ(Sent(joiner, NETPACKET_READY), 1);
        EXPECT_EQ(joiner.GetSessionState(), NETSTATE_READY);
        EXPECT_EQ(hosts->localControl, late ? 0 : 1);
        EXPECT_EQ(own->localControl, late ? 0 : 1);
        Hear(joiner, NETPACKET_ACTOR_CONTROL, std::to_string(hosts->id) + " 10.0.0.1");
        Hear(joiner, NETPACKET_ACTOR_CONTROL, std::to_string(own->id) + " 10.0.0.5");
        // A packet that names another machine does not change the flag: it stays 0 for the late
        // joiner and 1 for the one from the lobby. The packet with this machine's address sets the
        // flag.
        EXPECT_EQ(hosts->localControl, late ? 0 : 1);
        EXPECT_EQ(own->localControl, 1);
    }
}

}  // namespace
