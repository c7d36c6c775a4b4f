/*
 * Holds the single treasure table, installed as a whole and then searched by index or label.
 * Installing or releasing replaces the records, so pointers from GetTreasureRecord must not be
 * kept across either.
 */
#include "rules/TreasureTables.h"

#include <utility>

#include "core/ByteReader.h"
#include "rules/cDiceSource.h"

namespace {

struct TreasureTable {
    std::vector<sTreasureRecord> records;
    // Tells an installed table with no records from one that was never installed.
    bool loaded = false;
};

TreasureTable table;

}  // namespace

bool ReadTreasureRecord(ByteReader& reader, sTreasureRecord& record) {
    // Filled locally first, so a short read leaves the caller's record unchanged.
    sTreasureRecord read;
    read.label = reader.U16();
    for (sTreasureEntry& entry : read.entries) {
        entry.itemIndex = reader.U16();
        entry.minimum = reader.U16();
        entry.maximum = reader.U16();
    }
    if (!reader.Ok()) return false;
    record = read;
    return true;
}

void InstallTreasureTable(std::vector<sTreasureRecord> records) {
    table.records = std::move(records);
    table.loaded = true;
}

void ReleaseTreasureTable() { table = TreasureTable(); }

bool IsTreasureTableLoaded() { return table.loaded; }

const sTreasureRecord* GetTreasureRecord(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= table.records.size()) return nullptr;
    return &table.records[static_cast<size_t>(index)];
}

int32_t GetTreasureCount() { return static_cast<int32_t>(table.records.size()); }

// With duplicate labels the lowest index wins.
int32_t FindTreasureIndexByLabel(uint16_t label) {
    for (size_t i = 0; i < table.records.size(); ++i) {
        if (table.records[i].label == label) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t RollTreasureCount(const sTreasureEntry& entry) {
    // Equal bounds must return here, since the remainder below would divide by zero.
    if (entry.maximum <= entry.minimum) return entry.minimum;
    return entry.minimum + NextRulesRandom() % (entry.maximum - entry.minimum);
}
