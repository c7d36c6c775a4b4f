/*
 * Checks the item tables from their stored bytes to their look-ups. FullRecord and FullProperty
 * supply filled rows that the forge writers turn into bytes and the readers turn back. Further
 * tests cut those bytes short, install rows whose references point outside their tables, and query
 * the installed tables. Installed tables are shared state: ItemTableScope puts them in place for
 * one test, and the look-up test needs to start with none loaded.
 */
#include "rules/ItemTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/tables/ItemRecordWriter.h"

namespace {

// Gives nearly every field a value of its own, with negative numbers in signed fields, so that a
// swapped field, a lost sign or a wrong width shows after a round trip. The references are valid
// when at least six names and two properties are installed. A new field of sItemRecord needs a
// value here and a line in ExpectSameRecord to be covered.
sItemRecord FullRecord() {
    sItemRecord record;
    record.kind = ITEM_KIND_LAUNCHER;
    record.genericName = 4;
    record.trueName = 5;
    record.modelIndex = 13;
    record.iconIndex = 66;
    record.value = 1234567;
    record.weight = -3;
    record.height = 3;
    record.width = 2;
    record.slotMask = 0x140;
    record.classMask = 0x8F;
    record.size = 4;
    record.damageTypes = 5;
    record.damageDieSides = 8;
    record.damageDiceCount = 2;
    record.enhancement = -2;
    record.criticalThreat = 19;
    record.criticalMultiplier = 3;
    record.reach = 0x1234;
    record.missileSpeed = 0.75f;
    record.armorBonus = -1;
    record.maxDexterityBonus = 6;
    record.checkPenalty = -4;
    record.spellFailure = 35;
    record.speedAdjustFast = -20;
    record.speedAdjustSlow = -10;
    record.appearance = 98;
    record.missileKind = -7;
    record.hasCharges = 1;
    record.initialCharges = 50;
    record.criticalPath = 1;
    record.selfIdentifying = 1;
    // Slot 1 keeps its default, so the record also carries an unused slot between two used ones.
    record.propertyIds[0] = 0;
    record.propertyIds[2] = 1;
    // Copies eight of the nine letters without a terminator; the text still ends because the rest
    // of the array keeps its initial value.
    std::memcpy(record.conversation, "talkative", 8);
    record.itemId = 875;
    return record;
}

sItemProperty FullProperty() {
    sItemProperty property;
    property.name = 2;
    // Bits 63, 32 and 2 are set, so a mask cut to 32 bits or with its halves swapped does not
    // compare equal.
    property.creatureMask = 0x8000000100000004ull;
    property.attackBonus = 1;
    property.damageBonus = 2;
    property.criticalBonus = 3;
    property.armorClassBonus = -4;
    property.fortitudeBonus = 5;
    property.reflexBonus = 6;
    property.willBonus = 7;
    property.abilityIndex = 5;
    property.abilityBonus = -8;
    property.bonus40 = 9;
    property.bonus30 = 10;
    property.casterLevel = 11;
    property.spellIndex = 16;
    property.bonusType = 13;
    property.spellList = ITEM_SPELL_POWER;
    return property;
}

// Compares field by field, so a failure names the field and padding bytes play no part.
void ExpectSameRecord(const sItemRecord& a, const sItemRecord& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.genericName, b.genericName);
    EXPECT_EQ(a.trueName, b.trueName);
    EXPECT_EQ(a.modelIndex, b.modelIndex);
    EXPECT_EQ(a.iconIndex, b.iconIndex);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.slotMask, b.slotMask);
    EXPECT_EQ(a.classMask, b.classMask);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.damageTypes, b.damageTypes);
    EXPECT_EQ(a.damageDieSides, b.damageDieSides);
    EXPECT_EQ(a.damageDiceCount, b.damageDiceCount);
    EXPECT_EQ(a.enhancement, b.enhancement);
    EXPECT_EQ(a.criticalThreat, b.criticalThreat);
    EXPECT_EQ(a.criticalMultiplier, b.criticalMultiplier);
    EXPECT_EQ(a.reach, b.reach);
    EXPECT_EQ(a.missileSpeed, b.missileSpeed);
    EXPECT_EQ(a.armorBonus, b.armorBonus);
    EXPECT_EQ(a.maxDexterityBonus, b.maxDexterityBonus);
    EXPECT_EQ(a.checkPenalty, b.checkPenalty);
    EXPECT_EQ(a.spellFailure, b.spellFailure);
    EXPECT_EQ(a.speedAdjustFast, b.speedAdjustFast);
    EXPECT_EQ(a.speedAdjustSlow, b.speedAdjustSlow);
    EXPECT_EQ(a.appearance, b.appearance);
    EXPECT_EQ(a.missileKind, b.missileKind);
    EXPECT_EQ(a.hasCharges, b.hasCharges);
    EXPECT_EQ(a.initialCharges, b.initialCharges);
    EXPECT_EQ(a.criticalPath, b.criticalPath);
    EXPECT_EQ(a.selfIdentifying, b.selfIdentifying);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(a.propertyIds[slot], b.propertyIds[slot]);
    EXPECT_STREQ(a.conversation, b.conversation);
    EXPECT_EQ(a.itemId, b.itemId);
}

TEST(ItemTablesTest, RecordsRoundTripThroughTheirStoredForm) {
    ByteWriter bytes;
    forge::WriteItemRecord(bytes, FullRecord());
    // The fixed offsets below are only valid to read when the size is right, hence the assertion.
    ASSERT_EQ(bytes.Size(), item_table_layout::ITEM_RECORD_SIZE);
    // Fields at the offsets of the stored form.
    EXPECT_EQ(bytes.Data()[37], 0x34);
    EXPECT_EQ(bytes.Data()[49], 98);
    EXPECT_EQ(bytes.Data()[62], 't');
    // The conversation fills bytes 62 to 69, eight letters with no terminator, and the item id
    // follows at once. Of 875 the low byte is 107.
    EXPECT_EQ(bytes.Data()[70], 875 & 0xFF);
    ByteReader reader(bytes.Data());
    sItemRecord read;
    ASSERT_TRUE(ReadItemRecord(reader, read));
    // Nothing may be left over: records are read one after another, and a reader that stops short
    // would shift the next one.
    EXPECT_EQ(reader.Remaining(), 0u);
    ExpectSameRecord(read, FullRecord());
    // The reader has to end the text itself, as the eight stored letters carry no terminator.
    EXPECT_STREQ(read.conversation, "talkativ");

    ByteWriter propertyBytes;
    forge::WriteItemProperty(propertyBytes, FullProperty());
    ASSERT_EQ(propertyBytes.Size(), item_table_layout::ITEM_PROPERTY_SIZE);
    // A negative bonus is stored as one byte, so -4 becomes 0xFC and must come back as -4.
    EXPECT_EQ(propertyBytes.Data()[15], static_cast<uint8_t>(-4));
    EXPECT_EQ(propertyBytes.Data()[25], 11);
    EXPECT_EQ(propertyBytes.Data()[29], ITEM_SPELL_POWER);
    ByteReader propertyReader(propertyBytes.Data());
    sItemProperty property;
    ASSERT_TRUE(ReadItemProperty(propertyReader, property));
    EXPECT_EQ(property.creatureMask, 0x8000000100000004ull);
    EXPECT_EQ(property.armorClassBonus, -4);
    EXPECT_EQ(property.abilityBonus, -8);
    EXPECT_EQ(property.bonus30, 10);
    EXPECT_EQ(property.spellIndex, 16);
    EXPECT_EQ(property.bonusType, 13);
}

TEST(ItemTablesTest, CutRecordsFailAndLeaveTheTargetAlone) {
    ByteWriter bytes;
    forge::WriteItemRecord(bytes, FullRecord());
    // Tries each length from empty to one byte short. At the longest, nearly all fields are
    // present, so a reader that wrote into the target as it went would be caught.
    for (size_t size = 0; size < item_table_layout::ITEM_RECORD_SIZE; ++size) {
        ByteReader reader(bytes.Data().data(), size);
        sItemRecord target;
        // A value that is neither the default nor the stored 875 shows whether the target was
        // touched.
        target.itemId = 7;
        EXPECT_FALSE(ReadItemRecord(reader, target)) << size;
        EXPECT_EQ(target.itemId, 7) << size;
        EXPECT_EQ(target.kind, 0) << size;
    }
    ByteWriter propertyBytes;
    forge::WriteItemProperty(propertyBytes, FullProperty());
    for (size_t size = 0; size < item_table_layout::ITEM_PROPERTY_SIZE; ++size) {
        ByteReader reader(propertyBytes.Data().data(), size);
        sItemProperty target;
        EXPECT_FALSE(ReadItemProperty(reader, target)) << size;
        // NO_ITEM_NAME is the default, while the stored name is 2, so an early write would show.
        EXPECT_EQ(target.name, NO_ITEM_NAME) << size;
    }
}

TEST(ItemTablesTest, ReferencesOutOfRangeBecomeNoneAtInstall) {
    sItemRecord bad = FullRecord();
    bad.genericName = 6;  // six names: 0-5
    bad.trueName = 5;
    bad.modelIndex = 36;
    bad.iconIndex = 87;
    // Property 1 is the last valid one, so this slot must survive while its neighbour is cleared.
    bad.propertyIds[0] = 1;
    bad.propertyIds[1] = 2;  // two properties: 0-1
    sItemRecord negative = FullRecord();
    negative.modelIndex = -5;
    negative.iconIndex = -2;
    sItemProperty badSpell = FullProperty();
    badSpell.spellIndex = 17;  // the powers table has 17 rows
    badSpell.name = 9;
    sItemProperty arcane = FullProperty();
    arcane.spellList = ITEM_SPELL_ARCANE;
    // The same kind of index is judged by the list it belongs to: 65 is within the arcane table,
    // though 17 is already too high for the powers.
    arcane.spellIndex = 65;
    testsupport::LogCapture log;
    testsupport::ItemTableScope scope({badSpell, arcane}, {bad, FullRecord(), negative},
                                        {"a", "b", "c", "d", "e", "f"});
    // Four come from the first record, two from the negative one and two from the bad property.
    // The empty property slots are not counted.
    EXPECT_TRUE(log.Contains("8 references out of range"));
    const sItemRecord& checked = *GetItemRecord(0);
    EXPECT_EQ(checked.genericName, NO_ITEM_NAME);
    EXPECT_EQ(checked.trueName, 5u);
    EXPECT_EQ(checked.modelIndex, -1);
    EXPECT_EQ(checked.iconIndex, -1);
    EXPECT_EQ(checked.propertyIds[0], 1);
    // Only the bad slot is cleared; slots 0 and 2 keep their places and are not moved up.
    EXPECT_EQ(checked.propertyIds[1], NO_ITEM_PROPERTY);
    EXPECT_EQ(checked.propertyIds[2], 1);
    EXPECT_EQ(GetItemRecord(1)->modelIndex, 13);
    EXPECT_EQ(GetItemRecord(2)->modelIndex, -1);
    EXPECT_EQ(GetItemRecord(2)->iconIndex, -1);
    // A bad spell index is dropped by setting the list to none, so readers have to look at
    // spellList before they use spellIndex.
    EXPECT_EQ(GetItemProperty(0)->spellList, ITEM_SPELL_NONE);
    EXPECT_EQ(GetItemProperty(0)->name, NO_ITEM_NAME);
    EXPECT_EQ(GetItemProperty(1)->spellList, ITEM_SPELL_ARCANE);
}

TEST(ItemTablesTest, LookUps) {
    // Before anything is installed a look-up answers null or -1.
    EXPECT_FALSE(AreItemTablesLoaded());
    EXPECT_EQ(GetItemRecord(0), nullptr);
    EXPECT_EQ(FindItemIndexById(875), -1);
    sItemRecord other = FullRecord();
    other.itemId = 23;
    testsupport::ItemTableScope scope({}, {other, FullRecord(), FullRecord()}, {"Bow", "Longbow"});
    EXPECT_TRUE(AreItemTablesLoaded());
    EXPECT_EQ(GetItemCount(), 3);
    EXPECT_EQ(GetItemPropertyCount(), 0);
    // Rows 1 and 2 share id 875, and the search returns the first.
    EXPECT_EQ(FindItemIndexById(875), 1);
    EXPECT_EQ(FindItemIndexById(23), 0);
    EXPECT_EQ(GetItemRecord(3), nullptr);
    EXPECT_EQ(GetItemRecord(-1), nullptr);
    EXPECT_STREQ(GetItemName(1), "Longbow");
    // A bad name index gives an empty string, not null, so the result can be printed directly.
    EXPECT_STREQ(GetItemName(2), "");
    EXPECT_STREQ(GetItemName(NO_ITEM_NAME), "");
    EXPECT_STREQ(GetItemModelName(0), "2hndswd.wsm");
    EXPECT_STREQ(GetItemModelName(35), "mnstshld.wsm");
    EXPECT_STREQ(GetItemModelName(-1), "nomodel.wsm");
    EXPECT_STREQ(GetItemModelName(36), "nomodel.wsm");
}

}  // namespace
