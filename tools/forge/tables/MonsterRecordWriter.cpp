#include "tools/forge/tables/MonsterRecordWriter.h"

#include "core/ByteWriter.h"

namespace forge {

namespace layout = monster_table_layout;

void WriteMonsterRecord(ByteWriter& writer, const sMonsterRecord& record) {
    const size_t start = writer.Size();
    const auto at = [&](size_t offset) { writer.Zeros(start + offset - writer.Size()); };
    writer.U32(record.nameLine);
    at(layout::FIGURE_TYPE);
    writer.U32(record.figureType);
    writer.U32(record.textureVariant);
    at(layout::HIT_DIE_SIDES);
    writer.U8(record.hitDieSides);
    writer.U8(record.hitDice);
    writer.I8(record.hitPointBonus);
    at(layout::NATURAL_ATTACK_COUNT);
    writer.U8(record.naturalAttackCount);
    at(layout::QUALITY_MASK);
    writer.U32(record.qualityMask);
    at(layout::TREASURE_LABEL);
    writer.U16(record.treasureLabel);
    at(layout::AI_PREFERENCES);
    writer.Bytes(record.aiPreferences, layout::AI_PREFERENCE_COUNT);
    at(layout::MONSTER_ID);
    writer.U32(record.monsterId);
}

void WriteNaturalAttack(ByteWriter& writer, const sNaturalAttack& attack) {
    writer.U8(attack.kind);
    writer.U8(attack.recharge);
    writer.U8(0);
    writer.U16(attack.reach);
    writer.U8(attack.nextAttack);
    writer.U8(attack.damageDieSides);
    writer.U8(attack.damageDiceCount);
    writer.U8(attack.damageBonus);
}

}  // namespace forge
