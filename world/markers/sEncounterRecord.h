#pragma once

#include <cstdint>
#include <string>

#include "core/math/Vector3.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/PackedRecord.h"

// One encounter of a level's marker map as held in memory: a 56-byte
// header and 12 member slots of 56 bytes (member m at 56 + 56 m). The
// header bytes and member values not named here travel unread to the
// encounter and creature code.
class sEncounterRecord : public tPackedRecord<marker_map_layout::ENCOUNTER_RECORD_SIZE> {
public:
    // Byte offset of member m's first field.
    static constexpr size_t MemberOffset(uint32_t m) {
        return marker_map_layout::ENCOUNTER_HEADER_SIZE + size_t{m} * marker_map_layout::MEMBER_SIZE;
    }

    uint32_t GetId() const { return U32(marker_map_layout::ENCOUNTER_ID); }
    // The name by which game flags and conversations refer to it.
    std::string GetName() const { return Text(marker_map_layout::ENCOUNTER_NAME, marker_map_layout::NAME_LENGTH); }
    void SetName(const std::string& name) {
        SetText(marker_map_layout::ENCOUNTER_NAME, marker_map_layout::NAME_LENGTH, name);
    }
    uint16_t GetTreasureId() const { return U16(marker_map_layout::ENCOUNTER_TREASURE); }
    // 128 marks a member count that was rolled already.
    uint8_t GetFlags() const { return U8(marker_map_layout::ENCOUNTER_FLAGS); }
    // The stored number of members; readers refuse more than 12.
    uint32_t GetMemberCount() const { return U32(marker_map_layout::ENCOUNTER_MEMBER_COUNT); }
    void SetMemberCount(uint32_t count) { SetU32(marker_map_layout::ENCOUNTER_MEMBER_COUNT, count); }
    uint8_t GetMinimumMembers() const { return U8(marker_map_layout::ENCOUNTER_MINIMUM); }
    // 0 means all.
    uint8_t GetMaximumMembers() const { return U8(marker_map_layout::ENCOUNTER_MAXIMUM); }

    // Member m (0 to 11).
    uint32_t GetMemberMonsterId(uint32_t m) const { return U32(MemberOffset(m) + marker_map_layout::MEMBER_MONSTER_ID); }
    void SetMemberMonsterId(uint32_t m, uint32_t id) { SetU32(MemberOffset(m) + marker_map_layout::MEMBER_MONSTER_ID, id); }
    bool IsMemberNamed(uint32_t m) const { return U8(MemberOffset(m) + marker_map_layout::MEMBER_NAMED) != 0; }
    int16_t GetMemberHitPoints(uint32_t m) const { return I16(MemberOffset(m) + marker_map_layout::MEMBER_HIT_POINTS); }
    int16_t GetMemberMaxHitPoints(uint32_t m) const {
        return I16(MemberOffset(m) + marker_map_layout::MEMBER_MAX_HIT_POINTS);
    }
    Vector3 GetMemberPosition(uint32_t m) const;
    void SetMemberPosition(uint32_t m, const Vector3& position);
    int16_t GetMemberHeading(uint32_t m) const { return I16(MemberOffset(m) + marker_map_layout::MEMBER_HEADING); }
    std::string GetMemberTag(uint32_t m) const {
        return Text(MemberOffset(m) + marker_map_layout::MEMBER_TAG, marker_map_layout::NAME_LENGTH);
    }
};
