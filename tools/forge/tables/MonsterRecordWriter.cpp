/*
 * Serialises monster records and natural attacks into a ByteWriter, the monster with zero padding
 * up to named offsets and the attack as a plain run of bytes. Offsets count from where the record
 * begins in the writer, so records can follow one another in one buffer. The calls must stay in
 * rising offset order, because bytes are only ever appended.
 */
#include "tools/forge/tables/MonsterRecordWriter.h"

#include "core/ByteWriter.h"

namespace forge {

namespace layout = monster_table_layout;

void WriteMonsterRecord(ByteWriter& writer, const sMonsterRecord& record) {
    const size_t start = writer.Size();
    // Pads with zeros up to an offset within the record. With start 8, 31 record bytes written and
    // offset 40, it adds 8 + 40 - 39 = 9 zeros. The offset must not lie before the current end:
    // the unsigned subtraction would wrap to a huge count.
    const auto at = [&](size_t offset) { writer.Zeros(start + offset - writer.Size()); };
    writer.U32(record.nameLine);
    writer.U32(record.figureType);
    writer.U32(record.textureVariant);
    writer.U8(record.sizeCategory);
    writer.U32(record.typeMaskLow);
    writer.U32(record.typeMaskHigh);
    writer.U32(record.experienceValue);
    writer.U8(record.hitDieSides);
    writer.U8(record.hitDice);
    writer.I8(record.hitPointBonus);
    writer.I8(record.initiative);
    writer.I16(record.speed);
    at(layout::ARMOR_CLASS);
    writer.U8(record.armorClass);
    at(layout::MELEE_ATTACK_BONUS);
    writer.I8(record.meleeAttackBonus);
    writer.I8(record.rangedAttackBonus);
    writer.U8(record.naturalAttackCount);
    at(layout::DAMAGE_THRESHOLD);
    writer.U8(record.damageThreshold);
    writer.U32(record.qualityMask);
    // Bytes takes the count from the layout, not from the array, so the array must hold at least
    // that many elements.
    writer.Bytes(record.qualitySaveBonus, layout::QUALITY_BITS);
    at(layout::SPELL_RESISTANCE);
    writer.I8(record.spellResistance);
    at(layout::ALIGNMENT);
    writer.U8(record.alignment);
    at(layout::SAVE_BASE);
    writer.Bytes(record.saveBase, layout::SAVE_KINDS);
    writer.Bytes(record.abilityScore, layout::ABILITIES);
    writer.U16(record.treasureLabel);
    writer.Bytes(record.powers, layout::POWER_SLOTS);
    writer.Bytes(record.powerRecharge, layout::POWER_SLOTS);
    at(layout::ARCANE_SPELLS);
    for (int16_t spell : record.arcaneSpells) writer.I16(spell);
    for (int16_t spell : record.divineSpells) writer.I16(spell);
    writer.Bytes(record.aiPreferences, layout::AI_PREFERENCE_COUNT);
    writer.Bytes(record.classId, layout::CLASS_SLOTS);
    writer.Bytes(record.classLevel, layout::CLASS_SLOTS);
    at(layout::FEAT_MASK);
    writer.U32(record.featMask);
    writer.Bytes(record.skillValue, layout::SKILLS);
    writer.Bytes(record.animationVariant, layout::ANIMATION_STATES);
    // The id's four bytes close the record, from offset 224 to 228.
    at(layout::MONSTER_ID);
    writer.U32(record.monsterId);
}

void WriteNaturalAttack(ByteWriter& writer, const sNaturalAttack& attack) {
    writer.U8(attack.kind);
    writer.U8(attack.recharge);
    // The third byte has no field in sNaturalAttack; writing it puts reach at offset 3 and brings
    // the total to 9 bytes.
    writer.U8(0);
    writer.U16(attack.reach);
    writer.U8(attack.nextAttack);
    writer.U8(attack.damageDieSides);
    writer.U8(attack.damageDiceCount);
    writer.U8(attack.damageBonus);
}

}  // namespace forge
