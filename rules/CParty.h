#pragma once

#include <array>
#include <cstdint>

// The player characters that travel together: up to six member ids in slot
// order, each slot with a fixed colour that tints the member's model and
// marks it in the initiative strip and the party panel. Removing a member
// moves the colours with the ids; the removed member's colour goes to the
// freed last slot, so the next member to join gets it.
class CParty {
public:
    static constexpr int MAX_MEMBERS = 6;
    // Text shown when the last member standing would leave.
    static constexpr int32_t TEXT_LAST_MEMBER = 524;

    CParty();

    // Puts the id into the next slot and tints the member's thing (in the
    // game's world) with the slot's colour, which also becomes its saved
    // tint; false when six members are in the party already.
    bool AddPartyMember(int32_t id);
    // Takes a member out, moving the later members and their colours down.
    // Refused (false) with text 524 for the game object when the party has
    // one member or no other member is up; an id that is not a member is
    // refused with a log line while others are up, else with text 524.
    bool RemovePartyMember(int32_t id);
    // Whether one of the first memberCount ids is the id.
    bool IsMember(int32_t id) const;
    int32_t GetMemberCount() const { return static_cast<int32_t>(memberCount); }
    // The member id in a slot, -1 outside the used slots.
    int32_t GetMember(int index) const;

    uint32_t memberCount = 0;
    std::array<int32_t, MAX_MEMBERS> memberIds;
    // Colour of each slot as 0xAARRGGBB.
    std::array<uint32_t, MAX_MEMBERS> slotColours;
};
