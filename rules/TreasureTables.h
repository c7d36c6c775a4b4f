#pragma once

#include <cstdint>
#include <vector>

#include "rules/ItemTableLayout.h"

class ByteReader;

// An entry's item index meaning no entry, and meaning gold.
constexpr uint16_t TREASURE_NO_ENTRY = 0xFFFF;
constexpr uint16_t TREASURE_GOLD = 0xFFFE;

// One entry of a treasure: an item-table index and the count range (the
// maximum itself is never drawn; for gold, the amount).
struct sTreasureEntry {
    uint16_t itemIndex = TREASURE_NO_ENTRY;
    uint16_t minimum = 0;
    uint16_t maximum = 0;
};

// One row of the treasure table: the loot a treasure label yields.
struct sTreasureRecord {
    uint16_t label = 0;
    sTreasureEntry entries[item_table_layout::TREASURE_ENTRY_COUNT];
};

// Reads one stored record field by field; false (the reader's sticky
// failure) when the bytes run out.
bool ReadTreasureRecord(ByteReader& reader, sTreasureRecord& record);

// The treasure table every world reads, installed with the item tables and
// released with them.
void InstallTreasureTable(std::vector<sTreasureRecord> records);
void ReleaseTreasureTable();
bool IsTreasureTableLoaded();

// Records by index; null outside the table.
const sTreasureRecord* GetTreasureRecord(int32_t index);
int32_t GetTreasureCount();
// The index of the first record with the label, -1 when none.
int32_t FindTreasureIndexByLabel(uint16_t label);

// How many an entry yields: the minimum plus the next rules random value
// modulo (maximum - minimum) when the maximum is greater, else the minimum
// without a draw. The maximum itself is never drawn.
int32_t RollTreasureCount(const sTreasureEntry& entry);
