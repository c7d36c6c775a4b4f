#include "screens/frontend/ItemInfoText.h"

#include <cstdio>

#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "screens/frontend/ScreenWidgets.h"

namespace {

constexpr size_t TEXT_LIMIT = 1023;
constexpr uint16_t KIND_ALWAYS_KNOWN = 7;
constexpr uint16_t KIND_ARMOUR = 4;
constexpr uint16_t KIND_SHIELD = 5;

std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string ItemName(uint32_t line) {
    const char* name = GetItemName(line);
    return name != nullptr ? name : "";
}

std::string Dice(const sItemRecord& record) {
    if (record.damageDieSides == 0) return std::string();
    std::string text = Format("\n%dD%d", record.damageDiceCount, record.damageDieSides);
    // The bonus is unsigned: it is always written with its plus sign.
    const auto bonus = static_cast<uint8_t>(record.enhancement);
    if (bonus != 0) text += Format("%+d", static_cast<int32_t>(bonus));
    return text;
}

}  // namespace

std::string ItemInfoText(const sInventory* entry) {
    const sItemRecord* record = GetEntryRecord(entry);
    if (record == nullptr) return std::string();
    const CEquipment& item = *entry->item;
    std::string text;
    if (item.identified == 0 && record->kind != KIND_ALWAYS_KNOWN) {
        text = ItemName(record->genericName) + " *" + Dice(*record);
    } else {
        text = ItemName(record->trueName);
        if (record->hasCharges > 0) text += Format(" ( %d )", item.charges);
        text += Dice(*record);
        for (uint16_t property : record->propertyIds) {
            if (property == NO_ITEM_PROPERTY) continue;
            const sItemProperty* row = GetItemProperty(property);
            text += "\n" + (row != nullptr ? ItemName(row->name) : std::string());
        }
        if (record->kind == KIND_ARMOUR || record->kind == KIND_SHIELD) {
            const std::string label = ScreenText(542);
            if (record->armorBonus < 0) text += Format("\n%s: %d", label.c_str(), record->armorBonus);
            if (record->armorBonus > 0) text += Format("\n%s: +%d", label.c_str(), record->armorBonus);
            text += Format("\n%s %d%%", ScreenText(873).c_str(), record->spellFailure);
        }
        if (record->weight != 0) text += Format("\n%s %d", ScreenText(951).c_str(), record->weight);
    }
    if (text.size() > TEXT_LIMIT) text.resize(TEXT_LIMIT);
    return text;
}
