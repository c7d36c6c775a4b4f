#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The party: up to six member ids in joining order (-1 for an empty place).
class CParty {
public:
    static constexpr int MAX_MEMBERS = 6;

    CParty();

    // False when six members are in the party already or the id is one of
    // them.
    bool AddPartyMember(int32_t id);
    bool IsMember(int32_t id) const;
    int32_t GetMemberCount() const { return count_; }
    // The member id at a place, -1 for an empty or unknown place.
    int32_t GetMember(int index) const;

private:
    std::array<int32_t, MAX_MEMBERS> members_;
    int32_t count_ = 0;
};
