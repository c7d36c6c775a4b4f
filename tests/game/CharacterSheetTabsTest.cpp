// The character sheet's text tabs opened by their gems through the game
// object's frames on a fixture level: what the skills tab lists for a
// member, section by section, with the uses left and the bonuses of its
// class features; the arcane spells' levels with what is left of the day
// and their spells in the order of their names; the full statistics' lines
// by the member's classes, gear and load; the inventory's load in the
// colour of its level and the cells under a dragged item tinted by whether
// it fits there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/cKeyMap.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/CTabSheet.h"
#include "screens/frontend/ScreenWidgets.h"
#include "tests/game/ProgramGameFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SnapshotImage.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceString.h"

namespace {

constexpr int LEFT = 0;
// The gems' top edge and each gem's left edge.
constexpr int32_t GEM_Y = 130;
constexpr int32_t INVENTORY_GEM_X = 355;
constexpr int32_t SPELLS_GEM_X = 449;
constexpr int32_t SKILLS_GEM_X = 545;
constexpr int32_t STATISTICS_GEM_X = 644;

// An entry as the tab holds it: its text, its tooltip and whether it heads
// a section.
struct Shown {
    std::string text;
    std::string tooltip;
    bool heading = false;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << (shown.heading ? "[" : "") << shown.text << (shown.heading ? "]" : "") << " / " << shown.tooltip;
}

class CharacterSheetTabsTest : public testsupport::ProgramGameFixture {
protected:
    CCharacterSheetInterface* Sheet() { return game.GetCharacterSheet(); }
    void ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        window.InjectEvent(platform::InputEvent::Button(LEFT, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(LEFT, false));
        Frame();
        Frame();
    }
    // Opens the member's sheet by the key command, unless it shows the
    // member already (another member's is closed by its close button), and
    // its tab by the gem, after the inventory's: the tab is filled anew.
    const CTabSheet* OpenTab(int32_t id, int32_t gemX, int tab) {
        if (Sheet() != nullptr && Sheet()->GetShownId() != id) {
            const cInterfaceObject* close = system.interfaceManager->GetObject(Sheet()->closeButtonId);
            if (close == nullptr) return nullptr;
            ClickAt(close->GetX() + 80, close->GetY() + 30);
        }
        if (Sheet() == nullptr) {
            Things().SelectById(id);
            Command(KEYCOMMAND_DETAIL_SCREEN);
            Frame();
        }
        if (Sheet() == nullptr) return nullptr;
        ClickAt(INVENTORY_GEM_X + 24, GEM_Y + 15);
        ClickAt(gemX + 24, GEM_Y + 15);
        const CTabSheet* shown = Sheet()->GetTab(tab);
        return shown != nullptr && shown->IsActive() ? shown : nullptr;
    }
    static std::vector<Shown> Entries(const CTabSheet& tab) {
        std::vector<Shown> shown;
        for (const sTabEntry& entry : tab.GetEntries()) shown.push_back({entry.text, entry.tooltip, entry.highlight != 0});
        return shown;
    }
    static Shown Skill(const CPlayerCharacter& pc, int32_t skill) {
        const sSkillRecord* row = GetSkillRecord(skill);
        const int32_t value = pc.GetSkillValue(skill) + pc.GetAbilityModifier(row->keyAbility);
        return {ScreenText(static_cast<int32_t>(row->name)) + " (" + std::to_string(value) + ")",
                ScreenText(static_cast<int32_t>(row->description))};
    }
    // A player character of the party's figure joins the party, of one
    // class at first level, without gear.
    CPlayerCharacter& AddMember(const char* name) {
        auto character = std::make_unique<CPlayerCharacter>();
        EXPECT_TRUE(character->Spawn(name, THING_TYPE_PLAYER_CHARACTER, CREATURE_FIGURE, &World(),
                                     Vector3(400.0f, 400.0f, 0.0f)));
        character->classCount = 1;
        character->classOrder[0] = 0;
        character->classLevel[0] = 1;
        character->abilityScore = {10, 10, 10, 10, 10, 10};
        character->SetMaxHitPoints(8);
        character->SetHitPoints(8);
        CPlayerCharacter* made = character.get();
        game.AddToParty(Add(std::move(character)), false);
        return *made;
    }
    // Gives the character an item of the row of the item table, worn in the
    // slots when they are not 0.
    void Give(CPlayerCharacter& pc, uint16_t row, uint16_t slots) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = row;
        CEquipment* made = item.get();
        Add(std::move(item));
        ASSERT_TRUE(pc.AddToInventoryPages(made));
        if (slots != 0) {
            ASSERT_TRUE(pc.SwapEquipment(static_cast<int32_t>(made->id), slots, true, false));
        }
    }
    static Shown Feature(int32_t bit, const std::string& addition = std::string()) {
        const sClassFeatureRecord* row = GetClassFeatureRecord(bit);
        return {ScreenText(static_cast<int32_t>(row->name)) + addition, ScreenText(static_cast<int32_t>(row->description))};
    }
};

// Without feats the class features' heading follows the skills directly:
// the skills usable untrained and the trained-only skill the member has a
// rank in, the uses of the feature that shows them, and the favoured
// enemies' bonuses by the ranger's level, a bonus of 0 or below shown with
// its sign as every other. A cleric of level 10 gets the extra line below
// the feature that has one.
TEST_F(CharacterSheetTabsTest, TheSkillsTabListsSkillsThenClassFeaturesWithUsesAndEveryBonus) {
    struct Case {
        uint8_t rangerLevel;
        std::vector<const char*> bonuses;  // favoured enemies 1 to 4
    };
    const Case cases[] = {{3, {" +1", " +0", " +-1", " +-2"}}, {5, {" +2", " +1", " +0", " +-1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rangerLevel));
        CPlayerCharacter& pc = *Find<CPlayerCharacter>(Member(0));
        pc.skillRank = {};
        pc.skillRank[4] = 2;  // trained only, and trained
        pc.featBits = 0;
        pc.classLevel[2] = c.rangerLevel;
        pc.classLevel[5] = 10;
        pc.classAbilityBits = 0x100 | 0x10 | 0x40000 | 0x80000 | 0x100000 | 0x200000;
        const CTabSheet* tab = OpenTab(Member(0), SKILLS_GEM_X, CCharacterSheetInterface::TAB_SKILLS);
        ASSERT_NE(tab, nullptr);
        std::vector<Shown> due = {{ScreenText(824), "", true}};
        for (const int32_t skill : {0, 1, 2, 3, 4, 5, 7, 10}) due.push_back(Skill(pc, skill));
        due.push_back({ScreenText(607), "", true});
        const int32_t rage = pc.GetClassFeatureUses(1);
        due.push_back(Feature(4, " (" + std::to_string(rage - pc.GetClassFeatureUsed(1)) + " / " +
                                     std::to_string(rage) + ")"));
        due.push_back(Feature(8));
        due.push_back({ScreenText(1002), ScreenText(1003)});
        for (int32_t enemy = 0; enemy < 4; ++enemy) {
            due.push_back(Feature(18 + enemy, c.bonuses[static_cast<size_t>(enemy)]));
        }
        EXPECT_EQ(Entries(*tab), due);
    }
}

// An arcane caster with a Charisma of 12: level 0 and level 1 show what is
// left of the day, never below 0, and level 3, above Charisma - 10, shows 0
// of 0; each level's spells stand in the byte order of their names under
// the level's heading, whatever their order in the table.
TEST_F(CharacterSheetTabsTest, TheSpellsTabListsEachLevelsSpellsByNameUnderWhatIsLeftOfTheDay) {
    CPlayerCharacter& pc = AddMember("Caster");
    pc.classOrder[0] = CASTER_KIND_ARCANE;
    pc.classLevel[0] = 0;
    pc.classLevel[CASTER_KIND_ARCANE] = 5;
    pc.abilityScore[5] = 12;
    pc.arcaneSpellsCast[1] = 99;
    // The levels' spells known: the whole first two levels' ranges, and the
    // first of level 3.
    struct Level {
        int32_t level;
        int32_t known;
        std::string heading;
    };
    std::vector<Level> levels = {{0, GetSpellLevelRange(0)->count, ScreenText(61)},
                                 {1, GetSpellLevelRange(1)->count, ScreenText(49) + " " + ScreenText(875)},
                                 {3, 1, ScreenText(51) + " " + ScreenText(875)}};
    const int32_t totalZero = pc.GetSpellsPerDay(CASTER_KIND_ARCANE, 0);
    const int32_t totalOne = pc.GetSpellsPerDay(CASTER_KIND_ARCANE, 1);
    ASSERT_GT(totalZero, 0);
    ASSERT_GT(totalOne, 0);
    levels[0].heading += " [" + std::to_string(totalZero) + " / " + std::to_string(totalZero) + " " + ScreenText(465) + "]";
    levels[1].heading += " [0 / " + std::to_string(totalOne) + " " + ScreenText(465) + "]";
    levels[2].heading += " [0 / 0 " + ScreenText(465) + "]";
    std::vector<Shown> due;
    bool reordered = false;
    for (const Level& level : levels) {
        due.push_back({level.heading, "", true});
        std::vector<Shown> spells;
        const int32_t first = GetSpellLevelRange(level.level)->first;
        for (int32_t spell = first; spell < first + level.known; ++spell) {
            pc.AddUniqueId(spell);
            const sSpellRecord* record = GetSpellRecord(CASTER_KIND_ARCANE, spell);
            ASSERT_NE(record, nullptr);
            spells.push_back({ScreenText(static_cast<int32_t>(record->nameTextId)),
                              ScreenText(static_cast<int32_t>(record->descriptionTextId))});
        }
        const auto byName = [](const Shown& a, const Shown& b) { return a.text < b.text; };
        reordered = reordered || !std::is_sorted(spells.begin(), spells.end(), byName);
        std::stable_sort(spells.begin(), spells.end(), byName);
        due.insert(due.end(), spells.begin(), spells.end());
    }
    ASSERT_TRUE(reordered) << "the table's order is not its names' order somewhere";
    const CTabSheet* tab = OpenTab(static_cast<int32_t>(pc.id), SPELLS_GEM_X, CCharacterSheetInterface::TAB_SPELLS);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Entries(*tab), due);
}

// The statistics' sixteen lines: a fighter without armour under a light
// load shows no Dexterity limit and fills twelve of them below the speed
// and the spell resistance; a character of classes 3 and 7 in armour under
// a heavy load shows its spell failure, the lower of the armour's and the
// load's Dexterity limit and check penalty, and its unarmed damage, and
// fills all sixteen.
TEST_F(CharacterSheetTabsTest, TheStatisticsTabsLinesFollowTheClassesTheArmourAndTheLoad) {
    sItemRecord mail = testsupport::MakeItemRecord(ITEM_KIND_ARMOR);
    mail.slotMask = ITEM_SLOT_BODY;
    mail.classMask = 0xFFFF;
    mail.maxDexterityBonus = 3;
    mail.checkPenalty = -2;
    mail.spellFailure = 20;
    mail.weight = 1;
    sItemRecord boulder = testsupport::MakeItemRecord(0);
    const auto textOf = [](int32_t text, const std::string& value) { return ScreenText(text) + " " + value; };

    CPlayerCharacter& fighter = AddMember("Fighter");
    const CTabSheet* tab = OpenTab(static_cast<int32_t>(fighter.id), STATISTICS_GEM_X,
                                   CCharacterSheetInterface::TAB_FULL_STATS);
    ASSERT_NE(tab, nullptr);
    std::vector<Shown> shown = Entries(*tab);
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[0], (Shown{ScreenText(242), "", true}));
    EXPECT_EQ(shown[4], (Shown{ScreenText(246), "", true}));
    EXPECT_EQ(shown[10].text, ScreenText(930) + "  --");
    EXPECT_EQ(shown[11].text, textOf(872, "0"));
    EXPECT_EQ(shown[12].text, textOf(240, std::to_string(fighter.GetMovementRate() / 2)));
    EXPECT_EQ(shown[13].text, textOf(1033, std::to_string(fighter.GetSpellResistance())));
    EXPECT_EQ(shown[14], Shown{});
    EXPECT_EQ(shown[15], Shown{});

    CPlayerCharacter& monk = AddMember("Monk");
    monk.classCount = 2;
    monk.classOrder[0] = 3;
    monk.classOrder[1] = 7;
    monk.classLevel = {};
    monk.classLevel[3] = 1;
    monk.classLevel[7] = 4;
    // A load heavy at either size: above two thirds of the capacity (half
    // for the small) and within it (three quarters).
    boulder.weight = static_cast<int16_t>(monk.GetCarryingCapacity() * 7 / 10);
    const testsupport::ItemTableScope items({}, {mail, boulder});
    Give(monk, 0, ITEM_SLOT_BODY);
    Give(monk, 1, 0);
    ASSERT_EQ(monk.GetEncumbrance(), 2);
    tab = OpenTab(static_cast<int32_t>(monk.id), STATISTICS_GEM_X, CCharacterSheetInterface::TAB_FULL_STATS);
    ASSERT_NE(tab, nullptr);
    shown = Entries(*tab);
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[10].text, textOf(930, "1")) << "the heavy load's limit is below the armour's";
    EXPECT_EQ(shown[11].text, textOf(872, "-6")) << "the heavy load's penalty is below the armour's";
    EXPECT_EQ(shown[12].text, textOf(873, "20%"));
    EXPECT_EQ(shown[13].text, textOf(240, std::to_string(monk.GetMovementRate() / 2)));
    EXPECT_EQ(shown[14].text, textOf(958, monk.GetSizeCategory() == 3 ? "1d6" : "1d8"));
    EXPECT_EQ(shown[15].text, textOf(1033, std::to_string(monk.GetSpellResistance())));
}

// The inventory names the load's level under the weight carried: green
// while light, blue at a medium load, red at a heavy load and over it; the
// text follows the load from frame to frame.
TEST_F(CharacterSheetTabsTest, TheInventoryShowsTheLoadInTheColourOfItsLevel) {
    CPlayerCharacter& porter = AddMember("Porter");
    const int32_t capacity = porter.GetCarryingCapacity();
    // Medium at either size, then heavy, then over the capacity.
    sItemRecord sack = testsupport::MakeItemRecord(0);
    sack.weight = static_cast<int16_t>(capacity * 4 / 10);
    sItemRecord stone = sack;
    stone.weight = static_cast<int16_t>(capacity * 3 / 10);
    const testsupport::ItemTableScope items({}, {sack, stone});
    const CTabSheet* tab = OpenTab(static_cast<int32_t>(porter.id), INVENTORY_GEM_X,
                                   CCharacterSheetInterface::TAB_INVENTORY);
    ASSERT_NE(tab, nullptr);
    const auto* inventory = dynamic_cast<const CInventorySheet*>(tab);
    ASSERT_NE(inventory, nullptr);
    struct Step {
        int load;
        int32_t red, green, blue;
        int32_t weight;
    };
    const Step steps[] = {{0, 0, 255, 0, 0},
                          {1, 0, 150, 255, sack.weight},
                          {2, 255, 0, 0, sack.weight + stone.weight},
                          {3, 255, 0, 0, 2 * sack.weight + stone.weight}};
    const uint16_t rows[] = {0, 1, 0};
    for (size_t n = 0; n < std::size(steps); ++n) {
        const Step& step = steps[n];
        SCOPED_TRACE(step.load);
        if (n > 0) Give(porter, rows[n - 1], 0);
        Frame();
        ASSERT_EQ(porter.GetEncumbrance(), step.load);
        const auto* level =
            dynamic_cast<const cInterfaceString*>(system.interfaceManager->GetObject(inventory->loadLevelText));
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->GetText(), nullptr);
        EXPECT_EQ(std::string(level->GetText()), ScreenText(926 + step.load));
        EXPECT_EQ(level->GetColour(), MakeColor16(step.red, step.green, step.blue));
        const auto* weight =
            dynamic_cast<const cInterfaceString*>(system.interfaceManager->GetObject(inventory->loadText));
        ASSERT_NE(weight, nullptr);
        EXPECT_EQ(std::string(weight->GetText()),
                  ScreenText(241) + " " + std::to_string(step.weight) + " / " + std::to_string(capacity));
    }
}

// While an item is dragged over the grid, the cells it would take are
// tinted green where they are free and red where another item lies; the
// tint stands on the cells, so the strip of them that the dragged icon
// leaves uncovered shows it.
TEST_F(CharacterSheetTabsTest, TheCellsUnderADraggedItemAreGreenWhereItFitsAndRedWhereItDoesNot) {
    CPlayerCharacter& porter = AddMember("Porter");
    const testsupport::ItemTableScope items({}, {testsupport::MakeItemRecord(0), testsupport::MakeItemRecord(0)});
    auto made = std::make_unique<CEquipment>();
    made->itemIndex = 0;
    CEquipment* dragged = made.get();
    Add(std::move(made));
    ASSERT_TRUE(porter.AddToInventoryPages(dragged));
    Give(porter, 1, 0);
    const CTabSheet* tab = OpenTab(static_cast<int32_t>(porter.id), INVENTORY_GEM_X,
                                   CCharacterSheetInterface::TAB_INVENTORY);
    ASSERT_NE(tab, nullptr);
    const auto* inventory = dynamic_cast<const CInventorySheet*>(tab);
    ASSERT_NE(inventory, nullptr);
    // The dragged item's icon, made again whenever the grid is.
    const auto iconOf = [&]() -> const cInterfaceObject* {
        const int32_t record = inventory->FindIconByItem(static_cast<int32_t>(dragged->id));
        return record == -1 ? nullptr
                            : system.interfaceManager->GetObject(inventory->icons[static_cast<size_t>(record)].dragIcon);
    };
    ASSERT_NE(iconOf(), nullptr);
    // The first item lies in the first cell, the second in the next.
    const int32_t originX = iconOf()->GetX();
    const int32_t originY = iconOf()->GetY();
    const int32_t cell = iconOf()->GetWidth();
    GetGameState()->cheatKeys = 1;
    const auto pixel = [&](int32_t x, int32_t y) {
        testsupport::SnapshotImage image;
        EXPECT_TRUE(game.TakeSnapshot());
        EXPECT_TRUE(image.Read(game.GetLastSnapshotName()));
        return image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    };
    struct Case {
        int32_t column;
        bool fits;
    };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.column);
        // A point of the cell that the icon, held a third of a cell to the
        // right and below, leaves uncovered.
        const int32_t sampleX = originX + cell * c.column + 2;
        const int32_t sampleY = originY + cell / 2;
        ASSERT_NE(iconOf(), nullptr);
        ASSERT_EQ(iconOf()->GetX(), originX) << "the item lies in its cell again";
        MoveTo(originX + cell / 2, originY + cell / 2);
        const uint16_t before = pixel(sampleX, sampleY);
        window.InjectEvent(platform::InputEvent::Button(LEFT, true));
        Frame();
        const int32_t heldX = originX + cell * c.column + cell / 3 + cell / 2;
        MoveTo(heldX, originY + cell / 3 + cell / 2);
        MoveTo(heldX, originY + cell / 3 + cell / 2);
        const uint16_t during = pixel(sampleX, sampleY);
        if (c.fits) {
            EXPECT_GT(testsupport::Green1555(during), testsupport::Green1555(before));
            EXPECT_LE(testsupport::Red1555(during), testsupport::Red1555(before));
        } else {
            EXPECT_GT(testsupport::Red1555(during), testsupport::Red1555(before));
            EXPECT_LE(testsupport::Green1555(during), testsupport::Green1555(before));
        }
        // Let go back where it came from.
        MoveTo(originX + cell / 2, originY + cell / 2);
        window.InjectEvent(platform::InputEvent::Button(LEFT, false));
        Frame();
        Frame();
    }
}

}  // namespace
