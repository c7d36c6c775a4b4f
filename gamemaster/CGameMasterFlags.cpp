// The game master's small stores: game flags, rest-marker attendance,
// critical-path items and its record in saved games.
#include <memory>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/ShortName.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterSaveLayout.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace layout = gm_save_layout;

namespace {

// Ids whose state lives in the object-state buffer start with one of these.
bool IsObjectStateId(const char* id) {
    // The test stops at the first byte that differs, so an id shorter than three characters fails
    // at its terminator. "2ZZ" passes, "2Z" and "4ZZ" do not.
    return (id[0] == '1' || id[0] == '2' || id[0] == '3') && id[1] == 'Z' && id[2] == 'Z';
}

// The player characters of the registry in registry order.
template <typename Visit>
void ForEachPlayerCharacter(CWorld& world, Visit visit) {
    // Relies on things of one type standing together in the list: the walk ends at the first thing
    // of another type. The visitor runs before next is read, so it must not unlink the thing.
    for (cRenderedThing* thing = world.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        visit(*thing);
    }
}

void SetAtRestMarker(CWorld* world, int32_t id, bool inside) {
    if (world == nullptr || !IsNetworkGame()) return;
    if (auto* actor = dynamic_cast<cActor*>(FindThing(*world, id))) actor->inGatheringMarker = inside ? 1 : 0;
}

}  // namespace

// Kind and id must both match. The answer -1 covers a missing state, a null id and an unknown flag
// alike.
int32_t CGameMaster::GetGameFlag(const char* id, int32_t kind) const {
    const sGameState* state = GetGameState();
    if (state == nullptr || id == nullptr) return -1;
    for (const sGameFlag* flag = state->gameFlags.get(); flag != nullptr; flag = flag->next.get()) {
        if (flag->kind == kind && SameShortName(flag->identifier, id)) return flag->value;
    }
    return -1;
}

// The first match in list order wins. SetGameFlag hangs new flags at the end, so an older flag of
// the same name hides a newer one of another kind.
int32_t CGameMaster::GetGameFlagOfAnyKind(const char* id) const {
    const sGameState* state = GetGameState();
    if (state == nullptr || id == nullptr) return -1;
    for (const sGameFlag* flag = state->gameFlags.get(); flag != nullptr; flag = flag->next.get()) {
        if (SameShortName(flag->identifier, id)) return flag->value;
    }
    return -1;
}

// True comes back on every path, also for a null id, an object-state id or a missing state, where
// nothing is stored.
bool CGameMaster::SetGameFlag(const char* id, int32_t kind, int8_t value) {
    if (id == nullptr || IsObjectStateId(id)) return true;
    sGameState* state = GetGameState();
    if (state == nullptr) return true;
    CMarkerManager* markers = state->world != nullptr ? state->world->GetMarkerManager() : nullptr;
    if (markers != nullptr) markers->ResetActiveList();
    // Ids match as the reads match them, ignoring letter case, so that a
    // later write in other letters changes the flag a read finds.
    std::unique_ptr<sGameFlag>* link = &state->gameFlags;
    // Walks the owning pointers rather than the flags, so that without a match link ends as the
    // empty pointer at the tail, or at the head of an empty list, and the new flag can be hung
    // there without a special case.
    for (; *link; link = &(*link)->next) {
        sGameFlag& flag = **link;
        if (flag.kind == kind && SameShortName(flag.identifier, id)) {
            flag.value = value;
            return true;
        }
    }
    auto flag = std::make_unique<sGameFlag>();
    // The cast keeps one byte while the search above compares the full number, so a kind has to
    // lie within 0 to 255 to be found again.
    flag->kind = static_cast<uint8_t>(kind);
    for (size_t i = 0; i < sizeof flag->identifier && id[i] != 0; ++i) flag->identifier[i] = id[i];
    flag->value = value;
    *link = std::move(flag);
    return true;
}

// -1 marks a free place. Members of the group among the stored players are counted, and rest is
// allowed once they number the followers plus one: with two followers, three members must be
// present. Players outside the group take a place but do not count. A player already stored ends
// the call before the count.
void CGameMaster::AddPlayerAtMarker(int32_t id) {
    for (int32_t player : markerPlayers) {
        if (player == id) return;
    }
    for (int32_t& player : markerPlayers) {
        if (player != -1) continue;
        player = id;
        break;
    }
    const sGameState* state = GetGameState();
    CWorld* levelWorld = state != nullptr ? state->world : nullptr;
    if (levelWorld == nullptr) return;
    cGroup& group = levelWorld->GetGroup();
    int inside = 0;
    for (int32_t player : markerPlayers) {
        if (player != -1 && group.IsMember(player)) ++inside;
    }
    if (group.IsMember(id)) SetAtRestMarker(levelWorld, id, true);
    if (inside == group.GetFollowerCount() + 1) restAllowed = 1;
}

// A stored player who leaves withdraws the permission to rest at once, without a new count. An id
// that is not stored changes nothing.
void CGameMaster::RemovePlayerAtMarker(int32_t id) {
    for (int32_t& player : markerPlayers) {
        if (player != id) continue;
        player = -1;
        restAllowed = 0;
        const sGameState* state = GetGameState();
        SetAtRestMarker(state != nullptr ? state->world : nullptr, id, false);
        return;
    }
}

bool CGameMaster::AddCriticalPathItem(uint32_t itemId) {
    if (criticalPathItemCount >= MAX_CRITICAL_PATH_ITEMS) {
        DebugLog("WARNING: too many critical path items in reaped list!\n");
        return false;
    }
    criticalPathItems[criticalPathItemCount++] = itemId;
    return true;
}

uint32_t CGameMaster::GetCriticalPathItem(int32_t index) const {
    // 0 stands for no item. The bounds matter because LoadFile fills just the places below the
    // count and leaves older values beyond it.
    return index >= 0 && index < criticalPathItemCount ? criticalPathItems[static_cast<size_t>(index)] : 0;
}

// The record is built in memory and written in one piece. Its field order and padding must match
// what LoadFile reads, so the two change together.
bool CGameMaster::SaveFile(cFileHandle* file) {
    if (file == nullptr) return false;
    ByteWriter out;
    out.U8(restAllowed);
    out.Zeros(layout::REST_VARIANT - 1);
    out.I32(restVariant);
    for (int32_t number : restEncountersA) out.I32(number);
    out.I32(restEncounterCount);
    for (int32_t number : restEncountersB) out.I32(number);
    out.U8(criticalPathItemCount);
    // Pads from behind the count byte to the item offset, the place LoadFile seeks to. The whole
    // array follows whatever the count, which keeps later fields at fixed offsets.
    out.Zeros(layout::CRITICAL_PATH_ITEMS - layout::CRITICAL_PATH_COUNT - 1);
    for (uint32_t item : criticalPathItems) out.U32(item);
    for (int slot = 0; slot < MAX_ENCOUNTERS; ++slot) {
        const CEncounter* encounter = GetEncounter(slot);
        out.I32(encounter != nullptr ? encounter->encounterNumber : -1);
        out.I32(encounterLinks[static_cast<size_t>(slot)]);
    }
    // The party's members first, then the other player characters.
    const CParty& party = GetParty();
    std::vector<int32_t> ids;
    for (int32_t member = 0; member < party.GetMemberCount(); ++member) ids.push_back(party.GetMember(member));
    if (world != nullptr) {
        ForEachPlayerCharacter(*world, [&](cRenderedThing& thing) {
            const int32_t id = static_cast<int32_t>(thing.id);
            // Members are already in the list, so IsMember keeps them from appearing twice, and
            // the size test stops the extra characters at the record's last place.
            if (ids.size() < static_cast<size_t>(MAX_PARTIES) && !party.IsMember(id)) ids.push_back(id);
        });
    }
    out.I32(party.GetMemberCount());
    for (size_t slot = 0; slot < static_cast<size_t>(MAX_PARTIES); ++slot) out.I32(slot < ids.size() ? ids[slot] : -1);
    if (file->Write(out.Data().data(), out.Size(), 1) != 1) {
        DebugLog("CGameMaster::SaveFile : Unable to write out gmSaveData to file.");
        return false;
    }
    return true;
}

// The whole record is read before a field is touched, so a failed read leaves the game master as
// it was.
bool CGameMaster::LoadFile(cFileHandle* file, int32_t version) {
    if (file == nullptr) return false;
    const size_t size = layout::RecordSizeForVersion(version);
    std::vector<uint8_t> bytes(size);
    if (file->Read(bytes.data(), size, 1) != 1) {
        DebugLog("CGameMaster::LoadFile: Can't read gmSaveData record.\n");
        return false;
    }
    ByteReader in(bytes.data(), bytes.size());
    restAllowed = in.U8();
    in.Seek(layout::REST_VARIANT);
    restVariant = in.I32();
    for (int32_t& number : restEncountersA) number = in.I32();
    restEncounterCount = in.I32();
    for (int32_t& number : restEncountersB) number = in.I32();
    // A count past the list's 200 places keeps the 200.
    const uint8_t storedCount = in.U8();
    criticalPathItemCount = storedCount > MAX_CRITICAL_PATH_ITEMS ? MAX_CRITICAL_PATH_ITEMS : storedCount;
    in.Seek(layout::CRITICAL_PATH_ITEMS);
    for (int32_t slot = 0; slot < layout::CRITICAL_PATH_SLOTS; ++slot) {
        const uint32_t item = in.U32();
        // Slots past the count are still read, though not kept, because the encounter links follow
        // directly behind them.
        if (slot < criticalPathItemCount) criticalPathItems[static_cast<size_t>(slot)] = item;
    }
    if (version >= layout::FIRST_LINKS_VERSION) {
        for (int32_t pair = 0; pair < layout::ENCOUNTER_SLOTS; ++pair) {
            const int32_t number = in.I32();
            const int32_t link = in.I32();
            if (number < 0) continue;
            for (uint32_t slot = 0; slot < encounterCount; ++slot) {
                // Links are matched by encounter number, not by slot, so an encounter may sit in
                // another slot than when saved. Encounters must already be in place here; a link
                // whose number is not found is dropped.
                if (encounters[slot] && encounters[slot]->encounterNumber == number) {
                    encounterLinks[slot] = link;
                    break;
                }
            }
        }
    }
    if (version >= layout::FIRST_PARTY_REBUILD_VERSION && world != nullptr) {
        in.Seek(layout::PARTY_COUNT);
        const int32_t storedMembers = in.I32();
        int32_t ids[layout::PARTY_SLOTS];
        for (int32_t& id : ids) id = in.I32();
        // A count outside 0..6 reads as at most the six stored ids.
        const int32_t members = storedMembers < 0 ? 0 : (storedMembers > MAX_PARTIES ? MAX_PARTIES : storedMembers);
        parties[0] = std::make_unique<CParty>();
        for (int32_t slot = 0; slot < MAX_PARTIES; ++slot) {
            const int32_t id = ids[slot];
            // Ids behind the stored member count join as well if they are not -1 and their thing
            // exists. With a count of 2 and three stored characters present in the world, all
            // three are added.
            if ((slot < members || id != -1) && FindThing(*world, id) != nullptr) parties[0]->AddPartyMember(id);
        }
        // Must follow the rebuilding of the party, since characters that are not in it lose player
        // control here.
        ForEachPlayerCharacter(*world, [&](cRenderedThing& thing) {
            if (parties[0]->IsMember(static_cast<int32_t>(thing.id))) return;
            if (auto* actor = dynamic_cast<CBrelActor*>(&thing)) actor->playerControlled = 0;
        });
    }
    return true;
}
