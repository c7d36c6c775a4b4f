/*
 * Converts an item's save record to and from a fixed sequence of bytes. Read and Write go through
 * the fields in the same order and with the same widths, so a change to one needs the same change
 * in the other, and in RECORD_SIZE if the length changes. Reserved stretches are skipped on
 * reading and zeroed on writing, so whatever they held is not carried over.
 */
#include "rules/itemSaveData.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

namespace layout = item_save_layout;

bool itemSaveData::Read(ByteReader& reader) {
    if (!reader.Has(layout::RECORD_SIZE)) return false;
    // Fields go into a local record first, so a reader that fails halfway leaves the object as it
    // was.
    itemSaveData record;
    for (float& value : record.position) value = reader.F32();
    reader.Skip(layout::RESERVED_A_SIZE);
    record.modelId = reader.U32();
    record.nameIndex = reader.U16();
    record.facing = reader.I16();
    record.alpha = reader.U8();
    record.brightness = reader.U8();
    record.lightingMode = reader.U8();
    record.castsShadow = reader.U8();
    record.tint = reader.U32();
    // The tag is copied at its full array length and no terminator is added, so text that fills
    // the array has none.
    reader.Bytes(record.uniqueTag.data(), record.uniqueTag.size());
    record.state = reader.U8();
    record.pushable = reader.U8();
    record.breakable = reader.U8();
    // Read as signed, so the stored byte 0xFF comes back as the default -1.
    record.trapIndex = reader.I8();
    record.trapId = reader.U16();
    reader.Bytes(record.dialogueName.data(), record.dialogueName.size());
    record.dialogueTrigger = reader.U8();
    record.interactiveType = reader.U8();
    record.hitPoints = reader.I16();
    reader.Bytes(record.kindData.data(), record.kindData.size());
    reader.Skip(layout::RESERVED_B_SIZE);
    record.handle = reader.U32();
    record.trapMarker = reader.U8();
    record.trapNoticed = reader.U8();
    record.trapSpent = reader.U8();
    record.changed = reader.U8();
    for (int32_t& id : record.trapAttempts) id = reader.I32();
    reader.Skip(layout::RESERVED_C_SIZE);
    if (!reader.Ok()) return false;
    *this = record;
    return true;
}

void itemSaveData::Write(ByteWriter& writer) const {
    for (float value : position) writer.F32(value);
    writer.Zeros(layout::RESERVED_A_SIZE);
    writer.U32(modelId);
    writer.U16(nameIndex);
    writer.I16(facing);
    writer.U8(alpha);
    writer.U8(brightness);
    writer.U8(lightingMode);
    writer.U8(castsShadow);
    writer.U32(tint);
    writer.Bytes(uniqueTag.data(), uniqueTag.size());
    writer.U8(state);
    writer.U8(pushable);
    writer.U8(breakable);
    writer.I8(trapIndex);
    writer.U16(trapId);
    writer.Bytes(dialogueName.data(), dialogueName.size());
    writer.U8(dialogueTrigger);
    writer.U8(interactiveType);
    writer.I16(hitPoints);
    writer.Bytes(kindData.data(), kindData.size());
    writer.Zeros(layout::RESERVED_B_SIZE);
    writer.U32(handle);
    writer.U8(trapMarker);
    writer.U8(trapNoticed);
    writer.U8(trapSpent);
    writer.U8(changed);
    for (int32_t id : trapAttempts) writer.I32(id);
    writer.Zeros(layout::RESERVED_C_SIZE);
}
