/*
 * Covers a chest from opening and closing through breaking to the purge of its level. Opening is
 * judged by the messages it queues for the game or the game master, breaking by the pile it leaves
 * in the actor list. Treasure records are installed by the tests that need them and matched to the
 * chest by label, while items put in by hand are owned by the actor list and linked to the chest
 * by pointer and owner id.
 */
#include "rules/CContainerItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CTreasure.h"
#include "rules/TreasureTables.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ItemWorlds.h"
#include "tests/support/ScriptedDice.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace {

constexpr int32_t CHEST = 121;
constexpr int32_t TOGGLING_CHEST = 112;
constexpr int32_t LABEL = 300;

class CContainerItemTest : public testing::Test {
protected:
    CContainerItemTest()
        : items_({}, {testsupport::MakeItemRecord(ITEM_KIND_MELEE), testsupport::MakeItemRecord(12)}) {}
    // Runs after each test, even one that installed no table, so no treasure record carries over
    // into the next.
    ~CContainerItemTest() override { ReleaseTreasureTable(); }

    // Label -1 stands for no treasure and encounter -1 for none. The handle is fixed at 41 because
    // treasure requests to the game master carry it as p2.
    CContainerItem* PlaceChest(int32_t label, int32_t model = CHEST, int32_t encounter = -1) {
        auto chest = std::make_unique<CContainerItem>();
        chest->treasureLabel = label;
        chest->encounterId = encounter;
        chest->state = cItem::STATE_INACTIVE;
        chest->handle = 41;
        return world_.Place(std::move(chest), model, Vector3(10, 20, 30));
    }
    CEquipment* MakeItem(int32_t index) {
        auto item = std::make_unique<CEquipment>();
        item->SetItem(index, &world_.world);
        CEquipment* raw = item.get();
        EXPECT_TRUE(world_.world.GetActorList().Add(std::move(item)));
        return raw;
    }
    CTreasure* OnlyPile() {
        cRenderedThing* thing = world_.world.GetActorList().GetFirstOfType(THING_TYPE_TREASURE);
        return dynamic_cast<CTreasure*>(thing);
    }
    static int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }

    testsupport::ItemWorld world_;
    testsupport::ItemTableScope items_;
};

TEST_F(CContainerItemTest, AnEmptyChestSaysSoEachTimeItIsOpened) {
    CContainerItem* chest = PlaceChest(-1);
    // The chest is inactive again after each pass, so the second opening repeats the first and
    // brings one new message of its own.
    for (int time = 0; time < 2; ++time) {
        chest->Activate();
        EXPECT_EQ(chest->state, cItem::STATE_INACTIVE);
        const std::vector<sGameMessage> told = world_.Take(ADDRESS_GAME, 0);
        ASSERT_EQ(told.size(), 1u) << time;
        EXPECT_EQ(told[0].code, GAMEMESSAGE_TREASURE);
        EXPECT_EQ((std::vector<int32_t>{told[0].p1, told[0].p2, told[0].p3}), (std::vector<int32_t>{0, 0, 0}));
    }
}

TEST_F(CContainerItemTest, AChestOfModel112OpensAndCloses) {
    CContainerItem* chest = PlaceChest(-1, TOGGLING_CHEST);
    chest->Activate();
    EXPECT_EQ(chest->state, cItem::STATE_ACTIVE);
    EXPECT_EQ(world_.Take(ADDRESS_GAME, 0).size(), 1u);
    chest->ShowBubble();
    EXPECT_EQ(chest->GetMenuEntry(0), "T70");
    chest->Activate();
    EXPECT_EQ(chest->state, cItem::STATE_INACTIVE);
    // Closing asks for nothing.
    EXPECT_TRUE(world_.Take(ADDRESS_GAME, 0).empty());
    chest->ShowBubble();
    EXPECT_EQ(chest->GetMenuEntry(0), "T69");
}

TEST_F(CContainerItemTest, OpeningAsksForTheTreasureAndTheEncounterOnce) {
    CContainerItem* chest = PlaceChest(LABEL, CHEST, 6);
    chest->SetUniqueId("chest01");
    chest->interactingActor = 90;
    chest->Activate();
    const std::vector<sGameMessage> asked = world_.Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(asked.size(), 2u);
    // The encounter is requested ahead of the treasure. The treasure message then carries label
    // 300, handle 41 and the interacting actor 90.
    EXPECT_EQ(asked[0].code, GAMEMESSAGE_SPAWN_ENCOUNTER);
    EXPECT_EQ(asked[0].p1, 6);
    EXPECT_EQ(asked[0].p2, 1);
    EXPECT_EQ(asked[1].code, GAMEMESSAGE_TREASURE);
    EXPECT_EQ((std::vector<int32_t>{asked[1].p1, asked[1].p2, asked[1].p3}), (std::vector<int32_t>{LABEL, 41, 90}));
    // Clearing the id to -1 keeps the second opening from spawning the encounter again; the label
    // stays, so treasure is asked for both times.
    EXPECT_EQ(chest->encounterId, -1);
    EXPECT_EQ(world_.master.GetGameFlag("chest01", 3), 2);
    chest->Activate();
    const std::vector<sGameMessage> again = world_.Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].code, GAMEMESSAGE_TREASURE);
}

TEST_F(CContainerItemTest, ANetworkChestAsksOnlyForAnActor) {
    world_.game.state.networkGame = 1;
    CContainerItem* chest = PlaceChest(-1);
    chest->Activate();
    EXPECT_TRUE(world_.Take(ADDRESS_GAME, 0).empty());
    EXPECT_TRUE(world_.Take(ADDRESS_GAME_MASTER, 0).empty());
    // Two things change before the second opening: the chest gets an item and an interacting
    // actor. The request then goes out even though the label is still -1.
    chest->AddToInventory(MakeItem(1));
    chest->interactingActor = 90;
    chest->Activate();
    const std::vector<sGameMessage> asked = world_.Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{asked[0].p1, asked[0].p2, asked[0].p3}), (std::vector<int32_t>{-1, 41, 90}));
}

TEST_F(CContainerItemTest, TheContainerTakesItemsOntoItsPages) {
    CContainerItem* chest = PlaceChest(-1);
    EXPECT_FALSE(chest->AddToInventory(nullptr));
    CEquipment* sword = MakeItem(0);
    ASSERT_TRUE(chest->AddToInventory(sword));
    // A stored item is hidden and owned by the chest's id. The inventory list reaches it by
    // pointer and the pages by id, so both have to be kept in step.
    EXPECT_EQ(sword->visible, 0);
    EXPECT_EQ(sword->GetOwnerId(), IdOf(chest));
    EXPECT_EQ(chest->inventory->item, sword);
    EXPECT_TRUE(chest->inventoryPages->HasItem(IdOf(sword), chest->inventoryPages->GetPageId(0)));
}

TEST_F(CContainerItemTest, BreakingSpillsTheContentsIntoAPile) {
    // Each entry gives gold or an item row, then a minimum and a maximum. Equal bounds fix the
    // amount: 12 gold and 2 items of row 1.
    InstallTreasureTable({sTreasureRecord{static_cast<uint16_t>(LABEL), {{TREASURE_GOLD, 12, 12}, {1, 2, 2}}}});
    CContainerItem* chest = PlaceChest(LABEL);
    CEquipment* sword = MakeItem(0);
    chest->AddToInventory(sword);
    chest->Break();
    EXPECT_EQ(chest->state, cItem::STATE_BROKEN);
    EXPECT_EQ(chest->treasureLabel, -1);
    EXPECT_EQ(chest->inventory, nullptr);
    CTreasure* pile = OnlyPile();
    ASSERT_NE(pile, nullptr);
    Vector3 at;
    pile->GetPosition(at);
    EXPECT_FLOAT_EQ(at.z, 6.0f);
    // The sword and two items of row 1 from the record; the gold is kept
    // and the label gone, the record being made.
    EXPECT_EQ(static_cast<int32_t>(pile->itemCount), 3);
    EXPECT_EQ(pile->items->item, sword);
    EXPECT_EQ(sword->GetOwnerId(), IdOf(pile));
    EXPECT_EQ(pile->gold, 12);
    EXPECT_EQ(pile->treasureLabel, -1);
    // This is the index of the record used, not its label: 0 here, and 1 in the next test, where
    // the second record matches.
    EXPECT_EQ(world_.game.state.lastTreasure, 0);
    EXPECT_EQ(world_.closedTradeWindows, std::vector<int32_t>{IdOf(chest)});
}

TEST_F(CContainerItemTest, AGoldOnlyRecordLeavesItsLabelOnThePile) {
    // A maximum of 0, below the minimum of 5, yields the minimum: 5 gold. The record with label 7
    // pushes the match to index 1.
    InstallTreasureTable({sTreasureRecord{7, {}}, sTreasureRecord{static_cast<uint16_t>(LABEL), {{TREASURE_GOLD, 5, 0}}}});
    PlaceChest(LABEL)->Break();
    CTreasure* pile = OnlyPile();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->gold, 5);
    EXPECT_EQ(pile->treasureLabel, LABEL);
    EXPECT_EQ(static_cast<int32_t>(pile->itemCount), 0);
    EXPECT_EQ(world_.game.state.lastTreasure, 1);
}

TEST_F(CContainerItemTest, AnUnknownLabelLeavesAnEmptyPile) {
    // With no record to match, the break still goes through: the error is logged and the pile
    // keeps label 300.
    InstallTreasureTable({});
    PlaceChest(LABEL)->Break();
    EXPECT_TRUE(world_.log.Contains("CGameMaster::AwardTreasure : (ERROR) : function called with no treasure label."));
    ASSERT_NE(OnlyPile(), nullptr);
    EXPECT_EQ(OnlyPile()->treasureLabel, LABEL);
}

TEST_F(CContainerItemTest, BreakingAnEmptyChestLeavesNoPile) {
    // Label 0 counts as no treasure, just as -1 does elsewhere; with no items inside either, no
    // pile is made.
    PlaceChest(0)->Break();
    EXPECT_EQ(OnlyPile(), nullptr);
}

TEST_F(CContainerItemTest, ADrawnCountNeverReachesTheMaximum) {
    InstallTreasureTable({sTreasureRecord{static_cast<uint16_t>(LABEL), {{1, 2, 5}, {TREASURE_GOLD, 3, 3}}}});
    // The span is 5 - 2 = 3, so the remainder is 0 to 2 and the count 2 to 4. A draw of 7 leaves
    // 1, giving 3.
    testsupport::ScriptedDice dice({7});
    PlaceChest(LABEL)->Break();
    // 2 + 7 mod 3: three items; the empty gold range draws nothing.
    EXPECT_EQ(OnlyPile()->itemCount, 3u);
    EXPECT_EQ(OnlyPile()->gold, 3);
    EXPECT_EQ(dice.Drawn(), 1);
}

TEST_F(CContainerItemTest, OnlyAChestWithSomethingInItAnswersAClose) {
    // A close of a chest holding something runs the opening, which releases
    // the encounter; an empty chest just closes.
    for (int32_t label : {LABEL, -1}) {
        CContainerItem* chest = PlaceChest(label, CHEST, 6);
        chest->state = cItem::STATE_ACTIVE;
        chest->interactingActor = 90;
        chest->Deactivate();
        EXPECT_EQ(chest->state, cItem::STATE_INACTIVE);
        EXPECT_EQ(world_.Codes(ADDRESS_GAME_MASTER, 0).size(), label == LABEL ? 1u : 0u) << label;
    }
    PlaceChest(-1)->CheckOpen();
    const std::vector<sGameMessage> told = world_.Take(ADDRESS_GAME, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].p1, 954);
}

TEST_F(CContainerItemTest, ALevelChangeLeavesTheContentsToTheContainer) {
    // The container goes with the level and takes its contents with it; the
    // purge itself must not destroy them first.
    static bool containerDying = false;
    // A local class cannot use the function's automatic variables, so both records are static and
    // have to be reset before use.
    static std::vector<bool> destroyedByContainer;
    struct Chest : CContainerItem {
        // A derived destructor body runs before the base destructor, so the flag is already true
        // when CContainerItem releases its contents.
        ~Chest() override { containerDying = true; }
    };
    struct Gem : CEquipment {
        ~Gem() override { destroyedByContainer.push_back(containerDying); }
    };
    containerDying = false;
    destroyedByContainer.clear();
    Chest* chest = world_.Place(std::make_unique<Chest>(), CHEST);
    auto gem = std::make_unique<Gem>();
    gem->SetItem(0, &world_.world);
    ASSERT_TRUE(chest->AddToInventory(gem.get()));
    ASSERT_TRUE(world_.world.GetActorList().Add(std::move(gem)));
    world_.world.GetActorList().Purge();
    // A single true entry shows two things: the gem died after the chest had begun to, and it was
    // destroyed once.
    EXPECT_EQ(destroyedByContainer, std::vector<bool>{true});
    EXPECT_EQ(world_.world.GetActorList().GetCount(), 0);
}

}  // namespace
