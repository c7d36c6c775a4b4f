/*
 * Serialises item, item-property and treasure records field by field into a ByteWriter the caller
 * owns. Each function appends at the writer's current end and adds no count or separator, so
 * records are told apart only by their fixed sizes. The order and width of the calls are the file
 * format: swapping two of them, or turning a U8 into a U16, shifts the fields after it.
 */
#include "tools/forge/tables/ItemRecordWriter.h"

#include <cstring>

#include "core/ByteWriter.h"

namespace forge {

// The fields up to selfIdentifying take 56 bytes; the property ids, the conversation and the item
// id fill the other 16 of the 72.
void WriteItemRecord(ByteWriter& writer, const sItemRecord& record) {
    writer.U16(record.kind);
    writer.U32(record.genericName);
    writer.U32(record.trueName);
    writer.I32(record.modelIndex);
    writer.I32(record.iconIndex);
    writer.U32(record.value);
    writer.I16(record.weight);
    writer.U8(record.height);
    writer.U8(record.width);
    writer.U16(record.slotMask);
    writer.U16(record.classMask);
    writer.U8(record.size);
    writer.U8(record.damageTypes);
    writer.U8(record.damageDieSides);
    writer.U8(record.damageDiceCount);
    writer.I8(record.enhancement);
    writer.U8(record.criticalThreat);
    writer.U8(record.criticalMultiplier);
    writer.U16(record.reach);
    writer.F32(record.missileSpeed);
    writer.I8(record.armorBonus);
    writer.U8(record.maxDexterityBonus);
    writer.I8(record.checkPenalty);
    writer.U8(record.spellFailure);
    writer.I8(record.speedAdjustFast);
    writer.I8(record.speedAdjustSlow);
    writer.U8(record.appearance);
    writer.I16(record.missileKind);
    writer.U8(record.hasCharges);
    writer.U8(record.initialCharges);
    writer.U8(record.criticalPath);
    writer.U8(record.selfIdentifying);
    for (uint16_t id : record.propertyIds) writer.U16(id);
    // strnlen stops at the end of the array, so a conversation that fills it without a terminating
    // zero is not read past.
    writer.FixedString(std::string_view(record.conversation, strnlen(record.conversation, sizeof record.conversation)),
                       item_table_layout::ITEM_CONVERSATION_LENGTH);
    writer.U16(record.itemId);
}

void WriteItemProperty(ByteWriter& writer, const sItemProperty& property) {
    writer.U32(property.name);
    // The 64-bit mask goes out as two words, low half first: 0x0000000500000002 is written as 2,
    // then 5.
    writer.U32(static_cast<uint32_t>(property.creatureMask));
    writer.U32(static_cast<uint32_t>(property.creatureMask >> 32));
    writer.I8(property.attackBonus);
    writer.I8(property.damageBonus);
    writer.I8(property.criticalBonus);
    writer.I8(property.armorClassBonus);
    writer.I8(property.fortitudeBonus);
    writer.I8(property.reflexBonus);
    writer.I8(property.willBonus);
    writer.U8(property.abilityIndex);
    writer.I8(property.abilityBonus);
    writer.I8(property.bonus40);
    writer.I8(property.bonus30);
    // Holds the place of bytes that no field of sItemProperty supplies; without them casterLevel
    // and the fields after it would land at lower offsets.
    writer.Zeros(item_table_layout::PROPERTY_UNREAD_LENGTH);
    writer.U8(property.casterLevel);
    writer.U16(property.spellIndex);
    writer.U8(property.bonusType);
    writer.U8(property.spellList);
}

void WriteTreasureRecord(ByteWriter& writer, const sTreasureRecord& record) {
    writer.U16(record.label);
    // Unused entries are written too, 6 bytes each: the 2-byte label and 8 entries make the 50
    // bytes.
    for (const sTreasureEntry& entry : record.entries) {
        writer.U16(entry.itemIndex);
        writer.U16(entry.minimum);
        writer.U16(entry.maximum);
    }
}

}  // namespace forge
