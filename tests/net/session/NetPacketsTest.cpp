/*
 * Sends packets through a wired joiner or host, collects the pieces they would put on the wire,
 * and feeds those pieces by hand to a receiving host. Send() splits a payload and SendFrame() lets
 * out what the frame's byte budget allows; ReceiveUpdate() checks and joins pieces, and
 * PopReceivedPacket() yields the finished packets. The byte counter, the pending queue and the
 * received queue live outside the session objects, so tests have to reset or drain them. Time
 * comes from a test clock and is seen only after StampSystemTime(), which matters for transfer ids
 * and for the age of unfinished transfers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "net/session/NetAssembly.h"
#include "net/session/NetPacket.h"
#include "net/session/NetQueues.h"
#include "platform/time/TestClock.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/TempDir.h"

namespace {

using nettest::HandedPiece;
using nettest::WiredHost;
using nettest::WiredJoiner;

constexpr uint32_t JOINER_OBJECT = 40;
constexpr uint32_t OTHER_JOINER_OBJECT = 41;
constexpr uint32_t HOST_OBJECT = 7;
// The object whose updates carry the joiner's pieces, separate from the connection object 40.
// Further senders use this number plus an offset, for example 51 for player 3, so that their
// pieces come from different sources.
constexpr uint32_t JOINER_DATA_OBJECT = 50;

// The index / 251 term keeps the pattern from repeating every 256 bytes. Without it, pieces 0 and
// 128 of a long transfer, 19200 bytes apart, would be identical and a mix-up would go unseen; with
// seed 1 they start with 1 and 77.
std::vector<uint8_t> Payload(size_t size, uint8_t seed = 1) {
    std::vector<uint8_t> bytes(size);
    for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<uint8_t>(seed + index * 7 + index / 251);
    return bytes;
}

// Empties the shared queue, so a second call returns nothing until more has arrived. A single heap
// buffer is reused for every pop, because a packet holds room for a whole transfer and is large
// for the stack.
std::vector<sNetPacket> PopAll() {
    std::vector<sNetPacket> packets;
    auto packet = std::make_unique<sNetPacket>();
    while (PopReceivedPacket(packet.get())) packets.push_back(*packet);
    return packets;
}

class NetPacketsTest : public ::testing::Test {
protected:
    NetPacketsTest() {
        // Stamped before any connection is made, so that everything in the test starts from the
        // clock's 5000 and not from a time left by an earlier test.
        StampSystemTime();
        nettest::Admit(host, JOINER_OBJECT, 2);
        nettest::Admit(host, OTHER_JOINER_OBJECT, 3);
        joiner.AddConnection(HOST_OBJECT, cNetworkObject::HOST_PLAYER_ID);
        joiner.SetSessionState(NETSTATE_JOINED);
        host.SetSessionState(NETSTATE_ACCEPTING);
        // The counter is shared by the whole process; bytes counted in an earlier test would
        // otherwise use up part of this test's first frame.
        NetBytesSent() = 0;
    }
    // Packets a test leaves unread would turn up in the next test's PopAll().
    ~NetPacketsTest() override { ClearReceivedPackets(); }

    // Hands every piece the joiner made to the host, as updates of the
    // joiner's data object.
    void Deliver(const std::vector<HandedPiece>& pieces, cNetworkObject& to, uint32_t source) {
        // Only the bytes are passed on. The recipients recorded with a piece play no part here,
        // and source says which object the update came from.
        for (const HandedPiece& piece : pieces) to.ReceiveUpdate(source, piece.bytes);
    }

    testsupport::TempDir folder{true};
    // Declared before host and joiner, so the test time is already in force when they are built
    // and still is when they are destroyed.
    platform::ScopedTestClock clock{5000};
    testsupport::MessageQueueScope queue;
    WiredHost host{cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true};
    WiredJoiner joiner{2};
};

TEST_F(NetPacketsTest, PayloadsSplitIntoPiecesByTheirSize) {
    struct Case {
        uint32_t size;
        std::vector<uint32_t> pieceLengths;
    };
    // Every piece has a 28-byte header. Up to 192 bytes go as one piece, 192 + 28 = 220; from 193
    // on the payload is cut every 150 bytes, so 193 gives 150 + 28 = 178 and 43 + 28 = 71.
    const Case cases[] = {
        {0, {28}},
        {192, {220}},
        {193, {178, 71}},
        {300, {178, 178}},
        {NET_MAX_PAYLOAD, std::vector<uint32_t>(205, 178)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.size);
        joiner.handed.clear();
        const std::vector<uint8_t> payload = Payload(test.size);
        ASSERT_TRUE(joiner.Send(NETPACKET_CHAT, 0, -1, payload.data(), test.size));
        // Both queues must be empty, because a piece over the budget has left the transfer queue
        // but still waits in the pending one. The longest payload needs 26 frames at eight pieces
        // each, so 40 is enough and also ends the loop if the queues never drain.
        for (int frame = 0; frame < 40 && !(joiner.IsTransferQueueEmpty() && NetPendingQueue().empty()); ++frame) {
            joiner.SendFrame();
        }
        ASSERT_EQ(joiner.handed.size(), test.pieceLengths.size());
        for (size_t index = 0; index < test.pieceLengths.size(); ++index) {
            EXPECT_EQ(joiner.handed[index].bytes.size(), test.pieceLengths[index]);
            EXPECT_EQ(joiner.handed[index].recipients, std::vector<uint32_t>{HOST_OBJECT});
        }
        const sNetPacketHeader first = joiner.handed[0].Header();
        const bool single = test.pieceLengths.size() == 1 && test.size <= NET_MAX_SINGLE;
        // A transfer takes the stamped time as its id. The clock stands still here, so the three
        // split cases share one id; that works because each is completed and popped before the
        // next begins.
        EXPECT_EQ(first.transferId, single ? NET_SINGLE_PIECE : static_cast<int32_t>(GetSystemTime()));
        EXPECT_EQ(first.pieceCount, single ? 0 : PieceCountOf(test.size));
        EXPECT_EQ(first.sender, 2);

        Deliver(joiner.handed, host, JOINER_DATA_OBJECT);
        const std::vector<sNetPacket> packets = PopAll();
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].header.kind, NETPACKET_CHAT);
        EXPECT_EQ(std::vector<uint8_t>(packets[0].Data().begin(), packets[0].Data().end()), payload);
        // The byte after the payload has to be zero, even for the longest payload, so the packet's
        // buffer must be at least one byte larger than NET_MAX_PAYLOAD.
        EXPECT_EQ(packets[0].data[test.size], 0);
    }
}

TEST_F(NetPacketsTest, ALastPieceOf43BytesFollowsAFullOne) {
    const std::vector<uint8_t> payload = Payload(193);
    ASSERT_TRUE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, payload.data(), 193));
    // Send() has only queued the two pieces at this point. The session stays in the transfer state
    // until the last piece is handed over, and then returns to joined.
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_TRANSFER);
    joiner.SendFrame();
    ASSERT_EQ(joiner.handed.size(), 2u);
    EXPECT_EQ(joiner.handed[0].Header().byteCount, 150);
    EXPECT_EQ(joiner.handed[1].Header().byteCount, 43);
    EXPECT_EQ(joiner.handed[1].Header().pieceIndex, 1);
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_JOINED);
}

TEST_F(NetPacketsTest, APieceOverTheFramesBudgetWaitsAndLeavesFirstNextFrame) {
    // With 1400 bytes already counted, a 220-byte piece would make 1620 and pass the 1500 a frame
    // may carry. Send() still returns true, since the piece is kept in the pending queue.
    NetBytesSent() = 1400;
    const std::vector<uint8_t> chat = Payload(192, 9);
    ASSERT_TRUE(joiner.Send(NETPACKET_CHAT, 0, -1, chat.data(), 192));
    EXPECT_TRUE(joiner.handed.empty());
    ASSERT_EQ(NetPendingQueue().size(), 1u);
    // A transfer queued behind it in the same frame leaves after it.
    const std::vector<uint8_t> save = Payload(400, 3);
    ASSERT_TRUE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, save.data(), 400));
    joiner.SendFrame();
    // The chat piece and the save's 178, 178 and 128 bytes make 704. They can all leave in this
    // call only if SendFrame() starts its count afresh and does not go on from 1400.
    ASSERT_EQ(joiner.handed.size(), 4u);
    EXPECT_EQ(joiner.handed[0].Header().kind, NETPACKET_CHAT);
    EXPECT_EQ(joiner.handed[0].bytes.size(), 220u);
    for (size_t index = 1; index < 4; ++index) EXPECT_EQ(joiner.handed[index].Header().kind, NETPACKET_SAVE_GAME);
    EXPECT_TRUE(NetPendingQueue().empty());
}

TEST_F(NetPacketsTest, ATransferLeavesAtMost1500BytesAFrame) {
    const std::vector<uint8_t> payload = Payload(NET_MAX_PAYLOAD);
    ASSERT_TRUE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, payload.data(), NET_MAX_PAYLOAD));
    joiner.SendFrame();
    // Eight pieces of 178 bytes fit; the ninth waits.
    EXPECT_EQ(joiner.handed.size(), 8u);
    // Eight pieces are 1424 bytes and a ninth would make 1602. The sender finds this out only
    // after taking the ninth from the transfer, so exactly one piece is parked, and it is not
    // counted as sent.
    EXPECT_EQ(NetPendingQueue().size(), 1u);
    EXPECT_EQ(NetBytesSent(), 8u * 178u);
}

// While a transfer is under way, small packets queue behind it and do not go straight out, so the
// receiver sees everything in the order it was sent. The five save pieces, the chat and the
// heartbeat come to 906 bytes and fit one frame.
TEST_F(NetPacketsTest, PacketsSentDuringATransferArriveAfterIt) {
    const std::vector<uint8_t> save = Payload(700, 5);
    ASSERT_TRUE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, save.data(), 700));
    ASSERT_EQ(joiner.GetSessionState(), NETSTATE_TRANSFER);
    const char chat[] = "still here";
    ASSERT_TRUE(joiner.Send(NETPACKET_CHAT, 0, -1, chat, 10));
    ASSERT_TRUE(joiner.Send(NETPACKET_HEARTBEAT, 0, -1, nullptr, 0));
    EXPECT_TRUE(joiner.handed.empty());
    joiner.SendFrame();
    EXPECT_EQ(joiner.GetSessionState(), NETSTATE_JOINED);
    Deliver(joiner.handed, host, JOINER_DATA_OBJECT);
    const std::vector<sNetPacket> packets = PopAll();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].header.kind, NETPACKET_SAVE_GAME);
    EXPECT_EQ(packets[0].header.byteCount, 700);
    EXPECT_EQ(packets[1].header.kind, NETPACKET_CHAT);
    // Ten characters were sent without a terminator, so reading them as a string relies on the
    // zero that follows a received payload.
    EXPECT_STREQ(reinterpret_cast<const char*>(packets[1].data.data()), "still here");
    EXPECT_EQ(packets[2].header.kind, NETPACKET_HEARTBEAT);
    EXPECT_EQ(packets[2].header.byteCount, 0);
}

// Covers three ways Send() returns false: a kind that is too low, a payload one byte too long, and
// a refusal by the layer below. None of them leaves pieces handed over, and the overlong save
// leaves nothing in the transfer queue.
TEST_F(NetPacketsTest, SendRefusesLowKindsOverlongPayloadsAndEngineRefusals) {
    testsupport::LogCapture log;
    const std::vector<uint8_t> tooMuch = Payload(NET_MAX_PAYLOAD + 1);
    EXPECT_FALSE(joiner.Send(1, 0, -1, "x", 1));
    EXPECT_FALSE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, tooMuch.data(), NET_MAX_PAYLOAD + 1));
    EXPECT_TRUE(log.Contains("more than a transfer carries"));
    EXPECT_TRUE(joiner.IsTransferQueueEmpty());
    joiner.refuse = true;
    EXPECT_FALSE(joiner.Send(NETPACKET_CHAT, 0, -1, "x", 1));
    EXPECT_TRUE(joiner.handed.empty());
}

// A true result from Send() means that nothing went wrong, not that anything was sent. It holds
// for a joiner with player id 0, a joiner without a connection, a host without joiners and a host
// that is not connected.
TEST_F(NetPacketsTest, NothingToSendToIsNoFailure) {
    WiredJoiner early(0);
    early.AddConnection(HOST_OBJECT, cNetworkObject::HOST_PLAYER_ID);
    EXPECT_TRUE(early.Send(NETPACKET_CHAT, 0, -1, "x", 1));
    EXPECT_TRUE(early.handed.empty());
    WiredJoiner alone(2);
    EXPECT_TRUE(alone.Send(NETPACKET_CHAT, 0, -1, "x", 1));
    EXPECT_TRUE(alone.handed.empty());
    WiredHost empty(cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true);
    EXPECT_TRUE(empty.Send(NETPACKET_CHAT, 0, -1, "x", 1));
    EXPECT_TRUE(empty.handed.empty());
    empty.SetConnected(false);
    EXPECT_TRUE(empty.Send(NETPACKET_CHAT, 0, -1, "x", 1));
}

TEST_F(NetPacketsTest, TheHostDirectsPacketsByTargetAndExclusion) {
    // A connection that carries the host's own player id. It appears in none of the recipient
    // lists below, so a broadcast must pass it over.
    host.AddConnection(42, cNetworkObject::HOST_PLAYER_ID);
    struct Case {
        int32_t target;
        int32_t excluded;
        std::vector<uint32_t> recipients;
    };
    // A target of -1 means every joiner, and the exclusion counts only then: target 3 with 3
    // excluded still reaches player 3. Player 9 does not exist, which sends nothing and is no
    // failure.
    const Case cases[] = {
        {-1, 0, {JOINER_OBJECT, OTHER_JOINER_OBJECT}},
        {-1, 2, {OTHER_JOINER_OBJECT}},
        {3, 0, {OTHER_JOINER_OBJECT}},
        {3, 3, {OTHER_JOINER_OBJECT}},
        {9, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.target << " " << test.excluded);
        host.handed.clear();
        ASSERT_TRUE(host.Send(NETPACKET_CHAT, test.excluded, test.target, "x", 1));
        if (test.recipients.empty()) {
            EXPECT_TRUE(host.handed.empty());
        } else {
            // One piece is handed over with the full list of recipients, not one copy for each
            // joiner.
            ASSERT_EQ(host.handed.size(), 1u);
            EXPECT_EQ(host.handed[0].recipients, test.recipients);
        }
    }
}

TEST_F(NetPacketsTest, PiecesInReverseOrderAndRepeatedMakeOnePacket) {
    const std::vector<uint8_t> payload = Payload(1000, 11);
    ASSERT_TRUE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, payload.data(), 1000));
    joiner.SendFrame();
    std::vector<HandedPiece> pieces = joiner.handed;
    ASSERT_EQ(pieces.size(), 7u);
    // Reversed, the seven pieces stand as 6 5 4 3 2 1 0; after the two inserts they are 6 5 5 4 3
    // 3 2 1 0. Piece 0 is still last and is held back at first.
    std::reverse(pieces.begin(), pieces.end());
    pieces.insert(pieces.begin() + 2, pieces[1]);
    pieces.insert(pieces.begin() + 4, pieces[4]);
    Deliver(std::vector<HandedPiece>(pieces.begin(), pieces.end() - 1), host, JOINER_DATA_OBJECT);
    // Eight updates have arrived by now, more than the seven pieces of the transfer. A receiver
    // that counted arrivals instead of distinct pieces would have finished too early, with piece 0
    // missing.
    EXPECT_TRUE(PopAll().empty());
    EXPECT_EQ(host.GetAssemblyCount(), 1u);
    host.ReceiveUpdate(JOINER_DATA_OBJECT, pieces.back().bytes);
    const std::vector<sNetPacket> packets = PopAll();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].header.byteCount, 1000);
    EXPECT_EQ(std::vector<uint8_t>(packets[0].Data().begin(), packets[0].Data().end()), payload);
    EXPECT_EQ(host.GetAssemblyCount(), 0u);
}

// Both uploads start at the same clock time and so get the same transfer id. Only the sender tells
// their pieces apart.
TEST_F(NetPacketsTest, TransfersOfTwoSendersWithOneIdDoNotMerge) {
    WiredJoiner other(3);
    other.AddConnection(HOST_OBJECT, cNetworkObject::HOST_PLAYER_ID);
    const std::vector<uint8_t> first = Payload(NET_MAX_PAYLOAD, 1);
    const std::vector<uint8_t> second = Payload(NET_MAX_PAYLOAD, 100);
    // The pending queue is the process's: one sender drains it at a time.
    ASSERT_TRUE(joiner.Send(NETPACKET_CHARACTER_UPLOAD, 0, -1, first.data(), NET_MAX_PAYLOAD));
    for (int frame = 0; frame < 30; ++frame) joiner.SendFrame();
    ASSERT_TRUE(other.Send(NETPACKET_CHARACTER_UPLOAD, 0, -1, second.data(), NET_MAX_PAYLOAD));
    for (int frame = 0; frame < 30; ++frame) other.SendFrame();
    ASSERT_EQ(joiner.handed.size(), 205u);
    ASSERT_EQ(other.handed.size(), 205u);
    ASSERT_EQ(joiner.handed[0].Header().transferId, other.handed[0].Header().transferId);
    // The pieces alternate between the two players, so both transfers are open side by side from
    // the first round to the last. The joiner's final piece comes first, which fixes the order of
    // the two packets.
    for (size_t index = 0; index < 205; ++index) {
        host.ReceiveUpdate(JOINER_DATA_OBJECT, joiner.handed[index].bytes);
        host.ReceiveUpdate(JOINER_DATA_OBJECT + 1, other.handed[index].bytes);
    }
    const std::vector<sNetPacket> packets = PopAll();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(packets[0].Data().begin(), packets[0].Data().end()), first);
    EXPECT_EQ(std::vector<uint8_t>(packets[1].Data().begin(), packets[1].Data().end()), second);
}

TEST_F(NetPacketsTest, ATransferWhosePiecesStopIsDroppedAfterTenSeconds) {
    const std::vector<uint8_t> payload = Payload(500);
    ASSERT_TRUE(joiner.Send(NETPACKET_SAVE_GAME, 0, -1, payload.data(), 500));
    joiner.SendFrame();
    host.ReceiveUpdate(JOINER_DATA_OBJECT, joiner.handed[0].bytes);
    // Exactly ten seconds of silence is still accepted and one millisecond more is not. The stamp
    // has to follow each advance, since the age is measured by the stamped time.
    clock->Advance(10000);
    StampSystemTime();
    host.DropStaleAssemblies();
    EXPECT_EQ(host.GetAssemblyCount(), 1u);
    clock->Advance(1);
    StampSystemTime();
    host.DropStaleAssemblies();
    EXPECT_EQ(host.GetAssemblyCount(), 0u);
    // The late pieces 1 to 3 cannot finish anything, because piece 0 went with the dropped
    // transfer.
    for (size_t index = 1; index < joiner.handed.size(); ++index) {
        host.ReceiveUpdate(JOINER_DATA_OBJECT, joiner.handed[index].bytes);
    }
    EXPECT_TRUE(PopAll().empty());
}

TEST_F(NetPacketsTest, HostilePiecesAndHeadersAreDroppedWithALine) {
    testsupport::LogCapture log;
    // Here bytes is the count the header claims and have is how many bytes really follow it.
    // Keeping them apart lets a case claim 100 bytes and carry 20.
    const auto piece = [](int32_t kind, int32_t count, int32_t index, int32_t bytes, int32_t transfer, size_t have) {
        sNetPacketHeader header;
        header.kind = kind;
        header.sender = 2;
        header.byteCount = bytes;
        header.transferId = transfer;
        header.pieceIndex = index;
        header.pieceCount = count;
        std::vector<uint8_t> data(NET_HEADER_SIZE + have, 0x5A);
        header.Write(data);
        return data;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one rule of the header. Pieces before the last must hold exactly 150 bytes,
    // so 100 at index 0 of 3 is refused; index 204 with 192 bytes would end at 204 * 150 + 192 =
    // 30792, beyond the room for a transfer.
    const Case cases[] = {
        {"byte count above 220", piece(NETPACKET_CHAT, 0, 0, 221, -1, 192)},
        {"byte count beyond the update", piece(NETPACKET_CHAT, 0, 0, 100, -1, 20)},
        {"negative byte count", piece(NETPACKET_CHAT, 0, 0, -4, -1, 10)},
        {"unknown kind", piece(99, 0, 0, 1, -1, 1)},
        {"negative kind", piece(-3, 0, 0, 1, -1, 1)},
        {"header cut short", std::vector<uint8_t>{27, 0, 0, 0, 2, 0, 0, 0, 1}},
        {"piece index 205", piece(NETPACKET_SAVE_GAME, 205, 205, 150, 77, 150)},
        {"piece count 206", piece(NETPACKET_SAVE_GAME, 206, 0, 150, 77, 150)},
        {"index beyond count", piece(NETPACKET_SAVE_GAME, 2, 3, 150, 77, 150)},
        {"short middle piece", piece(NETPACKET_SAVE_GAME, 3, 0, 100, 77, 100)},
        {"empty last piece", piece(NETPACKET_SAVE_GAME, 3, 2, 0, 77, 0)},
        {"end beyond 30720", piece(NETPACKET_SAVE_GAME, 205, 204, 192, 77, 192)},
        {"negative index", piece(NETPACKET_SAVE_GAME, 3, -1, 150, 77, 150)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        host.ReceiveUpdate(JOINER_DATA_OBJECT, test.bytes);
        EXPECT_TRUE(PopAll().empty());
        // A refused piece must not open a transfer either, or bad headers alone could fill the
        // table.
        EXPECT_EQ(host.GetAssemblyCount(), 0u);
    }
    EXPECT_TRUE(log.Contains("Got a corrupted packet....ignoring"));
    EXPECT_TRUE(log.Contains("does not fit a transfer"));
    // A later piece that changes its transfer's kind or count is refused.
    host.ReceiveUpdate(JOINER_DATA_OBJECT, piece(NETPACKET_SAVE_GAME, 2, 0, 150, 78, 150));
    host.ReceiveUpdate(JOINER_DATA_OBJECT, piece(NETPACKET_CHARACTER, 2, 1, 10, 78, 10));
    host.ReceiveUpdate(JOINER_DATA_OBJECT, piece(NETPACKET_SAVE_GAME, 3, 1, 150, 78, 150));
    EXPECT_TRUE(PopAll().empty());
    // The proper second piece still completes transfer 78, which shows that the two refused pieces
    // neither changed nor ended it.
    host.ReceiveUpdate(JOINER_DATA_OBJECT, piece(NETPACKET_SAVE_GAME, 2, 1, 10, 78, 10));
    ASSERT_EQ(PopAll().size(), 1u);
    // Foreign magic is ignored without a word.
    std::vector<uint8_t> foreign = piece(NETPACKET_CHAT, 0, 0, 1, -1, 1);
    foreign[0] = 26;
    host.ReceiveUpdate(JOINER_DATA_OBJECT, foreign);
    EXPECT_TRUE(PopAll().empty());
}

TEST_F(NetPacketsTest, AHostileSenderCannotHoldMoreThanItsShareOfTransfers) {
    testsupport::LogCapture log;
    // Claims two pieces and is sent only once for each id, so every call opens a transfer that
    // never completes.
    const auto firstPiece = [](int32_t sender, int32_t transfer) {
        sNetPacketHeader header;
        header.kind = NETPACKET_SAVE_GAME;
        header.sender = sender;
        header.byteCount = 150;
        header.transferId = transfer;
        header.pieceCount = 2;
        std::vector<uint8_t> bytes(NET_HEADER_SIZE + 150, 0x33);
        header.Write(bytes);
        return bytes;
    };
    // Joiner 2 keeps forty transfers unfinished, each refreshed in time.
    for (int32_t transfer = 0; transfer < 40; ++transfer) {
        host.ReceiveUpdate(JOINER_DATA_OBJECT, firstPiece(2, transfer));
        // Each transfer is one millisecond newer than the one before, which makes clear which is
        // oldest when one has to be given up.
        clock->Advance(1);
        StampSystemTime();
    }
    EXPECT_EQ(host.GetAssemblyCount(), cNetAssemblies::MAX_ASSEMBLIES_PER_SENDER);
    // Transfer 39 pushes out 35, the oldest of 35 to 38, which leaves 36 to 39. A sender over its
    // share loses its own oldest transfer, not somebody else's.
    EXPECT_TRUE(log.Contains("gave up transfer 35 of player 2 for its transfer 39"));
    // Joiner 3's multi-piece upload and long chat line still come through.
    const std::vector<uint8_t> chat(300, 'c');
    WiredJoiner other(3);
    other.AddConnection(HOST_OBJECT, cNetworkObject::HOST_PLAYER_ID);
    ASSERT_TRUE(other.Send(NETPACKET_CHAT, 0, -1, chat.data(), static_cast<uint32_t>(chat.size())));
    other.SendFrame();
    ASSERT_EQ(other.handed.size(), 2u);
    Deliver(other.handed, host, JOINER_DATA_OBJECT + 1);
    const std::vector<sNetPacket> packets = PopAll();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].header.sender, 3);
    EXPECT_EQ(packets[0].header.byteCount, 300);
    // Its share is the same when every other machine's is full.
    for (int32_t sender = 4; sender < 9; ++sender) {
        for (int32_t transfer = 0; transfer < 10; ++transfer) {
            host.ReceiveUpdate(JOINER_DATA_OBJECT + static_cast<uint32_t>(sender), firstPiece(sender, transfer));
        }
    }
    EXPECT_LE(host.GetAssemblyCount(), cNetAssemblies::MAX_ASSEMBLIES);
    // Player 3 holds no open transfer at this point, as its chat was completed. Its new piece must
    // find room however many the others keep open; a refusal would show as the log line looked for
    // below.
    host.ReceiveUpdate(JOINER_DATA_OBJECT + 1, firstPiece(3, 500));
    EXPECT_FALSE(log.Contains("dropped a piece of transfer 500"));
}

TEST_F(NetPacketsTest, APoppedChatTextEndsWithAZeroByte) {
    ASSERT_TRUE(joiner.Send(NETPACKET_CHAT, 0, -1, "abc", 3));
    std::vector<uint8_t> bytes = joiner.handed[0].bytes;
    host.ReceiveUpdate(JOINER_DATA_OBJECT, bytes);
    auto packet = std::make_unique<sNetPacket>();
    // Filled with 0xFF so that the zero after "abc" can come only from the pop, not from memory
    // that happened to be clear.
    packet->data.fill(0xFF);
    ASSERT_TRUE(PopReceivedPacket(packet.get()));
    EXPECT_STREQ(reinterpret_cast<const char*>(packet->data.data()), "abc");
    EXPECT_FALSE(PopReceivedPacket(packet.get()));
    // A null destination on the empty queue is answered with false, just like the empty queue
    // itself.
    EXPECT_FALSE(PopReceivedPacket(nullptr));
}

}  // namespace
