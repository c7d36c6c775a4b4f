/*
 * Appends the rules' sections of a save to a writer owned by the caller. Most functions write
 * their fields in sequence and pad with zeros to a fixed size or offset, measured from where the
 * record began. The character record is instead filled in a buffer, because its offsets change
 * with the version. Counts passed to AppendActorPart are promises: the caller appends the matching
 * entries, equipment records and effects afterwards.
 */
#include "tools/forge/saves/RulesSaveWriter.h"

#include "core/ByteWriter.h"
#include "rules/RulesSaveLayout.h"

namespace forge {

namespace layout = rules_save_layout;

void AppendActorPart(ByteWriter& writer, int32_t version, int32_t maxHitPoints, int32_t hitPoints, uint32_t items,
                     uint8_t effects) {
    // The pages: counter and count.
    writer.I32(0);
    writer.I32(0);
    // Measured after the two page words, so that the padding at the end counts the rules record
    // alone.
    const size_t start = writer.Size();
    const bool longForm = version >= layout::brel::FIRST_LONG_VERSION;
    writer.I32(maxHitPoints);
    writer.I32(hitPoints);
    writer.I32(0);
    writer.I32(0);
    writer.Zeros(2 * layout::brel::SPELL_LEVELS);
    // The item count is four bytes wide in the long form and one byte in the short, which can
    // express at most 255. The effect count moves with it.
    if (longForm) {
        writer.U32(items);
    } else {
        writer.U8(static_cast<uint8_t>(items));
    }
    writer.U8(effects);
    // Fills the rest of the chosen form with zeros. The size must be no smaller than what is
    // already written, since the subtraction is unsigned.
    writer.Zeros((longForm ? layout::brel::SIZE : layout::brel::SHORT_SIZE) - (writer.Size() - start));
}

// An entry is 16 bytes long, with the slot mask at offset 6 and the page at offset 10.
void AppendInventoryEntry(ByteWriter& writer, uint8_t equipped, uint16_t slotMask, uint8_t page) {
    writer.U32(0);
    writer.U8(equipped);
    writer.U8(0);
    writer.U16(slotMask);
    writer.U8(0);
    writer.U8(0);
    writer.U8(page);
    writer.U8(0);
    writer.U32(0);
}

// Eight bytes: three 16-bit words and two single bytes.
void AppendEquipmentRecord(ByteWriter& writer, uint16_t itemId, uint16_t charges, uint16_t serial) {
    writer.U16(itemId);
    writer.U16(charges);
    writer.U16(serial);
    writer.U8(1);
    writer.U8(0);
}

void AppendGameEffect(ByteWriter& writer, int16_t type, int32_t duration) {
    const size_t start = writer.Size();
    writer.I16(-1);
    writer.I16(type);
    writer.F32(0.0f);
    writer.F32(0.0f);
    writer.I32(duration);
    // The fields above take 16 bytes; zeros make up the remainder of the record.
    writer.Zeros(layout::game_effect::SIZE - (writer.Size() - start));
}

void AppendCharacterRecord(ByteWriter& writer, int32_t version, const CharacterSaveRecord& record) {
    const layout::pc::Layout& form = layout::pc::LayoutForVersion(version);
    // Starting from zeros means that every field not set below is stored as 0.
    std::vector<uint8_t> bytes(form.size, 0);
    const auto put = [&](size_t offset, const void* data, size_t size) {
        const auto* source = static_cast<const uint8_t*>(data);
        for (size_t n = 0; n < size; ++n) bytes[offset + n] = source[n];
    };
    // Stores the low byte first, whatever the host's byte order: 0x1234 with width 2 becomes 0x34,
    // 0x12.
    const auto word = [&](size_t offset, uint32_t value, size_t width) {
        for (size_t n = 0; n < width; ++n) bytes[offset + n] = static_cast<uint8_t>(value >> (8 * n));
    };
    bytes[layout::pc::RACE] = record.race;
    bytes[layout::pc::CLASS_COUNT] = record.classCount;
    // NONE marks a field that this version's layout lacks. The check has to come before the write,
    // as NONE is no offset into the buffer.
    if (form.lobbyFlag != layout::pc::NONE) bytes[form.lobbyFlag] = record.lobbyFlag;
    if (form.ownerSlot != layout::pc::NONE) bytes[form.ownerSlot] = 0xFF;
    put(form.classOrder, record.classOrder.data(), record.classOrder.size());
    put(form.classLevel, record.classLevel.data(), record.classLevel.size());
    put(form.abilityScore, record.abilityScore.data(), record.abilityScore.size());
    word(form.featBits, record.featBits, 4);
    word(form.experience, record.experience, 4);
    // Spells beyond the available slots are dropped, so they cannot run over the fields behind the
    // list. Unused slots stay 0.
    for (size_t n = 0; n < record.knownSpells.size() && n < layout::pc::KNOWN_SPELL_SLOTS; ++n) {
        word(form.knownSpells + 2 * n, record.knownSpells[n], 2);
    }
    word(form.knownSpellCount, record.knownSpellCount, 2);
    // The width varies with the layout; the value is a single byte, so any further bytes are 0.
    word(form.fromNonPlayer, record.fromNonPlayer, form.fromNonPlayerWidth);
    if (form.rosterBacked != layout::pc::NONE) word(form.rosterBacked, record.rosterBacked, 2);
    if (form.unspentSkillPoints != layout::pc::NONE) word(form.unspentSkillPoints, record.unspentSkillPoints, 2);
    if (form.keptWord != layout::pc::NONE) word(form.keptWord, 0xFFFFFFFFu, 4);
    writer.Bytes(bytes.data(), bytes.size());
}

void AppendMonsterRecord(ByteWriter& writer, const MonsterSaveRecord& record) {
    const size_t start = writer.Size();
    writer.U16(record.recordIndex);
    writer.I8(record.behaviourMode);
    writer.I8(record.faction);
    writer.I32(record.encounterId);
    writer.Zeros(layout::monster::AI_PREFERENCE_COUNT);
    writer.U8(record.patrolPointCount);
    // Pads up to a fixed offset instead of by a fixed amount, so the patrol index lands in its
    // place whatever the preference count is. The fields before it must not reach past that
    // offset.
    writer.Zeros(layout::monster::PATROL_INDEX - (writer.Size() - start));
    writer.U8(record.patrolIndex);
    writer.U8(record.visible);
    writer.Zeros(2);
    writer.I32(record.restoreState);
}

void AppendTreasureRecord(ByteWriter& writer, const TreasureSaveRecord& record) {
    writer.U32(record.marker);
    writer.I32(record.label);
    writer.U32(record.itemCount);
    writer.I32(record.modelIndex);
    // Upright: the first orientation row up, the second along y.
    for (float value : {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}) writer.F32(value);
    // The position closes the record, after 16 bytes of fields and 24 of orientation, for 52 bytes
    // in all.
    for (float value : record.position) writer.F32(value);
}

}  // namespace forge
