/*
 * Reads and writes positions and dialogue names by adding field offsets to the start of a member's
 * slot; m must be 0 to 11, so member 2, for example, starts at byte 168.
 */
#include "world/markers/sEncounterRecord.h"

namespace layout = marker_map_layout;

Vector3 sEncounterRecord::GetMemberPosition(uint32_t m) const {
    const size_t start = MemberOffset(m);
    return Vector3(F32(start + layout::MEMBER_X), F32(start + layout::MEMBER_Y), F32(start + layout::MEMBER_Z));
}

void sEncounterRecord::SetMemberPosition(uint32_t m, const Vector3& position) {
    const size_t start = MemberOffset(m);
    SetF32(start + layout::MEMBER_X, position.x);
    SetF32(start + layout::MEMBER_Y, position.y);
    SetF32(start + layout::MEMBER_Z, position.z);
}

Vector3 sEncounterRecord::GetPosition() const {
    return Vector3(F32(layout::ENCOUNTER_X), F32(layout::ENCOUNTER_Y), F32(layout::ENCOUNTER_Z));
}

std::string sEncounterRecord::GetMemberDialogue(uint32_t m) const {
    const size_t start = MemberOffset(m) + layout::MEMBER_DIALOGUE;
    bool allZero = true;
    bool allSet = true;
    for (size_t i = 0; i < 4; ++i) {
        allZero = allZero && U8(start + i) == 0;
        allSet = allSet && U8(start + i) == 0xFF;
    }
    // The first four bytes alone decide: all 0x00 or all 0xFF means no dialogue, while a mix of
    // the two is read as text.
    if (allZero || allSet) return std::string();
    return Text(start, layout::NAME_LENGTH);
}
