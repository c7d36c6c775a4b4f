/*
 * Writes monster and item tables with the forge writers into a temporary folder, loads them back
 * and compares what the getters return. The fixture's monsters and items are the shared input: a
 * test may change them before calling Write, and LoadTableFiles then reads the result into tables
 * that outlive a single test. Other checks work on raw bytes from the Build functions, to pin
 * offsets and to make damaged files. The last test needs no fixture and feeds text straight to
 * SplitNameTable.
 */
#include "rules/TableFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/tables/TableFileWriter.h"

namespace {

// Two monsters (the second with a natural attack), one property, two items
// and a treasure, with their names, in a fresh working folder.
class TableFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // LoadTableFiles returns true without reading while tables are in place, so tables left by
        // another test would hide the files written here.
        ReleaseTableFiles();
        sMonsterRecord rat;
        rat.nameLine = 0;
        rat.figureType = 14;
        rat.hitDieSides = 8;
        rat.hitDice = 2;
        rat.hitPointBonus = -1;
        rat.qualityMask = 0x80018201;
        rat.treasureLabel = 7;
        rat.aiPreferences[9] = 5;
        rat.monsterId = 100;
        sMonsterRecord wolf = rat;
        wolf.nameLine = 1;
        wolf.naturalAttackCount = 1;
        wolf.monsterId = 200;
        sNaturalAttack bite;
        bite.kind = 0;
        bite.recharge = 1;
        bite.reach = 5;
        bite.damageDieSides = 6;
        bite.damageDiceCount = 1;
        bite.damageBonus = 2;
        monsters.records = {rat, wolf};
        // The outer list runs parallel to records: entry 0 is empty for rat, entry 1 holds the one
        // bite that wolf's naturalAttackCount announces. The two are set separately, so a change
        // to one needs the matching change to the other.
        monsters.attacks = {{}, {bite}};

        sItemProperty glow;
        glow.attackBonus = 1;
        sItemRecord sword;
        sword.kind = 1;
        sword.itemId = 31;
        sItemRecord shield = sword;
        shield.kind = 5;
        shield.itemId = 32;
        sTreasureRecord loot;
        loot.label = 7;
        // TREASURE_GOLD takes the place of an item index. Entry 2 is left at its default, which
        // the load test expects back as TREASURE_NO_ENTRY.
        loot.entries[0] = {TREASURE_GOLD, 10, 20};
        loot.entries[1] = {1, 1, 2};
        items.properties = {glow};
        items.items = {sword, shield};
        items.treasures = {loot};
    }
    void TearDown() override { ReleaseTableFiles(); }

    // The root is "." because the loaded paths, such as data/monsters.mon, are relative to the
    // working folder. The names stand in nameLine order, rat at 0 and wolf at 1.
    bool Write() { return forge::WriteTableFiles(".", monsters, {"rat", "wolf"}, items, {"sword", "shield"}); }

    testsupport::TempDir dir{true};
    forge::MonsterTableFile monsters;
    forge::ItemTableFile items;
};

TEST_F(TableFilesTest, BothFilesLoadWithTheirNames) {
    ASSERT_TRUE(Write());
    ASSERT_TRUE(LoadTableFiles());
    ASSERT_EQ(GetMonsterCount(), 2);
    const sMonsterRecord* rat = GetMonsterRecord(0);
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->figureType, 14u);
    EXPECT_EQ(rat->hitDice, 2);
    EXPECT_EQ(rat->hitPointBonus, -1);
    EXPECT_EQ(rat->qualityMask, 0x80018201u);
    EXPECT_EQ(rat->treasureLabel, 7);
    EXPECT_EQ(rat->aiPreferences[9], 5);
    EXPECT_TRUE(GetNaturalAttacks(0).empty());
    // The second record follows the first's 228 bytes at once.
    EXPECT_EQ(GetMonsterRecord(1)->monsterId, 200u);
    // Asserted, not just expected, so that the reads of element 0 below cannot run on an empty
    // list.
    ASSERT_EQ(GetNaturalAttacks(1).size(), 1u);
    EXPECT_EQ(GetNaturalAttacks(1)[0].reach, 5);
    EXPECT_EQ(GetNaturalAttacks(1)[0].damageBonus, 2);
    EXPECT_EQ(FindMonsterIndexById(200), 1);
    EXPECT_STREQ(GetMonsterName(GetMonsterRecord(1)->nameLine), "wolf");
    EXPECT_STREQ(GetMonsterName(2), "") << "the name file's blank last line";
    EXPECT_STREQ(GetMonsterName(99), "");

    EXPECT_EQ(GetItemPropertyCount(), 1);
    EXPECT_EQ(GetItemProperty(0)->attackBonus, 1);
    ASSERT_EQ(GetItemCount(), 2);
    EXPECT_EQ(FindItemIndexById(32), 1);
    ASSERT_EQ(GetTreasureCount(), 1);
    EXPECT_EQ(GetTreasureRecord(0)->entries[0].itemIndex, TREASURE_GOLD);
    EXPECT_EQ(GetTreasureRecord(0)->entries[1].maximum, 2);
    EXPECT_EQ(GetTreasureRecord(0)->entries[2].itemIndex, TREASURE_NO_ENTRY);
    EXPECT_EQ(FindTreasureIndexByLabel(7), 0);
    EXPECT_STREQ(GetItemName(1), "shield");

    ReleaseTableFiles();
    EXPECT_FALSE(AreMonsterTablesLoaded());
    EXPECT_FALSE(AreItemTablesLoaded());
    EXPECT_EQ(GetTreasureCount(), 0);
}

// A round trip alone would still pass if writer and loader agreed on a wrong offset, so the built
// bytes are first compared at fixed offsets and the same record is then loaded from a file. A
// field that moves needs its new offset in the list below.
TEST_F(TableFilesTest, EveryMonsterFieldSitsAtItsOffset) {
    sMonsterRecord full;
    full.nameLine = 1;
    full.figureType = 0x01020304;
    full.textureVariant = 5;
    full.sizeCategory = 6;
    full.typeMaskLow = 0x80008000;
    full.typeMaskHigh = 0x40;
    full.experienceValue = 1234;
    full.hitDieSides = 8;
    full.hitDice = 3;
    full.hitPointBonus = -2;
    full.initiative = -1;
    full.speed = 30;
    full.armorClass = 17;
    full.meleeAttackBonus = 4;
    full.rangedAttackBonus = -3;
    full.damageThreshold = 9;
    full.qualityMask = 0x2001;
    // Element 15 is expected at offset 60, which puts element 0 at 45, right behind the four bytes
    // of qualityMask at 41 to 44.
    full.qualitySaveBonus[15] = 7;
    full.spellResistance = 11;
    full.alignment = 5;
    full.saveBase[2] = 6;
    full.abilityScore[5] = 19;
    full.treasureLabel = 0x0203;
    full.powers[9] = 12;
    full.powerRecharge[0] = 3;
    // 300 is 0x012C and needs two bytes; a spell read as a single byte would come back as 44.
    full.arcaneSpells[19] = 300;
    full.divineSpells[0] = 22;
    full.aiPreferences[0] = 4;
    full.classId[1] = 4;
    full.classLevel[1] = 2;
    full.featMask = 0x10;
    full.skillValue[5] = -4;
    full.animationVariant[8] = 1;
    full.monsterId = 77;
    monsters.records = {full};
    monsters.attacks = {{}};
    const std::vector<uint8_t> bytes = forge::BuildMonsterTableFile(monsters);
    ASSERT_EQ(bytes.size(), 8u + 228);
    const uint8_t* record = bytes.data() + 8;
    // Offsets count from the start of the record, not of the file. Wider fields are stored low
    // byte first: figureType 0x01020304 has its 4 at offset 4 and its 1 at offset 7. Negative
    // values show as two's complement, so -2 is 0xFE at 27 and -4 is 0xFC at 213.
    const struct {
        size_t offset;
        uint8_t value;
    } placed[] = {{4, 4},    {7, 1},   {12, 6},   {16, 0x80}, {17, 0x40}, {21, 1234 & 0xFF}, {25, 8},  {27, 0xFE},
                  {28, 0xFF}, {29, 30}, {33, 17}, {36, 4},    {37, 0xFD}, {40, 9},          {41, 1}, {60, 7},
                  {62, 11},  {65, 5},  {75, 6},  {81, 19},   {82, 3},    {93, 12},         {94, 3}, {144, 300 & 0xFF},
                  {146, 22}, {186, 4}, {197, 4}, {199, 2},   {204, 0x10}, {213, 0xFC},     {222, 1}, {224, 77}};
    for (const auto& p : placed) EXPECT_EQ(record[p.offset], p.value) << p.offset;
    ASSERT_TRUE(Write());
    ASSERT_TRUE(LoadTableFiles());
    const sMonsterRecord* read = GetMonsterRecord(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->figureType, full.figureType);
    EXPECT_EQ(read->sizeCategory, 6);
    EXPECT_EQ(read->typeMaskLow, full.typeMaskLow);
    EXPECT_EQ(read->typeMaskHigh, full.typeMaskHigh);
    EXPECT_EQ(read->experienceValue, 1234u);
    EXPECT_EQ(read->initiative, -1);
    EXPECT_EQ(read->speed, 30);
    EXPECT_EQ(read->armorClass, 17);
    EXPECT_EQ(read->rangedAttackBonus, -3);
    EXPECT_EQ(read->damageThreshold, 9);
    EXPECT_EQ(read->qualitySaveBonus[15], 7);
    EXPECT_EQ(read->spellResistance, 11);
    EXPECT_EQ(read->alignment, 5);
    EXPECT_EQ(read->saveBase[2], 6);
    EXPECT_EQ(read->abilityScore[5], 19);
    EXPECT_EQ(read->treasureLabel, 0x0203);
    EXPECT_EQ(read->powers[9], 12);
    // Elements the test never set must come back with the record's defaults, -1 here and for
    // spells and classes, -2 for animationVariant, so a loader that left them at 0 would fail.
    EXPECT_EQ(read->powers[0], -1);
    EXPECT_EQ(read->powerRecharge[0], 3);
    EXPECT_EQ(read->arcaneSpells[19], 300);
    EXPECT_EQ(read->arcaneSpells[0], -1);
    EXPECT_EQ(read->divineSpells[0], 22);
    EXPECT_EQ(read->classId[0], -1);
    EXPECT_EQ(read->classId[1], 4);
    EXPECT_EQ(read->classLevel[1], 2);
    EXPECT_EQ(read->featMask, 0x10u);
    EXPECT_EQ(read->skillValue[5], -4);
    EXPECT_EQ(read->animationVariant[8], 1);
    EXPECT_EQ(read->animationVariant[0], -2);
    EXPECT_EQ(read->monsterId, 77u);
}

// The item count follows the property rows, so its offset grows by 30 bytes per property: 12 with
// none, 42 with one.
TEST_F(TableFilesTest, AFileWithoutPropertiesHasItsItemCountAtOffsetTwelve) {
    items.properties.clear();
    const std::vector<uint8_t> bytes = forge::BuildItemTableFile(items);
    EXPECT_EQ(bytes[12], 2);
    ASSERT_TRUE(Write());
    ASSERT_TRUE(LoadTableFiles());
    EXPECT_EQ(GetItemPropertyCount(), 0);
    EXPECT_EQ(GetItemCount(), 2);
    EXPECT_EQ(GetTreasureCount(), 1);
}

TEST_F(TableFilesTest, LoadedTablesAreNotLoadedAgain) {
    ASSERT_TRUE(Write());
    ASSERT_TRUE(LoadTableFiles());
    // With both files gone a second read would fail, so the true result below shows that the
    // tables in memory were kept.
    ASSERT_TRUE(platform::RemoveFile("data/monsters.mon") && platform::RemoveFile("data/ZEV.trs"));
    EXPECT_TRUE(LoadTableFiles());
    EXPECT_EQ(GetMonsterCount(), 2);
}

// Each case spoils one file of an otherwise good set. monstersLoaded records the order of loading:
// the monster table and its names come first, so a fault in the item files leaves the monsters
// loaded, while a fault in monsters.str leaves neither table loaded.
TEST_F(TableFilesTest, BrokenFilesFailTheLoadWithTheirLineAndInstallNothing) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;  // empty: the file is removed
        const char* log;
        bool monstersLoaded;
    };
    const std::vector<uint8_t> goodMonsters = forge::BuildMonsterTableFile(monsters);
    const std::vector<uint8_t> goodItems = forge::BuildItemTableFile(items);
    // Overwrites four bytes, low byte first. The vector is taken by value, so the good image stays
    // intact for the other cases; offset + 3 has to lie inside it.
    const auto with = [](std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
        for (size_t b = 0; b < 4; ++b) bytes[offset + b] = static_cast<uint8_t>(value >> (8 * b));
        return bytes;
    };
    // A keep of 0 would give an empty vector, which the loop below takes as a request to remove
    // the file.
    const auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // Versions 121 and 123 both fail, so the loader cannot merely test for a minimum or a maximum.
    // 8 + 228 + 100 ends inside the second monster record, 12 + 30 is the item count behind one
    // property, and 16 + 30 + 144 ends after two 72-byte items, right before the treasure count.
    // The huge counts also guard the size arithmetic: 0x40000000 items of 72 bytes wrap to 0 in 32
    // bits, which would seem to fit the file.
    const std::vector<Case> cases = {
        {"no monster file", "data/monsters.mon", {}, "Couldn't load monster file.\n", false},
        {"monster version 121", "data/monsters.mon", with(goodMonsters, 0, 121), "ERROR: Invalid monster file version.\n",
         false},
        {"monster version 123", "data/monsters.mon", with(goodMonsters, 0, 123), "ERROR: Invalid monster file version.\n",
         false},
        {"monster header cut", "data/monsters.mon", cut(goodMonsters, 6), "cut short", false},
        {"monster count beyond the file", "data/monsters.mon", with(goodMonsters, 4, 0x7FFFFFFF), "cut short", false},
        {"a record cut", "data/monsters.mon", cut(goodMonsters, 8 + 228 + 100), "cut short", false},
        {"the attack cut", "data/monsters.mon", cut(goodMonsters, goodMonsters.size() - 4), "cut short", false},
        {"more attacks than the file holds", "data/monsters.mon", with(goodMonsters, 8 + 38, 0xFF), "cut short", false},
        {"no monster names", "data/str/monsters.str", {}, "Couldn't load monster string file.\n", false},
        {"no item file", "data/ZEV.trs", {}, "Couldn't load treasure / equipment file.\n", true},
        {"item version 103", "data/ZEV.trs", with(goodItems, 0, 103), "ERROR: Invalid ZEV file version.\n", true},
        {"property count beyond the file", "data/ZEV.trs", with(goodItems, 8, 0x40000000), "cut short", true},
        {"item count beyond the file", "data/ZEV.trs", with(goodItems, 12 + 30, 0x40000000), "cut short", true},
        {"treasures cut", "data/ZEV.trs", cut(goodItems, goodItems.size() - 1), "cut short", true},
        {"no treasure count", "data/ZEV.trs", cut(goodItems, 16 + 30 + 144), "cut short", true},
        {"no item names", "data/str/zev.str", {}, "Couldn't load ZEV string file.\n", true},
    };
    for (const Case& c : cases) {
        // Needed for each case, because those that fail in the item files leave the monsters
        // loaded. Write then restores what the previous case removed or overwrote.
        ReleaseTableFiles();
        ASSERT_TRUE(Write());
        if (c.bytes.empty()) {
            ASSERT_TRUE(platform::RemoveFile(c.file));
        } else {
            ASSERT_TRUE(forge::WriteFile(c.file, c.bytes));
        }
        testsupport::LogCapture log;
        EXPECT_FALSE(LoadTableFiles()) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        EXPECT_EQ(AreMonsterTablesLoaded(), c.monstersLoaded) << c.what;
        EXPECT_FALSE(AreItemTablesLoaded()) << c.what;
        EXPECT_FALSE(IsTreasureTableLoaded()) << c.what;
    }
}

// Names fill the list from the front while the line count sets its length, so blank lines can turn
// into empty entries at the end: "A\r\n\r\nB\r\n" has three line ends and gives A, B and "". Two
// equal end characters in a row count once, so "A\n\nB\n" gives just A and B. A last line without
// an end still counts.
TEST(NameTableTest, LinesCountAsTheLoaderCountsThem) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"A\r\n\r\nB\r\n", {"A", "B", ""}},
        {"A\n\nB\n", {"A", "B"}},
        {"x\r\n\r\ny\r\nz\r\n", {"x", "y", "z", ""}},
        {"last without end", {"last without end"}},
        {"", {}},
        {"\r\n\r\n", {"", ""}},
        // A lone carriage return ends a line for the count as for the names.
        {"a\rb\n", {"a", "b"}},
        {"A\rB\rC\r", {"A", "B", "C"}},
        {"A\r\rB\r\n", {"A", "B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitNameTable(c.text), c.names) << c.text;
    // The text ends at a zero byte.
    EXPECT_EQ(SplitNameTable(std::string_view("one\r\ntwo\0three\r\n", 17)), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
