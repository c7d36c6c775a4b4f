// The hosting side's admission, readiness and upload grants, with the engine
// replaced by a record of what the host hands it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "net/session/NetChatLine.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetPacket.h"
#include "net/session/cLobbyLink.h"
#include "tests/net/engine/PumpClock.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Joiner player ids are engine unique ids; each joiner's player object is
// the engine object 100 + its id.
uint32_t ObjectOf(int32_t player) { return 100u + static_cast<uint32_t>(player); }

// Lays out one unsplit packet: the header in front, the data right behind it. The header fields
// not set here keep their defaults.
std::vector<uint8_t> Packet(int32_t kind, int32_t sender, const std::vector<uint8_t>& data) {
    sNetPacketHeader header;
    header.kind = kind;
    header.sender = sender;
    // The count covers the data alone. "Secret" gives 6, while the whole packet is NET_HEADER_SIZE
    // + 6 bytes long.
    header.byteCount = static_cast<int32_t>(data.size());
    std::vector<uint8_t> bytes(NET_HEADER_SIZE + data.size());
    header.Write(bytes);
    std::copy(data.begin(), data.end(), bytes.begin() + NET_HEADER_SIZE);
    return bytes;
}

// No terminator is added and a zero byte inside the text is kept, which the chat cases rely on.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// The joiner's own description of itself as it travels in a join request. The player id in it is
// only a claim: the admission table sends 99 from player 7.
std::vector<uint8_t> Record(const char* name, const char* ip, int32_t player) {
    sNetPlayer record;
    // snprintf cuts a text that is too long and still ends it with a zero, so the fixed fields
    // cannot overflow.
    std::snprintf(record.name, sizeof record.name, "%s", name);
    std::snprintf(record.ip, sizeof record.ip, "%s", ip);
    record.playerId = static_cast<uint32_t>(player);
    std::vector<uint8_t> bytes(sNetPlayer::WIRE_SIZE);
    record.Write(std::span<uint8_t, sNetPlayer::WIRE_SIZE>(bytes.data(), sNetPlayer::WIRE_SIZE));
    return bytes;
}

// A host whose server is replaced: it records the connections it closes.
class TestHost final : public cServerObject {
public:
    // Starts in the accepting state with the password set, ready to admit joiners. Tests that need
    // another state switch after their joiners are in, as admission is refused elsewhere.
    TestHost() : cServerObject(WITHOUT_ENGINE, GAME_PORT, true) {
        SetConnected(true);
        SetLocalPlayerId(HOST_PLAYER_ID);
        SetSessionPassword("Secret");
        SetSessionState(NETSTATE_ACCEPTING);
    }
    using cServerObject::DropKicked;

    // The send step of a new frame.
    void SendFrame() {
        // Zeroing the running count of sent bytes makes the queue see a fresh frame; a large
        // transfer needs this call repeated until the queue is empty.
        NetBytesSent() = 0;
        SendQueued();
    }

    // What the packet of the player brings about: the pieces handed.
    std::vector<nettest::HandedPiece> Receive(int32_t kind, int32_t sender, const std::vector<uint8_t>& data) {
        // The record is emptied first, so the result holds what this packet brought about and
        // nothing older. Pieces a test still wants must be copied before the next call.
        handed.clear();
        // The same engine object is named for all players, so these tests tell them apart by the
        // sender in the packet header.
        ReceiveUpdate(50, Packet(kind, sender, data));
        HandlePackets();
        return handed;
    }
    // This makes a connection, not an admitted player. The password and then the join request have
    // to follow before the host hears the player.
    void Connect(int32_t player) { AddConnection(ObjectOf(player), player); }

    std::vector<nettest::HandedPiece> handed;
    std::vector<int32_t> dropped;

protected:
    // Lets Tick run its own steps with no engine behind it.
    bool TickEngine() override { return true; }
    bool HandToEngine(std::span<const uint32_t> recipients, std::span<const uint8_t> piece) override {
        // Both spans are copied, because they only view memory of the caller while the record is
        // read after the call.
        handed.push_back({{recipients.begin(), recipients.end()}, {piece.begin(), piece.end()}});
        return true;
    }
    // The call is noted instead of closing anything, which lets a test check both who was dropped
    // and when.
    void DropConnection(int32_t playerId) override { dropped.push_back(playerId); }
};

// The kinds of the pieces, each with its text, "to" the player it went to.
std::vector<std::string> Summary(const std::vector<nettest::HandedPiece>& pieces) {
    // Turns pieces into short lines that can be compared. A join answer "1" handed to object 107
    // becomes "3 1 to 7", and a piece for two players becomes "18 to 7 to 8".
    std::vector<std::string> lines;
    for (const auto& piece : pieces) {
        const sNetPacketHeader header = piece.Header();
        std::string line = std::to_string(header.kind);
        // Only these kinds show their text. For the others the number is enough, and the expected
        // lines stay free of payload bytes.
        if (header.kind == NETPACKET_JOIN_ANSWER || header.kind == NETPACKET_PASSWORD_ANSWER ||
            header.kind == NETPACKET_LATE_JOIN_ANSWER ||
            header.kind == NETPACKET_UPLOAD_REQUEST) {
            line += " " + std::string(piece.bytes.begin() + NET_HEADER_SIZE, piece.bytes.end());
        }
        // Takes back the offset that ObjectOf adds.
        for (const uint32_t object : piece.recipients) line += " to " + std::to_string(object - 100);
        lines.push_back(line);
    }
    return lines;
}

class HostSideTest : public ::testing::Test {
protected:
    // The host works with the stamped time, not the clock itself. The clock member already exists
    // when this runs, and each later Advance needs a new stamp to take effect.
    void SetUp() override { StampSystemTime(); }
    testsupport::TempDir folder_{true};
    nettest::ScopedPumpClock clock_{100000};
};

// Each case gets a host of its own, admits the early players, then sends player 7 through password
// and join request and collects the answers of both steps in one list.
TEST_F(HostSideTest, AdmissionTable) {
    struct Case {
        const char* what;
        int32_t state;
        const char* password;  // null: the password step is skipped
        const char* ip;
        int32_t before;  // players admitted before, from 10.0.0.1 on
        bool banned;
        std::vector<std::string> answers;
        int32_t count;
    };
    // Kind 8 answers the password and kind 3 the join request, with 1 for yes and 0 for no. A
    // right password earns its 1 even where the join is then refused, and a banned address gets
    // kind 10 in place of a join answer.
    const std::vector<Case> cases = {
        {"admitted", NETSTATE_ACCEPTING, "Secret", "10.1.1.1", 0, false,
         {"8 1 to 7", "3 1 to 7", "9 to 7", "28 to 7", "34 to 7"}, 1},
        {"skipped password step", NETSTATE_ACCEPTING, nullptr, "10.1.1.1", 0, false, {"3 0 to 7"}, 0},
        {"password of another case", NETSTATE_ACCEPTING, "secret", "10.1.1.1", 0, false, {"8 0 to 7", "3 0 to 7"}, 0},
        {"longer password", NETSTATE_ACCEPTING, "Secret1", "10.1.1.1", 0, false, {"8 0 to 7", "3 0 to 7"}, 0},
        {"on the ban list", NETSTATE_ACCEPTING, "Secret", "10.9.9.9", 0, true, {"8 1 to 7", "10 to 7"}, 0},
        {"duplicate address", NETSTATE_ACCEPTING, "Secret", "10.0.0.1", 1, false, {"8 1 to 7", "3 0 to 7"}, 1},
        {"sixth joiner", NETSTATE_ACCEPTING, "Secret", "10.1.1.1", 5, false, {"8 1 to 7", "3 0 to 7"}, 5},
        {"outside the accepting state", NETSTATE_LOBBY, "Secret", "10.1.1.1", 0, false, {"8 1 to 7", "3 0 to 7"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        if (c.banned) host.AddToBanList(c.ip);
        for (int32_t n = 0; n < c.before; ++n) {
            const int32_t player = 20 + n;
            const std::string ip = "10.0.0." + std::to_string(n + 1);
            host.Connect(player);
            host.Receive(NETPACKET_PASSWORD, player, Text("Secret"));
            host.Receive(NETPACKET_JOIN_REQUEST, player, Record("Early", ip.c_str(), player));
        }
        // Stops here if the preparation failed, since the counts below would then mean nothing.
        ASSERT_EQ(host.GetPlayerCount(), c.before);
        // Set only now: the early players could not have been admitted in the lobby state.
        host.SetSessionState(c.state);
        host.Connect(7);
        std::vector<std::string> answers;
        if (c.password != nullptr) {
            for (const auto& line : Summary(host.Receive(NETPACKET_PASSWORD, 7, Text(c.password)))) answers.push_back(line);
        }
        // The record claims id 99 although player 7 sends it, which the lookups below use to see
        // which of the two ids was kept.
        for (const auto& line : Summary(host.Receive(NETPACKET_JOIN_REQUEST, 7, Record("Joiner", c.ip, 99)))) {
            answers.push_back(line);
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(host.GetPlayerCount(), c.count);
        if (c.count > c.before) {
            // The record is kept under the id of the machine that sent it, not
            // the one it claims.
            EXPECT_NE(host.FindPlayer(7), nullptr);
            EXPECT_EQ(host.FindPlayer(99), nullptr);
        }
        if (c.banned) {
            // The kicked machine's connection is closed in the server a moment
            // after it was told.
            host.DropKicked();
            // No time has passed since the kick, so the first call must leave the connection open.
            EXPECT_TRUE(host.dropped.empty());
            // One millisecond past the delay, so the result does not depend on how the exact limit
            // is treated.
            clock_->Advance(cServerObject::KICK_DROP_DELAY_MS + 1);
            StampSystemTime();
            host.DropKicked();
            EXPECT_EQ(host.dropped, std::vector<int32_t>{7});
        }
    }
}

TEST_F(HostSideTest, OnlyAdmittedPlayersGetBroadcastsAndMayActOnTheHost) {
    TestHost host;
    host.Connect(7);
    host.Connect(8);
    host.Receive(NETPACKET_PASSWORD, 7, Text("Secret"));
    host.Receive(NETPACKET_JOIN_REQUEST, 7, Record("Admitted", "10.1.1.7", 7));
    // Player 8 keeps its connection after the wrong password, so its silence below comes from the
    // missing admission and not from a missing connection.
    host.Receive(NETPACKET_PASSWORD, 8, Text("wrong"));
    testsupport::LogCapture log;
    // The player that never got in is not heard: its chat is not relayed.
    EXPECT_TRUE(host.Receive(NETPACKET_CHAT, 8, Text("hello")).empty());
    EXPECT_TRUE(log.Contains("who was not admitted"));
    // A broadcast of the host reaches the admitted player only.
    host.handed.clear();
    // A target of -1 addresses all admitted players. Object 108 is connected too, yet the line
    // must name player 7 alone.
    host.Send(NETPACKET_HEARTBEAT, 0, -1, nullptr, 0);
    EXPECT_EQ(Summary(host.handed), std::vector<std::string>{"23 to 7"});
    // An admitted player's chat goes to every other admitted player: none.
    EXPECT_TRUE(host.Receive(NETPACKET_CHAT, 7, Text("hi")).empty());
}

TEST_F(HostSideTest, TheWorldSeedGoesOutAsItsDecimalDigitsAlone) {
    TestHost host;
    // The value lies above 2147483647, so a seed written as a signed 32-bit number would come out
    // as -294967296.
    host.worldSeed = 4000000000u;
    host.Connect(7);
    host.Receive(NETPACKET_PASSWORD, 7, Text("Secret"));
    std::string seed;
    // The join request is answered with several pieces, and only the seed's text is kept. If none
    // came, the string stays empty and the comparison fails.
    for (const nettest::HandedPiece& piece : host.Receive(NETPACKET_JOIN_REQUEST, 7, Record("P", "10.1.1.7", 7))) {
        if (piece.Header().kind == NETPACKET_WORLD_SEED) seed.assign(piece.bytes.begin() + NET_HEADER_SIZE, piece.bytes.end());
    }
    // Comparing the whole text also rules out a line break or a zero byte behind the digits.
    EXPECT_EQ(seed, "4000000000");
}

TEST_F(HostSideTest, ChatIsShownAndRelayedWithItsPrintableCharactersOnly) {
    TestHost host;
    // Two players are needed because a chat line does not go back to its sender: player 7 talks
    // and player 8 receives.
    for (int32_t player : {7, 8}) {
        host.Connect(player);
        host.Receive(NETPACKET_PASSWORD, player, Text("Secret"));
        const std::string ip = "10.1.1." + std::to_string(player);
        host.Receive(NETPACKET_JOIN_REQUEST, player, Record("P", ip.c_str(), player));
    }
    struct Case {
        const char* what;
        std::string sent;
        std::string shown;
    };
    // Unprintable bytes are dropped one by one, not as sequences. The escape byte goes but "[2J"
    // stays, and the two bytes of the accented letter both vanish. The zero-byte case gives its
    // length of 12, as the string would otherwise end at the zero before the host saw it.
    const Case cases[] = {
        {"escape sequences, line breaks and a bell", "Bob: hi\x1b[2J\r\nthere\x07", "Bob: hi[2Jthere"},
        {"bytes above 0x7E", "Bob: caf\xc3\xa9 \xff!", "Bob: caf !"},
        {"a zero byte ends it", std::string("Bob: one\0two", 12), "Bob: one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        const std::vector<nettest::HandedPiece> relayed = host.Receive(NETPACKET_CHAT, 7, Text(c.sent));
        // The checks below index the first piece, so the test has to stop when there is none.
        ASSERT_EQ(relayed.size(), 1u);
        EXPECT_EQ(std::string(relayed[0].bytes.begin() + NET_HEADER_SIZE, relayed[0].bytes.end()), c.shown);
        EXPECT_EQ(relayed[0].recipients, std::vector<uint32_t>{ObjectOf(8)});
        // The host's log must show the same cleaned text as the relay. The line break in the
        // expected text also proves that nothing follows it.
        EXPECT_TRUE(log.Contains("NETWORK: text: " + c.shown + "\n"));
    }
    // Nothing printable: nothing shown, nothing relayed.
    EXPECT_TRUE(host.Receive(NETPACKET_CHAT, 7, Text("\x1b\x07\r\n")).empty());
    // A line that came as a transfer is cut to the longest a chat line is.
    const std::vector<uint8_t> longLine = Text("Bob: " + std::string(400, 'x'));
    // "Bob: " takes 5 characters of the limit, so MAX_NET_CHAT_LINE - 5 of the 400 letters are
    // left.
    EXPECT_EQ(PrintableChatLine(longLine), "Bob: " + std::string(MAX_NET_CHAT_LINE - 5, 'x'));
}

TEST_F(HostSideTest, TheSessionStartsInTheFrameOfTheSecondReady) {
    cMessageManager queue;
    // The manager is reached through a global pointer to this local queue, so it has to be cleared
    // before the test returns.
    SetMessageManager(&queue);
    TestHost host;
    for (int32_t player : {7, 8}) {
        host.Connect(player);
        host.Receive(NETPACKET_PASSWORD, player, Text("Secret"));
        const std::string ip = "10.1.1." + std::to_string(player);
        host.Receive(NETPACKET_JOIN_REQUEST, player, Record("P", ip.c_str(), player));
    }
    // Both players had to be admitted while the host was still accepting.
    host.SetSessionState(NETSTATE_LOBBY);
    sGameMessage begin;
    begin.code = GAMEMESSAGE_NETGAME_BEGIN;
    // The begin message only notes the wish to start, because two players still have to report
    // ready.
    host.HandleLocalMessage(begin);
    EXPECT_TRUE(host.IsStartRequested());
    // The first report changes nothing that can be seen: no piece goes out and the lobby state
    // stays.
    EXPECT_TRUE(host.Receive(NETPACKET_READY, 7, {}).empty());
    EXPECT_EQ(host.GetSessionState(), NETSTATE_LOBBY);
    // The second report completes the set, and a single piece addressed to both players announces
    // the start.
    EXPECT_EQ(Summary(host.Receive(NETPACKET_READY, 8, {})), std::vector<std::string>{"18 to 7 to 8"});
    EXPECT_EQ(host.GetSessionState(), NETSTATE_RUNNING);
    sGameMessage running;
    // The start is also posted to this machine's own message queue, where the game can pick it up.
    EXPECT_NE(queue.GetMessage(running, 6, 0), 0);
    EXPECT_EQ(running.code, GAMEMESSAGE_NETGAME_RUNNING);
    SetMessageManager(nullptr);
}

TEST_F(HostSideTest, CodeSixtyThreeWithNoPlayersStartsAtOnceWithoutKindEighteen) {
    TestHost host;
    host.SetSessionState(NETSTATE_LOBBY);
    sGameMessage begin;
    begin.code = GAMEMESSAGE_NETGAME_BEGIN;
    // With nobody to wait for, the begin message alone moves the session on; no ready report and
    // no tick is needed.
    host.HandleLocalMessage(begin);
    EXPECT_EQ(host.GetSessionState(), NETSTATE_RUNNING);
    EXPECT_TRUE(host.handed.empty());
}

// The lobby's slots as the host's session sees them: slot i belongs to
// player 7 + i, and the slots of the set are locked.
class SlotOwners final : public cLobbyLink {
public:
    // The object registers itself as the lobby link and takes itself out again in the destructor.
    // It must live as long as the host may ask it, and a second one alive at the same time would
    // take its place.
    SlotOwners() { SetLobbyLink(this); }
    ~SlotOwners() override { SetLobbyLink(nullptr); }
    // A copy's destructor would clear the link while the first object is still in use.
    SlotOwners(const SlotOwners&) = delete;
    SlotOwners& operator=(const SlotOwners&) = delete;
    void ApplySlotLine(std::span<const uint8_t>, int32_t) override {}
    void SendSlotLines(int32_t) override {}
    // Slot 0 belongs to player 7 and slot 2 to player 9. Player 11 may fill slot 4 only while it
    // is not locked, and a negative slot belongs to nobody.
    bool MayFillSlot(int32_t slot, int32_t fromPlayer) const override {
        return slot >= 0 && slot < 6 && fromPlayer == 7 + slot && locked.count(slot) == 0;
    }
    bool InstallCharacter(int32_t, uint32_t, std::span<const uint8_t>, int32_t, std::string&) override { return false; }
    std::set<int32_t> locked;
};

TEST_F(HostSideTest, UploadsAreGrantedOnlyForTheRequestersOwnUnlockedSlotOneRequestAPlayerInTurn) {
    TestHost host;
    SlotOwners lobby;
    // Slot 4 is player 11's own, so the refusal of player 11 below can come from the lock alone.
    lobby.locked.insert(4);
    for (int32_t player = 7; player <= 11; ++player) {
        host.Connect(player);
        host.Receive(NETPACKET_PASSWORD, player, Text("Secret"));
        const std::string ip = "10.1.1." + std::to_string(player);
        host.Receive(NETPACKET_JOIN_REQUEST, player, Record("P", ip.c_str(), player));
    }
    using Lines = std::vector<std::string>;
    // A request holds the character's id, the slot and a 0. The answer repeats the first two and
    // ends in 1 for a grant or 0 for a refusal. Player 7 asks first and gets the grant at once.
    EXPECT_EQ(Summary(host.Receive(NETPACKET_UPLOAD_REQUEST, 7, Text("200000001 0 0\n"))),
              Lines{"16 200000001 0 1\n to 7"});
    // Another player's slot and a locked slot are refused at once.
    EXPECT_EQ(Summary(host.Receive(NETPACKET_UPLOAD_REQUEST, 8, Text("200000003 2 0\n"))),
              Lines{"16 200000003 2 0\n to 8"});
    EXPECT_EQ(Summary(host.Receive(NETPACKET_UPLOAD_REQUEST, 11, Text("200000005 4 0\n"))),
              Lines{"16 200000005 4 0\n to 11"});
    EXPECT_EQ(Summary(host.Receive(NETPACKET_UPLOAD_REQUEST, 8, Text("200000004 -1 0\n"))),
              Lines{"16 200000004 -1 0\n to 8"});
    // A player asking again and again keeps one place in the queue.
    for (int n = 0; n < 8; ++n) EXPECT_TRUE(host.Receive(NETPACKET_UPLOAD_REQUEST, 8, Text("200000002 1 0\n")).empty());
    // Eight equal requests were sent while player 7 held the grant. They got no answer, and one
    // place in the queue is all they left.
    EXPECT_EQ(host.GetUploadQueueCount(), 1);
    // Players 9 and 10 ask for their own slots, so they are not refused but wait without an answer
    // behind player 8.
    EXPECT_TRUE(host.Receive(NETPACKET_UPLOAD_REQUEST, 9, Text("200000003 2 0\n")).empty());
    EXPECT_TRUE(host.Receive(NETPACKET_UPLOAD_REQUEST, 10, Text("200000004 3 0\n")).empty());
    EXPECT_EQ(host.GetUploadQueueCount(), 3);
    // A malformed request is no request.
    EXPECT_TRUE(host.Receive(NETPACKET_UPLOAD_REQUEST, 9, Text("1 2")).empty());
    // Player 9's malformed line neither adds a place nor costs it the one it already has.
    EXPECT_EQ(host.GetUploadQueueCount(), 3);
    // An upload from a player without the grant is dropped and the grant
    // stays with player 7.
    EXPECT_TRUE(host.Receive(NETPACKET_CHARACTER_UPLOAD, 8, Text("vrel 5 5")).empty());
    // Had player 8's upload used up the grant, player 7's own upload below would be dropped as
    // well.
    EXPECT_FALSE(host.IsUploadGrantFree());
    // The granted upload that does not unpack is refused and frees the grant.
    EXPECT_EQ(Summary(host.Receive(NETPACKET_CHARACTER_UPLOAD, 7, Text("vrel 5 5"))),
              (Lines{"2 to 7", "16 200000001 0 0\n to 7"}));
    // The waiting requests are answered in turn, however long they waited:
    // each when the grant before it was used or withdrawn.
    const auto grantedNext = [&host] {
        // Runs one tick and keeps only the lines of kind 16, as a tick may send other packets too.
        // rfind with position 0 tests whether the line starts with that text.
        host.handed.clear();
        host.Tick();
        Lines grants;
        for (const std::string& line : Summary(host.handed)) {
            if (line.rfind("16 ", 0) == 0) grants.push_back(line);
        }
        return grants;
    };
    // The requests have now waited 20 seconds, and still none of them may have expired.
    clock_->Advance(20000);
    StampSystemTime();
    // The failed upload freed the grant, so a single tick passes it to player 8, the first in the
    // queue.
    EXPECT_EQ(grantedNext(), Lines{"16 200000002 1 1\n to 8"});
    // Player 8 holds the grant now, so another tick without any time passing must give nothing to
    // player 9.
    EXPECT_TRUE(grantedNext().empty());
    for (const char* expected : {"16 200000003 2 1\n to 9", "16 200000004 3 1\n to 10"}) {
        // Neither player 8 nor player 9 uses its grant. Once its life is over, the same tick
        // withdraws it and grants the next request.
        clock_->Advance(cServerObject::UPLOAD_GRANT_LIFE_MS + 1);
        StampSystemTime();
        EXPECT_EQ(grantedNext(), Lines{expected});
    }
    // A granted request has left the queue, even though player 10 still holds its grant.
    EXPECT_EQ(host.GetUploadQueueCount(), 0);
}

TEST_F(HostSideTest, AGrantThatIsNeverUsedIsWithdrawn) {
    TestHost host;
    SlotOwners lobby;
    host.Connect(7);
    host.Receive(NETPACKET_PASSWORD, 7, Text("Secret"));
    host.Receive(NETPACKET_JOIN_REQUEST, 7, Record("P", "10.1.1.7", 7));
    host.Receive(NETPACKET_UPLOAD_REQUEST, 7, Text("200000001 0 0\n"));
    EXPECT_FALSE(host.IsUploadGrantFree());
    // The grant outlives the clock change itself; it takes the tick below, reading the new stamp,
    // to withdraw it.
    clock_->Advance(cServerObject::UPLOAD_GRANT_LIFE_MS + 1);
    StampSystemTime();
    host.Tick();
    EXPECT_TRUE(host.IsUploadGrantFree());
}

// The payloads of the saved games among the pieces, in their order, whole
// in one piece or in a transfer: a sender's transfers leave one after
// another (two queued in one millisecond share their id), so each ends once
// all its pieces are there.
std::vector<std::vector<uint8_t>> SavePayloads(const std::vector<nettest::HandedPiece>& pieces) {
    std::vector<std::vector<uint8_t>> payloads;
    // Holds the parts of the transfer being put together, by piece index. While it is empty, no
    // transfer is open.
    std::vector<std::vector<uint8_t>> parts;
    size_t received = 0;
    for (const nettest::HandedPiece& piece : pieces) {
        const sNetPacketHeader header = piece.Header();
        if (header.kind != NETPACKET_SAVE_GAME) continue;
        // A small payload comes whole in one piece and does not touch the transfer being
        // collected.
        if (header.transferId == NET_SINGLE_PIECE) {
            payloads.emplace_back(piece.bytes.begin() + NET_HEADER_SIZE, piece.bytes.end());
            continue;
        }
        // The index is used as a subscript below, so one outside the transfer is skipped.
        if (header.pieceIndex < 0 || header.pieceIndex >= header.pieceCount) continue;
        // The first piece of a transfer sets the number of parts. With a count of 3, arrivals 0,
        // 2, 1 complete it at the third piece, and the parts are still joined as 0, 1, 2.
        if (parts.empty()) parts.resize(static_cast<size_t>(header.pieceCount));
        std::vector<uint8_t>& part = parts[static_cast<size_t>(header.pieceIndex)];
        // An empty part is one not seen yet, so a piece that comes twice is not counted twice.
        if (part.empty()) ++received;
        part.assign(piece.bytes.begin() + NET_HEADER_SIZE, piece.bytes.begin() + NET_HEADER_SIZE + header.byteCount);
        if (received < parts.size()) continue;
        std::vector<uint8_t> payload;
        for (const auto& each : parts) payload.insert(payload.end(), each.begin(), each.end());
        payloads.push_back(payload);
        // Without this reset the next payload would be written into the finished one. The transfer
        // id cannot separate them, because two transfers may share it.
        parts.clear();
        received = 0;
    }
    return payloads;
}

TEST_F(HostSideTest, ARejoinNeedsThePasswordAnActorOfThisSessionNoConversationAndASnapshot) {
    cMessageManager queue;
    SetMessageManager(&queue);
    // The host reads the conversation state from this global game state, which each case sets
    // before its request.
    sGameState state;
    SetGameState(&state);
    const std::vector<uint8_t> save(3000, 0x5A);
    std::vector<uint8_t> states(460000, 0);
    // One byte that is not zero, at offset 15007, reveals shifted or misplaced data that a run of
    // zeros would hide.
    states[5000 * 3 + 7] = 0x21;
    bool withStates = true;
    // The maker is set on the class and so serves the host of each case. It refers to locals of
    // this test and must be taken away before they end.
    cServerObject::SetSnapshotMaker(
        [&](std::string& name, std::vector<uint8_t>& bytes, std::vector<uint8_t>& stateBytes) {
            name = "tqs_0000000007.sav";
            bytes = save;
            // Leaving the states empty is how the maker says that the save comes without them; the
            // host then sends one payload instead of two.
            if (withStates) stateBytes = states;
            return true;
        });
    struct Case {
        const char* what;
        bool password;
        bool played;
        bool conversation;
        bool states;
        std::vector<std::string> answers;
        int32_t state;
        // The names of the payloads sent, in their order.
        std::vector<std::string> sent;
    };
    // Kind 4 answers the rejoin request with 1 or 0, and kind 21 carries the payloads. During a
    // conversation kind 31 comes instead of an answer, and the session keeps running.
    const Case cases[] = {
        {"skipped password", false, true, false, true, {"4 0 to 7"}, NETSTATE_RUNNING, {}},
        {"never played here", true, false, false, true, {"4 0 to 7"}, NETSTATE_RUNNING, {}},
        {"a conversation holds the game", true, true, true, true, {"31 to 7"}, NETSTATE_RUNNING, {}},
        {"admitted: the object states, then the save",
         true, true, false, true, {"4 1 to 7", "21 to 7"}, NETSTATE_LATE_JOIN,
         {"tqs_0000000007.sav.sta", "tqs_0000000007.sav"}},
        {"admitted, a save without object states",
         true, true, false, false, {"4 1 to 7", "21 to 7"}, NETSTATE_LATE_JOIN, {"tqs_0000000007.sav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withStates = c.states;
        TestHost host;
        host.SetSessionState(NETSTATE_RUNNING);
        host.Connect(7);
        if (c.password) host.Receive(NETPACKET_PASSWORD, 7, Text("Secret"));
        if (c.played) host.AddActorControl("10.1.1.7", 200000005);
        state.combatState = c.conversation ? COMBAT_STATE_CONVERSATION : COMBAT_STATE_NONE;
        std::vector<nettest::HandedPiece> pieces =
            host.Receive(NETPACKET_LATE_JOIN_REQUEST, 7, Record("Back", "10.1.1.7", 7));
        // The snapshot leaves as transfers in the frames that follow.
        for (int frame = 0; frame < 80 && !host.IsTransferQueueEmpty(); ++frame) {
            host.SendFrame();
            pieces.insert(pieces.end(), host.handed.begin(), host.handed.end());
            // Emptied after copying, so the next frame does not add the same pieces again.
            host.handed.clear();
        }
        std::vector<std::string> kinds;
        for (const auto& line : Summary(pieces)) {
            // A transfer is many pieces of one kind in a row. Folding equal neighbours into one
            // line keeps the expected list free of the number of pieces.
            if (kinds.empty() || kinds.back() != line) kinds.push_back(line);
        }
        EXPECT_EQ(kinds, c.answers);
        std::vector<std::string> sent;
        for (const std::vector<uint8_t>& payload : SavePayloads(pieces)) {
            std::string name;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(UnpackPayload(payload, name, bytes));
            // The name tells which of the two contents to expect, and the full comparison covers
            // splitting, joining and unpacking together.
            EXPECT_EQ(bytes, name.ends_with(".sta") ? states : save) << name;
            sent.push_back(name);
        }
        EXPECT_EQ(sent, c.sent);
        // While the snapshot is leaving, the host may still be in the transfer state;
        // followingState then tells where it is going.
        EXPECT_EQ(host.GetSessionState() == NETSTATE_TRANSFER ? host.followingState : host.GetSessionState(), c.state);
        // The refused cases end here, as they admitted nobody who could report ready.
        if (c.state != NETSTATE_LATE_JOIN) continue;
        ASSERT_NE(host.FindPlayer(7), nullptr);
        EXPECT_EQ(host.FindPlayer(7)->lateJoin, 1);
        // Its ready report hands it its actors and lets the session go on.
        host.SetSessionState(NETSTATE_LATE_JOIN);
        // Two packets answer the report: kind 14 for the actors and kind 18, which also announces
        // the start of a normal session.
        EXPECT_EQ(Summary(host.Receive(NETPACKET_READY, 7, {})), (std::vector<std::string>{"14 to 7", "18 to 7"}));
        EXPECT_EQ(host.GetSessionState(), NETSTATE_RUNNING);
        EXPECT_EQ(host.FindPlayer(7)->lateJoin, 0);
        // Its new connection's player id commands its actors.
        EXPECT_EQ(host.GetActorController(200000005), 7);
    }
    // All three globals refer to locals of this test, so none may stay set for the tests that
    // follow.
    cServerObject::SetSnapshotMaker(nullptr);
    SetGameState(nullptr);
    SetMessageManager(nullptr);
}

TEST_F(HostSideTest, ARejoiningPlayerThatNeverReportsReadyIsDroppedAndTheGameGoesOn) {
    cMessageManager queue;
    SetMessageManager(&queue);
    sGameState state;
    SetGameState(&state);
    cServerObject::SetSnapshotMaker([](std::string& name, std::vector<uint8_t>& bytes, std::vector<uint8_t>&) {
        name = "tqs_0000000007.sav";
        bytes.assign(500, 0x5A);
        return true;
    });
    TestHost host;
    host.SetSessionState(NETSTATE_RUNNING);
    host.Connect(7);
    host.Receive(NETPACKET_PASSWORD, 7, Text("Secret"));
    host.AddActorControl("10.1.1.7", 200000005);
    host.Receive(NETPACKET_LATE_JOIN_REQUEST, 7, Record("Back", "10.1.1.7", 7));
    for (int frame = 0; frame < 20 && !host.IsTransferQueueEmpty(); ++frame) host.SendFrame();
    // The time limit under test belongs to this state, so going on from another one would prove
    // nothing.
    ASSERT_EQ(host.GetSessionState(), NETSTATE_LATE_JOIN);
    testsupport::LogCapture log;
    // Exactly the limit is still in time and one millisecond more is too late, so the two steps
    // pin down both sides of the boundary.
    clock_->Advance(cServerObject::LATE_JOIN_READY_LIMIT_MS);
    StampSystemTime();
    host.Tick();
    EXPECT_EQ(host.GetSessionState(), NETSTATE_LATE_JOIN) << "still within its time";
    clock_->Advance(1);
    StampSystemTime();
    host.Tick();
    EXPECT_TRUE(log.Contains("NETWORK: player 7 never reported ready after its rejoin; dropped, the game goes on."));
    EXPECT_EQ(host.FindPlayer(7), nullptr);
    // The player is taken off the list and its connection is closed too, without any wait in
    // between.
    EXPECT_EQ(host.dropped, std::vector<int32_t>{7});
    EXPECT_EQ(host.GetSessionState(), NETSTATE_RUNNING);
    sGameMessage running;
    // The queue may hold other messages as well, so it is read until empty and the flag remembers
    // whether the running message was among them.
    bool resumed = false;
    while (queue.GetMessage(running, ADDRESS_GAME, 0) != 0) resumed |= running.code == GAMEMESSAGE_NETGAME_RUNNING;
    EXPECT_TRUE(resumed);
    cServerObject::SetSnapshotMaker(nullptr);
    SetGameState(nullptr);
    SetMessageManager(nullptr);
}

}  // namespace
