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
    // The group engages the party as soon as it is spawned.
    uint8_t GetImmediateEngagement() const { return U8(marker_map_layout::ENCOUNTER_FLAG); }
    // 0 or more: the party engages it with that surprise value (-1 counts
    // as 0); -2: it engages the party; other negative values: both.
    int8_t GetEngagement() const { return I8(marker_map_layout::ENCOUNTER_CODE); }
    // Behaviour mode of the members (0 guard, 1 hunt, 2 patrol, 3 guard),
    // 128 once a network game rolled the member count.
    uint8_t GetBehaviourMode() const { return GetFlags(); }
    void SetBehaviourMode(uint8_t mode) { SetU8(marker_map_layout::ENCOUNTER_FLAGS, mode); }
    bool FightsToTheEnd() const { return U8(marker_map_layout::ENCOUNTER_FIGHT_TO_END) != 0; }
    uint16_t GetRadiusFeet() const { return U16(marker_map_layout::ENCOUNTER_RADIUS); }
    int32_t GetReinforcement() const { return I32(marker_map_layout::ENCOUNTER_REINFORCEMENT); }
    uint8_t GetReinforcementTrigger() const { return U8(marker_map_layout::ENCOUNTER_REINFORCEMENT_TRIGGER); }
    // Allied faction 0 or 1.
    int8_t GetAlliedFaction(int which) const {
        return I8(marker_map_layout::ENCOUNTER_ALLIED_FACTIONS + (which != 0 ? 1 : 0));
    }
    std::string GetConversation() const {
        return Text(marker_map_layout::ENCOUNTER_CONVERSATION, marker_map_layout::NAME_LENGTH);
    }
    Vector3 GetPosition() const;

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
    uint8_t GetMemberAiPreference(uint32_t m, uint32_t index) const {
        return U8(MemberOffset(m) + marker_map_layout::MEMBER_AI_PREFERENCES + index);
    }
    uint16_t GetMemberAwarenessFeet(uint32_t m) const {
        return U16(MemberOffset(m) + marker_map_layout::MEMBER_AWARENESS);
    }
    uint8_t GetMemberState(uint32_t m) const { return U8(MemberOffset(m) + marker_map_layout::MEMBER_STATE); }
    uint16_t GetMemberTreasure(uint32_t m) const { return U16(MemberOffset(m) + marker_map_layout::MEMBER_TREASURE); }
    // The member's dialogue name, empty when the member has none.
    std::string GetMemberDialogue(uint32_t m) const;
    int8_t GetMemberFaction(uint32_t m) const { return I8(MemberOffset(m) + marker_map_layout::MEMBER_FACTION); }
    int8_t GetMemberPatrolCount(uint32_t m) const {
        return I8(MemberOffset(m) + marker_map_layout::MEMBER_PATROL_COUNT);
    }
};
