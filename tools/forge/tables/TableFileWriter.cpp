/*
 * Assembles the monster and item tables and their name lists in memory, then writes them as four
 * files. The table builders write the version and the counts themselves and pass one ByteWriter on
 * to the record writers, which append to it in list order.
 */
#include "tools/forge/tables/TableFileWriter.h"

#include "core/ByteWriter.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/tables/ItemRecordWriter.h"
#include "tools/forge/tables/MonsterRecordWriter.h"

namespace forge {

std::vector<uint8_t> BuildMonsterTableFile(const MonsterTableFile& file) {
    ByteWriter writer;
    writer.U32(file.version);
    // Counts the records only. The attacks get no count here; the record's own naturalAttackCount
    // is the one number that tells how many follow.
    writer.U32(static_cast<uint32_t>(file.records.size()));
    for (size_t m = 0; m < file.records.size(); ++m) {
        WriteMonsterRecord(writer, file.records[m]);
        // With 3 records and 1 attack list, only record 0 is followed by attacks. Lists beyond the
        // last record are not written.
        if (m >= file.attacks.size()) continue;
        for (const sNaturalAttack& attack : file.attacks[m]) WriteNaturalAttack(writer, attack);
    }
    return writer.Take();
}

std::vector<uint8_t> BuildItemTableFile(const ItemTableFile& file) {
    ByteWriter writer;
    writer.U32(file.version);
    writer.U32(file.unusedWord);
    // No section offsets are stored, so items and treasures can be found only by reading through
    // the sections before them.
    writer.U32(static_cast<uint32_t>(file.properties.size()));
    for (const sItemProperty& property : file.properties) WriteItemProperty(writer, property);
    writer.U32(static_cast<uint32_t>(file.items.size()));
    for (const sItemRecord& item : file.items) WriteItemRecord(writer, item);
    writer.U32(static_cast<uint32_t>(file.treasures.size()));
    for (const sTreasureRecord& treasure : file.treasures) WriteTreasureRecord(writer, treasure);
    return writer.Take();
}

std::string BuildNameTable(const std::vector<std::string>& names) {
    std::string text;
    // The last name gets its line end too, and an empty list gives an empty text.
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

bool WriteTableFiles(std::string_view folder, const MonsterTableFile& monsters,
                     const std::vector<std::string>& monsterNames, const ItemTableFile& items,
                     const std::vector<std::string>& itemNames) {
    const std::string base = std::string(folder) + "/data/";
    // The chain stops at the first failure: files already written stay, and the later ones are not
    // attempted.
    return WriteFile(base + "monsters.mon", BuildMonsterTableFile(monsters)) &&
           WriteTextFile(base + "str/monsters.str", BuildNameTable(monsterNames)) &&
           WriteFile(base + "ZEV.trs", BuildItemTableFile(items)) &&
           WriteTextFile(base + "str/zev.str", BuildNameTable(itemNames));
}

}  // namespace forge
