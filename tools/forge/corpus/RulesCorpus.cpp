/*
 * Builds binary seeds for the rules' saved records: items and their properties, characters,
 * monsters, treasure piles, pages and equipment. Helpers write a record followed by the entries
 * that its counts announce. The corpora start from a consistent record, copy it and change a
 * single field, so that a regression input departs from a good one in one place. Counts and
 * contents are passed separately for this reason, which lets an input announce more than it holds.
 */
#include <cstring>
#include <string>

#include "core/ByteWriter.h"
#include "rules/ItemSaveLayout.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/saves/RulesSaveWriter.h"
#include "tools/forge/tables/ItemRecordWriter.h"

namespace forge {

namespace {

// A launcher with two properties, the second one aimed at one creature type
// and carrying a power.
std::vector<uint8_t> TwoPropertiesAndAnItem(uint16_t propertyIndex) {
    ByteWriter bytes;
    // The leading byte is the number of properties and must match the two written below, because
    // the item record follows them directly.
    bytes.U8(2);
    sItemProperty plain;
    plain.attackBonus = 2;
    plain.bonusType = 3;
    WriteItemProperty(bytes, plain);
    sItemProperty aimed;
    // The one has to be 64 bits wide before the shift, since bit 40 lies outside a 32-bit integer.
    aimed.creatureMask = uint64_t{1} << 40;
    aimed.armorClassBonus = -1;
    aimed.spellList = ITEM_SPELL_POWER;
    aimed.spellIndex = 3;
    WriteItemProperty(bytes, aimed);
    sItemRecord bow;
    bow.kind = ITEM_KIND_LAUNCHER;
    bow.modelIndex = 8;
    bow.iconIndex = 13;
    bow.height = 3;
    bow.width = 1;
    bow.propertyIds[0] = 0;
    // Slot 0 refers to the plain property. This slot takes the index under test: 1 is the aimed
    // property, the last of the table.
    bow.propertyIds[2] = propertyIndex;
    std::memcpy(bow.conversation, "archer", 6);
    bow.itemId = 12;
    WriteItemRecord(bytes, bow);
    return bytes.Take();
}

// An interactive item's save record of the kind, in its closed state, with
// the kind data given.
std::vector<uint8_t> ItemRecord(uint8_t kind, std::initializer_list<uint8_t> kindData, int8_t trapIndex) {
    namespace layout = item_save_layout;
    std::vector<uint8_t> record(layout::RECORD_SIZE, 0);
    record[layout::MODEL_ID] = 68;
    record[layout::STATE] = 19;
    record[layout::BREAKABLE] = 1;
    // The cast keeps the bit pattern, so -1 is stored as 0xFF.
    record[layout::TRAP_INDEX] = static_cast<uint8_t>(trapIndex);
    record[layout::TRAP_ID] = 0xFF;
    record[layout::TRAP_ID + 1] = 0xFF;
    record[layout::INTERACTIVE_TYPE] = kind;
    record[layout::HIT_POINTS] = 12;
    // Bytes are stored from the start of the kind data with no limit applied, so a list must fit
    // that area; the longest one passed here has ten. Bytes not given stay zero.
    size_t at = layout::KIND_DATA;
    for (uint8_t byte : kindData) record[at++] = byte;
    // Four bytes of 0xFF in each slot read as -1 when taken as a signed 32-bit value.
    for (size_t slot = 0; slot < layout::TRAP_ATTEMPT_COUNT; ++slot) {
        for (size_t b = 0; b < 4; ++b) record[layout::TRAP_ATTEMPTS + 4 * slot + b] = 0xFF;
    }
    return record;
}

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    ByteWriter bytes;
    for (int32_t word : words) bytes.I32(word);
    return bytes.Take();
}

// A character record of the version after its actor part (from version
// 34), with two items and an effect at the current version.
std::vector<uint8_t> Character(int32_t version, const CharacterSaveRecord& record, bool carrying) {
    // Versions below 34 consist of the character record alone, and carrying has no effect on them.
    ByteWriter bytes;
    if (version >= 34) {
        // The two counts announce what follows and must change with it: two items, each an
        // inventory entry and then its equipment record, and after them one effect.
        AppendActorPart(bytes, version, 20, 12, carrying ? 2 : 0, carrying ? 1 : 0);
        if (carrying) {
            AppendInventoryEntry(bytes, 1, 0x40, 0);
            AppendEquipmentRecord(bytes, 12, 0, 3);
            AppendInventoryEntry(bytes, 0, 0, 0);
            AppendEquipmentRecord(bytes, 13, 2, 4);
            AppendGameEffect(bytes, 43, 0);
        }
    }
    AppendCharacterRecord(bytes, version, record);
    return bytes.Take();
}

// The consistent starting point for the character inputs: two classes with a level each, and a
// spell count equal to the length of the spell list.
CharacterSaveRecord Mage() {
    CharacterSaveRecord mage;
    mage.race = 2;
    mage.classCount = 2;
    mage.classOrder[0] = 3;
    mage.classOrder[1] = 7;
    mage.classLevel[3] = 4;
    mage.classLevel[7] = 1;
    mage.knownSpells = {1, 2, 3};
    mage.knownSpellCount = 3;
    mage.experience = 7000;
    return mage;
}

// The actor part announces one item and no effects, so exactly one entry and its equipment record
// come before the monster's own record.
std::vector<uint8_t> Monster(const MonsterSaveRecord& record) {
    ByteWriter bytes;
    AppendActorPart(bytes, 37, 15, 9, 1, 0);
    AppendInventoryEntry(bytes, 1, 0x40, 0);
    AppendEquipmentRecord(bytes, 12, 0, 5);
    AppendMonsterRecord(bytes, record);
    return bytes.Take();
}

// Writes as many items as asked, whatever itemCount in the record says. Items are numbered from
// 12, so two items get 12 and 13.
std::vector<uint8_t> Pile(const TreasureSaveRecord& record, int items) {
    ByteWriter bytes;
    AppendTreasureRecord(bytes, record);
    for (int n = 0; n < items; ++n) {
        AppendInventoryEntry(bytes, 0, 0, 0);
        AppendEquipmentRecord(bytes, static_cast<uint16_t>(12 + n), 1, static_cast<uint16_t>(n));
    }
    return bytes.Take();
}

}  // namespace

std::vector<CorpusInput> CharacterSaveCorpus() {
    std::vector<CorpusInput> inputs;
    // The versions lie on both sides of 34: the first four have no actor part, while 35 has one
    // with nothing carried.
    for (int32_t version : {22, 24, 30, 33, 35}) {
        inputs.push_back({"version-" + std::to_string(version), Character(version, Mage(), false)});
    }
    inputs.push_back({"version-37-carrying", Character(37, Mage(), true)});
    CharacterSaveRecord tooManySpells = Mage();
    tooManySpells.knownSpellCount = 60;
    inputs.push_back({"regression-spell-count", Character(37, tooManySpells, false)});
    CharacterSaveRecord unknownClass = Mage();
    unknownClass.classOrder[1] = 9;
    inputs.push_back({"regression-class-id", Character(37, unknownClass, false)});
    ByteWriter effects;
    // Eleven effects are announced and the data ends right there, with neither effects nor a
    // character record after the actor part.
    AppendActorPart(effects, 37, 5, 5, 0, 11);
    inputs.push_back({"regression-effect-count", effects.Take()});
    return inputs;
}

std::vector<CorpusInput> MonsterSaveCorpus() {
    MonsterSaveRecord patrol;
    patrol.recordIndex = 1;
    patrol.behaviourMode = 2;
    patrol.patrolPointCount = 3;
    // Each variant copies the patrol and alters one field, so the three patrol points remain
    // unless the count itself is the change.
    MonsterSaveRecord dead = patrol;
    dead.restoreState = 5;
    MonsterSaveRecord unknown = patrol;
    unknown.recordIndex = 500;
    MonsterSaveRecord badState = patrol;
    badState.restoreState = 99;
    MonsterSaveRecord longPatrol = patrol;
    longPatrol.patrolPointCount = 40;
    return {
        {"patrol", Monster(patrol)},
        {"dead", Monster(dead)},
        {"regression-record-index", Monster(unknown)},
        {"regression-restore-state", Monster(badState)},
        {"regression-patrol-count", Monster(longPatrol)},
    };
}

std::vector<CorpusInput> TreasureSaveCorpus() {
    TreasureSaveRecord labelled;
    labelled.label = 7;
    labelled.itemCount = 2;
    labelled.position[0] = 100.0f;
    TreasureSaveRecord fixed = labelled;
    fixed.modelIndex = 4;
    // The count has to drop to 0 along with the items, as this record is written with an empty
    // pile and is also the base of the far model.
    fixed.itemCount = 0;
    TreasureSaveRecord greedy = labelled;
    // The record claims the largest signed 32-bit count, but only one item is written behind it.
    greedy.itemCount = 0x7FFFFFFF;
    TreasureSaveRecord farModel = fixed;
    farModel.modelIndex = 9999;
    return {
        {"two-items", Pile(labelled, 2)},
        {"fixed-model", Pile(fixed, 0)},
        {"regression-item-count", Pile(greedy, 1)},
        {"regression-model-index", Pile(farModel, 0)},
    };
}

std::vector<CorpusInput> ItemRecordsCorpus() {
    return {
        {"bow", TwoPropertiesAndAnItem(1)},
        // A property index past the table once read beyond it.
        {"regression-property-out-of-range", TwoPropertiesAndAnItem(700)},
    };
}

std::vector<CorpusInput> RulesSaveCorpus() {
    ByteWriter equipment;
    equipment.U16(0);
    equipment.U16(5);
    equipment.U16(42);
    equipment.U8(1);
    equipment.U8(0);
    // In the page words the second value is the count: 5, 3, 0, 2, 4 holds three pages, 0, 2 and
    // 4. The page-count input announces 0x7FFFFFFF and has two words left.
    return {
        {"three-pages", Words({5, 3, 0, 2, 4})},
        {"equipment", equipment.Take()},
        // A page count far beyond the record must end at its last word.
        {"regression-page-count", Words({1, 0x7FFFFFFF, 0, 1})},
        // A page counter at the top of its range once overflowed with the
        // next page.
        {"regression-page-counter", Words({0x7FFFFFFF, 0})},
    };
}

// The portal's marker ends in a zero byte after its two digits, whereas the one without an end
// uses all ten bytes. A trap index of -1 is used where no trap row is meant, and the chest names
// row 6.
std::vector<CorpusInput> ItemSaveCorpus() {
    return {
        {"door", ItemRecord(1, {0, 1, 5, 0, 0, 0, 6, 0, 0, 0}, -1)},
        {"chest", ItemRecord(3, {7, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 6)},
        {"generator", ItemRecord(4, {1, 12, 0, 5, 0, 0, 0, 0xFF, 2}, -1)},
        {"portal", ItemRecord(5, {4, '1', '2', 0}, -1)},
        // An entry marker filling the kind data has no terminator.
        {"regression-entry-without-end", ItemRecord(5, {4, '9', '9', '9', '9', '9', '9', '9', '9', '9'}, -1)},
        // A trap row past the table.
        {"regression-trap-index", ItemRecord(0, {}, 40)},
    };
}

}  // namespace forge
