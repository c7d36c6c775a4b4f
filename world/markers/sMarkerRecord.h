#pragma once

#include <cstdint>
#include <string>

#include "core/math/Vector3.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/PackedRecord.h"

// One 133-byte marker of a level's marker map: a position, a type, how it
// triggers, three conditions and 85 bytes of data whose meaning depends on
// the type. The accessors read the fields of each type at their stored
// offsets; the random dungeon and the builders write fields with the
// setters of the packed record.
class sMarkerRecord : public tPackedRecord<marker_map_layout::MARKER_RECORD_SIZE> {
public:
    sMarkerRecord() = default;
    // A copy of the stored record at the bytes.
    explicit sMarkerRecord(const uint8_t* stored) { Assign(stored); }

    // Common part.
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& position);
    uint8_t GetType() const { return U8(marker_map_layout::MARKER_TYPE); }
    void SetType(uint8_t type) { SetU8(marker_map_layout::MARKER_TYPE, type); }
    // 0 once, 1 once per visit, 2 continuous.
    uint8_t GetTriggerMode() const { return U8(marker_map_layout::MARKER_TRIGGER_MODE); }
    uint32_t GetRadius() const { return U32(marker_map_layout::MARKER_RADIUS); }
    // Condition slots 0 to 2: kind (0 empty, 1 dialogue variable, 2 game
    // flag, 3 object state, 4 time of day, 5 conversation), an 8-character
    // name and a value.
    uint8_t GetConditionKind(int slot) const;
    std::string GetConditionName(int slot) const;
    uint8_t GetConditionValue(int slot) const;
    void SetCondition(int slot, uint8_t kind, const std::string& name, uint8_t value);
    // Slot 1 empty and slot 2 a dialogue variable: the conditions are not
    // tested, and an encounter marker of this form carries a spawn time.
    bool IsUnconditional() const { return GetConditionKind(0) == 0 && GetConditionKind(1) == 1; }

    // Type 0, actor starting point: heading in degrees and the start
    // point's number (decimal text, 0 when it holds none).
    int16_t GetStartHeading() const { return I16(marker_map_layout::START_HEADING); }
    int32_t GetStartNumber() const;

    // Types 1 and 2: the figure id of the thing or item's model; -1 for other
    // types and for a model number whose figure id lies beyond the integers.
    int32_t GetFigureId() const;

    // Type 1, non-interactive thing.
    int16_t GetThingAngle(int axis) const;
    std::string GetThingModelName() const;

    // Type 2, interactive item.
    uint8_t GetItemKind() const { return U8(marker_map_layout::ITEM_KIND); }
    std::string GetItemTag() const;
    // The object-state slot of an item whose tag is "1ZZ", "2ZZ" or "3ZZ"
    // followed by a decimal number (spaces before it allowed, none read as
    // 0); -1 for any other tag or type and for a negative number.
    int32_t GetObjectStateSlot() const;
    std::string GetItemConversation() const;
    // Door: its two path nodes (0 or 1).
    uint32_t GetDoorNode(int side) const;
    // Transporter: the number of the start point the party arrives at.
    int32_t GetTransporterStart() const;

    // Type 3, path node: link i (0 to 15), 0xFFFFFFFF for none.
    uint32_t GetNodeId() const { return U32(marker_map_layout::NODE_ID); }
    uint32_t GetNodeLink(int i) const;

    // Type 4, sound.
    std::string GetSoundName() const;

    // Type 5, encounter.
    uint32_t GetEncounterIndex() const { return U32(marker_map_layout::ENCOUNTER_INDEX); }
    int8_t GetSpawnChance() const { return I8(marker_map_layout::ENCOUNTER_CHANCE); }

    // Type 8, dialogue: the conversation's name.
    std::string GetDialogueName() const;

    // Type 9, encounter area: entry i (0 to 9) of the first or second list.
    int32_t GetAreaEncounter(int list, int i) const;

    // Type 10, light: colour as packed ARGB.
    float GetLightRange() const { return F32(marker_map_layout::LIGHT_RANGE); }
    uint32_t GetLightColour() const { return U32(marker_map_layout::LIGHT_COLOUR); }
};
