// The demo's merchant as a player meets him, through the game object's own
// frames on the demo folder: the ruins loaded from the level select with
// the ready-made party, a click on the merchant (and Space through his
// greeting) opens his goods, and the window is read from the screen as well
// as from its state: the three goods on the grid, whose gold the number
// is, a dragged good under the pointer, why a purchase is refused, the
// close button's caption, and a ring sold that pays for the three goods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sGameState.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "gamemaster/CGameMaster.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/ScreenPoint.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoItemIcons.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "world/CWorld.h"

namespace {

using testsupport::PictureArea;
using testsupport::SnapshotImage;

// The merchant's goods and a ring the ready-made party carries, by item id.
constexpr uint16_t LONG_SWORD = 301;
constexpr uint16_t SHIELD = 2;
constexpr uint16_t POTION = 307;
constexpr uint16_t RING = 305;
constexpr int32_t CELL = 25;
// The potion's icon, its red.
constexpr uint16_t POTION_RED = (forge::DEMO_POTION_RED >> 19 & 0x1F) << 11 | (forge::DEMO_POTION_RED >> 10 & 0x3F) << 5 |
                                (forge::DEMO_POTION_RED >> 3 & 0x1F);

class DemoTradeWindowEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    bool LoadsDialogues() const override { return true; }
    void SetUp() override {
        DemoGameFixture::SetUp();
        if (HasFatalFailure()) return;
        EnterTheRuins();
        if (HasFatalFailure()) return;
        Frames(20);
    }
    cActorList& Things() { return game.GetWorld()->GetActorList(); }
    cInterfaceManager& Interface() { return *system.interfaceManager; }
    CTradeInterface* Trade() {
        CTradeInterface* trade = game.GetTradeWindow();
        return trade != nullptr && trade->IsOpen() ? trade : nullptr;
    }
    // The fixture's click on the merchant, until his goods show, with him as
    // the window's trader.
    void OpenTheMerchantsGoods() {
        ASSERT_NO_FATAL_FAILURE(DemoGameFixture::OpenTheMerchantsGoods());
        ASSERT_NE(Trade(), nullptr) << "the merchant's goods";
        ASSERT_EQ(Trade()->merchant, 1);
    }
    static uint16_t ItemIdOf(const CEquipment& item) {
        const sItemRecord* record = GetItemRecord(item.itemIndex);
        return record != nullptr ? record->itemId : 0;
    }
    // The icon widget of the grid's good with the item id; null when the
    // grid shows none.
    const cInterfaceObject* IconOf(uint16_t itemId) {
        CTradeInterface* trade = Trade();
        if (trade == nullptr) return nullptr;
        for (int32_t i = 0; i < trade->slotCount; ++i) {
            const sTradeSlot& slot = trade->slots[static_cast<size_t>(i)];
            const sItemRecord* record = GetItemRecord(slot.itemType);
            if (record != nullptr && record->itemId == itemId && slot.icon != -1) return Interface().GetObject(slot.icon);
        }
        return nullptr;
    }
    int32_t ItemOnGrid(uint16_t itemId) {
        CTradeInterface* trade = Trade();
        for (int32_t i = 0; trade != nullptr && i < trade->slotCount; ++i) {
            const sTradeSlot& slot = trade->slots[static_cast<size_t>(i)];
            const sItemRecord* record = GetItemRecord(slot.itemType);
            if (record != nullptr && record->itemId == itemId) return slot.itemId;
        }
        return -1;
    }
    std::string TextOf(int32_t widget) {
        const auto* text = dynamic_cast<const cInterfaceString*>(Interface().GetObject(widget));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    // The pixel in the middle of a grid cell, whatever the cell holds.
    static uint16_t CellPixel(const SnapshotImage& image, int32_t column, int32_t row) {
        return image.Pixel(static_cast<uint32_t>(CTradeInterface::GRID_X + CELL * column + CELL / 2),
                           static_cast<uint32_t>(CTradeInterface::GRID_Y + CELL * row + CELL / 2));
    }
    // The share of a widget's pixels on the screen that differ from the
    // colour, inside a border of two pixels.
    static double DrawnShare(const SnapshotImage& image, const cInterfaceObject& widget, uint16_t colour) {
        int32_t differing = 0;
        int32_t all = 0;
        for (int32_t y = widget.GetY() + 2; y < widget.GetY() + widget.GetHeight() - 2; ++y) {
            for (int32_t x = widget.GetX() + 2; x < widget.GetX() + widget.GetWidth() - 2; ++x) {
                differing += image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != colour ? 1 : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<double>(differing) / all : 0.0;
    }
    // The member view's hot spot middle of the member that carries the
    // item, or of the first member; the member through the last argument.
    void MemberSpot(uint16_t carried, int32_t& x, int32_t& y, CPlayerCharacter*& member) {
        CTradeInterface& trade = *Trade();
        int32_t view = 0;
        member = nullptr;
        for (int32_t i = 0; i < trade.memberCount; ++i) {
            auto* candidate = dynamic_cast<CPlayerCharacter*>(
                Things().FindById(static_cast<ThingId>(trade.memberViews[static_cast<size_t>(i)].thingId)));
            if (candidate == nullptr) continue;
            for (const sInventory* e = candidate->inventory.get(); e != nullptr && carried != 0; e = e->next.get()) {
                if (ItemIdOf(*e->item) == carried && member == nullptr) {
                    member = candidate;
                    view = i;
                }
            }
        }
        if (member == nullptr) {
            member = dynamic_cast<CPlayerCharacter*>(
                Things().FindById(static_cast<ThingId>(trade.memberViews[0].thingId)));
        }
        x = 480 - 40 * trade.memberCount + 80 * view + 30;
        y = 360 + 50;
    }
    // A press on the icon, the pointer to the point and, unless held, the
    // release there: all through the window's input.
    void Drag(const cInterfaceObject* icon, int32_t x, int32_t y, bool release = true) {
        ASSERT_NE(icon, nullptr);
        window.InjectEvent(platform::InputEvent::Position(icon->GetX() + 5, icon->GetY() + 5));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frames(2);
        if (!release) return;
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Frames(10);
    }
    uint32_t PartyGold() {
        uint32_t gold = 0;
        const CParty& party = game.GetGameMaster()->GetParty();
        for (int k = 0; k < party.GetMemberCount(); ++k) {
            const auto* member =
                dynamic_cast<const CPlayerCharacter*>(Things().FindById(static_cast<ThingId>(party.GetMember(k))));
            if (member != nullptr) gold += member->gold;
        }
        return gold;
    }
    bool Carries(uint16_t itemId) {
        const CParty& party = game.GetGameMaster()->GetParty();
        for (int k = 0; k < party.GetMemberCount(); ++k) {
            const auto* member =
                dynamic_cast<const CPlayerCharacter*>(Things().FindById(static_cast<ThingId>(party.GetMember(k))));
            for (const sInventory* e = member != nullptr ? member->inventory.get() : nullptr; e != nullptr;
                 e = e->next.get()) {
                if (ItemIdOf(*e->item) == itemId) return true;
            }
        }
        return false;
    }
};

TEST_F(DemoTradeWindowEndToEndTest, TheMerchantsWindowShowsHisThreeGoodsThePartysGoldAndItsCloseButton) {
    ASSERT_NO_FATAL_FAILURE(OpenTheMerchantsGoods());
    CTradeInterface& trade = *Trade();
    const SnapshotImage image = testsupport::TakeGameSnapshot(game);

    // Each of the three goods has its icon on the grid, drawn over its
    // cells: most of its pixels differ from an empty cell's.
    const uint16_t empty = CellPixel(image, CTradeInterface::GRID_COLUMNS - 1, 0);
    for (const uint16_t good : {LONG_SWORD, SHIELD, POTION}) {
        const cInterfaceObject* icon = IconOf(good);
        ASSERT_NE(icon, nullptr) << "item " << good << " on the grid";
        EXPECT_GT(DrawnShare(image, *icon, empty), 0.5) << "the icon of item " << good << " shows";
    }
    // The grid's last row is grid like the others, not the members' panel.
    EXPECT_EQ(CellPixel(image, CTradeInterface::GRID_COLUMNS - 1, CTradeInterface::GRID_ROWS - 1), empty);

    // The number is the party's gold, and its caption says so.
    EXPECT_EQ(TextOf(trade.goldTextId), std::to_string(PartyGold()));
    EXPECT_EQ(TextOf(trade.goldCaptionId), "Party gold");

    // The close button reads what it does.
    auto* close = dynamic_cast<cInterfaceButton*>(Interface().GetObject(trade.closeId));
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->GetNormalLabel().GetText(), nullptr);
    EXPECT_STREQ(close->GetNormalLabel().GetText(), "Done");
}

TEST_F(DemoTradeWindowEndToEndTest, ADraggedGoodShowsUnderThePointerAndAPurchaseThePartyCannotPaySaysWhy) {
    ASSERT_NO_FATAL_FAILURE(OpenTheMerchantsGoods());
    ASSERT_EQ(PartyGold(), 0u) << "the ready-made party comes without gold";
    const cInterfaceObject* potion = IconOf(POTION);
    ASSERT_NE(potion, nullptr);
    // Held over the empty middle of the grid, the potion shows there.
    const int32_t heldX = CTradeInterface::GRID_X + 8 * CELL;
    const int32_t heldY = CTradeInterface::GRID_Y + 3 * CELL;
    ASSERT_NO_FATAL_FAILURE(Drag(potion, heldX, heldY, false));
    const SnapshotImage held = testsupport::TakeGameSnapshot(game);
    EXPECT_TRUE(testsupport::ShowsHue(held, PictureArea{heldX - 10, heldY - 10, 20, 20}, POTION_RED))
        << "the potion under the pointer";
    window.InjectEvent(platform::InputEvent::Button(0, false));
    Frames(5);

    // Dropped on a member, the potion is refused, and the notice says why.
    int32_t x = 0;
    int32_t y = 0;
    CPlayerCharacter* member = nullptr;
    MemberSpot(0, x, y, member);
    ASSERT_NE(member, nullptr);
    ASSERT_NO_FATAL_FAILURE(Drag(IconOf(POTION), x, y));
    CTradeInterface& trade = *Trade();
    EXPECT_EQ(TextOf(trade.noticeId), "Not enough gold: the price is 5, the gold at hand 0.");
    EXPECT_FALSE(Carries(POTION) && ItemOnGrid(POTION) == -1) << "the merchant keeps the potion";
    EXPECT_NE(IconOf(POTION), nullptr) << "back on the grid";
}

TEST_F(DemoTradeWindowEndToEndTest, ARingSoldPaysForTheThreeGoods) {
    ASSERT_NO_FATAL_FAILURE(OpenTheMerchantsGoods());
    CTradeInterface& trade = *Trade();

    // The member with a ring shows its goods; the ring goes to the merchant.
    int32_t memberX = 0;
    int32_t memberY = 0;
    CPlayerCharacter* member = nullptr;
    MemberSpot(RING, memberX, memberY, member);
    ASSERT_NE(member, nullptr);
    ClickAt(memberX, memberY);
    ASSERT_EQ(trade.source, static_cast<int32_t>(member->id));
    ASSERT_NO_FATAL_FAILURE(Drag(IconOf(RING), 71 + 106, 120 + 135));
    const uint32_t afterSale = PartyGold();
    EXPECT_EQ(afterSale, 30u) << "half the ring's value";
    EXPECT_EQ(TextOf(trade.goldTextId), "30");

    // The merchant's goods again: all three go to the member.
    ClickAt(71 + 106, 120 + 135);
    ASSERT_EQ(trade.source, trade.partner);
    for (const uint16_t good : {LONG_SWORD, SHIELD, POTION}) {
        ASSERT_NO_FATAL_FAILURE(Drag(IconOf(good), memberX, memberY));
        EXPECT_EQ(IconOf(good), nullptr) << "item " << good << " sold";
    }
    EXPECT_EQ(PartyGold(), 30u - 15u - 8u - 5u);
    EXPECT_EQ(TextOf(trade.goldTextId), std::to_string(30 - 15 - 8 - 5));
    for (const uint16_t good : {LONG_SWORD, SHIELD}) EXPECT_TRUE(Carries(good)) << "item " << good;

    ClickWidget(trade.closeId);
    Frames(5);
    EXPECT_EQ(Trade(), nullptr) << "the close button closed the window";
}

}  // namespace
