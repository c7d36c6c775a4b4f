#pragma once

#include "rules/MonsterTables.h"

class ByteWriter;

namespace forge {

// Appends the stored form of a monster record of "monsters.mon" (228 bytes,
// the bytes no field names zero) or a natural attack (9 bytes).
void WriteMonsterRecord(ByteWriter& writer, const sMonsterRecord& record);
void WriteNaturalAttack(ByteWriter& writer, const sNaturalAttack& attack);

}  // namespace forge
