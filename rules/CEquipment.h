#pragma once

#include <cstdint>

#include "things/cRenderedThing.h"

class CWorld;
class cFileHandle;
struct sItemRecord;

// The save record of an equipment object.
struct EquipmentSaveData {
    static constexpr uint32_t SIZE = 8;
    // Saves of version 26 and older hold 6 bytes: item id, charges and the
    // identified flag as a 16-bit word.
    static constexpr uint32_t OLD_SIZE = 6;
    static constexpr int32_t FIRST_SERIAL_VERSION = 27;

    uint16_t itemId = 0;
    uint16_t charges = 0;
    // The item's thing id modulo 600000000.
    uint16_t serial = 0;
    uint8_t identified = 0;
};

// The world object of an item (registry type 6), bound to one record of the
// item table. Its holder's inventory entry refers to it and its owner id
// names the holder.
class CEquipment : public cRenderedThing {
public:
    // The part of a thing id that is its serial in a save.
    static constexpr uint32_t SERIAL_MODULUS = 600000000;

    CEquipment();
    ~CEquipment() override;

    // Binds the object to a record of the item table: its initial charges,
    // identified, and its model ("nomodel.wsm" without one) created in the
    // world at the origin. An index at or beyond the item count is logged and
    // leaves the object unbound (item index 0, no model).
    void SetItem(int32_t index, CWorld* owner);
    // The bound record, null when the item tables hold no record there.
    const sItemRecord* GetRecord() const;
    const sItemRecord* GetEquipmentRecord() const override { return GetRecord(); }

    int32_t GetOwnerId() const override { return ownerId; }
    void SetOwnerId(int32_t id) override { ownerId = id; }
    // The magic glow: highlight type 0 on a magic item (its first property
    // set) tints it blue and draws it flat; off restores the saved tint.
    // Other types and plain items keep their look.
    void SetHighlight(int32_t type, bool on) override;

    // Writes the save record; false with a log line when the write fails.
    bool SaveFile(cFileHandle* file) override;
    // Reads the save record of a save of the given version (6 bytes before
    // version 27, else 8) and binds the first record with the saved item id
    // (none found: the object stays unbound); then charges and identified
    // take the saved values, and from version 27 the thing id the saved
    // serial. False with a log line on a short read.
    virtual bool LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion);
    using cRenderedThing::LoadFile;

    // The item's bonus of a kind and bonus type from its properties: the
    // three property slots are tried from the last to the first, and the
    // first property that counts and gives the kind a value other than 0
    // decides. A property counts when it works against every creature, or
    // against a creature type the holder's current opponent has (no holder:
    // 0), and its bonus type is the type asked or the type asked is 14 (any).
    int8_t GetBonus(int32_t kind, int32_t type) const;

    // Record index in the item table.
    uint16_t itemIndex = 0;
    uint16_t charges = 0;
    // The true name is known.
    uint8_t identified = 1;
    // Set while a holder carries the item.
    uint8_t carried = 0;
    // The thing that carries the item, -1 when none.
    int32_t ownerId = -1;
};
