#pragma once

#include "rules/ItemTables.h"

class ByteWriter;

namespace forge {

// Appends the stored form of an item record (72 bytes) or an item-property
// record (30 bytes) of "ZEV.trs".
void WriteItemRecord(ByteWriter& writer, const sItemRecord& record);
void WriteItemProperty(ByteWriter& writer, const sItemProperty& property);

}  // namespace forge
