#include <cstring>

#include "core/ByteWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/tables/ItemRecordWriter.h"

namespace forge {

namespace {

// A launcher with two properties, the second one aimed at one creature type
// and carrying a power.
std::vector<uint8_t> TwoPropertiesAndAnItem(uint16_t propertyIndex) {
    ByteWriter bytes;
    bytes.U8(2);
    sItemProperty plain;
    plain.attackBonus = 2;
    plain.bonusType = 3;
    WriteItemProperty(bytes, plain);
    sItemProperty aimed;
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
    bow.propertyIds[2] = propertyIndex;
    std::memcpy(bow.conversation, "archer", 6);
    bow.itemId = 12;
    WriteItemRecord(bytes, bow);
    return bytes.Take();
}

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    ByteWriter bytes;
    for (int32_t word : words) bytes.I32(word);
    return bytes.Take();
}

}  // namespace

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

}  // namespace forge
