/*
 * Ties an item object to one record of the item table, moves its state to and from a save, and
 * works out the bonuses it grants. The link is itemIndex: SetItem stores it, and GetRecord looks
 * the record up afresh on each call, so saving, highlighting and bonus queries depend on the index
 * and keep no copy of the record. LoadFile binds through SetItem first and then lays the saved
 * state over the defaults that call has set. GetBonus also needs the world and ownerId when a
 * property works only against certain creatures.
 */
#include "rules/CEquipment.h"

#include <cstdint>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/math/Vector3.h"
#include "rules/CBrelActor.h"
#include "rules/ItemTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Asking for this bonus type takes a property of any type.
constexpr int32_t ANY_BONUS_TYPE = 14;
constexpr uint64_t ALL_CREATURES = ~uint64_t{0};

// The value a property gives a bonus kind; 0 for kinds it has no byte for.
int32_t PropertyValue(const sItemProperty& property, int32_t kind) {
    // Kinds 0 to 5 are abilities, and a property serves one of them: with abilityIndex 2 and
    // abilityBonus 4 it gives 4 for kind 2 and 0 for kind 1.
    if (kind >= 0 && kind <= 5) return property.abilityIndex == kind ? property.abilityBonus : 0;
    switch (kind) {
        case 12:
            return property.armorClassBonus;
        case 14:
            return property.fortitudeBonus;
        case 15:
            return property.reflexBonus;
        case 16:
            return property.willBonus;
        case 18:
            return property.attackBonus;
        case 19:
            return property.damageBonus;
        case 30:
            return property.bonus30;
        case 40:
            return property.bonus40;
        case 43:
            return property.criticalBonus;
        default:
            return 0;
    }
}

}  // namespace

CEquipment::CEquipment() { thingType = THING_TYPE_EQUIPMENT; }

CEquipment::~CEquipment() = default;

void CEquipment::SetItem(int32_t index, CWorld* owner) {
    const sItemRecord* record = GetItemRecord(index);
    // The lookup comes before any field is written, so a refused index leaves index, charges and
    // model as they were.
    if (record == nullptr) {
        DebugLog(" Received bad equipment reference game may crash\n");
        return;
    }
    itemIndex = static_cast<uint16_t>(index);
    charges = record->initialCharges;
    Create("inventory", THING_TYPE_EQUIPMENT, GetItemModelName(record->modelIndex), owner, Vector3(0.0f, 0.0f, 0.0f));
    identified = 1;
}

const sItemRecord* CEquipment::GetRecord() const { return GetItemRecord(itemIndex); }

bool CEquipment::SaveFile(cFileHandle* file) {
    const sItemRecord* record = GetRecord();
    ByteWriter writer;
    writer.U16(record != nullptr ? record->itemId : 0);
    writer.U16(charges);
    writer.U16(static_cast<uint16_t>(id % SERIAL_MODULUS));
    writer.U8(identified);
    // One byte of padding brings the record to the 8 bytes LoadFile reads: 2 + 2 + 2 + 1 + 1.
    writer.U8(0);
    if (file == nullptr || file->Write(writer.Data().data(), writer.Size(), 1) < 1) {
        DebugLog("CEquipment::SaveFile : Unable to write out EquipmentSaveData to file.");
        return false;
    }
    return true;
}

void CEquipment::SetHighlight(int32_t type, bool on) {
    const sItemRecord* record = GetRecord();
    if (type != 0 || record == nullptr || record->propertyIds[0] == NO_ITEM_PROPERTY) return;
    if (!on) {
        RestoreTint();
        return;
    }
    tint = {0.0f, 0.0f, 0.0f, 1.0f};
    SetLightingMode(LIGHTING_FLAT);
}

bool CEquipment::LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) {
    const bool serialSaved = saveVersion >= EquipmentSaveData::FIRST_SERIAL_VERSION;
    const uint32_t size = serialSaved ? EquipmentSaveData::SIZE : EquipmentSaveData::OLD_SIZE;
    // The buffer has room for the longer record; only the first size bytes are filled and parsed.
    uint8_t bytes[EquipmentSaveData::SIZE] = {};
    if (ReadGameFile(bytes, size, 1, file) < 1) {
        DebugLog("CEquipment::LoadFile: Can't read EquipmentSaveData record.\n");
        return false;
    }
    ByteReader reader(bytes, size);
    EquipmentSaveData saved;
    saved.itemId = reader.U16();
    saved.charges = reader.U16();
    if (serialSaved) {
        saved.serial = reader.U16();
        saved.identified = reader.U8();
    } else {
        // In the short record the flag is a whole word, and a word other than 0 becomes 1.
        saved.identified = static_cast<uint8_t>(reader.U16() != 0);
    }
    const int32_t index = FindItemIndexById(saved.itemId);
    // SetItem resets charges and identified to the record's defaults, so the saved values must be
    // assigned after it.
    if (index >= 0) SetItem(index, owner);
    charges = saved.charges;
    identified = saved.identified;
    if (serialSaved) id = saved.serial;
    return true;
}

int8_t CEquipment::GetBonus(int32_t kind, int32_t type) const {
    const sItemRecord* record = GetRecord();
    if (record == nullptr) return 0;
    for (int slot = item_table_layout::ITEM_PROPERTY_SLOTS - 1; slot >= 0; --slot) {
        const sItemProperty* property = GetItemProperty(record->propertyIds[slot]);
        if (property == nullptr) continue;
        if (property->creatureMask != 0 && property->creatureMask != ALL_CREATURES) {
            const CBrelActor* holder = nullptr;
            if (world != nullptr) {
                holder = dynamic_cast<const CBrelActor*>(world->GetActorList().FindById(static_cast<uint32_t>(ownerId)));
            }
            // Without a holder the whole query ends here, even if a slot not yet tried holds an
            // unrestricted property. An opponent that does not match skips just this slot.
            if (holder == nullptr) return 0;
            // An opponent mask with all its bits set matches no restricted property, although it
            // shares bits with each of them.
            if (holder->opponentTypeMask == ALL_CREATURES || (holder->opponentTypeMask & property->creatureMask) == 0) {
                continue;
            }
        }
        if (property->bonusType != type && type != ANY_BONUS_TYPE) continue;
        const int32_t value = PropertyValue(*property, kind);
        // Slots are not added up: with 1 in slot 0 and 3 in slot 2, both matching, the answer is
        // 3.
        if (value != 0) return static_cast<int8_t>(value);
    }
    return 0;
}
