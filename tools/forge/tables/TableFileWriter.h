#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"

namespace forge {

// The monster database "monsters.mon": each record is followed by the
// attacks of its list (the record's attack count is written as given, so a
// fixture may make them disagree).
struct MonsterTableFile {
    uint32_t version = monster_table_layout::FILE_VERSION;
    std::vector<sMonsterRecord> records;
    std::vector<std::vector<sNaturalAttack>> attacks;
};

// The item tables "ZEV.trs".
struct ItemTableFile {
    uint32_t version = item_table_layout::FILE_VERSION;
    uint32_t unusedWord = 0;
    std::vector<sItemProperty> properties;
    std::vector<sItemRecord> items;
    std::vector<sTreasureRecord> treasures;
};

std::vector<uint8_t> BuildMonsterTableFile(const MonsterTableFile& file);
std::vector<uint8_t> BuildItemTableFile(const ItemTableFile& file);
// A name table: one name per line, lines ended by CR LF.
std::string BuildNameTable(const std::vector<std::string>& names);

// Writes "data/monsters.mon", "data/str/monsters.str", "data/ZEV.trs" and
// "data/str/zev.str" under the folder; false when a file cannot be written.
bool WriteTableFiles(std::string_view folder, const MonsterTableFile& monsters,
                     const std::vector<std::string>& monsterNames, const ItemTableFile& items,
                     const std::vector<std::string>& itemNames);

}  // namespace forge
