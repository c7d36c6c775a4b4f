// Item and item-property records of "ZEV.trs": the record readers, the
// check of the installed tables and every bonus an item gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte says how many property records come before the items.
    ByteReader reader(data + 1, size - 1);
    std::vector<sItemProperty> properties;
    for (uint8_t count = data[0]; count > 0; --count) {
        sItemProperty property;
        if (!ReadItemProperty(reader, property)) break;
        properties.push_back(property);
    }
    std::vector<sItemRecord> items;
    sItemRecord record;
    while (ReadItemRecord(reader, record)) items.push_back(record);
    InstallItemTables(std::move(properties), std::move(items), {"name"});
    for (int32_t index = 0; index < GetItemCount(); ++index) {
        const sItemRecord& item = *GetItemRecord(index);
        GetItemName(item.genericName);
        GetItemModelName(item.modelIndex);
        FindItemIndexById(item.itemId);
        CEquipment equipment;
        equipment.itemIndex = static_cast<uint16_t>(index);
        for (int32_t kind = -1; kind <= 44; ++kind) {
            for (int32_t type = 0; type <= 14; ++type) equipment.GetBonus(kind, type);
        }
    }
    ReleaseItemTables();
    return 0;
}
