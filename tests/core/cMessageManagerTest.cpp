/*
 * Drives the message queue through posting, timed delivery, removal and hand-over to a network
 * session. A message goes in through PostMessage or PostArrived, waits under its recipient type
 * and id, and leaves through GetMessage once its delay has passed. Time comes from the stamped
 * system time, so the tests move a test clock and stamp it before they expect a delay to end. The
 * fixture supplies a fresh queue to each test, and the tests that run a table of cases build one
 * per case. The fake forwarders take the place of the session and keep copies of what they were
 * handed.
 */
#include "core/cMessageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "core/cMessageForwarder.h"
#include "platform/time/TestClock.h"
#include "tests/support/LogCapture.h"

namespace {

// Posts a message without parameters; p1 tells messages apart.
bool Post(cMessageManager& queue, int32_t type, int32_t id, int32_t code, int32_t p1, uint32_t delay = 0,
          bool network = false, int32_t owner = 0) {
    // The delay and the network flag sit between p6 and p7, so the five zeros before them are p2
    // to p6 and the four after them are p7 to p9 and one further argument.
    return queue.PostMessage(ADDRESS_GAME, 0, type, id, code, p1, 0, 0, 0, 0, 0, delay, network, 0, 0, 0, 0, owner);
}

// Drains an address and returns p1 of each message in delivery order.
std::vector<int32_t> Drain(cMessageManager& queue, int32_t type, int32_t id) {
    std::vector<int32_t> order;
    // One record is reused for every read. The loop ends on 0, which means nothing is due at this
    // address, not that the queue is empty: delayed messages and those for other addresses stay
    // behind.
    sGameMessage message;
    while (queue.GetMessage(message, type, id) != 0) order.push_back(message.p1);
    return order;
}

class cMessageManagerTest : public ::testing::Test {
protected:
    // Moves the platform clock and stamps the system time, as a frame does.
    void SetTime(uint32_t now) {
        // Both steps are needed: the queue goes by the stamped time and does not see the platform
        // clock move.
        clock_->Set(now);
        StampSystemTime();
    }

    platform::ScopedTestClock clock_{1000};
    cMessageManager queue_;
};

TEST_F(cMessageManagerTest, RecordStartsDefinedAndSetStampsTheSystemTime) {
    sGameMessage message;
    EXPECT_EQ(message.code, 0);
    EXPECT_EQ(message.delay, 0u);
    EXPECT_EQ(message.owner, -1);

    SetTime(4321);
    // Set must overwrite this with -1, or a reused record would carry the owner of an earlier
    // message.
    message.owner = 7;
    message.Set(2, 100000001, 14, 0, GAMEMESSAGE_FIGHT_COMMAND, 1, 2, 3, 4, 5, 6, 7, 8, 9, 250);
    EXPECT_EQ(message.postTime, 4321u);
    EXPECT_EQ(message.dueBase, 4321u);
    EXPECT_EQ(message.delay, 250u);
    EXPECT_EQ(message.owner, -1);
    EXPECT_EQ(message.senderId, 100000001);
    EXPECT_EQ(message.p9, 9);
    EXPECT_EQ(sGameMessage::WordFloat(sGameMessage::FloatWord(-2.5f)), -2.5f);
}

TEST_F(cMessageManagerTest, CopiesEveryWordOutAndRemovesTheMessage) {
    SetTime(5000);
    // The 99 after p9 is a value that must not turn up in p1 to p9, and the owner argument 0 is
    // replaced by -1 because the message is not flagged for the network.
    ASSERT_TRUE(queue_.PostMessage(8, 12, 6, 0, GAMEMESSAGE_LEVEL_LOAD, 1, 2, 3, 4, 5, 6, 0, false, 7, 8, 9, 99, 0));
    EXPECT_EQ(queue_.GetCount(), 1);
    sGameMessage message;
    ASSERT_EQ(queue_.GetMessage(message, 6, 0), GAMEMESSAGE_LEVEL_LOAD);
    EXPECT_EQ(message.senderType, 8);
    EXPECT_EQ(message.senderId, 12);
    EXPECT_EQ(message.recipientType, 6);
    EXPECT_EQ(message.recipientId, 0);
    EXPECT_EQ(message.postTime, 5000u);
    const int32_t parameters[] = {message.p1, message.p2, message.p3, message.p4, message.p5,
                                  message.p6, message.p7, message.p8, message.p9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(parameters[i], i + 1);
    EXPECT_EQ(message.owner, -1);
    EXPECT_EQ(queue_.GetCount(), 0);
    EXPECT_EQ(queue_.GetMessage(message, 6, 0), 0);
}

TEST_F(cMessageManagerTest, EmptyQueueReturnsZeroAndClearsTheCode) {
    sGameMessage message;
    // A read that finds nothing resets the code but leaves p1 at 77, so the parameters mean
    // something only after a nonzero return.
    message.code = GAMEMESSAGE_REST;
    message.p1 = 77;
    EXPECT_EQ(queue_.GetMessage(message, 6, 0), 0);
    EXPECT_EQ(message.code, 0);
    EXPECT_EQ(message.p1, 77);
}

// GetMessage returns 0 when nothing is due, so handing out a message whose code is 0 would end a
// drain early and strand what follows. Here 2, 3 and 7 are dropped on the way, 1 and 4 come out,
// and 5 (not due) and 6 (other address) make up the remaining count of 2.
TEST_F(cMessageManagerTest, MessagesWithoutCodeAreDroppedWithoutEndingTheDrain) {
    SetTime(1000);
    testsupport::LogCapture log;
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 1);
    Post(queue_, 6, 0, GAMEMESSAGE_NONE, 2);
    Post(queue_, 6, 0, GAMEMESSAGE_NONE, 3);
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 4);
    Post(queue_, 6, 0, GAMEMESSAGE_NONE, 5, 500);  // not due yet
    Post(queue_, 8, -1, GAMEMESSAGE_NONE, 6);      // another address
    Post(queue_, 6, 0, GAMEMESSAGE_NONE, 7);       // last in the queue
    EXPECT_EQ(Drain(queue_, 6, 0), (std::vector<int32_t>{1, 4}));
    const auto dropped = [&] {
        int lines = 0;
        for (const std::string& line : log.Lines()) {
            lines += line.find("dropped a message without a code") != std::string::npos ? 1 : 0;
        }
        return lines;
    };
    EXPECT_EQ(dropped(), 3);
    EXPECT_EQ(queue_.GetCount(), 2);
    // Both ends of the queue stay linked after the last node was dropped.
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 8);
    EXPECT_EQ(Drain(queue_, 6, 0), (std::vector<int32_t>{8}));
    // Message 5 was posted at 1000 with a delay of 500, so it falls due now. It is dropped without
    // being copied out, which is why p1 keeps its 99.
    SetTime(1500);
    sGameMessage message;
    message.p1 = 99;
    EXPECT_EQ(queue_.GetMessage(message, 6, 0), GAMEMESSAGE_NONE);
    EXPECT_EQ(message.p1, 99);
    EXPECT_EQ(dropped(), 4);
    EXPECT_TRUE(Drain(queue_, 8, -1).empty());
    EXPECT_EQ(queue_.GetCount(), 0);
}

TEST_F(cMessageManagerTest, SameAddressWithoutDelayComesOutInPostingOrder) {
    for (int32_t i = 1; i <= 5; ++i) ASSERT_TRUE(Post(queue_, 14, 0, GAMEMESSAGE_ACTION, i));
    EXPECT_EQ(Drain(queue_, 14, 0), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(cMessageManagerTest, LaterUndelayedMessageOvertakesADelayedOne) {
    SetTime(1000);
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 1, 500);
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 2);
    EXPECT_EQ(Drain(queue_, 6, 0), (std::vector<int32_t>{2}));
    SetTime(1499);
    EXPECT_TRUE(Drain(queue_, 6, 0).empty());
    SetTime(1500);
    EXPECT_EQ(Drain(queue_, 6, 0), (std::vector<int32_t>{1}));
}

// Due times do not sort the queue. They fall at 300, 100 and 0 here, yet once all have passed the
// messages leave in the order they were posted.
TEST_F(cMessageManagerTest, DueMessagesOfOneAddressKeepPostingOrderWhateverTheirDelays) {
    SetTime(0);
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 1, 300);
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 2, 100);
    Post(queue_, 6, 0, GAMEMESSAGE_SHOW_TEXT, 3, 0);
    SetTime(1000);
    EXPECT_EQ(Drain(queue_, 6, 0), (std::vector<int32_t>{1, 2, 3}));
}

// The id -1 is an address like any other, not a wildcard: reading id 0 finds message 2 and leaves
// 1 and 4, although message 1 was posted first.
TEST_F(cMessageManagerTest, AddressesMatchExactlyAndNeverBlockEachOther) {
    Post(queue_, 8, -1, GAMEMESSAGE_LBUTTON_DOWN, 1);
    Post(queue_, 8, 0, GAMEMESSAGE_LBUTTON_DOWN, 2);
    Post(queue_, 2, 100000001, GAMEMESSAGE_LBUTTON_UP, 3);
    Post(queue_, 8, -1, GAMEMESSAGE_LBUTTON_UP, 4);

    EXPECT_EQ(Drain(queue_, 8, 0), (std::vector<int32_t>{2}));
    EXPECT_EQ(Drain(queue_, 2, 100000001), (std::vector<int32_t>{3}));
    EXPECT_TRUE(Drain(queue_, 9, -1).empty());
    EXPECT_EQ(Drain(queue_, 8, -1), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(queue_.GetCount(), 0);
}

TEST_F(cMessageManagerTest, RemovingAnAddressDropsItsMessagesDueOrNotAndKeepsTheRest) {
    Post(queue_, 2, 7, GAMEMESSAGE_LBUTTON_DOWN, 1);
    Post(queue_, 2, 8, GAMEMESSAGE_LBUTTON_DOWN, 2);
    Post(queue_, 2, 7, GAMEMESSAGE_LBUTTON_UP, 3, 5000);
    Post(queue_, 2, 8, GAMEMESSAGE_LBUTTON_UP, 4);
    Post(queue_, 2, 7, GAMEMESSAGE_LBUTTON_UP, 5);
    // Takes the first and the last record of the queue and a middle one that is still waiting, so
    // head, tail and inner unlinking are all used.
    EXPECT_EQ(queue_.RemoveMessages(2, 7), 3);
    EXPECT_EQ(queue_.GetCount(), 2);
    EXPECT_EQ(queue_.RemoveMessages(2, 7), 0);
    // The queue still links both ends: a new message comes out after the rest.
    Post(queue_, 2, 8, GAMEMESSAGE_LBUTTON_UP, 6);
    EXPECT_EQ(Drain(queue_, 2, 8), (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(queue_.RemoveMessages(2, 8), 0);
}

TEST_F(cMessageManagerTest, DueTimeHoldsAcrossTheClockWrap) {
    // Elapsed time in uint32_t arithmetic gives the right answer through the wrap. In the first
    // case 0xFFFFFFFF - 0xFFFFFF00 is 0xFF, less than 0x200, so the message waits; at 0x100 the
    // same subtraction gives exactly 0x200 and it is due. A case with waits false does not use
    // notYet.
    struct Case {
        uint32_t postedAt;
        uint32_t delay;
        bool waits;       // whether it must still wait at notYet
        uint32_t notYet;
        uint32_t dueAt;
    };
    const Case cases[] = {
        // The sum of post time and delay wraps: the message must not come out
        // at once just because the clock is numerically larger than the sum.
        {0xFFFFFF00u, 0x200u, true, 0xFFFFFFFFu, 0x100u},
        // Posted just before the wrap and drained only after it: still due.
        {0xFFFFFFF0u, 0u, false, 0u, 0x10u},
        {0xFFFFFFF0u, 0x10u, true, 0xFFFFFFFFu, 0x0u},
        // No wrap at all: the plain comparison.
        {1000u, 500u, true, 1499u, 1500u},
    };
    for (const Case& c : cases) {
        cMessageManager queue;
        SetTime(c.postedAt);
        Post(queue, 6, 0, GAMEMESSAGE_REST, 1, c.delay);
        sGameMessage message;
        if (c.waits) {
            SetTime(c.notYet);
            EXPECT_EQ(queue.GetMessage(message, 6, 0), 0) << std::hex << c.postedAt;
        }
        SetTime(c.dueAt);
        EXPECT_EQ(queue.GetMessage(message, 6, 0), GAMEMESSAGE_REST) << std::hex << c.postedAt;
    }
}

TEST_F(cMessageManagerTest, TimeMovesOnlyWhenStamped) {
    SetTime(1000);
    Post(queue_, 6, 0, GAMEMESSAGE_REST, 1, 100);
    clock_->Advance(5000);  // the frame has not ended: the system time stays
    EXPECT_TRUE(Drain(queue_, 6, 0).empty());
    StampSystemTime();
    EXPECT_EQ(Drain(queue_, 6, 0), (std::vector<int32_t>{1}));
}

// Records what the queue hands over, as a session's network object would.
class FakeForwarder : public cMessageForwarder {
public:
    FakeForwarder(bool server, int32_t localPlayer) : server_(server), localPlayer_(localPlayer) {}
    bool IsServer() const override { return server_; }
    int32_t GetLocalPlayerId() const override { return localPlayer_; }
    void ForwardMessage(const sGameMessage& message) override { forwarded.push_back(message); }

    std::vector<sGameMessage> forwarded;

private:
    bool server_;
    int32_t localPlayer_;
};

TEST_F(cMessageManagerTest, NetworkFlaggedMessagesAreHandedOverAndStillDeliveredLocally) {
    struct Case {
        bool server;
        int32_t ownerArgument;
        int32_t expectedOwner;
    };
    // A joiner stamps its own player id; the host keeps the owner argument
    // (0 for its own messages, the joiner's id for relayed ones).
    const Case cases[] = {{false, 0, 3}, {true, 0, 0}, {true, 5, 5}};
    for (const Case& c : cases) {
        cMessageManager queue;
        FakeForwarder forwarder(c.server, 3);
        queue.SetForwarder(&forwarder);
        Post(queue, 14, 0, GAMEMESSAGE_MOVE_TO, 11, 0, true, c.ownerArgument);
        // Same owner argument but no network flag: it must not reach the forwarder, and its owner
        // stays -1 instead of the value passed in.
        Post(queue, 14, 0, GAMEMESSAGE_MOVE_TO, 12, 0, false, c.ownerArgument);

        ASSERT_EQ(forwarder.forwarded.size(), 1u);
        EXPECT_EQ(forwarder.forwarded[0].p1, 11);
        EXPECT_EQ(forwarder.forwarded[0].code, GAMEMESSAGE_MOVE_TO);
        EXPECT_EQ(forwarder.forwarded[0].owner, c.expectedOwner);

        sGameMessage message;
        ASSERT_EQ(queue.GetMessage(message, 14, 0), GAMEMESSAGE_MOVE_TO);
        EXPECT_EQ(message.p1, 11);
        EXPECT_EQ(message.owner, c.expectedOwner);
        ASSERT_EQ(queue.GetMessage(message, 14, 0), GAMEMESSAGE_MOVE_TO);
        EXPECT_EQ(message.p1, 12);
        EXPECT_EQ(message.owner, -1);
    }
}

TEST_F(cMessageManagerTest, WithoutASessionFlaggedMessagesStayLocal) {
    // With no forwarder set, a flagged message is delivered like an unflagged one, and the owner
    // argument 4 is not stored.
    Post(queue_, 14, 0, GAMEMESSAGE_REST, 1, 0, true, 4);
    sGameMessage message;
    ASSERT_EQ(queue_.GetMessage(message, 14, 0), GAMEMESSAGE_REST);
    EXPECT_EQ(message.owner, -1);
}

TEST_F(cMessageManagerTest, ForwarderMayDrainTheQueueWhileHandedAMessage) {
    // A session that handles the message at once (a loop-back) takes the
    // queued record during the hand-over; the queue must stay consistent.
    class DrainingForwarder : public FakeForwarder {
    public:
        explicit DrainingForwarder(cMessageManager& queue) : FakeForwarder(true, 0), queue_(queue) {}
        void ForwardMessage(const sGameMessage& message) override {
            sGameMessage taken;
            // This read succeeds only if the message was queued before the hand-over.
            drained = queue_.GetMessage(taken, 14, 0);
            // The reference is used after its record has left the queue, so it must not point into
            // that record; p1 still has to read 9 here.
            forwarded.push_back(message);
        }
        int32_t drained = 0;

    private:
        cMessageManager& queue_;
    };
    DrainingForwarder forwarder(queue_);
    queue_.SetForwarder(&forwarder);
    Post(queue_, 14, 0, GAMEMESSAGE_REST, 9, 0, true);
    EXPECT_EQ(forwarder.drained, GAMEMESSAGE_REST);
    ASSERT_EQ(forwarder.forwarded.size(), 1u);
    EXPECT_EQ(forwarder.forwarded[0].p1, 9);
    EXPECT_EQ(queue_.GetCount(), 0);
    Post(queue_, 14, 0, GAMEMESSAGE_REST, 10);
    EXPECT_EQ(Drain(queue_, 14, 0), (std::vector<int32_t>{10}));
}

TEST_F(cMessageManagerTest, DestroyingTheQueueFreesPendingMessages) {
    // The leak checker of the sanitizer build fails the test if any of these
    // records outlives the queue.
    auto queue = std::make_unique<cMessageManager>();
    // Spread over three ids with delays of 0 to 99, so the queue is destroyed while it holds
    // several addresses and both due and waiting records.
    for (int32_t i = 0; i < 100; ++i) Post(*queue, 6, i % 3, GAMEMESSAGE_REST, i, static_cast<uint32_t>(i));
    EXPECT_EQ(queue->GetCount(), 100);
    queue.reset();
}

TEST_F(cMessageManagerTest, OneMachineHasOnlyItsShareOfArrivedMessagesWaiting) {
    const auto arrived = [](int32_t owner, int32_t p1, int32_t type = ADDRESS_GAME_MASTER) {
        sGameMessage message;
        message.senderType = ADDRESS_THING;
        message.senderId = 200000002;
        message.recipientType = type;
        message.code = 50;
        message.p1 = p1;
        message.owner = owner;
        return message;
    };
    const int limit = cMessageManager::MAX_ARRIVED_PER_MACHINE;
    // The first limit posts are accepted and the 40 after them refused; a refusal is reported by
    // the return value and adds nothing to the queue.
    for (int n = 0; n < limit + 40; ++n) EXPECT_EQ(queue_.PostArrived(arrived(3, n), false), n < limit);
    EXPECT_EQ(queue_.GetArrivedCount(3), limit);
    // Another machine, and this one's own messages, still get through.
    EXPECT_TRUE(queue_.PostArrived(arrived(4, 1), false));
    EXPECT_TRUE(Post(queue_, ADDRESS_GAME_MASTER, 0, 50, -1));
    EXPECT_EQ(queue_.GetCount(), limit + 2);
    // Reading one makes room for one.
    sGameMessage message;
    ASSERT_NE(queue_.GetMessage(message, ADDRESS_GAME_MASTER, 0), 0);
    EXPECT_EQ(message.p1, 0);
    // The limit spans recipients: the one place freed by the read is taken by a message to another
    // address, and the next is refused.
    EXPECT_TRUE(queue_.PostArrived(arrived(3, 7000, ADDRESS_GAME), false));
    EXPECT_FALSE(queue_.PostArrived(arrived(3, 7001, ADDRESS_GAME), false));
    // Removal gives places back as reading does, and so does Clear below; otherwise a machine's
    // share would shrink for good.
    EXPECT_EQ(queue_.RemoveMessages(ADDRESS_GAME, 0), 1);
    EXPECT_EQ(queue_.GetArrivedCount(3), limit - 1);
    queue_.Clear();
    EXPECT_EQ(queue_.GetArrivedCount(3), 0);
    EXPECT_EQ(queue_.GetArrivedCount(4), 0);
}

}  // namespace
