#include "rules/CParty.h"

CParty::CParty() { members_.fill(-1); }

bool CParty::AddPartyMember(int32_t id) {
    if (count_ >= MAX_MEMBERS || IsMember(id)) return false;
    members_[static_cast<std::size_t>(count_++)] = id;
    return true;
}

bool CParty::IsMember(int32_t id) const {
    for (int index = 0; index < count_; ++index) {
        if (members_[static_cast<std::size_t>(index)] == id) return true;
    }
    return false;
}

int32_t CParty::GetMember(int index) const {
    if (index < 0 || index >= MAX_MEMBERS) return -1;
    return members_[static_cast<std::size_t>(index)];
}
