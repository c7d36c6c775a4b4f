/*
 * Exercises how game messages cross between a host and its joiners: the word layout on the wire,
 * the filters that decide what leaves each side, and the checks on what arrives. Filter tests call
 * HostShouldForward and JoinerShouldForward directly. Fixture tests send encoded bytes through
 * ReceiveUpdate and then DeliverArrivedMessages, and read the outcome in three places: the message
 * queue for what was posted, the handed list for what was sent on, and the captured log for
 * refusals. Both ends share one message queue, so a test first names the end that acts as its
 * forwarder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "net/session/NetDropLog.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetQueues.h"
#include "core/SystemTime.h"
#include "platform/time/TestClock.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/TempDir.h"

namespace {

using nettest::WiredHost;
using nettest::WiredJoiner;

// Sender id 5 and recipient id 0 are fixed here and reappear in the expected log lines: a message
// from ADDRESS_THING to ADDRESS_GAME is logged as "from (2, 5) to (6, 0)". Tests that depend on
// which character speaks or is addressed overwrite both ids afterwards.
sGameMessage Message(int32_t code, int32_t senderType = ADDRESS_GAME, int32_t recipientType = ADDRESS_GAME_MASTER) {
    sGameMessage message;
    message.senderType = senderType;
    message.senderId = 5;
    message.recipientType = recipientType;
    message.recipientId = 0;
    message.code = code;
    return message;
}

// Gives the fields distinct values, some of them negative, so that two swapped words or a lost
// sign would show after the round trip.
TEST(NetGameMessageTest, AMessageTravelsWordForWord) {
    sGameMessage message = Message(GAMEMESSAGE_MOVE_TO, ADDRESS_THING, ADDRESS_THING);
    message.senderId = -7;
    message.recipientId = 200000004;
    message.p1 = 1;
    message.p2 = -2;
    message.p3 = 3;
    message.p4 = 4;
    message.p5 = 5;
    message.p6 = 6;
    message.p7 = 7;
    message.p8 = 8;
    message.p9 = -9;
    message.delay = 250;
    // The post time is set to 99 only to show that it does not travel: the decoded message has 0
    // there, while the delay of 250 survives.
    message.postTime = 99;
    // The owner is an argument of its own, not taken from the message. The 3 passed here is found
    // at byte 8 and comes back as back.owner.
    const auto bytes = EncodeGameMessage(message, 3);
    EXPECT_EQ(bytes[0], 27);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[8], 3);
    sGameMessage back;
    ASSERT_TRUE(DecodeGameMessage(bytes, back));
    EXPECT_EQ(back.owner, 3);
    EXPECT_EQ(back.senderType, ADDRESS_THING);
    EXPECT_EQ(back.senderId, -7);
    EXPECT_EQ(back.recipientId, 200000004);
    EXPECT_EQ(back.code, GAMEMESSAGE_MOVE_TO);
    const int32_t parameters[] = {back.p1, back.p2, back.p3, back.p4, back.p5, back.p6, back.p7, back.p8, back.p9};
    const int32_t expected[] = {1, -2, 3, 4, 5, 6, 7, 8, -9};
    EXPECT_TRUE(std::equal(std::begin(parameters), std::end(parameters), std::begin(expected)));
    EXPECT_EQ(back.delay, 250u);
    EXPECT_EQ(back.postTime, 0u);
    // Decoding reports bad input through its return value. A buffer cut to 71 bytes is refused,
    // and so is one of full length whose byte 4 holds 2 where the encoder wrote 0.
    EXPECT_FALSE(DecodeGameMessage(std::span<const uint8_t>(bytes.data(), 71), back));
    auto wrongKind = bytes;
    wrongKind[4] = 2;
    EXPECT_FALSE(DecodeGameMessage(wrongKind, back));
}

// Each row names a session state, a message and the rest flag passed to HostShouldForward. A
// message built without addresses goes from the game to the game master, so rows that give only a
// code test the code and the state, not the addresses.
TEST(NetGameMessageTest, HostFilterRowByRow) {
    struct Case {
        const char* row;
        int32_t state;
        sGameMessage message;
        bool rest;
        bool leaves;
    };
    // Rows sit on both sides of the code limits: 30 stays and 31 leaves, 44 stays and 45 leaves.
    // Addresses matter too: GAMEMESSAGE_MOVE_TO in a running session stays when the game sends it
    // to a thing but leaves when a thing does. In the lobby the two update codes leave, and in the
    // accepting and transfer states the rows expect nothing to leave.
    const Case cases[] = {
        {"not running", NETSTATE_ACCEPTING, Message(GAMEMESSAGE_MOVE_TO), false, false},
        {"66 in the lobby", NETSTATE_LOBBY, Message(GAMEMESSAGE_CHECK_LEVEL_UP), false, true},
        {"67 in the lobby", NETSTATE_LOBBY, Message(GAMEMESSAGE_PARTY_PANEL_UPDATE), false, true},
        {"64 before the start", NETSTATE_ACCEPTING, Message(GAMEMESSAGE_NETGAME_RUNNING), false, false},
        {"rest while resting", NETSTATE_RUNNING, Message(GAMEMESSAGE_REST), true, false},
        {"rest otherwise", NETSTATE_RUNNING, Message(GAMEMESSAGE_REST), false, true},
        {"rest from the game to a thing", NETSTATE_RUNNING, Message(GAMEMESSAGE_REST, ADDRESS_GAME, ADDRESS_THING),
         false, false},
        {"interface 7", NETSTATE_RUNNING, Message(7), false, false},
        {"interface 30", NETSTATE_RUNNING, Message(30), false, false},
        {"31", NETSTATE_RUNNING, Message(31), false, true},
        {"40", NETSTATE_RUNNING, Message(40), false, false},
        {"44", NETSTATE_RUNNING, Message(44), false, false},
        {"45", NETSTATE_RUNNING, Message(45), false, true},
        {"edit focus", NETSTATE_RUNNING, Message(GAMEMESSAGE_EDIT_CLICKED), false, false},
        {"network begin", NETSTATE_RUNNING, Message(GAMEMESSAGE_NETGAME_BEGIN), false, false},
        {"61", NETSTATE_RUNNING, Message(GAMEMESSAGE_PAGE_SELECT), false, false},
        {"game to thing", NETSTATE_RUNNING, Message(GAMEMESSAGE_MOVE_TO, ADDRESS_GAME, ADDRESS_THING), false, false},
        {"thing to thing", NETSTATE_RUNNING, Message(GAMEMESSAGE_MOVE_TO, ADDRESS_THING, ADDRESS_THING), false, true},
        {"during a transfer", NETSTATE_TRANSFER, Message(GAMEMESSAGE_MOVE_TO), false, false},
    };
    for (const Case& test : cases) {
        // The row text is streamed into the failure message because the loop carries on after a
        // mismatch, and the values alone would not tell which row failed.
        EXPECT_EQ(HostShouldForward(test.state, test.message, test.rest), test.leaves) << test.row;
    }
}

// The third input here is local control instead of the rest flag. It matters for some messages
// only: code 45 from the group manager leaves with control and stays without it, while
// GAMEMESSAGE_GROUP_MODE and a message to the game master leave even when control is off.
TEST(NetGameMessageTest, JoinerFilterRowByRow) {
    struct Case {
        const char* row;
        int32_t state;
        sGameMessage message;
        bool localControl;
        bool leaves;
    };
    // Pairs of rows change one input at a time. GAMEMESSAGE_REST from a thing to the game leaves
    // in a running session with control, and stays if control is missing, if the game is the
    // sender, or if the state is NETSTATE_JOINED. A move to the game master also stays in that
    // state, although code 12 to the same address leaves.
    const Case cases[] = {
        {"move outside a session", NETSTATE_JOINED, Message(GAMEMESSAGE_MOVE_TO, ADDRESS_THING, ADDRESS_GAME_MASTER),
         true, false},
        {"to the game master in the lobby", NETSTATE_JOINED, Message(12), true, true},
        {"to the game master, no control", NETSTATE_IN_LOBBY, Message(GAMEMESSAGE_REST), false, true},
        {"rest without control", NETSTATE_RUNNING, Message(GAMEMESSAGE_REST, ADDRESS_THING, ADDRESS_GAME), false,
         false},
        {"rest from a thing", NETSTATE_RUNNING, Message(GAMEMESSAGE_REST, ADDRESS_THING, ADDRESS_GAME), true, true},
        {"rest from the game", NETSTATE_RUNNING, Message(GAMEMESSAGE_REST, ADDRESS_GAME, ADDRESS_GAME), true, false},
        {"rest outside a session", NETSTATE_JOINED, Message(GAMEMESSAGE_REST, ADDRESS_THING, ADDRESS_GAME), true,
         false},
        {"interface", NETSTATE_RUNNING, Message(20, ADDRESS_THING, ADDRESS_GAME), true, false},
        {"save and load", NETSTATE_RUNNING, Message(42, ADDRESS_THING, ADDRESS_GAME), true, false},
        {"edit focus", NETSTATE_RUNNING, Message(GAMEMESSAGE_EDIT_CLICKED, ADDRESS_THING, ADDRESS_GAME), true, false},
        {"from a thing outside a session", NETSTATE_JOINED, Message(45, ADDRESS_THING, ADDRESS_GAME), true, false},
        {"from a thing", NETSTATE_RUNNING, Message(45, ADDRESS_THING, ADDRESS_GAME), true, true},
        {"group manager with control", NETSTATE_RUNNING, Message(45, ADDRESS_GROUP_MANAGER, ADDRESS_GAME), true, true},
        {"group manager without", NETSTATE_RUNNING, Message(45, ADDRESS_GROUP_MANAGER, ADDRESS_GAME), false, false},
        {"group mode", NETSTATE_RUNNING, Message(GAMEMESSAGE_GROUP_MODE, ADDRESS_GAME, ADDRESS_GAME), false, true},
        {"party panel", NETSTATE_RUNNING, Message(GAMEMESSAGE_PARTY_PANEL_UPDATE, ADDRESS_GAME, ADDRESS_GAME), false,
         true},
        {"anything else", NETSTATE_RUNNING, Message(45, ADDRESS_GAME, ADDRESS_GAME), true, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(JoinerShouldForward(test.state, test.message, test.localControl), test.leaves) << test.row;
    }
}

// A running session seen from both ends. The host has connections 40, 41 and 43 for players 2, 3
// and 4, and the joiner is player 3 with connection 7 to the host. A message relayed for player 3
// is therefore expected on 40 and 43, but not on 41.
class NetForwardingTest : public ::testing::Test {
protected:
    NetForwardingTest() {
        nettest::Admit(host, 40, 2);
        nettest::Admit(host, 41, 3);
        nettest::Admit(host, 43, 4);
        host.SetSessionState(NETSTATE_RUNNING);
        joiner.AddConnection(7, cNetworkObject::HOST_PLAYER_ID);
        joiner.SetSessionState(NETSTATE_RUNNING);
    }
    // The destructor body runs before the members are destroyed, and host and joiner go before
    // queue. Clearing the forwarder here keeps the queue from holding a pointer to an end that no
    // longer exists.
    ~NetForwardingTest() override { queue.queue.SetForwarder(nullptr); }

    // Members are built in this order and destroyed in reverse, so the folder, the clock at 5000,
    // the game state and the queue exist before either end is built and outlast both. Keep host
    // and joiner last.
    testsupport::TempDir folder{true};
    platform::ScopedTestClock clock{5000};
    testsupport::GameStateScope state;
    testsupport::MessageQueueScope queue;
    WiredHost host{cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true};
    WiredJoiner joiner{3};
};

// Follows one message the whole way: posted at the joiner, handed to connection 7, received by the
// host, posted there and handed on to the other joiners.
TEST_F(NetForwardingTest, AJoinersMessageIsPostedOnTheHostAndRelayedToTheOthers) {
    host.SetActorController(200000002, 3);
    queue.queue.SetForwarder(&joiner);
    queue.queue.PostMessage(ADDRESS_THING, 200000002, ADDRESS_THING, 200000009, GAMEMESSAGE_MOVE_TO, 11, 12, 13, 0, 0,
                            0, 0, true, 0, 0, 0, 0, 0);
    ASSERT_EQ(joiner.handed.size(), 1u);
    EXPECT_EQ(joiner.handed[0].bytes.size(), NET_GAME_MESSAGE_SIZE);
    EXPECT_EQ(joiner.handed[0].recipients, std::vector<uint32_t>{7});
    // Whatever the joiner's own post left in the shared queue is taken out here. Otherwise it
    // could be counted with the single message the host is expected to post below.
    queue.Drain(ADDRESS_THING, 200000009);

    queue.queue.SetForwarder(&host);
    host.ReceiveUpdate(51, joiner.handed[0].bytes);
    host.DeliverArrivedMessages();
    const std::vector<sGameMessage> posted = queue.Drain(ADDRESS_THING, 200000009);
    ASSERT_EQ(posted.size(), 1u);
    // The owner differs between the two copies. The one posted on the host keeps player 3, while
    // the one relayed to the others is encoded again under HOST_MESSAGE_OWNER, so the receivers
    // see it as coming from the host.
    EXPECT_EQ(posted[0].owner, 3);
    EXPECT_EQ(posted[0].p3, 13);
    ASSERT_EQ(host.handed.size(), 1u);
    EXPECT_EQ(host.handed[0].recipients, (std::vector<uint32_t>{40, 43}));
    sGameMessage relayed;
    ASSERT_TRUE(DecodeGameMessage(host.handed[0].bytes, relayed));
    EXPECT_EQ(relayed.owner, cNetworkObject::HOST_MESSAGE_OWNER);
}

// The host applies its own checks instead of relying on the joiner's filter. Code 20 from a thing
// and code 45 from the game, both addressed to the game, are already held back by
// JoinerShouldForward, yet the host must refuse them as well when they do arrive.
TEST_F(NetForwardingTest, TheHostDropsWhatAJoinerMayNotSend) {
    queue.queue.SetForwarder(&host);
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        sGameMessage message;
        int32_t owner;
        size_t length;
    };
    // The middle rows carry the same message and change only the owner: 0 and 1 claim to be the
    // host's side, and 9 was never admitted. The last row has a valid owner but is one byte short.
    const Case cases[] = {
        {"interface code", Message(20, ADDRESS_THING, ADDRESS_GAME), 3, NET_GAME_MESSAGE_SIZE},
        {"network start", Message(41, ADDRESS_THING, ADDRESS_GAME), 3, NET_GAME_MESSAGE_SIZE},
        {"the game's own message", Message(45, ADDRESS_GAME, ADDRESS_GAME), 3, NET_GAME_MESSAGE_SIZE},
        {"posing as the host", Message(45, ADDRESS_THING, ADDRESS_GAME), 0, NET_GAME_MESSAGE_SIZE},
        {"posing as the host's player", Message(45, ADDRESS_THING, ADDRESS_GAME), 1, NET_GAME_MESSAGE_SIZE},
        {"unknown player", Message(45, ADDRESS_THING, ADDRESS_GAME), 9, NET_GAME_MESSAGE_SIZE},
        {"short", Message(45, ADDRESS_THING, ADDRESS_GAME), 3, NET_GAME_MESSAGE_SIZE - 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto bytes = EncodeGameMessage(test.message, test.owner);
        host.ReceiveUpdate(51, std::span<const uint8_t>(bytes.data(), test.length));
        host.DeliverArrivedMessages();
        // A refused message must leave no trace on either path: nothing is posted locally and
        // nothing is relayed. As neither list is cleared between rows, a leak in one row would
        // also fail the rows after it.
        EXPECT_EQ(queue.queue.GetCount(), 0);
        EXPECT_TRUE(host.handed.empty());
    }
    EXPECT_TRUE(log.Contains("dropped game message 20 from (2, 5) to (6, 0) of player 3"));
    EXPECT_TRUE(log.Contains("no such joiner"));
    // Outside a running session a joiner's message for the game master
    // still arrives.
    host.SetSessionState(NETSTATE_ACCEPTING);
    const auto bytes = EncodeGameMessage(Message(GAMEMESSAGE_INVENTORY), 3);
    host.ReceiveUpdate(51, bytes);
    host.DeliverArrivedMessages();
    EXPECT_EQ(queue.Drain(ADDRESS_GAME_MASTER, 0).size(), 1u);
}

// For a hand-over, a swap and a move-and-act pick, the recipient must be a character that the
// sending player controls. Naming its own member as the sender is not enough, as the swap from
// OWN_MEMBER to OTHERS_MEMBER shows. A push or an item request may address another player's
// member.
TEST_F(NetForwardingTest, TheHostTakesAPlayersOwnWordAboutACharacterOnlyFromTheMachineThatPlaysIt) {
    queue.queue.SetForwarder(&host);
    constexpr int32_t HOSTS_MEMBER = 200000001;
    constexpr int32_t OWN_MEMBER = 200000002;
    constexpr int32_t OTHERS_MEMBER = 200000004;
    constexpr int32_t MONSTER = 200000009;
    // The three members get controllers, but MONSTER gets none. Its rows show that a character
    // without a registered player is refused just like one played by somebody else.
    host.SetActorController(HOSTS_MEMBER, cNetworkObject::HOST_PLAYER_ID);
    host.SetActorController(OWN_MEMBER, 3);
    host.SetActorController(OTHERS_MEMBER, 4);
    testsupport::LogCapture log;
    struct Case {
        const char* row;
        int32_t code;
        int32_t senderId;
        int32_t recipientId;
        bool taken;
    };
    const Case cases[] = {
        {"hand-over of the member played there", GAMEMESSAGE_PARTY_CHANGED, OWN_MEMBER, OWN_MEMBER, true},
        {"swap of the member played there", GAMEMESSAGE_EQUIPMENT_SWAP, OWN_MEMBER, OWN_MEMBER, true},
        {"hand-over of another joiner's member", GAMEMESSAGE_PARTY_CHANGED, OTHERS_MEMBER, OTHERS_MEMBER, false},
        {"swap of another joiner's member", GAMEMESSAGE_EQUIPMENT_SWAP, OTHERS_MEMBER, OTHERS_MEMBER, false},
        {"swap sent by its own member to another's", GAMEMESSAGE_EQUIPMENT_SWAP, OWN_MEMBER, OTHERS_MEMBER, false},
        {"hand-over of the host's member", GAMEMESSAGE_PARTY_CHANGED, HOSTS_MEMBER, HOSTS_MEMBER, false},
        {"swap of a monster", GAMEMESSAGE_EQUIPMENT_SWAP, MONSTER, MONSTER, false},
        {"move-and-act pick of the member played there", GAMEMESSAGE_TARGET, OWN_MEMBER, OWN_MEMBER, true},
        {"move-and-act pick of another joiner's member", GAMEMESSAGE_TARGET, OTHERS_MEMBER, OTHERS_MEMBER, false},
        {"move-and-act pick of the host's member", GAMEMESSAGE_TARGET, HOSTS_MEMBER, HOSTS_MEMBER, false},
        {"move-and-act pick of a monster", GAMEMESSAGE_TARGET, MONSTER, MONSTER, false},
        {"a push of another joiner's member", GAMEMESSAGE_MOVE_TO, OWN_MEMBER, OTHERS_MEMBER, true},
        {"an interaction with another joiner's member", GAMEMESSAGE_ITEM_REQUEST, OWN_MEMBER, OTHERS_MEMBER, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.row);
        sGameMessage message = Message(test.code, ADDRESS_THING, ADDRESS_THING);
        message.senderId = test.senderId;
        message.recipientId = test.recipientId;
        message.p1 = 17;
        host.ReceiveUpdate(51, EncodeGameMessage(message, 3));
        host.DeliverArrivedMessages();
        const std::vector<sGameMessage> posted = queue.Drain(ADDRESS_THING, test.recipientId);
        // A message that is taken must be both posted and relayed, and a refused one neither, so
        // the two counts move together: 1 and 1, or 0 and 0.
        ASSERT_EQ(posted.size(), test.taken ? 1u : 0u);
        ASSERT_EQ(host.handed.size(), test.taken ? 1u : 0u);
        if (test.taken) {
            EXPECT_EQ(posted[0].p1, 17);
            EXPECT_EQ(host.handed[0].recipients, (std::vector<uint32_t>{40, 43}));
        }
        // Cleared so that the next row counts its relays from zero. The queue needs no such step,
        // as the drain above empties the row's address and the count after the loop shows that
        // nothing went elsewhere.
        host.handed.clear();
    }
    EXPECT_EQ(queue.queue.GetCount(), 0);
    EXPECT_TRUE(log.Contains("dropped game message 38 from (2, 200000004) to (2, 200000004) of player 3: the sender "
                             "does not play the character it speaks for"));
    EXPECT_TRUE(log.Contains("dropped game message 31 from (2, 200000001) to (2, 200000001) of player 3"));
    EXPECT_TRUE(log.Contains("dropped game message 34 from (2, 200000009) to (2, 200000009) of player 3"));
}

// Two separate reasons for refusal are covered. Most rows use a code that only the host may send,
// and it is refused even when the joiner aims it at its own member, as with experience. The last
// row uses a code that joiners may send, but speaks for a character the host plays.
TEST_F(NetForwardingTest, AJoinerNeverGivesTheHostsWordsNorSpeaksForTheHostsCharacter) {
    queue.queue.SetForwarder(&host);
    constexpr int32_t HOSTS_MEMBER = 200000001;
    constexpr int32_t OWN_MEMBER = 200000002;
    host.SetActorController(HOSTS_MEMBER, cNetworkObject::HOST_PLAYER_ID);
    host.SetActorController(OWN_MEMBER, 3);
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        int32_t code;
        int32_t recipientType;
        int32_t recipientId;
        int32_t p1;
        int32_t p2;
    };
    const Case cases[] = {
        {"gold after a trade", GAMEMESSAGE_GM_NOTIFY, ADDRESS_THING, HOSTS_MEMBER, 782777, 0},
        {"gold as treasure", GAMEMESSAGE_TREASURE, ADDRESS_THING, HOSTS_MEMBER, -2, 5000},
        {"experience", GAMEMESSAGE_AWARD_EXPERIENCE, ADDRESS_THING, HOSTS_MEMBER, 2999, 0},
        {"experience for itself", GAMEMESSAGE_AWARD_EXPERIENCE, ADDRESS_THING, OWN_MEMBER, 2999, 0},
        {"local control", GAMEMESSAGE_CHECK_LEVEL_UP, ADDRESS_GAME, 0, HOSTS_MEMBER, 1},
        {"the leader handed over", GAMEMESSAGE_PARTY_PANEL_UPDATE, ADDRESS_GAME, 0, HOSTS_MEMBER, 1},
        {"a pause", GAMEMESSAGE_PAUSE_NOTICE, ADDRESS_GAME, 0, 0, 0},
        {"a resume", GAMEMESSAGE_NETGAME_RUNNING, ADDRESS_GAME, 0, 0, 0},
        {"a level change", GAMEMESSAGE_LEVEL_LOAD, ADDRESS_GAME, 0, 3, 0},
        {"a spell effect", GAMEMESSAGE_SPELL, ADDRESS_THING, HOSTS_MEMBER, 74, 1},
        {"a move of the host's character", GAMEMESSAGE_MOVE_TO, ADDRESS_GAME_MASTER, 0, 1, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        sGameMessage message = Message(test.code, ADDRESS_THING, test.recipientType);
        // Only the move row speaks as the host's member. The others speak as the joiner's own
        // member, so their refusal cannot come from the choice of sender.
        message.senderId = test.code == GAMEMESSAGE_MOVE_TO ? HOSTS_MEMBER : OWN_MEMBER;
        message.recipientId = test.recipientId;
        message.p1 = test.p1;
        message.p2 = test.p2;
        host.ReceiveUpdate(51, EncodeGameMessage(message, 3));
        host.DeliverArrivedMessages();
        EXPECT_EQ(queue.queue.GetCount(), 0);
        EXPECT_TRUE(host.handed.empty());
    }
    EXPECT_TRUE(log.Contains("dropped game message 39 from (2, 200000002) to (2, 200000001) of player 3: only the host "
                             "sends it."));
    // The orders it gives its own character go through, and on to the
    // others.
    sGameMessage own = Message(GAMEMESSAGE_MOVE_TO, ADDRESS_THING, ADDRESS_GAME_MASTER);
    // Code, sender type and recipient match the refused move row. With OWN_MEMBER as the sender in
    // place of HOSTS_MEMBER, the message is posted and relayed.
    own.senderId = OWN_MEMBER;
    host.ReceiveUpdate(51, EncodeGameMessage(own, 3));
    host.DeliverArrivedMessages();
    EXPECT_EQ(queue.Drain(ADDRESS_GAME_MASTER, 0).size(), 1u);
    EXPECT_EQ(host.handed.size(), 1u);
}

// Refusals are limited in the log, not in their effect: all 1000 messages are dropped, but only
// LINES_PER_SECOND of them get a line. The rest are counted and reported once a later window
// opens.
TEST_F(NetForwardingTest, AFloodOfRefusedMessagesWritesAFewLinesASecond) {
    queue.queue.SetForwarder(&host);
    testsupport::LogCapture log;
    const auto bytes = EncodeGameMessage(Message(GAMEMESSAGE_GM_NOTIFY, ADDRESS_THING, ADDRESS_THING), 3);
    for (int n = 0; n < 1000; ++n) host.ReceiveUpdate(51, bytes);
    host.DeliverArrivedMessages();
    EXPECT_EQ(queue.queue.GetCount(), 0);
    EXPECT_EQ(log.Count("dropped game message 39"), static_cast<int>(cNetDropLog::LINES_PER_SECOND));
    // The clock moves a full window before the system time is stamped, so the next refusal falls
    // into a new window. That refusal brings out the held-back count, 1000 less the 8 lines
    // already written, which is 992, and then gets a line of its own.
    clock->Advance(cNetDropLog::WINDOW_MS);
    StampSystemTime();
    host.ReceiveUpdate(51, bytes);
    host.DeliverArrivedMessages();
    EXPECT_TRUE(log.Contains("NETWORK: 992 more game messages were dropped."));
    EXPECT_EQ(log.Count("dropped game message 39"), static_cast<int>(cNetDropLog::LINES_PER_SECOND) + 1);
}

// A joiner checks what comes from the host too. The text message fails on the value of p4, and the
// click on its pair of addresses, each with its own reason in the log.
TEST_F(NetForwardingTest, AJoinerAppliesOnlyWhatTheTableHoldsFromTheHost) {
    queue.queue.SetForwarder(&joiner);
    testsupport::LogCapture log;
    sGameMessage text = Message(GAMEMESSAGE_SHOW_TEXT, ADDRESS_GAME_MASTER, ADDRESS_GAME);
    text.p4 = -5;
    sGameMessage click = Message(GAMEMESSAGE_LBUTTON_UP, ADDRESS_GAME, ADDRESS_THING);
    click.recipientId = 200000009;
    for (const sGameMessage& refused : {text, click}) {
        joiner.ReceiveUpdate(8, EncodeGameMessage(refused, cNetworkObject::HOST_MESSAGE_OWNER));
        joiner.DeliverArrivedMessages();
    }
    EXPECT_EQ(queue.queue.GetCount(), 0);
    EXPECT_TRUE(log.Contains("dropped game message 57 from (14, 5) to (6, 0) of player 0: a word or its delay is out "
                             "of range."));
    EXPECT_TRUE(log.Contains("dropped game message 11 from (6, 5) to (2, 200000009) of player 0: it does not cross the wire "
                             "to that address."));
    // The same text message with p4 changed from -5 to 3000 is posted, which shows that the value
    // alone caused the refusal above.
    text.p4 = 3000;
    joiner.ReceiveUpdate(8, EncodeGameMessage(text, cNetworkObject::HOST_MESSAGE_OWNER));
    joiner.DeliverArrivedMessages();
    EXPECT_EQ(queue.Drain(ADDRESS_GAME, 0).size(), 1u);
}

// Guards against an echo. Code 45 from a thing to the game is a message JoinerShouldForward lets
// out in a running session with control, so posting the host's copy must not send it back. It
// keeps HOST_MESSAGE_OWNER as its owner in the queue.
TEST_F(NetForwardingTest, AJoinerKeepsWhatTheHostSentLocal) {
    queue.queue.SetForwarder(&joiner);
    const auto bytes = EncodeGameMessage(Message(45, ADDRESS_THING, ADDRESS_GAME), cNetworkObject::HOST_MESSAGE_OWNER);
    joiner.ReceiveUpdate(8, bytes);
    joiner.DeliverArrivedMessages();
    const std::vector<sGameMessage> posted = queue.Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].owner, cNetworkObject::HOST_MESSAGE_OWNER);
    EXPECT_TRUE(joiner.handed.empty());
}

// Posts straight into the queue, so the messages leave through the forwarder rather than by relay.
// Of the two posted in the lobby only the party panel update is handed out, while
// GAMEMESSAGE_NETGAME_RUNNING stays on the host.
TEST_F(NetForwardingTest, TheHostLetsLobbyUpdatesOutButNotTheStartItself) {
    queue.queue.SetForwarder(&host);
    host.SetSessionState(NETSTATE_LOBBY);
    queue.queue.PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, 1, 0, 0, 0, 0, 0, 0,
                            true, 0, 0, 0, 0, 0);
    queue.queue.PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_NETGAME_RUNNING, 0, 0, 0, 0, 0, 0, 0,
                            true, 0, 0, 0, 0, 0);
    ASSERT_EQ(host.handed.size(), 1u);
    sGameMessage left;
    ASSERT_TRUE(DecodeGameMessage(host.handed[0].bytes, left));
    EXPECT_EQ(left.code, GAMEMESSAGE_PARTY_PANEL_UPDATE);
    // Connection 41 is included here, unlike in the relay tests: the message starts on the host,
    // so there is no sending joiner to leave out.
    EXPECT_EQ(host.handed[0].recipients, (std::vector<uint32_t>{40, 41, 43}));
}

}  // namespace
