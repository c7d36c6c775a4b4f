// The trade window in a network game this machine hosts, through the game
// object's own frames on a fixture level: the game runs on while the window
// is open, so a transfer nobody answers rolls back in front of the player,
// and the other machines are told.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CGameClock.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/NetGameMessage.h"
#include "rules/CEquipment.h"
#include "rules/CBrelActor.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/SessionLevelFixture.h"
#include "tests/support/ItemTableScope.h"

namespace {

class NetworkTradeTest : public testsupport::HostedLevelFixture {
protected:
    void SetUp() override {
        HostedLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        items = std::make_unique<testsupport::ItemTableScope>(
            std::vector<sItemProperty>{}, std::vector<sItemRecord>{testsupport::MakeItemRecord(4, 2, 2)});
    }
    void TearDown() override {
        items.reset();
        HostedLevelFixture::TearDown();
    }
    // A creature beside the first member carrying a new item; the item's
    // id.
    int32_t CreatureWithItem(int32_t& creature) {
        Vector3 at;
        Things().FindById(static_cast<ThingId>(Member(0)))->GetPosition(at);
        creature = AddActor(THING_TYPE_CREATURE, "pedlar", Vector3(at.x + 60.0f, at.y, at.z));
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = 0;
        CEquipment* made = item.get();
        Add(std::move(item));
        EXPECT_TRUE(Find<CBrelActor>(creature)->AddToInventoryPages(made));
        return static_cast<int32_t>(made->id);
    }
    // The game messages handed to the engine for the other machines.
    std::vector<sGameMessage> SentMessages() const {
        std::vector<sGameMessage> messages;
        for (const nettest::HandedPiece& piece : host->handed) {
            sGameMessage message;
            if (DecodeGameMessage(piece.bytes, message)) messages.push_back(message);
        }
        return messages;
    }
    // Whether the game master told the other machines to give the thing
    // the inventory order (p1) about the item with the fourth word.
    static bool Told(const std::vector<sGameMessage>& messages, int32_t thing, int32_t order, int32_t item,
                     int32_t p4) {
        for (const sGameMessage& message : messages) {
            if (message.senderType == ADDRESS_GAME_MASTER && message.recipientType == ADDRESS_THING &&
                message.recipientId == thing && message.code == GAMEMESSAGE_INVENTORY && message.p1 == order &&
                message.p2 == item && message.p4 == p4) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<testsupport::ItemTableScope> items;
};

// The receiver takes the item but never reports it taken: two seconds into
// the open window the giver has it back, the grid shows it again, and the
// other machines are told to give it back and take it out of the member's
// hands.
TEST_F(NetworkTradeTest, AnUnansweredTransferRollsBackWhileTheWindowIsOpenAndTheGridShowsIt) {
    for (int frame = 0; frame < 3; ++frame) Step();
    int32_t giver = 0;
    const int32_t helm = CreatureWithItem(giver);
    Step();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(ScreenOfThing(giver, x, y));
    // In a network game a click on a creature opens its goods.
    Things().SelectById(Member(0));
    ClickInFrames(x, y);
    for (int frame = 0; frame < 3; ++frame) Step();
    CTradeInterface* trade = game.GetTradeWindow();
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(trade->IsOpen());
    ASSERT_EQ(trade->partner, giver);
    auto* receiver = Find<CBrelActor>(trade->memberViews[0].thingId);
    ASSERT_NE(receiver, nullptr);
    receiver->authority = 0;
    host->handed.clear();
    DragTradeItemTo(helm, 480 - 40 * trade->memberCount + 30, 360 + 50);
    Step();
    ASSERT_NE(Find<CBrelActor>(giver)->FindItem(helm), nullptr);
    EXPECT_EQ(Find<CBrelActor>(giver)->FindItem(helm)->flag, 1) << "hidden while the transfer waits";
    EXPECT_NE(receiver->FindItem(helm), nullptr) << "the receiver took it without saying so";
    const int32_t waiting = trade->FindSlotByItem(helm);
    EXPECT_TRUE(waiting == -1 || trade->slots[static_cast<size_t>(waiting)].icon == -1);

    const uint32_t asked = game.GetGameClock().GetTime();
    for (int frame = 0; frame < 2000 && Find<CBrelActor>(giver)->FindItem(helm)->flag != 0; ++frame) Step();
    Step();
    ASSERT_TRUE(trade->IsOpen()) << "the roll-back comes while the window is open";
    EXPECT_GT(game.GetGameClock().GetTime() - asked, CGameMaster::TRANSACTION_TIMEOUT_MS);
    EXPECT_EQ(Find<CBrelActor>(giver)->FindItem(helm)->flag, 0) << "the giver has it back";
    EXPECT_EQ(receiver->FindItem(helm), nullptr) << "the member gave up the item it took";
    const int32_t slot = trade->FindSlotByItem(helm);
    ASSERT_NE(slot, -1);
    EXPECT_NE(system.interfaceManager->GetObject(trade->slots[static_cast<size_t>(slot)].icon), nullptr);
    const std::vector<sGameMessage> sent = SentMessages();
    // Orders 0 (with 1: keep it) and 3 (remove it).
    EXPECT_TRUE(Told(sent, giver, 0, helm, 1)) << "the giver keeps it on the other machines";
    EXPECT_TRUE(Told(sent, static_cast<int32_t>(receiver->id), 3, helm, 0))
        << "the member gives it up on the other machines";
}

}  // namespace
