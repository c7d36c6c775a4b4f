/*
 * Stores a carried item as a fixed 16-byte entry followed by the item's own record, and rebuilds
 * both on loading. Saving and loading must keep that order, because the item's record is read from
 * where the entry ends. Pointers are not stored: the loader links the entry to a new item and to
 * the list.
 */
#include "rules/InventoryEntryFile.h"

#include <cstdint>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/RulesSaveLayout.h"

namespace layout = rules_save_layout::inventory_entry;

bool WriteInventoryEntry(cFileHandle* file, const sInventory& entry) {
    ByteWriter writer;
    // Zero in place of the item pointer; the U32 at the end stands for the next-entry link. The
    // calls in between must keep their order, as the reader takes the fields in the same sequence.
    writer.U32(0);
    writer.U8(entry.equipped);
    writer.U8(entry.flag);
    writer.U16(entry.slotMask);
    writer.U8(entry.row);
    writer.U8(entry.column);
    writer.U8(entry.page);
    writer.U8(0);
    writer.U32(0);
    return file != nullptr && file->Write(writer.Data().data(), writer.Size(), 1) >= 1;
}

bool ReadInventoryEntry(cFileHandle* file, sInventory& entry) {
    uint8_t bytes[layout::SIZE];
    if (file == nullptr || ReadGameFile(bytes, layout::SIZE, 1, file) < 1) return false;
    ByteReader reader(bytes, layout::SIZE);
    // Skips the item word, which has no meaning after loading.
    reader.Seek(layout::EQUIPPED);
    entry.equipped = reader.U8();
    entry.flag = reader.U8();
    entry.slotMask = reader.U16();
    entry.row = reader.U8();
    entry.column = reader.U8();
    entry.page = reader.U8();
    return true;
}

bool SaveCarriedItem(cFileHandle* file, const sInventory& entry, const char* entryFailure) {
    if (!WriteInventoryEntry(file, entry)) {
        DebugLog("%s", entryFailure);
        return false;
    }
    // A save without the item's record could not be read back.
    return entry.item != nullptr && entry.item->SaveFile(file);
}

sInventory* LoadCarriedItem(cFileHandle* file, CWorld* owner, int32_t saveVersion, std::unique_ptr<sInventory>& list,
                            std::vector<std::unique_ptr<CEquipment>>& owned, const char* entryFailure) {
    auto entry = std::make_unique<sInventory>();
    if (!ReadInventoryEntry(file, *entry)) {
        DebugLog("%s", entryFailure);
        return nullptr;
    }
    auto item = std::make_unique<CEquipment>();
    if (!item->LoadFile(file, owner, saveVersion)) return nullptr;
    // The entry only points at the item, while owned keeps it alive, so owned must outlast the use
    // of the list. Both are changed only after the two reads succeed, so a failed load leaves them
    // as they were.
    entry->item = item.get();
    owned.push_back(std::move(item));
    std::unique_ptr<sInventory>* link = &list;
    while (*link) link = &(*link)->next;
    *link = std::move(entry);
    // The list owns the entry; the caller gets a borrowed pointer.
    return link->get();
}
