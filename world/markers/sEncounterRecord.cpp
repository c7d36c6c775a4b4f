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
