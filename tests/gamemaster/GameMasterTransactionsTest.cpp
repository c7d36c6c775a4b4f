/*
 * Plays through item transfers that the game master referees between a giver and a receiver. A
 * request starting with 0 is either refused, so that the giver keeps the item, or recorded and
 * passed to the receiver, whose answer is 1 for taken or 2 for refused. A taken item is then
 * removed from the giver, and a trade also moves gold; without an answer the transfer is rolled
 * back. The tests compare the posted messages as text lines and use FindTransaction to see whether
 * a record is still open.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CGameClock.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/MessageLog.h"
#include "tests/support/RecordingNetwork.h"
#include "things/cActorList.h"

namespace {

using gmtest::GameMasterFixture;
using testsupport::MessageLog;
using testsupport::TestRulesActor;

// Sixth word of a request: whether the item is simply handed over or paid for.
constexpr int32_t PLAIN = 0;
constexpr int32_t TRADE = 1;
// Item-table rows of the fixture.
constexpr int32_t ROW_HUNDRED = 0;
constexpr int32_t ROW_UNGIVABLE = 1;
constexpr int32_t ROW_HUNDRED_ONE = 2;
constexpr int32_t ROW_FREE = 3;

using gmtest::HostForwarder;
using testsupport::RecordingNetwork;

class TransactionTest : public GameMasterFixture {
protected:
    TransactionTest() {
        // All four rows start alike. ROW_FREE is left as made, while the others get a value and an
        // item id.
        std::vector<sItemRecord> items(4, testsupport::MakeItemRecord(4));
        items[ROW_HUNDRED].value = 100;
        items[ROW_HUNDRED].itemId = 5;
        items[ROW_UNGIVABLE].value = 10;
        // The id for which a plain transfer is refused even outside combat.
        items[ROW_UNGIVABLE].itemId = 23;
        items[ROW_HUNDRED_ONE].value = 101;
        items[ROW_HUNDRED_ONE].itemId = 7;
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{}, items);
        // Only a pointer into roster_ is handed over, so the destructor has to withdraw it before
        // the array goes.
        SetNamedCharacters(roster_.data());
        // The time limit of a transfer is measured on this clock, not by the step given to Update.
        master_.SetGameClock(&gameClock_);
        gameClock_.Start();
    }
    ~TransactionTest() override { SetNamedCharacters(nullptr); }

    // A player character of the party with the gold.
    CPlayerCharacter* AddBuyer(uint32_t gold) {
        auto owned = std::make_unique<CPlayerCharacter>();
        CPlayerCharacter* character = owned.get();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        character->world = &world_;
        character->gold = gold;
        if (!world_.GetActorList().Add(std::move(owned))) return nullptr;
        // Purchases are paid by the party, so the gold counts only once the character is a member.
        master_.GetParty().AddPartyMember(Id(character));
        return character;
    }
    // A roster merchant with the factors, standing in the world.
    TestRulesActor* AddMerchant(const char* tag, float buy, float sell) {
        NamedCharacterRecord& entry = roster_[static_cast<size_t>(merchants_++)];
        // The roster starts zeroed and the copy leaves out the last byte, so the name stays
        // terminated even if the tag is too long.
        std::strncpy(entry.name, tag, sizeof entry.name - 1);
        entry.merchantBuyFactor = buy;
        entry.merchantSellFactor = sell;
        TestRulesActor* merchant = AddMonster({0, 0, 0});
        // The tag equals the roster name, which ties this actor to its factors. An actor without
        // such an entry is no merchant.
        std::snprintf(merchant->uniqueTag, sizeof merchant->uniqueTag, "%s", tag);
        return merchant;
    }
    // An item of the table row in the holder's inventory; its thing id.
    int32_t Give(CBrelActor& holder, int32_t row) {
        auto owned = std::make_unique<CEquipment>();
        CEquipment* item = owned.get();
        item->itemIndex = static_cast<uint16_t>(row);
        EXPECT_TRUE(world_.GetActorList().Add(std::move(owned)));
        EXPECT_NE(holder.AppendInventoryEntry(item), nullptr);
        return Id(item);
    }
    // The lines posted while one message is handled (the message itself
    // left out).
    std::vector<std::string> Handle(int32_t senderId, std::initializer_list<int32_t> words) {
        // Has to exist before the message is sent. It then records the request as its first line,
        // which is removed below.
        MessageLog transcript(queue_.queue);
        Send(ADDRESS_THING, senderId, GAMEMESSAGE_INVENTORY, words);
        std::vector<std::string> lines = transcript.Lines();
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }
    // Builds the expected text of a message from the game master to a thing, with the words padded
    // to nine. Line("4", 12, {3, 5}) gives "4 14:0 -> 2:12 [3 5 0 0 0 0 0 0 0] +0 net". The head
    // is the message code.
    static std::string Line(const std::string& head, int32_t to, std::initializer_list<int32_t> words,
                            const std::string& tail = " +0 net") {
        std::vector<int32_t> all(words);
        all.resize(9, 0);
        std::string text = head + " 14:0 -> 2:" + std::to_string(to) + " [";
        for (size_t n = 0; n < all.size(); ++n) text += (n != 0 ? " " : "") + std::to_string(all[n]);
        return text + "]" + tail;
    }

    // Held by pointer because the rows must be filled in before the scope takes them.
    std::unique_ptr<testsupport::ItemTableScope> items_;
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> roster_{};
    int merchants_ = 0;
    CGameClock gameClock_;
};

TEST_F(TransactionTest, APlainTransferIsApprovedOnlyOutsideCombatAndNeverForItemTwentyThree) {
    TestRulesActor* giver = AddCharacter({0, 0, 0});
    TestRulesActor* receiver = AddCharacter({10, 0, 0});
    const int32_t sword = Give(*giver, ROW_HUNDRED);
    const int32_t relic = Give(*giver, ROW_UNGIVABLE);

    // The words are 0 for a request, giver, receiver, item, row and trade flag. The 1 at the end
    // of the reply tells the giver to keep the item.
    EXPECT_EQ(Handle(Id(giver), {0, Id(giver), Id(receiver), relic, ROW_UNGIVABLE, PLAIN}),
              (std::vector<std::string>{Line("4", Id(giver), {0, relic, ROW_UNGIVABLE, 1})}));
    EXPECT_EQ(master_.FindTransaction(relic), nullptr);

    // The same sword is refused now and approved once combat ends, so the fight alone makes the
    // difference.
    master_.combat.active = 1;
    EXPECT_EQ(Handle(Id(giver), {0, Id(giver), Id(receiver), sword, ROW_HUNDRED, PLAIN}),
              (std::vector<std::string>{Line("4", Id(giver), {0, sword, ROW_HUNDRED, 1})}));
    master_.combat.active = 0;

    // On approval the receiver is told, not the giver, and the last word is 0. The giver hears
    // nothing until the receiver has answered.
    EXPECT_EQ(Handle(Id(giver), {0, Id(giver), Id(receiver), sword, ROW_HUNDRED, PLAIN}),
              (std::vector<std::string>{Line("4", Id(receiver), {0, sword, ROW_HUNDRED, 0})}));
    // Points into the master's own list. The receiver's answer removes the record, so its fields
    // are checked before that.
    const sInventoryTransaction* record = master_.FindTransaction(sword);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->giver, Id(giver));
    EXPECT_EQ(record->receiver, Id(receiver));
    EXPECT_EQ(record->trade, 0);
    // The sender of the request is kept apart from the giver, because it is the one told when the
    // transfer completes. In a purchase the two differ.
    EXPECT_EQ(record->requesterId, Id(giver));

    // The receiver took it: the giver gives it up and the requester hears
    // that the transfer is complete.
    EXPECT_EQ(Handle(Id(receiver), {1, -1, Id(receiver), sword, ROW_HUNDRED}),
              (std::vector<std::string>{Line("4", Id(giver), {3, sword, ROW_HUNDRED}), Line("4", Id(giver), {})}));
    EXPECT_EQ(master_.FindTransaction(sword), nullptr);
    // A late answer finds no record and is ignored.
    EXPECT_TRUE(Handle(Id(receiver), {1, -1, Id(receiver), sword, ROW_HUNDRED}).empty());
}

TEST_F(TransactionTest, BuyingCostsTheSellFactorAndThePartyPaysInRegistryOrder) {
    TestRulesActor* merchant = AddMerchant("Brannoch", 0.5f, 1.5f);
    CPlayerCharacter* first = AddBuyer(100);
    CPlayerCharacter* second = AddBuyer(40);
    CPlayerCharacter* third = AddBuyer(20);
    const int32_t sword = Give(*merchant, ROW_HUNDRED);

    // The buyer sends this request while the merchant is the giver.
    EXPECT_EQ(Handle(Id(first), {0, Id(merchant), Id(first), sword, ROW_HUNDRED, TRADE}),
              (std::vector<std::string>{Line("4", Id(first), {0, sword, ROW_HUNDRED, 0})}));
    const sInventoryTransaction* record = master_.FindTransaction(sword);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->trade, 1);
    // Value 100 times the sell factor 1.5. The price is kept in the record until the receiver
    // answers.
    EXPECT_EQ(record->price, 150);

    // 150 is due: the first pays 100, the second 40, and the third the remaining 10 of its 20.
    Handle(Id(first), {1, -1, Id(first), sword, ROW_HUNDRED});
    EXPECT_EQ(first->gold, 0u);
    EXPECT_EQ(second->gold, 0u);
    EXPECT_EQ(third->gold, 10u);
}

TEST_F(TransactionTest, APartyThatCannotPayIsRefusedAndTold) {
    TestRulesActor* merchant = AddMerchant("Brannoch", 0.5f, 1.5f);
    CPlayerCharacter* buyer = AddBuyer(100);
    const int32_t sword = Give(*merchant, ROW_HUNDRED);
    // The price of 150 is more than the party's 100. The buyer is told with message 57, and the
    // merchant keeps the sword.
    EXPECT_EQ(Handle(Id(buyer), {0, Id(merchant), Id(buyer), sword, ROW_HUNDRED, TRADE}),
              (std::vector<std::string>{"57 14:0 -> 2:" + std::to_string(Id(buyer)) + " [0 0 0 0 0 0 0 0 0] +0 net",
                                        Line("4", Id(merchant), {0, sword, ROW_HUNDRED, 1})}));
    EXPECT_EQ(master_.FindTransaction(sword), nullptr);
    EXPECT_EQ(buyer->gold, 100u);
}

TEST_F(TransactionTest, SellingBringsTheTruncatedBuyFactorPrice) {
    TestRulesActor* merchant = AddMerchant("Brannoch", 0.5f, 1.5f);
    CPlayerCharacter* seller = AddBuyer(7);
    const int32_t ring = Give(*seller, ROW_HUNDRED_ONE);
    Handle(Id(seller), {0, Id(seller), Id(merchant), ring, ROW_HUNDRED_ONE, TRADE});
    const sInventoryTransaction* record = master_.FindTransaction(ring);
    ASSERT_NE(record, nullptr);
    // 101 times the buy factor 0.5 is 50.5, cut down to 50.
    EXPECT_EQ(record->price, 50);
    // The last line carries the seller's new total and not the gain: 7 + 50 = 57.
    EXPECT_EQ(Handle(Id(merchant), {1, -1, Id(merchant), ring, ROW_HUNDRED_ONE}),
              (std::vector<std::string>{Line("4", Id(seller), {3, ring, ROW_HUNDRED_ONE}), Line("4", Id(seller), {}),
                                        Line("39", Id(seller), {57})}));
}

// The requester hears of the refusal and the giver keeps the item it held
// back, so that the item shows again where it was.
TEST_F(TransactionTest, ATradeWithoutAMerchantTellsTheRequesterAndTheGiverKeepsTheItem) {
    TestRulesActor* giver = AddCharacter({0, 0, 0});
    TestRulesActor* receiver = AddCharacter({10, 0, 0});
    const int32_t sword = Give(*giver, ROW_HUNDRED);
    // Neither actor is in the roster, so no factor can set a price. The giver is also the
    // requester and therefore gets both messages.
    EXPECT_EQ(Handle(Id(giver), {0, Id(giver), Id(receiver), sword, ROW_HUNDRED, TRADE}),
              (std::vector<std::string>{"57 14:0 -> 2:" + std::to_string(Id(giver)) + " [0 0 0 0 0 0 0 0 0] +0 net",
                                        Line("4", Id(giver), {0, sword, ROW_HUNDRED, 1})}));
    EXPECT_EQ(master_.FindTransaction(sword), nullptr);
}

TEST_F(TransactionTest, ATradeWithAReceiverThatIsGoneLeavesTheItemWithTheGiver) {
    TestRulesActor* merchant = AddMerchant("Brannoch", 0.5f, 1.5f);
    const int32_t gift = Give(*merchant, ROW_HUNDRED);
    // An id that no actor has.
    constexpr int32_t GONE = 999;
    // Only the item is answered for here, with no message 57 as in the case above.
    EXPECT_EQ(Handle(Id(merchant), {0, Id(merchant), GONE, gift, ROW_HUNDRED, TRADE}),
              (std::vector<std::string>{Line("4", Id(merchant), {0, gift, ROW_HUNDRED, 1})}));
    EXPECT_EQ(master_.FindTransaction(gift), nullptr);
}

TEST_F(TransactionTest, AnUnansweredTransferRollsBackAfterTwoSeconds) {
    TestRulesActor* giver = AddCharacter({0, 0, 0});
    TestRulesActor* receiver = AddCharacter({10, 0, 0});
    const int32_t sword = Give(*giver, ROW_HUNDRED);
    Handle(Id(giver), {0, Id(giver), Id(receiver), sword, ROW_HUNDRED, PLAIN});
    // Drains the approval without answering it, which leaves the record waiting.
    Take(ADDRESS_THING, Id(receiver));
    // The limit itself still counts as in time: the record survives 2000 ms and is rolled back at
    // 2001.
    Advance(2000);
    master_.Update(16.0f);
    EXPECT_NE(master_.FindTransaction(sword), nullptr) << "2000 ms is not yet too late";
    Advance(1);
    MessageLog transcript(queue_.queue);
    master_.Update(16.0f);
    // Both sides are put right: the giver keeps the item, and the receiver, which had been told to
    // take it, is told with 3 to remove it.
    EXPECT_EQ(transcript.Lines(), (std::vector<std::string>{Line("4", Id(giver), {0, sword, ROW_HUNDRED, 1}),
                                                            Line("4", Id(receiver), {3, sword})}));
    EXPECT_EQ(master_.FindTransaction(sword), nullptr);
}

// A game resumed from a pause starts its clock anew: a transfer waiting
// then still has its two seconds, not a time-out at once.
TEST_F(TransactionTest, AGameResumedWhileATransferWaitsGivesItItsTwoSecondsAgain) {
    TestRulesActor* giver = AddCharacter({0, 0, 0});
    TestRulesActor* receiver = AddCharacter({10, 0, 0});
    const int32_t sword = Give(*giver, ROW_HUNDRED);
    // Puts the start of the transfer a minute into the old clock. After the restart that start
    // lies in the future, so the plain difference would be no waiting time.
    Advance(60000);
    Handle(Id(giver), {0, Id(giver), Id(receiver), sword, ROW_HUNDRED, PLAIN});
    Take(ADDRESS_THING, Id(receiver));
    gameClock_.Reset();
    gameClock_.Start();
    Advance(16);
    // The first update on the new clock starts the wait over at 16 ms. The record is therefore
    // still there at 2016 and is rolled back at 2017.
    master_.Update(16.0f);
    EXPECT_NE(master_.FindTransaction(sword), nullptr) << "not rolled back by the new clock";
    Advance(2000);
    master_.Update(16.0f);
    EXPECT_NE(master_.FindTransaction(sword), nullptr);
    Advance(1);
    MessageLog transcript(queue_.queue);
    master_.Update(16.0f);
    EXPECT_EQ(transcript.Lines(), (std::vector<std::string>{Line("4", Id(giver), {0, sword, ROW_HUNDRED, 1}),
                                                            Line("4", Id(receiver), {3, sword})}));
}

TEST_F(TransactionTest, ARefusedItemStaysWithTheGiver) {
    TestRulesActor* giver = AddCharacter({0, 0, 0});
    TestRulesActor* receiver = AddCharacter({10, 0, 0});
    const int32_t sword = Give(*giver, ROW_HUNDRED);
    Handle(Id(giver), {0, Id(giver), Id(receiver), sword, ROW_HUNDRED, PLAIN});
    // Unlike a time-out, a refusal sends the receiver nothing, since it has just said that it did
    // not take the item.
    EXPECT_EQ(Handle(Id(receiver), {2, -1, Id(receiver), sword, ROW_HUNDRED}),
              (std::vector<std::string>{Line("4", Id(giver), {0, sword, ROW_HUNDRED, 1})}));
    EXPECT_EQ(master_.FindTransaction(sword), nullptr);
}

TEST_F(TransactionTest, OnlyTheGiversMachineMayGiveItsOwnItemsAndOnlyTheReceiverAnswers) {
    // Makes the master the host of a network game, where each request carries the number of the
    // machine it came from.
    game_.state.networkGame = 1;
    services_.server = true;
    RecordingNetwork session;
    HostForwarder forwarder;
    services_.networkObject = &session;
    queue_.queue.SetForwarder(&forwarder);
    TestRulesActor* giver = AddCharacter({0, 0, 0});
    TestRulesActor* receiver = AddCharacter({10, 0, 0});
    TestRulesActor* bystander = AddCharacter({20, 0, 0});
    session.SetActorController(Id(giver), 7);
    session.SetActorController(Id(receiver), 8);
    // The bystander shares machine 8 with the receiver, so the machine number cannot tell their
    // answers apart.
    session.SetActorController(Id(bystander), 8);
    const int32_t sword = Give(*giver, ROW_HUNDRED);
    const int32_t shield = Give(*bystander, ROW_HUNDRED);

    struct Case {
        const char* what;
        int32_t owner;
        int32_t item;
    };
    // In the first case the item is right and the machine wrong; in the second the machine is
    // right, but the shield is in the bystander's inventory.
    for (const Case& c : {Case{"another machine asks", 8, sword}, Case{"the giver does not carry it", 7, shield}}) {
        SCOPED_TRACE(c.what);
        MessageLog transcript(queue_.queue);
        // Posted directly because the last argument, the machine the request comes from, has to be
        // chosen for each case.
        queue_.queue.PostMessage(ADDRESS_THING, Id(giver), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, 0,
                                 Id(giver), Id(receiver), c.item, ROW_HUNDRED, PLAIN, 0, true, 0, 0, 0, 0, c.owner);
        master_.HandleMessage();
        // The one line is the request itself.
        EXPECT_EQ(transcript.Lines().size(), 1u) << "nothing is posted";
        EXPECT_EQ(master_.FindTransaction(c.item), nullptr);
        EXPECT_TRUE(log_.Contains("dropped"));
    }

    queue_.queue.PostMessage(ADDRESS_THING, Id(giver), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, 0, Id(giver),
                             Id(receiver), sword, ROW_HUNDRED, PLAIN, 0, true, 0, 0, 0, 0, 7);
    master_.HandleMessage();
    ASSERT_NE(master_.FindTransaction(sword), nullptr);
    Take(ADDRESS_THING, Id(receiver));
    // Somebody else claiming the item was added moves nothing.
    queue_.queue.PostMessage(ADDRESS_THING, Id(bystander), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, 1, -1,
                             Id(receiver), sword, ROW_HUNDRED, 0, 0, true, 0, 0, 0, 0, 8);
    // The claim comes from the receiver's machine and names the receiver, yet the bystander sent
    // it. The record must stay open for the real answer.
    master_.HandleMessage();
    EXPECT_TRUE(Take(ADDRESS_THING, Id(giver)).empty());
    EXPECT_NE(master_.FindTransaction(sword), nullptr);

    // A merchant gives to the machine driving the buyer.
    TestRulesActor* merchant = AddMerchant("Brannoch", 0.5f, 1.5f);
    // The free row keeps gold out of this case, which is only about who may ask.
    const int32_t gift = Give(*merchant, ROW_FREE);
    queue_.queue.PostMessage(ADDRESS_THING, Id(receiver), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, 0,
                             Id(merchant), Id(receiver), gift, ROW_FREE, TRADE, 0, true, 0, 0, 0, 0, 8);
    // Machine 8 does not drive the merchant, which has no controller here, but it drives the
    // buyer, and that is enough.
    master_.HandleMessage();
    EXPECT_NE(master_.FindTransaction(gift), nullptr);
    // The forwarder and the session are locals of this test, so the queue and the services must
    // let go of them before they are destroyed.
    queue_.queue.SetForwarder(nullptr);
    services_.networkObject = nullptr;
}

TEST_F(TransactionTest, AnswersActOnTheNewestRecordOfAnItemAndRemovalKeepsTheRest) {
    for (int32_t giver : {1, 2, 3}) {
        auto record = std::make_unique<sInventoryTransaction>();
        record->giver = giver;
        record->item = giver == 3 ? 77 : 66;
        // The old list must move into the new record before the record becomes the head; the other
        // way round, the assignment would destroy the list.
        record->next = std::move(master_.transactions);
        master_.transactions = std::move(record);
    }
    ASSERT_NE(master_.FindTransaction(66), nullptr);
    // New records go to the front, so the list reads 3, 2, 1. Givers 2 and 1 share item 66, and
    // the search meets 2 first.
    EXPECT_EQ(master_.FindTransaction(66)->giver, 2);
    // Removes only the newest match, which lies between two others, so the link around it has to
    // be closed for giver 1 to be found.
    master_.RemoveTransaction(66);
    EXPECT_EQ(master_.FindTransaction(66)->giver, 1);
    EXPECT_EQ(master_.FindTransaction(77)->giver, 3);
    master_.RemoveTransaction(66);
    EXPECT_EQ(master_.FindTransaction(66), nullptr);
    EXPECT_NE(master_.FindTransaction(77), nullptr);
}

}  // namespace
