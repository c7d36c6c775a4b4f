/*
 * Keeps the party's member ids packed in the first memberCount slots, together with a colour for
 * each slot. Members are held as ids and looked up in the game's world when needed, so a member
 * without a thing there keeps its slot but counts as not up. Refusals are told to the player
 * through the message queue or logged.
 */
#include "rules/CParty.h"

#include <cstddef>

#include "core/DebugLog.h"
#include "core/cMessageManager.h"
#include "core/math/ColorValue.h"
#include "core/sGameState.h"
#include "rules/CBrelActor.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr std::array<uint32_t, CParty::MAX_MEMBERS> SLOT_COLOURS = {
    0xFF0000B7, 0xFF007F06, 0xFF7A006C, 0xFFB9BA12, 0xFF0A7EAD, 0xFFCF5C09,
};

cRenderedThing* FindThing(int32_t id) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return nullptr;
    return state->world->GetActorList().FindById(static_cast<uint32_t>(id));
}

bool IsUp(int32_t id) {
    const auto* actor = dynamic_cast<const CBrelActor*>(FindThing(id));
    return actor != nullptr && actor->GetHitPoints() >= 1;
}

void ShowLastMemberText() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    queue->PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, CParty::TEXT_LAST_MEMBER, 0, 0,
                       0, 0, 0, 0, true, 0, 0, 0, 0, 0);
}

}  // namespace

CParty::CParty() : slotColours(SLOT_COLOURS) { memberIds.fill(-1); }

bool CParty::AddPartyMember(int32_t id) {
    if (memberCount >= MAX_MEMBERS) return false;
    memberIds[memberCount] = id;
    // A member whose thing is not found joins untinted.
    if (cRenderedThing* thing = FindThing(id)) {
        ColorFromARGB(thing->tint, slotColours[memberCount]);
        // The slot's colour is the member's own: a highlight or a cursor's
        // pulse that restores the saved tint brings it back, not the
        // colour the member had before it joined.
        thing->SaveTint();
    }
    ++memberCount;
    return true;
}

bool CParty::RemovePartyMember(int32_t id) {
    // Tested before the id, so a party of one is refused even for an id that is not in it.
    if (memberCount == 1) {
        ShowLastMemberText();
        return false;
    }
    int32_t slot = -1;
    bool otherUp = false;
    for (uint32_t index = 0; index < memberCount; ++index) {
        // The leaving member never counts for otherUp, so its own hit points cannot allow the
        // removal.
        if (memberIds[index] == id) {
            if (slot == -1) slot = static_cast<int32_t>(index);
        } else if (IsUp(memberIds[index])) {
            otherUp = true;
        }
    }
    if (slot == -1) {
        if (otherUp) {
            DebugLog("WARNING: CParty::RemovePartyMember could not find party-member to remove");
        } else {
            ShowLastMemberText();
        }
        return false;
    }
    if (!otherUp) {
        ShowLastMemberText();
        return false;
    }
    // Saved before the shift overwrites its slot. Removing the first of three turns ids A B C into
    // B C and colours 1 2 3 into 2 3 1; the next member joins at index 2 with colour 1.
    const uint32_t colour = slotColours[static_cast<size_t>(slot)];
    for (uint32_t index = static_cast<uint32_t>(slot); index + 1 < memberCount; ++index) {
        memberIds[index] = memberIds[index + 1];
        slotColours[index] = slotColours[index + 1];
    }
    slotColours[memberCount - 1] = colour;
    --memberCount;
    return true;
}

bool CParty::IsMember(int32_t id) const {
    for (uint32_t index = 0; index < memberCount && index < MAX_MEMBERS; ++index) {
        if (memberIds[index] == id) return true;
    }
    return false;
}

int32_t CParty::GetMember(int index) const {
    if (index < 0 || static_cast<uint32_t>(index) >= memberCount) return -1;
    return memberIds[static_cast<size_t>(index)];
}
