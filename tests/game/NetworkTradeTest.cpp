// The trade window in a network game this machine hosts, through the game
// object's own frames on a fixture level: the game runs on while the window
// is open, so a transfer nobody answers rolls back in front of the player,
// and the other machines are told.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CGameClock.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/NetGameMessage.h"
#include "rules/CEquipment.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/SessionLevelFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"

namespace {

class NetworkTradeTest : public testsupport::HostedLevelFixture {
protected:
    void SetUp() override {
        HostedLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE, 1, 1);
        sword.slotMask = RIGHT_HAND;
        items = std::make_unique<testsupport::ItemTableScope>(
            std::vector<sItemProperty>{}, std::vector<sItemRecord>{testsupport::MakeItemRecord(4, 2, 2), sword});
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
    std::vector<sGameMessage> SentMessages() const { return host->GameMessages(); }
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

    // A new item of the table's entry.
    CEquipment* NewItem(uint16_t index) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        CEquipment* made = item.get();
        Add(std::move(item));
        return made;
    }
    // A pile beside the first member, its handle the marker key given.
    int32_t PileBesideTheParty(uint32_t handle) {
        Vector3 at;
        Things().FindById(static_cast<ThingId>(Member(0)))->GetPosition(at);
        const int32_t pile = AddPile(Vector3(at.x + 40.0f, at.y, at.z));
        Find<CTreasure>(pile)->handle = handle;
        return pile;
    }
    // A game message of a joiner (the first unless named) as its session
    // sends it.
    void FromJoiner(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
                    int32_t p1, int32_t p2, int32_t p3 = 0, int32_t player = testsupport::FIRST_JOINER) {
        sGameMessage message;
        message.Set(senderType, senderId, recipientType, recipientId, code, p1, p2, p3, 0, 0, 0, 0, 0, 0, 0);
        host->ReceiveUpdate(testsupport::JOINER_DATA_OBJECT, EncodeGameMessage(message, player));
    }
    // The joiner's game asks for the pile's removal.
    void JoinerRemoves(int32_t pile, int32_t player = testsupport::FIRST_JOINER) {
        FromJoiner(ADDRESS_GAME, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REMOVE_THING, pile,
                   static_cast<int32_t>(Find<CTreasure>(pile)->handle), 0, player);
    }
    // One of this machine's members leads and the first joiner plays the
    // second member, who carries a sword.
    int32_t JoinerPlaysTheSecondMemberWithASword() {
        for (int frame = 0; frame < 3; ++frame) Step();
        for (size_t place = 0; place < members.size(); ++place) Character(place).localControl = place == 1 ? 0 : 1;
        host->SetActorController(Member(1), testsupport::FIRST_JOINER);
        CEquipment* sword = NewItem(1);
        EXPECT_TRUE(Character(1).AddToInventoryPages(sword));
        FromJoiner(ADDRESS_INTERFACE, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, Member(0), 0);
        Step();
        Step();
        EXPECT_TRUE(game.IsLocalControl());
        return static_cast<int32_t>(sword->id);
    }

    static constexpr uint16_t RIGHT_HAND = 0x40;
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

// A joiner asks for the removal of the pile whose trade window is open
// here while it still holds its goods: the host refuses, for another
// machine removes only a pile it emptied. This machine's own word that the
// pile is out of step takes it out of the world; in the frame after, the
// joiner's character takes up its sword, a page change that rebuilds the
// window's grid at once: the window reads nothing of the pile that went,
// closes, and play goes on.
TEST_F(NetworkTradeTest, APileWithGoodsAJoinerAsksToRemoveStaysAndItsWindowOutlivesItsRemovalHere) {
    const int32_t sword = JoinerPlaysTheSecondMemberWithASword();
    const int32_t pile = PileBesideTheParty(900);
    ASSERT_TRUE(Find<CTreasure>(pile)->AddItem(NewItem(0)));
    testsupport::LogCapture log;
    SetDebugLogging(true);
    // The pile is looted here, and the joiner's removal arrives with it.
    queue.PostMessage(ADDRESS_THING, pile, ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, 0, 0, 0, 0, 0, 0, 0, false, 0, 0,
                      0, 0, -1);
    JoinerRemoves(pile);
    Step();
    CTradeInterface* trade = game.GetTradeWindow();
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(trade->IsOpen());
    ASSERT_EQ(trade->partner, pile);
    ASSERT_EQ(trade->slotCount, 1);
    EXPECT_TRUE(log.Contains("removal of thing " + std::to_string(pile) + " from player " +
                             std::to_string(testsupport::FIRST_JOINER) + " dropped"));
    for (int frame = 0; frame < 5 && Things().FindById(static_cast<ThingId>(pile)) != nullptr; ++frame) Step();
    ASSERT_EQ(Things().FindById(static_cast<ThingId>(pile)), nullptr) << "this machine's own removal";
    ASSERT_TRUE(trade->IsOpen()) << "the window has not yet seen the pile go";
    FromJoiner(ADDRESS_THING, Member(1), ADDRESS_THING, Member(1), GAMEMESSAGE_EQUIPMENT_SWAP, sword, RIGHT_HAND);
    for (int frame = 0; frame < 3; ++frame) Step();
    const sInventory* held = Character(1).FindItem(sword);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held->equipped, 0) << "the joiner's character took up its sword";
    // The game object lets a closed window go.
    EXPECT_TRUE(game.GetTradeWindow() == nullptr || !game.GetTradeWindow()->IsOpen());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    for (int frame = 0; frame < 5; ++frame) Step();
}

// A joiner's character loots a pile that holds goods: the host's game
// master hands the goods to the character on every machine, and the pile
// keeps its copies of them until the looter's machine removes it. Another
// joiner may not remove it; the looter's machine may.
TEST_F(NetworkTradeTest, APileWhoseGoodsAJoinersCharacterWasHandedGoesOnlyAtThatJoinersWord) {
    JoinerPlaysTheSecondMemberWithASword();
    const int32_t pile = PileBesideTheParty(900);
    ASSERT_TRUE(Find<CTreasure>(pile)->AddItem(NewItem(0)));
    Step();
    testsupport::LogCapture log;
    SetDebugLogging(true);
    FromJoiner(ADDRESS_THING, pile, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_TREASURE, CTreasure::NO_LABEL, 900, Member(1));
    const auto helms = [this] {
        int32_t count = 0;
        for (const sInventory* entry = Character(1).inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item != nullptr && entry->item->itemIndex == 0) ++count;
        }
        return count;
    };
    const int32_t before = helms();
    for (int frame = 0; frame < 3; ++frame) Step();
    ASSERT_EQ(helms(), before + 1) << "the joiner's character was handed the pile's goods";
    ASSERT_NE(Find<CTreasure>(pile)->items, nullptr) << "the pile keeps its copies";

    JoinerRemoves(pile, testsupport::SECOND_JOINER);
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_NE(Things().FindById(static_cast<ThingId>(pile)), nullptr);
    EXPECT_TRUE(log.Contains("removal of thing " + std::to_string(pile) + " from player " +
                             std::to_string(testsupport::SECOND_JOINER) + " dropped"));
    JoinerRemoves(pile);
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_EQ(Things().FindById(static_cast<ThingId>(pile)), nullptr);
}

}  // namespace
