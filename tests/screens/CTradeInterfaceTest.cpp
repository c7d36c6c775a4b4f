/*
 * Runs the trade window against a small world of party members, piles and items. The tests post
 * the messages that widgets would send, then call Update or HandleMessages and look at the
 * window's slots, the item entries and the messages it posts in turn. The window itself carries
 * out moves inside the grid, while a transfer to a figure or the removal of an emptied pile is
 * only requested from the game master, whose part the tests play. The last test mixes these
 * actions at random and checks after each sequence that no two items on a page overlap.
 */
#include "screens/ingame/CTradeInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "core/sGameMessage.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "tests/screens/FrontEndTest.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"

namespace {

// Side of a grid cell in pixels. Icon positions are the grid's origin plus this times the entry's
// column or row.
constexpr int32_t CELL = 25;
// Serves both as the address the tests post to and as the sender type expected on the window's own
// requests.
constexpr int32_t TYPE = CTradeInterface::OWN_TYPE;

TEST(CTradeInterfaceDropTest, TheCellUnderAnIconRoundsHalfAwayFromZero) {
    struct Case {
        int32_t offset;
        int32_t cell;
    };
    // With 25-pixel cells the step comes between 12 and 13: 12 / 25 = 0.48 gives 0, 13 / 25 = 0.52
    // gives 1, and 3 * 25 + 13 = 88 gives 3.52, so 4. The negative cases matter because adding 12
    // and dividing with truncation would turn -13 into 0 instead of -1.
    for (const Case c : {Case{0, 0}, Case{12, 0}, Case{13, 1}, Case{-12, 0}, Case{-13, -1}, Case{3 * CELL + 12, 3},
                         Case{3 * CELL + 13, 4}, Case{13 * CELL, 13}}) {
        EXPECT_EQ(CTradeInterface::DropColumn(CTradeInterface::GRID_X + c.offset), c.cell) << c.offset;
        EXPECT_EQ(CTradeInterface::DropRow(CTradeInterface::GRID_Y + c.offset), c.cell) << c.offset;
    }
}

TEST(CTradeInterfaceDropTest, AnItemInsideTheGridKeepsAllItsCellsInside) {
    EXPECT_TRUE(CTradeInterface::InsideGrid(0, 0, 1, 1));
    // The last cell taken is start + size - 1, here column 12 + 2 - 1 = 13 in row 6, the far
    // corner of a grid of 14 columns and 7 rows.
    EXPECT_TRUE(CTradeInterface::InsideGrid(12, 6, 2, 1));
    EXPECT_FALSE(CTradeInterface::InsideGrid(13, 0, 2, 1));  // 13 + 2 - 1 = 14
    // Three high from row 5 would end in row 5 + 3 - 1 = 7, one past the last row.
    EXPECT_FALSE(CTradeInterface::InsideGrid(0, 5, 1, 3));
    EXPECT_FALSE(CTradeInterface::InsideGrid(-1, 0, 1, 1));
    EXPECT_FALSE(CTradeInterface::InsideGrid(0, -1, 1, 1));
}

class CTradeInterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        world.Interface();
        // Hands over a bare pointer to the fixture's own array, so a test can fill in records
        // after this call and the window still finds them.
        SetNamedCharacters(roster.data());
    }
    // The window goes first, while the world and the roster it may look at still exist. The roster
    // pointer is then cleared because it outlives this fixture's array.
    void TearDown() override {
        window.reset();
        SetNamedCharacters(nullptr);
    }

    CPlayerCharacter& AddMember(uint32_t gold) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->Create("member", THING_TYPE_PLAYER_CHARACTER, nullptr, &world.world, Vector3(0.0f, 0.0f, 0.0f));
        character->gold = gold;
        character->hitPoints = 10;
        // The reference is taken before the move, since the unique_ptr is empty afterwards. The
        // actor list owns the character from then on, and the party is given only its id, read
        // after the character has been added.
        CPlayerCharacter& placed = *character;
        EXPECT_TRUE(world.world.GetActorList().Add(std::move(character)));
        world.master.GetParty().AddPartyMember(static_cast<int32_t>(placed.id));
        return placed;
    }
    // The returned reference is good only while the pile stays in the actor list, which owns it.
    CTreasure& AddPile(uint32_t gold) {
        auto pile = std::make_unique<CTreasure>();
        pile->gold = gold;
        CTreasure& placed = *pile;
        EXPECT_TRUE(world.world.GetActorList().Add(std::move(pile)));
        return placed;
    }
    // The index picks a record from the fixture's item table, and with it the item's shape: 0 is a
    // single cell, 1 is two cells wide and 2 is three cells high.
    CEquipment& AddEquipment(uint16_t index) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        CEquipment& placed = *item;
        EXPECT_TRUE(world.world.GetActorList().Add(std::move(item)));
        return placed;
    }
    // The partner must be set before Activate, which opens the window on it. A second Open
    // destroys the window held before, so tests that reopen call Deactivate first.
    void Open(int32_t partner) {
        window = std::make_unique<CTradeInterface>();
        window->partner = partner;
        window->Activate();
    }
    // Only queues the message, and nothing happens until the window handles its messages. The
    // sender id names the widget concerned, such as an icon, a hot spot or a scroll button.
    void Send(int32_t code, int32_t senderId = 0) {
        world.queue.PostMessage(ADDRESS_INTERFACE, senderId, TYPE, 0, code, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    }
    int32_t Id(const cRenderedThing& thing) const { return static_cast<int32_t>(thing.id); }
    const cInterfaceObject* Widget(int32_t id) { return world.Interface().GetObject(id); }
    // Drags the icon so that its top-left corner ends at the point, and lets
    // it go with the mouse there.
    void DragTo(int32_t icon, int32_t x, int32_t y, int32_t mouseX, int32_t mouseY) {
        Send(GAMEMESSAGE_OBJECT_DRAG, icon);
        // The window has to take in the start of the drag before the widget is moved, as a refused
        // drop puts the icon back where it stood then.
        window->Update();
        cInterfaceObject* widget = world.Interface().GetObject(icon);
        // A failed ASSERT returns from this helper only. The calling test runs on and is still
        // marked as failed.
        ASSERT_NE(widget, nullptr);
        widget->SetX(x);
        widget->SetY(y);
        world.input.SetMousePosition(mouseX, mouseY);
        Send(GAMEMESSAGE_OBJECT_DROP, icon);
        // Handles the messages alone instead of running a whole Update, so the caller sees what
        // the drop itself did.
        window->HandleMessages();
    }

    testsupport::ItemWorld world;
    // The second list holds the three shapes used throughout: one cell, then one high and two
    // wide, then three high and one wide.
    testsupport::ItemTableScope tables{{},
                                       {testsupport::MakeItemRecord(1), testsupport::MakeItemRecord(1, 1, 2),
                                        testsupport::MakeItemRecord(1, 3, 1)}};
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> roster{};
    // Declared last, so even without the reset in TearDown it would be destroyed before the world,
    // the item tables and the roster.
    std::unique_ptr<CTradeInterface> window;
};

TEST_F(CTradeInterfaceTest, APileShowsItsItemsAndGoldAndOpensModal) {
    AddMember(5);
    CTreasure& pile = AddPile(30);
    ASSERT_TRUE(pile.AddItem(&AddEquipment(0)));
    ASSERT_TRUE(pile.AddItem(&AddEquipment(1)));
    screentest::RecordingHost host;
    // Set before the window opens, because the pause is counted during opening. It is cleared at
    // the end since the host is a local object.
    SetFrontEndHost(&host);
    Open(Id(pile));
    EXPECT_TRUE(window->IsOpen());
    // The game is paused and the first frame after the opening starts the
    // frame clock afresh.
    EXPECT_EQ(host.pauses, 1);
    EXPECT_EQ(host.frameClockRestarts, 1);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(world.input.GetInputMode(), INPUTMODE_INTERFACE);
    EXPECT_EQ(window->source, Id(pile));
    EXPECT_EQ(window->GetShownPile(), &pile);
    EXPECT_EQ(pile.opened, 1);
    EXPECT_EQ(window->slotCount, 2);
    EXPECT_EQ(window->memberCount, 1);
    EXPECT_EQ(window->GetShownGold(), 30);
    EXPECT_EQ(window->merchant, 0);
    // Both icons sit on their entries' cells.
    for (int32_t i = 0; i < window->slotCount; ++i) {
        // Each entry is looked up by the slot's item id, so the check does not depend on slots and
        // entries being in the same order.
        const sInventory* entry = pile.FindItem(window->slots[static_cast<size_t>(i)].itemId);
        ASSERT_NE(entry, nullptr);
        const cInterfaceObject* icon = Widget(window->slots[static_cast<size_t>(i)].icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetX(), CTradeInterface::GRID_X + CELL * entry->column);
        EXPECT_EQ(icon->GetY(), CTradeInterface::GRID_Y + CELL * entry->row);
    }
    window->Deactivate();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(world.input.GetInputMode(), INPUTMODE_PLAY);
    EXPECT_EQ(host.resumes, 1);
    SetFrontEndHost(nullptr);
}

TEST_F(CTradeInterfaceTest, WithACreatureTheGoldShownIsThePartysAndAMerchantIsFoundByName) {
    AddMember(5);
    AddMember(7);
    CBrelActor* trader = world.AddActor(THING_TYPE_CREATURE, Vector3(0.0f, 0.0f, 0.0f));
    std::strcpy(trader->uniqueTag, "HAGGLER1");
    // Tag and record name differ in case, and the name runs on after the tag, yet the record
    // matches. Record 9 matches too and replaces the factors taken from record 3.
    std::strcpy(roster[3].name, "haggler1 of the road");
    roster[3].merchantBuyFactor = 0.5f;
    roster[3].merchantSellFactor = 2.0f;
    std::strcpy(roster[9].name, "Haggler1");
    roster[9].merchantBuyFactor = 0.25f;
    roster[9].merchantSellFactor = 4.0f;
    // The roster is zero-initialised, so this record's merchantBuyFactor is 0 and its sell factor
    // of 9 is never taken.
    std::strcpy(roster[10].name, "haggler1");  // no first factor: passed by
    roster[10].merchantSellFactor = 9.0f;
    Open(Id(*trader));
    EXPECT_EQ(window->merchant, 1);
    // The two factors change sides: the record's merchantBuyFactor of 0.25 becomes the window's
    // sellFactor, and its merchantSellFactor of 4 becomes buyFactor. What the merchant buys is
    // what the party sells.
    EXPECT_FLOAT_EQ(window->sellFactor, 0.25f);  // the later record holds
    EXPECT_FLOAT_EQ(window->buyFactor, 4.0f);
    EXPECT_NE(window->merchantNoteId, -1);
    // The sum over both members, 5 + 7.
    EXPECT_EQ(window->GetShownGold(), 12);
}

TEST_F(CTradeInterfaceTest, ClosingAnEmptiedPileAsksForItsRemovalAndAFullOneStaysOpened) {
    AddMember(0);
    CTreasure& empty = AddPile(0);
    Open(Id(empty));
    Send(GAMEMESSAGE_CLOSE);
    window->Update();
    // The window asks for the removal and does not do it itself, so the pile is still in the actor
    // list and can be read below.
    const std::vector<sGameMessage> removal = world.Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(removal[0].code, GAMEMESSAGE_REMOVE_THING);
    EXPECT_EQ(removal[0].p1, Id(empty));
    EXPECT_EQ(empty.opened, 0);
    // Closing is passed on to the game object as well. The window stays active until the test
    // deactivates it.
    EXPECT_EQ(world.Codes(ADDRESS_GAME, 0), std::vector<int32_t>{GAMEMESSAGE_CLOSE});
    window->Deactivate();

    CTreasure& full = AddPile(0);
    ASSERT_TRUE(full.AddItem(&AddEquipment(0)));
    Open(Id(full));
    Send(GAMEMESSAGE_CLOSE);
    window->Update();
    EXPECT_TRUE(world.Take(ADDRESS_GAME_MASTER, 0).empty());
    EXPECT_EQ(full.opened, 1);
}

// A pile's gold was shared out among the party when the pile was opened
// (the game master's award); the window only shows it, and closing the
// window clears it without handing it out a second time.
TEST_F(CTradeInterfaceTest, ClosingTheWindowClearsThePilesShownGoldWithoutHandingItOutAgain) {
    const std::vector<CPlayerCharacter*> party = {&AddMember(5), &AddMember(5), &AddMember(5)};
    CTreasure& pile = AddPile(10);
    ASSERT_TRUE(pile.AddItem(&AddEquipment(0)));
    Open(Id(pile));
    EXPECT_EQ(window->GetShownGold(), 10);
    window->Deactivate();
    EXPECT_EQ(pile.gold, 0u);
    // A share could show up as a message still waiting for the member or as gold already added, so
    // both are checked.
    for (CPlayerCharacter* member : party) {
        EXPECT_TRUE(world.Take(ADDRESS_THING, Id(*member)).empty()) << "no second share";
        EXPECT_EQ(member->gold, 5u);
    }
}

TEST_F(CTradeInterfaceTest, ADropInsideTheGridMovesTheItemAndAFullCellPutsItBack) {
    AddMember(0);
    CTreasure& pile = AddPile(0);
    CEquipment& wide = AddEquipment(1);
    CEquipment& small = AddEquipment(0);
    ASSERT_TRUE(pile.AddItem(&wide));
    ASSERT_TRUE(pile.AddItem(&small));
    Open(Id(pile));
    // The slot is looked up by item, so the test does not rely on the order in which icons were
    // placed.
    const int32_t wideIcon = window->slots[static_cast<size_t>(window->FindSlotByItem(Id(wide)))].icon;
    // These pointers are kept through both drags, so the checks need a move to change column and
    // row within the existing entry.
    const sInventory* wideEntry = pile.FindItem(Id(wide));
    const sInventory* smallEntry = pile.FindItem(Id(small));
    ASSERT_NE(wideEntry, nullptr);
    ASSERT_NE(smallEntry, nullptr);
    // 12 pixels off the cell (5, 3) still lands there.
    DragTo(wideIcon, CTradeInterface::GRID_X + 5 * CELL + 12, CTradeInterface::GRID_Y + 3 * CELL - 12, 0, 0);
    EXPECT_EQ(wideEntry->column, 5);
    EXPECT_EQ(wideEntry->row, 3);
    EXPECT_EQ(Widget(wideIcon)->GetX(), CTradeInterface::GRID_X + 5 * CELL);
    EXPECT_EQ(Widget(wideIcon)->GetY(), CTradeInterface::GRID_Y + 3 * CELL);
    EXPECT_EQ(window->draggedIcon, -1);
    // Onto the small item's cell: refused, back where the drag started.
    const int32_t startX = Widget(wideIcon)->GetX();
    DragTo(wideIcon, CTradeInterface::GRID_X + CELL * smallEntry->column,
           CTradeInterface::GRID_Y + CELL * smallEntry->row, 0, 0);
    EXPECT_EQ(wideEntry->column, 5);
    EXPECT_EQ(Widget(wideIcon)->GetX(), startX);
    EXPECT_TRUE(world.Take(ADDRESS_GAME_MASTER, 0).empty());
}

TEST_F(CTradeInterfaceTest, ADropOnAMemberAsksTheGameMasterAndHidesTheItemUntilItIsGivenBack) {
    CPlayerCharacter& member = AddMember(0);
    CTreasure& pile = AddPile(0);
    CEquipment& item = AddEquipment(1);
    ASSERT_TRUE(pile.AddItem(&item));
    Open(Id(pile));
    const int32_t icon = window->slots[0].icon;
    const cInterfaceObject* spot = Widget(window->memberViews[0].hotSpot);
    ASSERT_NE(spot, nullptr);
    // With its top-left cell in column 13 a 2-wide item is outside the grid.
    DragTo(icon, CTradeInterface::GRID_X + 13 * CELL, CTradeInterface::GRID_Y, spot->GetX() + 5, spot->GetY() + 5);
    const std::vector<sGameMessage> requests = world.Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, GAMEMESSAGE_INVENTORY);
    EXPECT_EQ(requests[0].senderType, TYPE);
    // The giver's id comes before the receiver's, followed by the item's id.
    EXPECT_EQ(std::vector<int32_t>({requests[0].p1, requests[0].p2, requests[0].p3, requests[0].p4, requests[0].p5,
                                    requests[0].p6}),
              (std::vector<int32_t>{0, Id(pile), Id(member), Id(item), 1, 0}));
    EXPECT_EQ(window->slots[0].icon, -1);
    EXPECT_EQ(Widget(icon), nullptr);
    // The item stays in the pile, and flag 1 only marks its entry as hidden while the request is
    // open. Setting the flag back to 0 makes the next Update draw it again.
    EXPECT_EQ(pile.FindItem(Id(item))->flag, 1);
    window->Update();
    EXPECT_EQ(window->slots[0].icon, -1) << "a hidden entry gets no icon";
    // A refusal shows the red notice for its life, and the entry given back
    // gets its icon again in the same slot.
    Send(GAMEMESSAGE_SHOW_TEXT);
    window->Update();
    ASSERT_NE(window->noticeId, -1);
    const int32_t notice = window->noticeId;
    // Stands in for the game master giving the item back after a refusal.
    pile.SetItemFlag(Id(item), 0);
    window->Update();
    EXPECT_NE(window->slots[0].icon, -1);
    EXPECT_EQ(window->slotCount, 1);
    // The notice is still there after 2100 and must be gone after 2100 + 300 + 16 = 2416. The
    // short last step leaves room for a removal that happens one update after the fade ends.
    world.Interface().Update(2100.0f);
    EXPECT_NE(Widget(notice), nullptr) << "still fading";
    world.Interface().Update(300.0f);
    world.Interface().Update(16.0f);
    EXPECT_EQ(Widget(notice), nullptr);
}

TEST_F(CTradeInterfaceTest, ADropOnNoFigureOrOnTheSourceItselfPutsTheIconBack) {
    AddMember(0);
    CTreasure& pile = AddPile(0);
    ASSERT_TRUE(pile.AddItem(&AddEquipment(0)));
    Open(Id(pile));
    const int32_t icon = window->slots[0].icon;
    const int32_t x = Widget(icon)->GetX();
    // Both drags leave the icon at the same point and differ only in the mouse: first it is over
    // no figure, then over the partner's, which is the pile already shown. Neither may post a
    // request.
    DragTo(icon, 700, 500, 780, 590);
    EXPECT_EQ(Widget(icon)->GetX(), x);
    const cInterfaceObject* partnerSpot = Widget(window->partnerView.hotSpot);
    DragTo(icon, 700, 500, partnerSpot->GetX() + 5, partnerSpot->GetY() + 5);
    EXPECT_EQ(Widget(icon)->GetX(), x);
    EXPECT_TRUE(world.Take(ADDRESS_GAME_MASTER, 0).empty());
}

TEST_F(CTradeInterfaceTest, AMembersHotSpotShowsItsInventoryAndTheScrollButtonsFollowThePages) {
    CPlayerCharacter& member = AddMember(0);
    CTreasure& pile = AddPile(0);
    ASSERT_TRUE(pile.AddItem(&AddEquipment(0)));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(member.AddToInventory(&AddEquipment(2)));
    member.GetInventoryPages().UpdatePages();
    ASSERT_GE(member.GetInventoryPages().GetPageCount(), 2);
    Open(Id(pile));
    EXPECT_FALSE(Widget(window->scrollDownId)->IsVisible());
    // The sender id is the hot spot's, which is how the window knows whose goods to show.
    Send(GAMEMESSAGE_PARTY_CHANGED, window->memberViews[0].hotSpot);
    window->Update();
    EXPECT_EQ(window->source, Id(member));
    // With a member as the source there is no pile to report, though the window was opened on one.
    EXPECT_EQ(window->GetShownPile(), nullptr);
    EXPECT_EQ(window->slotCount, 28);  // two rows of 14 three-high items fill the first page
    EXPECT_TRUE(Widget(window->scrollDownId)->IsVisible());
    EXPECT_FALSE(Widget(window->scrollUpId)->IsVisible());
    Send(GAMEMESSAGE_LIST_PRESSED, window->scrollDownId);
    window->Update();
    EXPECT_EQ(window->pagePosition, 1);
    EXPECT_TRUE(Widget(window->scrollUpId)->IsVisible());
    // The rest of the 40 items: 40 - 28 = 12. A third band on the first page would need rows 6 to
    // 8, and the grid ends at row 6.
    EXPECT_EQ(window->slotCount, 12);
}

// The pile the window shows leaves the world (another machine's play took
// it), or leaves it and a new pile comes under its id, before the window's
// own frame: a member's page change, which rebuilds the grid at once, and
// the window's next frame read nothing of the pile that went nor show the
// new one's goods; the window asks the game object to close it.
TEST_F(CTradeInterfaceTest, APileThatLeavesTheWorldWhileShownIsNeverReadAgain) {
    for (const bool replaced : {false, true}) {
        CPlayerCharacter& member = AddMember(0);
        CTreasure& pile = AddPile(0);
        ASSERT_TRUE(pile.AddItem(&AddEquipment(0)));
        // Copied now because the pile reference must not be used once the pile has been removed.
        const int32_t pileId = Id(pile);
        Open(pileId);
        ASSERT_EQ(window->slotCount, 1);
        world.world.GetActorList().Remove(pile.id, true);
        if (replaced) {
            CTreasure& later = AddPile(0);
            ASSERT_EQ(Id(later), pileId) << "the id passes to the new pile";
            // The new pile gets two items where the old one had one, so a count of 1 or 2 below
            // would show which pile was wrongly read. Only 0 is right.
            ASSERT_TRUE(later.AddItem(&AddEquipment(0)));
            ASSERT_TRUE(later.AddItem(&AddEquipment(1)));
        }
        // The member's page change rebuilds the grid immediately, so the first check comes before
        // any Update.
        ASSERT_TRUE(member.AddToInventory(&AddEquipment(2)));
        EXPECT_EQ(window->slotCount, 0) << replaced;
        window->Update();
        EXPECT_EQ(window->slotCount, 0) << replaced;
        EXPECT_EQ(world.Codes(ADDRESS_GAME, 0), std::vector<int32_t>{GAMEMESSAGE_CLOSE}) << replaced;
        window->Deactivate();
    }
}

TEST_F(CTradeInterfaceTest, AtMostTheSlotTableOfIconsIsPlacedBetweenTwoClears) {
    AddMember(0);
    CTreasure& pile = AddPile(0);
    std::vector<CEquipment*> items;
    // 98 single-cell items fill the 14 by 7 grid exactly.
    for (int i = 0; i < 98; ++i) {
        items.push_back(&AddEquipment(0));
        ASSERT_TRUE(pile.AddItem(items.back()));
    }
    Open(Id(pile));
    EXPECT_EQ(window->slotCount, 98);
    // Twenty items leave and twenty others arrive while nothing tells the
    // window to clear its grid.
    SetTradeWindowRefresh(nullptr);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(pile.RemoveItem(static_cast<int32_t>(items[static_cast<size_t>(i)]->id)));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(pile.AddItem(&AddEquipment(0)));
    window->Update();
    // 98 + 20 = 118 slots would be wanted by now, as those of the departed items still count, and
    // the number placed must not pass the table's size. After ClearGrid only the 98 items present
    // need one.
    EXPECT_EQ(window->slotCount, CTradeInterface::SLOT_COUNT);
    window->ClearGrid();
    window->Update();
    EXPECT_EQ(window->slotCount, 98);
}

}  // namespace

namespace {

// Whether the entries of every page of the pages lie inside the grid and
// apart from one another.
bool PagesAreSound(const CInventoryPaging& pages) {
    for (int32_t position = 0; position < pages.GetPageCount(); ++position) {
        // Counts the items on each cell and starts from zero for every page, since entries on
        // different pages may share the same cells.
        std::array<int, CInventoryPaging::GRID_CELLS> taken{};
        for (const sInventory* entry : pages.GetPageEntries(pages.GetPageId(position))) {
            const sItemRecord* record = GetEntryRecord(entry);
            // An entry without a record, or with a size of 0, still takes up one cell.
            const int32_t width = record != nullptr ? std::max<int32_t>(record->width, 1) : 1;
            const int32_t height = record != nullptr ? std::max<int32_t>(record->height, 1) : 1;
            // Must come before the cell loops: an entry reaching outside the grid would index past
            // the end of the array.
            if (!CTradeInterface::InsideGrid(entry->column, entry->row, width, height)) return false;
            for (int32_t r = entry->row; r < entry->row + height; ++r) {
                for (int32_t c = entry->column; c < entry->column + width; ++c) {
                    // Cells are numbered row by row, so with 14 columns row 2, column 3 is 2 * 14
                    // + 3 = 31. A second item on the same cell brings its count to 2 and fails the
                    // page.
                    if (++taken[static_cast<size_t>(r * CInventoryPaging::GRID_COLUMNS + c)] > 1) return false;
                }
            }
        }
    }
    return true;
}

TEST_F(CTradeInterfaceTest, AThousandRandomDragSequencesKeepTheGridAndThePagesSound) {
    CPlayerCharacter& a = AddMember(10);
    CPlayerCharacter& b = AddMember(20);
    CTreasure& pile = AddPile(5);
    // Ten of each shape, 10 + 20 + 30 = 60 cells in all, so the drags meet both free cells and
    // taken ones.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(pile.AddItem(&AddEquipment(static_cast<uint16_t>(i % 3))));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(a.AddToInventory(&AddEquipment(static_cast<uint16_t>(i % 3))));
    Open(Id(pile));
    // The fixed seed makes a failure repeatable with the same standard library. The distribution's
    // results may differ between libraries, so the sequences may too.
    std::mt19937 random(20261218);
    // Both ends are included, and low must not be greater than high.
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int sequence = 0; sequence < 1000; ++sequence) {
        for (int step = 0; step < 6; ++step) {
            // Seven equally likely values: three of them drag an icon and each of the other four
            // actions gets one.
            switch (pick(0, 6)) {
                case 0:
                case 1:
                case 2: {
                    // Without this an empty grid would ask for a number between 0 and -1. The
                    // break leaves only the switch, so the Update and the checks below still run
                    // for this step.
                    if (window->slotCount == 0) break;
                    const int32_t icon = window->slots[static_cast<size_t>(pick(0, window->slotCount - 1))].icon;
                    // A slot without an icon belongs to an item hidden by an earlier request, so
                    // there is nothing to drag.
                    if (icon == -1) break;
                    DragTo(icon, pick(200, 700), pick(100, 400), pick(0, 799), pick(0, 599));
                    break;
                }
                case 3: {
                    // One chance in three for the pile, and half of the remaining two thirds for
                    // each member, so all three figures are equally likely.
                    const int32_t spot = pick(0, 2) == 0 ? window->partnerView.hotSpot
                                                         : window->memberViews[static_cast<size_t>(pick(0, 1))].hotSpot;
                    Send(GAMEMESSAGE_PARTY_CHANGED, spot);
                    break;
                }
                // Sent whether or not the button is visible, so scrolling past the first or last
                // page is tried as well.
                case 4: Send(GAMEMESSAGE_LIST_PRESSED, pick(0, 1) == 0 ? window->scrollDownId : window->scrollUpId); break;
                case 5: Send(pick(0, 1) == 0 ? GAMEMESSAGE_SHOW_TEXT : GAMEMESSAGE_INVENTORY); break;
                default:
                    // A refused or timed-out transfer gives the item back.
                    for (const sInventory* e = pile.items.get(); e != nullptr; e = e->next.get()) {
                        pile.SetItemFlag(static_cast<int32_t>(e->item->id), 0);
                    }
                    break;
            }
            window->Update();
            // Throws the step's requests away so that they do not pile up. No transfer is carried
            // out, so items change cells but not owners.
            world.Take(ADDRESS_GAME_MASTER, 0);
            ASSERT_LE(window->slotCount, CTradeInterface::SLOT_COUNT);
            for (int32_t i = 0; i < window->slotCount; ++i) {
                const sTradeSlot& slot = window->slots[static_cast<size_t>(i)];
                // A slot either holds -1 or names a widget that still exists.
                if (slot.icon != -1) {
                    ASSERT_NE(Widget(slot.icon), nullptr) << sequence;
                }
            }
        }
        // Checked once per sequence of six steps, and for the members too, even when the window is
        // showing the pile.
        ASSERT_TRUE(PagesAreSound(*pile.pages)) << sequence;
        ASSERT_TRUE(PagesAreSound(a.GetInventoryPages())) << sequence;
        ASSERT_TRUE(PagesAreSound(b.GetInventoryPages())) << sequence;
    }
    // Whatever state the random steps ended in, closing must hand the input back to play.
    window->Deactivate();
    EXPECT_EQ(world.input.GetInputMode(), INPUTMODE_PLAY);
}

}  // namespace
