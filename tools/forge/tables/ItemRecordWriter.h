#pragma once

#include "rules/ItemTables.h"
#include "rules/TreasureTables.h"

class ByteWriter;

namespace forge {

// Appends the stored form of an item record (72 bytes), an item-property
// record (30 bytes) or a treasure record (50 bytes) of "ZEV.trs".
void WriteItemRecord(ByteWriter& writer, const sItemRecord& record);
void WriteItemProperty(ByteWriter& writer, const sItemProperty& property);
void WriteTreasureRecord(ByteWriter& writer, const sTreasureRecord& record);

}  // namespace forge
