// The character sheet reached through the game object's frames on a
// fixture level: the key command opens it over play with the other members
// as small figures, the pointer swaps members and chooses tabs through the
// window's input, items are dragged on the inventory grid, onto the drop
// area and onto the figure, random drags leave the inventory whole, and the
// sheet with its inventory tab is saved with the screenshot writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cKeyMap.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/sEffectType.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/CTabSheet.h"
#include "tests/game/ProgramGameFixture.h"
#include "screens/frontend/ScreenWidgets.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SnapshotImage.h"
#include "ui/cFont.h"
#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cInterfaceString.h"

namespace {

using testsupport::Line;

constexpr int LEFT = 0;

class CharacterSheetEndToEndTest : public testsupport::ProgramGameFixture {
protected:
    cInterfaceManager& Interface() { return *system.interfaceManager; }
    CPlayerCharacter* Character(int32_t id) { return Find<CPlayerCharacter>(id); }
    CCharacterSheetInterface* Sheet() { return game.GetCharacterSheet(); }
    CInventorySheet* Inventory() {
        return Sheet() != nullptr ? dynamic_cast<CInventorySheet*>(Sheet()->GetTab(0)) : nullptr;
    }
    void Press(bool down) {
        window.InjectEvent(platform::InputEvent::Button(LEFT, down));
        Frame();
    }
    std::vector<std::string> ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        testsupport::MessageLog log(queue);
        Press(true);
        Press(false);
        Frame();
        return log.Lines();
    }
    // Selects the member and opens its sheet by the key command.
    void OpenSheet(int32_t id) {
        Things().SelectById(id);
        Command(KEYCOMMAND_DETAIL_SCREEN);
        Frame();
    }
    // A player character of the party's figure joins the party.
    int32_t AddMember(const char* name, const Vector3& at) {
        auto character = std::make_unique<CPlayerCharacter>();
        EXPECT_TRUE(character->Spawn(name, THING_TYPE_PLAYER_CHARACTER, CREATURE_FIGURE, &World(), at));
        character->classCount = 1;
        character->classOrder[0] = 0;
        character->classLevel[0] = 1;
        character->SetMaxHitPoints(8);
        character->SetHitPoints(8);
        const int32_t id = Add(std::move(character));
        game.AddToParty(id, false);
        return id;
    }
    // The entry of the carried item with the item-table id.
    sInventory* Carried(CPlayerCharacter& character, uint16_t tableId) {
        for (sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = GetEntryRecord(entry);
            if (record != nullptr && record->itemId == tableId) return entry;
        }
        return nullptr;
    }
    // The middle of the icon of the item.
    bool IconCentre(int32_t itemId, int32_t& x, int32_t& y) {
        CInventorySheet* tab = Inventory();
        const int32_t record = tab != nullptr ? tab->FindIconByItem(itemId) : -1;
        const cInterfaceObject* icon =
            record != -1 ? Interface().GetObject(tab->icons[static_cast<size_t>(record)].dragIcon) : nullptr;
        if (icon == nullptr) return false;
        x = icon->GetX() + icon->GetWidth() / 2;
        y = icon->GetY() + icon->GetHeight() / 2;
        return true;
    }
    // Drags the item's icon so that its top left corner lands at the pixel.
    std::vector<std::string> Drag(int32_t itemId, int32_t toX, int32_t toY) {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(IconCentre(itemId, x, y));
        const cInterfaceObject* icon = Interface().GetObject(Inventory()->icons[static_cast<size_t>(
            Inventory()->FindIconByItem(itemId))].dragIcon);
        const int32_t halfWidth = icon->GetWidth() / 2;
        const int32_t halfHeight = icon->GetHeight() / 2;
        MoveTo(x, y);
        testsupport::MessageLog log(queue);
        Press(true);
        MoveTo(toX + halfWidth, toY + halfHeight);
        MoveTo(toX + halfWidth, toY + halfHeight);
        Press(false);
        Frame();
        return log.Lines();
    }
    // Drags the item's icon so that its middle lands on the middle of the
    // widget.
    std::vector<std::string> DragOnto(int32_t itemId, int32_t widget) {
        const cInterfaceObject* spot = Interface().GetObject(widget);
        const int32_t record = Inventory()->FindIconByItem(itemId);
        const cInterfaceObject* icon =
            record != -1 ? Interface().GetObject(Inventory()->icons[static_cast<size_t>(record)].dragIcon) : nullptr;
        EXPECT_NE(spot, nullptr);
        EXPECT_NE(icon, nullptr);
        if (spot == nullptr || icon == nullptr) return {};
        return Drag(itemId, spot->GetX() + spot->GetWidth() / 2 - icon->GetWidth() / 2,
                    spot->GetY() + spot->GetHeight() / 2 - icon->GetHeight() / 2);
    }
    // An item of each row of the item table, carried by the character.
    std::vector<int32_t> Carry(CPlayerCharacter& character, uint16_t rows) {
        std::vector<int32_t> items;
        for (uint16_t row = 0; row < rows; ++row) {
            auto item = std::make_unique<CEquipment>();
            item->itemIndex = row;
            CEquipment* made = item.get();
            items.push_back(Add(std::move(item)));
            EXPECT_TRUE(character.AddToInventory(made)) << row;
            made->SetOwnerId(static_cast<int32_t>(character.id));
        }
        return items;
    }
    static bool Posted(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(CharacterSheetEndToEndTest, TheKeyCommandOpensThePopUpOverAStoppedGameWithTheOtherMembersBeside) {
    const CPlayerCharacter* shown = Character(Member(1));
    ASSERT_NE(shown, nullptr);
    Vector3 before;
    shown->GetPosition(before);
    OpenSheet(Member(1));
    ASSERT_NE(Sheet(), nullptr);
    ASSERT_TRUE(Sheet()->IsActive());
    EXPECT_EQ(Sheet()->GetShownId(), Member(1));
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    // Three members beside: x0 = 500 - 3 x 80 / 2.
    ASSERT_EQ(Sheet()->memberCount, 3);
    const int32_t expected[3] = {380, 460, 540};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sheet()->memberViews[static_cast<size_t>(i)].x, expected[i]) << i;
        EXPECT_NE(Sheet()->memberViews[static_cast<size_t>(i)].memberId, Member(1)) << i;
    }
    // The summary names the character; the inventory tab is up.
    const auto* name = dynamic_cast<const cInterfaceString*>(Interface().GetObject(Sheet()->summary.name));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetText(), shown->name.c_str());
    ASSERT_NE(Inventory(), nullptr);
    EXPECT_TRUE(Inventory()->IsActive());
    // The close button goes to the game object, which closes the sheet and
    // gives play back with the party where it stood.
    const cInterfaceObject* close = Interface().GetObject(Sheet()->closeButtonId);
    ASSERT_NE(close, nullptr);
    ClickAt(close->GetX() + 80, close->GetY() + 30);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    Vector3 after;
    shown->GetPosition(after);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

TEST_F(CharacterSheetEndToEndTest, APartyOfSixGivesFiveViewsAndAClickSwapsAMemberAndBack) {
    AddMember("Wren", Vector3(40.0f, 60.0f, 0.0f));
    AddMember("Odo", Vector3(80.0f, 60.0f, 0.0f));
    ASSERT_EQ(game.GetGameMaster()->GetParty().GetMemberCount(), 6);
    OpenSheet(Member(0));
    ASSERT_NE(Sheet(), nullptr);
    ASSERT_EQ(Sheet()->memberCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Sheet()->memberViews[static_cast<size_t>(i)].x, 300 + 80 * i) << i;
    const int32_t first = Sheet()->GetShownId();
    const int32_t other = Sheet()->memberViews[2].memberId;
    const int32_t spotX = Sheet()->memberViews[2].x + 30 + 30;
    ClickAt(spotX, 440);
    EXPECT_EQ(Sheet()->GetShownId(), other);
    EXPECT_EQ(Sheet()->memberViews[2].memberId, first);
    EXPECT_EQ(Inventory()->GetCharacterId(), other);
    ClickAt(spotX, 440);
    EXPECT_EQ(Sheet()->GetShownId(), first);
    EXPECT_EQ(Sheet()->memberViews[2].memberId, other);
}

TEST_F(CharacterSheetEndToEndTest, AGemChoosesItsTabAndTheOthersClose) {
    OpenSheet(Member(3));
    ASSERT_NE(Sheet(), nullptr);
    // The gems, the grid's arrows and the item icons sound with the demo
    // folder's sounds.
    std::vector<int32_t> sounding = {Inventory()->GetDownArrow(), Inventory()->GetUpArrow()};
    for (const CCharacterSheetInterface::sTab& tab : Sheet()->tabs) sounding.push_back(tab.gemId);
    ASSERT_GT(Inventory()->iconCount, 0);
    sounding.push_back(Inventory()->icons[0].dragIcon);
    for (int32_t id : sounding) {
        const cInterfaceObject* widget = Interface().GetObject(id);
        ASSERT_NE(widget, nullptr);
        EXPECT_NE(widget->GetSoundSlot(), -1) << id;
    }
    // The spells gem.
    ClickAt(449 + 24, 130 + 15);
    ASSERT_NE(Sheet()->GetTab(1), nullptr);
    EXPECT_TRUE(Sheet()->GetTab(1)->IsActive());
    EXPECT_FALSE(Inventory()->IsActive());
    EXPECT_EQ(Sheet()->tabs[1].active, 1);
    // The fourth member knows spells: the tab lists them under a heading.
    ASSERT_FALSE(Sheet()->GetTab(1)->GetEntries().empty());
    EXPECT_EQ(Sheet()->GetTab(1)->GetEntries()[0].highlight, 1);
    // The statistics gem: always sixteen entries.
    ClickAt(644 + 24, 130 + 15);
    EXPECT_FALSE(Sheet()->GetTab(1)->IsActive());
    ASSERT_TRUE(Sheet()->GetTab(3)->IsActive());
    EXPECT_EQ(Sheet()->GetTab(3)->GetEntries().size(), 16u);
}

TEST_F(CharacterSheetEndToEndTest, ItemsMoveOnTheGridAndGoToTheGroundAndAreUsedOnTheFigure) {
    CPlayerCharacter* shown = Character(Member(1));
    ASSERT_NE(shown, nullptr);
    sInventory* sling = Carried(*shown, 302);
    sInventory* arrows = Carried(*shown, 303);
    ASSERT_NE(sling, nullptr);
    ASSERT_NE(arrows, nullptr);
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    // The dwarf wears its starting hand axe and leather armour; its rations,
    // sword and draught and the sling, arrows and quiver it carries are on
    // the grid.
    EXPECT_EQ(Inventory()->iconCount, 6);
    const int32_t slingId = static_cast<int32_t>(sling->item->id);
    // Onto a free cell: the pages move the item there.
    Drag(slingId, 336 + 25 * 7, 203 + 25 * 2);
    EXPECT_EQ(sling->column, 7);
    EXPECT_EQ(sling->row, 2);
    // More than half past the last column: the icon goes home, the item
    // stays, and no notice is shown.
    Drag(slingId, 336 + 25 * 13 + 13, 203 + 25 * 2);
    EXPECT_EQ(sling->column, 7);
    EXPECT_EQ(Inventory()->notice, -1);
    // Onto the drop area: the game master is asked to put it on the ground.
    const int32_t arrowsId = static_cast<int32_t>(arrows->item->id);
    const int32_t arrowsIndex = arrows->item->itemIndex;
    const std::vector<std::string> dropped = Drag(arrowsId, 590, 160);
    EXPECT_TRUE(Posted(dropped, Line(GAMEMESSAGE_INVENTORY, 15, 1, 14, 0, {4, Member(1), -1, arrowsId, arrowsIndex})))
        << ::testing::PrintToString(dropped);
    // The game master has put them on the ground, or is about to.
    const sInventory* left = Carried(*shown, 303);
    EXPECT_TRUE(left == nullptr || left->flag == 1);
    EXPECT_EQ(Inventory()->FindIconByItem(arrowsId) == -1 ||
                  Inventory()->icons[static_cast<size_t>(Inventory()->FindIconByItem(arrowsId))].dragIcon == -1,
              true);
}

TEST_F(CharacterSheetEndToEndTest, APotionDroppedOnTheFigureIsUsed) {
    CPlayerCharacter* shown = Character(Member(0));
    sInventory* potion = Carried(*shown, 307);
    ASSERT_NE(potion, nullptr);
    OpenSheet(Member(0));
    const int32_t potionId = static_cast<int32_t>(potion->item->id);
    const std::vector<std::string> used = Drag(potionId, 100, 250);
    EXPECT_TRUE(Posted(used, Line(GAMEMESSAGE_ACTION, 2, Member(0), 14, 0, {3, potionId, 4, Member(0)})))
        << ::testing::PrintToString(used);
    const sInventory* left = Carried(*shown, 307);
    EXPECT_TRUE(left == nullptr || left->flag == 1);
}

TEST_F(CharacterSheetEndToEndTest, AThousandRandomDragsLeaveEveryItemWithItsHolder) {
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    // Every item but the potions, which a drop on the figure uses up.
    std::set<int32_t> items;
    for (int slot = 0; slot < 4; ++slot) {
        for (const sInventory* e = Character(Member(slot))->inventory.get(); e != nullptr; e = e->next.get()) {
            if (GetEntryRecord(e)->kind != 9) items.insert(static_cast<int32_t>(e->item->id));
        }
    }
    uint32_t seed = 12345;
    auto next = [&seed](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
    };
    int32_t started = 0;
    for (int round = 0; round < 1000; ++round) {
        // Most drags start on an item's icon or on the figure's body parts,
        // the others anywhere.
        int32_t x = next(800);
        int32_t y = next(600);
        const CInventorySheet* shownTab = Inventory();
        if (shownTab != nullptr && shownTab->iconCount > 0 && next(4) != 0) {
            const InventoryIcon& icon = shownTab->icons[static_cast<size_t>(next(shownTab->iconCount))];
            if (IconCentre(icon.itemId, x, y)) ++started;
        } else if (next(2) == 0) {
            x = 40 + next(180);
            y = 150 + next(200);
        }
        window.InjectEvent(platform::InputEvent::Position(x, y));
        window.InjectEvent(platform::InputEvent::Button(LEFT, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Position(next(800), next(600)));
        window.InjectEvent(platform::InputEvent::Button(LEFT, false));
        Frame();
        if (Sheet() == nullptr) OpenSheet(Member(next(4)));
        ASSERT_NE(Sheet(), nullptr) << round;
        const CInventorySheet* tab = Inventory();
        if (tab != nullptr) {
            ASSERT_LE(tab->iconCount, CInventorySheet::MAX_ICONS) << round;
        }
    }
    EXPECT_GT(started, 300);
    // Every item is still carried by a member, or on its way to the game
    // master's hands (given or put on the ground).
    for (int32_t id : items) {
        bool held = false;
        for (int slot = 0; slot < 4; ++slot) held |= Character(Member(slot))->FindItem(id) != nullptr;
        const cRenderedThing* thing = Things().FindById(static_cast<ThingId>(id));
        EXPECT_TRUE(held || thing != nullptr) << id;
    }
    // Items on a page never overlap.
    for (int slot = 0; slot < 4; ++slot) {
        CPlayerCharacter& pc = *Character(Member(slot));
        CInventoryPaging& pages = pc.GetInventoryPages();
        for (int32_t p = 0; p < pages.GetPageCount(); ++p) {
            uint8_t cells[CInventoryPaging::GRID_CELLS] = {};
            for (const sInventory* e : pages.GetPageEntries(pages.GetPageId(p))) {
                const sItemRecord* r = GetEntryRecord(e);
                if (r == nullptr || e->equipped != 0) continue;
                for (int32_t row = e->row; row < e->row + r->height; ++row) {
                    for (int32_t c = e->column; c < e->column + r->width; ++c) {
                        ASSERT_LT(row * 14 + c, CInventoryPaging::GRID_CELLS);
                        EXPECT_EQ(cells[row * 14 + c]++, 0) << "page " << p << " cell " << c << "," << row;
                    }
                }
            }
        }
    }
}

TEST_F(CharacterSheetEndToEndTest, TheSheetWithItsInventoryTabIsSavedAsAScreenshot) {
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    for (int frame = 0; frame < 3; ++frame) Frame();
    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game.TakeSnapshot());
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    // The grid's lines, an item's picture in the first cell and the gem of
    // the inventory tab show.
    const auto notBlack = [&](uint32_t x, uint32_t y) { return (image.Pixel(x, y) & 0x7FFF) != 0; };
    EXPECT_TRUE(notBlack(335, 250));
    EXPECT_TRUE(notBlack(336 + 12, 203 + 12));
    EXPECT_TRUE(notBlack(355 + 24, 130 + 15));
}

// Where an item goes when it is let go over each place of the sheet, with
// the messages and the notice that follow: the drop area, the figure, an
// equipment slot and a member's portrait, and the items that never leave
// their holder.
TEST_F(CharacterSheetEndToEndTest, EachDropPlaceGivesItsOutcome) {
    enum Row : uint16_t { PLAIN, KEPT, GRID_ONLY, POTION, RING, NO_PLACE, ROWS };
    std::vector<sItemRecord> records(ROWS, testsupport::MakeItemRecord(1));
    records[PLAIN].itemId = 1;
    records[PLAIN].slotMask = 0x40;
    records[KEPT].itemId = 23;
    records[KEPT].slotMask = 0x40;
    records[GRID_ONLY].itemId = 144;
    records[GRID_ONLY].slotMask = 0x40;
    records[POTION] = testsupport::MakeItemRecord(9);
    records[POTION].itemId = 7;
    records[RING] = testsupport::MakeItemRecord(6);
    records[RING].itemId = 8;
    records[RING].slotMask = 0x80 | 0x100;
    records[NO_PLACE].itemId = 9;
    testsupport::ItemTableScope table({}, records);
    CPlayerCharacter& shown = *Character(Member(1));
    const std::vector<int32_t> items = Carry(shown, ROWS);
    ASSERT_EQ(items.size(), static_cast<size_t>(ROWS));
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    Frame();
    enum Place { GROUND, FIGURE, RIGHT_HAND, PORTRAIT };
    struct Case {
        const char* what;
        Row row;
        Place place;
        bool combat;
        int32_t subCode;  // of the inventory message to the game master; -1 none
        bool used;        // the use message of an item taken on the figure
        int32_t notice;   // -1 none
        bool iconStays;
    };
    const Case cases[] = {
        {"a plain item on the ground", PLAIN, GROUND, false, 4, false, -1, false},
        {"item 23 kept from the ground", KEPT, GROUND, false, -1, false, -1, true},
        {"item 144 kept from the ground", GRID_ONLY, GROUND, false, -1, false, -1, true},
        {"a potion used on the figure", POTION, FIGURE, false, -1, true, -1, false},
        {"an item of no place refused by the figure", NO_PLACE, FIGURE, false, -1, false, 986, true},
        {"a ring in the right hand", RING, RIGHT_HAND, false, -1, false, -1, true},
        {"item 23 kept from a member", KEPT, PORTRAIT, false, -1, false, -1, true},
        {"nothing given in combat", NO_PLACE, PORTRAIT, true, -1, false, -1, true},
        {"an item given to a member", NO_PLACE, PORTRAIT, false, 0, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t id = items[c.row];
        ASSERT_NE(Inventory()->FindIconByItem(id), -1);
        int32_t widget = -1;
        switch (c.place) {
            case GROUND: widget = Inventory()->dropHotSpot; break;
            case FIGURE: widget = Inventory()->figureHotSpot; break;
            case RIGHT_HAND: widget = Inventory()->places[CInventorySheet::RIGHT_HAND].hotSpot; break;
            case PORTRAIT: widget = Sheet()->memberViews[0].hotSpotId; break;
        }
        // The state word of a fight, which the drop reads.
        GetGameState()->combatState = c.combat ? COMBAT_STATE_COMBAT : COMBAT_STATE_NONE;
        const std::vector<std::string> posted = DragOnto(id, widget);
        GetGameState()->combatState = COMBAT_STATE_NONE;
        const int32_t target = c.place == PORTRAIT ? Sheet()->memberViews[0].memberId : -1;
        const bool toMaster = Posted(posted, Line(GAMEMESSAGE_INVENTORY, 15, 1, 14, 0,
                                                  {c.subCode, Member(1), target, id, static_cast<int32_t>(c.row)}));
        EXPECT_EQ(toMaster, c.subCode != -1) << ::testing::PrintToString(posted);
        EXPECT_EQ(Posted(posted, Line(GAMEMESSAGE_ACTION, 2, Member(1), 14, 0, {3, id, 4, Member(1)})), c.used);
        const auto* notice = dynamic_cast<const cInterfaceString*>(Interface().GetObject(Inventory()->notice));
        if (c.notice == -1) {
            EXPECT_EQ(notice, nullptr);
        } else {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(std::string(notice->GetText()), ScreenText(c.notice));
        }
        const int32_t record = Inventory()->FindIconByItem(id);
        EXPECT_EQ(record != -1 && Inventory()->icons[static_cast<size_t>(record)].dragIcon != -1, c.iconStays);
        RemoveWidget(Inventory()->notice);
        Inventory()->notice = -1;
    }
    // The ring is worn in the right hand, its icon on the slot.
    const sInventory* ring = shown.FindItem(items[RING]);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->equipped, 1);
    EXPECT_EQ(shown.FindItemBySlot(0x80), ring);
}

// A drag begun on the grid is no drag of a worn item, whatever the drag
// before it was: after a ring moves from one hand to the other, a blade
// dragged from the grid onto the figure is worn, not put back.
TEST_F(CharacterSheetEndToEndTest, AfterARingMovesBetweenTheHandsAGridBladeDroppedOnTheFigureIsWorn) {
    enum Row : uint16_t { RING, BLADE, ROWS };
    std::vector<sItemRecord> records(ROWS);
    records[RING] = testsupport::MakeItemRecord(6);
    records[RING].itemId = 8;
    records[RING].slotMask = 0x80 | 0x100;
    records[BLADE] = testsupport::MakeItemRecord(1);
    records[BLADE].itemId = 1;
    records[BLADE].slotMask = 0x40;
    testsupport::ItemTableScope table({}, records);
    CPlayerCharacter& shown = *Character(Member(1));
    const std::vector<int32_t> items = Carry(shown, ROWS);
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    Frame();
    DragOnto(items[RING], Inventory()->places[CInventorySheet::RIGHT_HAND].hotSpot);
    ASSERT_EQ(shown.FindItemBySlot(0x80), shown.FindItem(items[RING]));
    // From the slot of one hand to the slot of the other.
    DragOnto(items[RING], Inventory()->places[CInventorySheet::LEFT_HAND].hotSpot);
    ASSERT_EQ(shown.FindItemBySlot(0x100), shown.FindItem(items[RING]));
    DragOnto(items[BLADE], Inventory()->figureHotSpot);
    const sInventory* blade = shown.FindItem(items[BLADE]);
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->equipped, 1);
    EXPECT_EQ(blade->slotMask, 0x40);
    EXPECT_EQ(Inventory()->FindIconByItem(items[BLADE]) == -1 ||
                  Inventory()->icons[static_cast<size_t>(Inventory()->FindIconByItem(items[BLADE]))].dragIcon == -1,
              true);
}

// A worn item lifted from the figure and let fall back, again and again,
// keeps its one icon record: far more lifts than the tab has records.
TEST_F(CharacterSheetEndToEndTest, AWornItemLiftedAgainAndAgainKeepsItsOneIconRecord) {
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    Frame();
    const CPlayerCharacter& shown = *Character(Member(1));
    const sInventory* weapon = shown.FindItemBySlot(0x40);
    ASSERT_NE(weapon, nullptr);
    ASSERT_EQ(weapon->equipped, 1);
    const int32_t before = Inventory()->iconCount;
    const cInterfaceObject* arm =
        Interface().GetObject(Inventory()->bodyParts[CInventorySheet::WEAPON_ARM].hotSpot);
    ASSERT_NE(arm, nullptr);
    for (int lift = 0; lift < CInventorySheet::MAX_ICONS + 13; ++lift) {
        MoveTo(arm->GetX() + arm->GetWidth() / 2, arm->GetY() + arm->GetHeight() / 2);
        Press(true);
        ASSERT_NE(Inventory()->draggedIcon, -1) << lift;
        // Let go over nothing of the sheet: the item goes back on the figure.
        MoveTo(760, 40);
        Press(false);
        ASSERT_EQ(Inventory()->iconCount, before + 1) << lift;
    }
    EXPECT_EQ(shown.FindItemBySlot(0x40), weapon);
    EXPECT_EQ(weapon->equipped, 1);
}

// An item whose icon number names no picture of the icon table still gets
// an icon to drag, showing the picture of no icon.
TEST_F(CharacterSheetEndToEndTest, AnItemWhoseIconNumberNamesNoPictureShowsTheFallbackPicture) {
    const struct {
        int32_t iconIndex;
        const char* picture;
    } cases[] = {{-5, "noicon.bmp"}, {ITEM_ICON_COUNT, "noicon.bmp"}, {500, "noicon.bmp"}, {1, "arrow.bmp"}};
    std::vector<sItemRecord> records;
    for (const auto& c : cases) {
        records.push_back(testsupport::MakeItemRecord(0));
        records.back().iconIndex = c.iconIndex;
    }
    testsupport::ItemTableScope table({}, records);
    const std::vector<int32_t> items = Carry(*Character(Member(1)), static_cast<uint16_t>(records.size()));
    OpenSheet(Member(1));
    ASSERT_NE(Inventory(), nullptr);
    Frame();
    for (size_t k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(cases[k].iconIndex);
        const int32_t record = Inventory()->FindIconByItem(items[k]);
        ASSERT_NE(record, -1);
        const auto* icon = dynamic_cast<const cInterfaceArt*>(
            Interface().GetObject(Inventory()->icons[static_cast<size_t>(record)].dragIcon));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->GetBitmapName(), nullptr);
        const std::string name = icon->GetBitmapName();
        EXPECT_EQ(name.substr(name.size() - std::strlen(cases[k].picture)), cases[k].picture) << name;
        // The demo's picture was found and read.
        EXPECT_EQ(icon->GetBitmapWidth(), 25);
    }
}

// The pop-up shows at most five members beside the character it shows,
// also for a character outside a party of six, whom no member is left out
// for.
TEST_F(CharacterSheetEndToEndTest, ACharacterOutsideAPartyOfSixHasFiveMembersBeside) {
    AddMember("Wren", Vector3(40.0f, 60.0f, 0.0f));
    AddMember("Odo", Vector3(80.0f, 60.0f, 0.0f));
    ASSERT_EQ(game.GetGameMaster()->GetParty().GetMemberCount(), 6);
    auto guest = std::make_unique<CPlayerCharacter>();
    ASSERT_TRUE(guest->Spawn("Guest", THING_TYPE_PLAYER_CHARACTER, CREATURE_FIGURE, &World(),
                             Vector3(120.0f, 60.0f, 0.0f)));
    const int32_t guestId = Add(std::move(guest));
    Things().SelectById(guestId);
    CCharacterSheetInterface sheet;
    sheet.SetActorList(&Things());
    sheet.mode = CCharacterSheetInterface::MODE_POPUP;
    sheet.Activate();
    EXPECT_EQ(sheet.GetShownId(), guestId);
    ASSERT_EQ(sheet.memberCount, CCharacterSheetInterface::MAX_MEMBER_VIEWS);
    for (int i = 0; i < sheet.memberCount; ++i) {
        EXPECT_EQ(sheet.memberViews[static_cast<size_t>(i)].x, 300 + 80 * i) << i;
        EXPECT_EQ(sheet.memberViews[static_cast<size_t>(i)].memberId, Member(i)) << i;
    }
    // Every member's pose is kept for the close.
    EXPECT_EQ(sheet.partyCount, 6);
    sheet.Deactivate();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

// The summary of the pop-up: the gold of the whole party, the ability
// modifiers in the colours of their signs, the armour class without the
// Dexterity modifier while blinded, and the running effects with their
// rounds; the roster's sheet shows the character's own gold.
TEST_F(CharacterSheetEndToEndTest, TheSummaryShowsThePartysGoldTheModifiersAndTheRunningEffects) {
    constexpr int32_t DEXTERITY = 1;
    constexpr int32_t NAMED_EFFECT = 43;
    constexpr int32_t BLINDED = 19;
    // A fifth member who wears no armour to cap the Dexterity bonus.
    const int32_t shownId = AddMember("Wren", Vector3(40.0f, 60.0f, 0.0f));
    const uint32_t golds[5] = {5, 30, 7, 100, 250};
    ASSERT_EQ(game.GetGameMaster()->GetParty().GetMemberCount(), 5);
    for (int k = 0; k < 5; ++k) Character(Member(k))->gold = golds[k];
    CPlayerCharacter& pc = *Character(shownId);
    pc.abilityScore = {10, 16, 8, 12, 6, 10};
    ASSERT_TRUE(pc.AddGameEffect(-1, NAMED_EFFECT, 5, -1, 0, 0, 1, 0, 0, 0));
    const auto text = [&](int32_t id) {
        const auto* line = dynamic_cast<const cInterfaceString*>(Interface().GetObject(id));
        return line != nullptr ? std::string(line->GetText()) : std::string("(none)");
    };
    const auto colour = [&](int32_t id) {
        const auto* line = dynamic_cast<const cInterfaceString*>(Interface().GetObject(id));
        return line != nullptr ? line->GetColour() : uint16_t{0};
    };
    OpenSheet(shownId);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(text(Sheet()->summary.gold), "392");

    // Modifiers: 0 white, +3 green, -1 red, +1 green, -2 red, 0 white.
    const uint16_t red = MakeColor16(255, 0, 0);
    const uint16_t green = MakeColor16(0, 255, 0);
    const uint16_t white = 0xFFFF;
    const std::pair<const char*, uint16_t> modifiers[6] = {{"0", white}, {"+3", green}, {"-1", red},
                                                           {"+1", green}, {"-2", red},  {"0", white}};
    for (size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(text(Sheet()->summary.abilities[n][2]), modifiers[n].first) << n;
        EXPECT_EQ(colour(Sheet()->summary.abilities[n][2]), modifiers[n].second) << n;
        EXPECT_EQ(colour(Sheet()->summary.abilities[n][0]), MakeColor16(17, 197, 255)) << n;
    }

    // Blinded, the character keeps no Dexterity bonus in its armour class;
    // the sheet shows it once the inventory message asks it to refresh.
    const int32_t seeing = std::stoi(text(Sheet()->summary.armourClass));
    ASSERT_TRUE(pc.AddGameEffect(-1, BLINDED, 0, -1, 0, 0, 1, 0, 0, 0));
    queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_CHARACTER_SHEET, CCharacterSheetInterface::ADDRESS_ID,
                      GAMEMESSAGE_INVENTORY, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    Frame();
    ASSERT_EQ(pc.GetAbilityModifier(DEXTERITY), 3);
    EXPECT_EQ(std::stoi(text(Sheet()->summary.armourClass)), seeing - 3);

    // The effect list: the named effect with its five rounds, the blindness
    // that counts no rounds by its name alone.
    auto* list = dynamic_cast<cInterfaceScrollingBox*>(Interface().GetObject(Sheet()->summary.effectList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetLineCount(), 2);
    std::vector<std::string> lines;
    for (int32_t line = 0; line < 2; ++line) {
        list->SetSelection(line);
        list->Update(0.0f);
        lines.emplace_back(list->GetSelectedText() != nullptr ? list->GetSelectedText() : "");
    }
    // The demo folder names both.
    ASSERT_NE(ScreenText(GetEffectType(NAMED_EFFECT)->name), "");
    ASSERT_NE(ScreenText(GetEffectType(BLINDED)->name), "");
    EXPECT_EQ(lines, (std::vector<std::string>{ScreenText(GetEffectType(NAMED_EFFECT)->name) + " (5)",
                                               ScreenText(GetEffectType(BLINDED)->name)}));
    EXPECT_EQ(text(Sheet()->summary.effectTitle), ScreenText(250));

    // The roster's sheet has no effect list and shows only the character's
    // own gold.
    ClickAt(Interface().GetObject(Sheet()->closeButtonId)->GetX() + 80,
            Interface().GetObject(Sheet()->closeButtonId)->GetY() + 30);
    ASSERT_EQ(Sheet(), nullptr);
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    CCharacterSheetInterface roster;
    Things().SelectById(shownId);
    roster.SetActorList(&Things());
    roster.mode = CCharacterSheetInterface::MODE_ROSTER;
    roster.Activate();
    EXPECT_EQ(text(roster.summary.gold), "250");
    EXPECT_EQ(roster.summary.effectList, -1);
    roster.Deactivate();
}

// The lobby's sheet opens as the roster's, with a close button of its own
// that answers the lobby.
TEST_F(CharacterSheetEndToEndTest, TheLobbysSheetOpensAsTheRostersAndItsCloseButtonAnswersTheLobby) {
    // The lobby is a menu: the mouse goes to the interface.
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    CCharacterSheetInterface sheet;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Things().SelectById(Member(2));
        sheet.SetActorList(&Things());
        sheet.mode = CCharacterSheetInterface::MODE_LOBBY;
        sheet.Activate();
        EXPECT_EQ(sheet.mode, CCharacterSheetInterface::MODE_ROSTER);
        EXPECT_EQ(sheet.GetShownId(), Member(2));
        const cInterfaceObject* close = Interface().GetObject(sheet.closeButtonId);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetX(), 328);
        EXPECT_EQ(close->GetY(), 510);
        MoveTo(close->GetX() + 80, close->GetY() + 30);
        testsupport::MessageLog log(queue);
        Press(true);
        sheet.Update();
        Press(false);
        sheet.Update();
        EXPECT_TRUE(Posted(log.Lines(), Line(GAMEMESSAGE_CLOSE, 8, sheet.closeButtonId, 26, 3, {}, false)))
            << ::testing::PrintToString(log.Lines());
        sheet.Deactivate();
        EXPECT_EQ(sheet.closeButtonId, -1);
    }
}

}  // namespace
