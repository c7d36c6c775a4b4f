// The rules of the character sheet that stand alone: the figure's turn back
// to the viewer, the bones of hand items, the class list and the next
// threshold of the summary, the refusal notices and the grid fit of the
// inventory, the check penalty, and the growth of the arcane spells known.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CFullStatsSheet.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFigureView.h"
#include "tests/support/TempDir.h"
#include "tools/forge/demo/DemoCharacterTexts.h"
#include "tools/forge/demo/DemoData.h"
#include "tools/forge/demo/DemoSheet.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace {

class CharacterSheetRulesTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<std::u16string> strings(forge::DEMO_STRING_COUNT);
        forge::AddCharacterTexts(strings);
        forge::AddSheetStrings(strings);
        ASSERT_TRUE(forge::WriteStringTable("sfDat.dat", strings));
        ASSERT_TRUE(LoadStringTable());
    }
    void TearDown() override {
        FreeStringTable();
        ReleaseItemTables();
    }
    testsupport::TempDir dir{true};
};

// Turns until the figure faces the viewer; the frames it took.
int TurnBack(CCharacterSheetInterface& sheet, float from) {
    sheet.spinAngle = from;
    int frames = 0;
    while (frames < 100) {
        ++frames;
        if (sheet.StepSpin(10, true) == 0.0f) break;
    }
    return frames;
}

TEST_F(CharacterSheetRulesTest, AFigureTurnsBackDownFrom90AndUpFrom270WithAGrowingSpeed) {
    CCharacterSheetInterface sheet;
    // From 90 the angle runs down: 0.15, then 0.25 degrees per millisecond.
    sheet.spinAngle = 90.0f;
    EXPECT_FLOAT_EQ(sheet.StepSpin(10, true), 88.5f);
    EXPECT_FLOAT_EQ(sheet.StepSpin(10, true), 86.0f);
    EXPECT_LT(TurnBack(sheet, 86.0f), 20);
    // The speed starts again at 0.05 for the next turn back.
    sheet.spinAngle = 90.0f;
    EXPECT_FLOAT_EQ(sheet.StepSpin(10, true), 88.5f);
    // From 270 it runs up to 360, which counts as 0.
    sheet.spinAngle = 270.0f;
    EXPECT_FLOAT_EQ(sheet.StepSpin(10, true), 271.5f);
    EXPECT_LT(TurnBack(sheet, 271.5f), 20);
    EXPECT_EQ(sheet.spinAngle, 0.0f);
    // Off the figure it spins at 50 degrees a second, from 0 after a turn
    // back.
    sheet.spinAngle = 40.0f;
    EXPECT_FLOAT_EQ(sheet.StepSpin(1000, false), 0.0f);
    EXPECT_FLOAT_EQ(sheet.StepSpin(1000, false), 50.0f);
    sheet.spinAngle = 350.0f;
    EXPECT_FLOAT_EQ(sheet.StepSpin(400, false), 10.0f);
}

TEST_F(CharacterSheetRulesTest, HandItemsHangOnTheirBones) {
    const struct {
        uint16_t slots;
        uint16_t kind;
        const char* bone;
    } cases[] = {{0x40, 1, "weapon"}, {0x60, 5, "weapon"}, {0x20, 5, "shield"}, {0x20, 2, "bow"}, {0x4, 4, nullptr}};
    for (const auto& c : cases) {
        const char* bone = cFigureView::HandBone(c.slots, c.kind);
        if (c.bone == nullptr) {
            EXPECT_EQ(bone, nullptr) << c.slots;
        } else {
            ASSERT_NE(bone, nullptr) << c.slots;
            EXPECT_STREQ(bone, c.bone) << c.slots;
        }
    }
}

TEST_F(CharacterSheetRulesTest, TheFifthClassStartsASecondLine) {
    CPlayerCharacter character;
    character.classCount = 5;
    for (int k = 0; k < 5; ++k) {
        character.classOrder[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
        character.classLevel[static_cast<size_t>(k)] = static_cast<uint8_t>(k + 1);
    }
    EXPECT_EQ(SheetClassList(character),
              "Fighter L1 / Barbarian L2 / Ranger L3 / Sorcerer L4 / \nCleric L5");
    character.classCount = 2;
    EXPECT_EQ(SheetClassList(character), "Fighter L1 / Barbarian L2");
}

TEST_F(CharacterSheetRulesTest, TheNextThresholdIsZeroOnceTheLastIsReached) {
    const struct {
        uint32_t experience;
        uint32_t next;
    } cases[] = {{0, 1000}, {999, 1000}, {1000, 3000}, {495999, 496000}, {496000, 0}, {500000, 0}};
    for (const auto& c : cases) EXPECT_EQ(SheetNextLevelThreshold(c.experience), c.next) << c.experience;
}

TEST_F(CharacterSheetRulesTest, TheLastFailingTestChoosesTheNotice) {
    const struct {
        bool canAct, tooLarge, wrongClass, noPlace;
        int32_t notice;
    } cases[] = {
        {true, false, false, false, -1},  {false, false, false, false, 1005}, {false, true, false, false, 931},
        {false, true, true, false, 947},  {false, true, true, true, 986},     {true, false, true, false, 947},
        {true, true, false, true, 986},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInventorySheet::ChooseNotice(c.canAct, c.tooLarge, c.wrongClass, c.noPlace), c.notice);
    }
}

TEST_F(CharacterSheetRulesTest, AnItemFitsTheGridOnlyWhollyInsideIt) {
    CInventorySheet tab;
    const struct {
        int32_t x, y;
        int32_t width, height;
        int32_t column, row;
        bool fits;
    } cases[] = {
        {336, 203, 1, 1, 0, 0, true},
        // Column 13, two wide: 13 + 2 - 1 = 14 is outside.
        {336 + 25 * 13, 203, 2, 3, 13, 0, false},
        {336 + 25 * 12, 203, 2, 3, 12, 0, true},
        // Half a cell rounds away from zero.
        {336 + 12, 203 + 13, 1, 1, 0, 1, true},
        {336 - 13, 203, 1, 1, -1, 0, false},
        {336 - 12, 203, 1, 1, 0, 0, true},
        {336, 203 + 25 * 5, 1, 3, 0, 5, false},
    };
    for (const auto& c : cases) {
        int32_t column = 0;
        int32_t row = 0;
        tab.CellUnder(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
        EXPECT_EQ(CInventorySheet::FitsGrid(column, row, c.width, c.height), c.fits) << c.x << "," << c.y;
    }
}

TEST_F(CharacterSheetRulesTest, TheCheckPenaltyIsTheLowerOfTheItemsAndTheLoad) {
    sItemRecord armour;
    armour.kind = 4;
    armour.checkPenalty = -2;
    armour.weight = 1;
    armour.width = 1;
    armour.height = 1;
    sItemRecord boulder = armour;
    boulder.kind = 0;
    boulder.checkPenalty = 0;
    boulder.weight = 30000;
    InstallItemTables({}, {armour, boulder}, {});
    CPlayerCharacter character;
    character.abilityScore = {10, 10, 10, 10, 10, 10};
    character.race = 0;
    auto worn = std::make_unique<CEquipment>();
    worn->itemIndex = 0;
    sInventory* entry = character.AppendInventoryEntry(worn.get());
    ASSERT_NE(entry, nullptr);
    entry->equipped = 1;
    // A light load: the armour's -2.
    ASSERT_EQ(character.GetEncumbrance(), 0);
    EXPECT_EQ(SheetCheckPenalty(character), -2);
    // Overloaded: the load's penalty is lower.
    auto heavy = std::make_unique<CEquipment>();
    heavy->itemIndex = 1;
    ASSERT_NE(character.AppendInventoryEntry(heavy.get()), nullptr);
    const int32_t load = character.GetEncumbrance();
    ASSERT_GT(load, 0);
    EXPECT_EQ(SheetCheckPenalty(character), GetLoadRecord(load)->checkPenalty);
    character.inventory.reset();
}

TEST_F(CharacterSheetRulesTest, TheSpellsKnownGrowByTheTable) {
    const struct {
        int32_t classLevel;
        std::vector<int32_t> growth;  // spell levels 1-9
    } cases[] = {
        {1, {2, 0, 0, 0, 0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, {3, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {7, {1, 1, 1, 0, 0, 0, 0, 0, 0}}, {11, {0, 1, 1, 1, 1, 0, 0, 0, 0}}, {16, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        for (int32_t level = 1; level <= 9; ++level) {
            EXPECT_EQ(GetArcaneSpellsKnownGrowth(c.classLevel, level), c.growth[static_cast<size_t>(level - 1)])
                << c.classLevel << " " << level;
        }
    }
    EXPECT_EQ(GetArcaneSpellsKnown(21, 0), -1);
    EXPECT_EQ(GetArcaneSpellsKnownGrowth(0, 1), 0);
}

// Every spell line has a name: the spell's text, or its number where the
// texts lack one, so that it can still be picked.
TEST_F(CharacterSheetRulesTest, ASpellListNamesASpellByItsTextOrElseByItsNumber) {
    const sSpellRecord* record = GetSpellRecord(CASTER_KIND_ARCANE, 5);
    ASSERT_NE(record, nullptr);
    const std::string named = ScreenText(static_cast<int32_t>(record->nameTextId));
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(ArcaneSpellName(5), named);
    FreeStringTable();
    EXPECT_EQ(ArcaneSpellName(5), "Spell 5");
    EXPECT_EQ(ArcaneSpellName(-3), "Spell -3");
}

}  // namespace
