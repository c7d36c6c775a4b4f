// The demo's merchant through the game object's own frames on the demo's
// first level and on the level a new game starts on (with the fixture
// figures): the encounter's marker by the
// start spawns the merchant with its goods, its greeting makes it trade, a
// click on it opens its goods in the trade window, and a member sells the
// long sword it carries and buys the merchant's potion with the gold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoWorld.h"

namespace {

constexpr int32_t NAMED_TRADES = 11;
constexpr uint16_t LONG_SWORD = 301;
constexpr uint16_t POTION = 307;
// The merchant buys at half an item's value and sells at its value.
constexpr uint32_t LONG_SWORD_PRICE = 15 / 2;
constexpr uint32_t POTION_PRICE = 5;

class DemoMerchantEndToEndTest : public testsupport::PlayLevelFixture, public testing::WithParamInterface<int32_t> {
protected:
    int32_t Level() const override { return GetParam(); }
    bool LoadsDialogues() const override { return true; }
    // The demo's own first level, tables and figures in place of the
    // fixture level's.
    void WriteMoreContent() override { ASSERT_TRUE(forge::WriteDemoWorld(".") && forge::WriteDemoFigures(".")); }

    CBrelActor* Merchant() {
        for (cRenderedThing* thing : OfType(THING_TYPE_CREATURE)) {
            auto* actor = dynamic_cast<CBrelActor*>(thing);
            if (actor != nullptr && SameShortName(actor->uniqueTag, forge::DEMO_MERCHANT)) return actor;
        }
        return nullptr;
    }
    int32_t NamedState() const {
        for (int i = 0; i < NAMED_CHARACTER_COUNT; ++i) {
            if (SameShortName(GetNamedCharacters()[i].name, forge::DEMO_MERCHANT)) return GetNamedCharacters()[i].state;
        }
        return -1;
    }
    static bool SameShortName(const char* a, const char* b) {
        return std::string(a).substr(0, NamedCharacterRecord::TAG_LENGTH) ==
               std::string(b).substr(0, NamedCharacterRecord::TAG_LENGTH);
    }
    // The items an actor holds, by item-table id.
    static std::vector<uint16_t> Holds(const CBrelActor& actor) {
        std::vector<uint16_t> ids;
        for (const sInventory* e = actor.inventory.get(); e != nullptr; e = e->next.get()) {
            const sItemRecord* record = GetItemRecord(e->item->itemIndex);
            if (record != nullptr) ids.push_back(record->itemId);
        }
        return ids;
    }
    static int32_t ItemWith(const CBrelActor& actor, uint16_t itemId) {
        for (const sInventory* e = actor.inventory.get(); e != nullptr; e = e->next.get()) {
            const sItemRecord* record = GetItemRecord(e->item->itemIndex);
            if (record != nullptr && record->itemId == itemId) return static_cast<int32_t>(e->item->id);
        }
        return -1;
    }
    void ClickAt(int32_t x, int32_t y) {
        ClickInFrames(x, y);
        for (int frame = 0; frame < 3; ++frame) Frame();
    }
    void DragItemTo(int32_t itemId, int32_t x, int32_t y) {
        DragTradeItemTo(itemId, x, y);
        for (int frame = 0; frame < 10; ++frame) Frame();
    }
    uint32_t PartyGold() {
        uint32_t gold = 0;
        for (cRenderedThing* thing : OfType(THING_TYPE_PLAYER_CHARACTER)) {
            gold += dynamic_cast<CPlayerCharacter*>(thing)->gold;
        }
        return gold;
    }
};

TEST_P(DemoMerchantEndToEndTest, TheMerchantByTheStartSellsItsGoodsThroughTheTradeWindow) {
    for (int frame = 0; frame < 10; ++frame) Frame();
    CBrelActor* merchant = Merchant();
    ASSERT_NE(merchant, nullptr) << "the marker by the start spawns the merchant";
    EXPECT_EQ(merchant->thingType, THING_TYPE_CREATURE);
    EXPECT_EQ(merchant->GetModelNumber(), static_cast<int>(forge::DEMO_MERCHANT_FIGURE)) << "the merchant's own figure";
    EXPECT_EQ(merchant->fadeActive, 0) << "the merchant stands whole, not faded in as a ghost";
    EXPECT_EQ(Holds(*merchant), (std::vector<uint16_t>{LONG_SWORD, 2, POTION}));
    const int32_t merchantId = static_cast<int32_t>(merchant->id);

    // A click on the merchant: it greets the party and trades from then on
    // (when it noticed the party first it greeted already and the click
    // opens its goods).
    int32_t x = 0;
    int32_t y = 0;
    const auto open = [&] { return game.GetTradeWindow() != nullptr && game.GetTradeWindow()->IsOpen(); };
    for (int click = 0; click < 2 && !open(); ++click) {
        ASSERT_TRUE(ScreenOfThing(merchantId, x, y));
        ClickAt(x, y);
    }
    EXPECT_EQ(NamedState(), NAMED_TRADES);
    CTradeInterface* trade = game.GetTradeWindow();
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(trade->IsOpen());
    EXPECT_EQ(trade->merchant, 1);
    EXPECT_EQ(trade->partner, merchantId);
    ASSERT_EQ(trade->memberCount, 4);

    // The goods of the member with the long sword: it goes to the merchant
    // for half its value.
    int32_t view = 0;
    while (view < trade->memberCount &&
           ItemWith(*Find<CPlayerCharacter>(trade->memberViews[static_cast<size_t>(view)].thingId), LONG_SWORD) == -1) {
        ++view;
    }
    ASSERT_LT(view, trade->memberCount) << "a ready-made member carries the long sword";
    CPlayerCharacter* member = Find<CPlayerCharacter>(trade->memberViews[static_cast<size_t>(view)].thingId);
    const int32_t memberX = 480 - 40 * trade->memberCount + 80 * view + 30;
    const int32_t memberY = 360 + 50;
    ClickAt(memberX, memberY);
    ASSERT_EQ(trade->source, static_cast<int32_t>(member->id));
    const uint32_t goldBefore = PartyGold();
    DragItemTo(ItemWith(*member, LONG_SWORD), 71 + 106, 120 + 135);
    EXPECT_EQ(PartyGold(), goldBefore + LONG_SWORD_PRICE);
    EXPECT_EQ(ItemWith(*member, LONG_SWORD), -1);
    EXPECT_NE(ItemWith(*merchant, LONG_SWORD), -1);

    // The merchant's goods again: the potion goes to the member for its
    // value, paid from the sale.
    ClickAt(71 + 106, 120 + 135);
    ASSERT_EQ(trade->source, merchantId);
    const int32_t potion = ItemWith(*merchant, POTION);
    DragItemTo(potion, memberX, memberY);
    EXPECT_EQ(PartyGold(), goldBefore + LONG_SWORD_PRICE - POTION_PRICE);
    EXPECT_EQ(ItemWith(*merchant, POTION), -1);
    EXPECT_NE(member->FindItem(potion), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, DemoMerchantEndToEndTest, testing::Values(1, 32));

}  // namespace
