/*
 * Fires level markers when chosen things come within their radius, and remembers them in two
 * lists: active for those that fired, pending for those whose conditions failed. Update works as
 * mark and sweep: it clears the present flags, lets ActivateMarkersNear set them again around the
 * things that matter in the current combat state, then compacts both lists. A network server
 * announces fired network markers through SendMarkerFired, while AddActiveMarker fires one named
 * marker without testing range or conditions. List entries are raw record pointers, so the records
 * must stay readable while the lists hold them.
 */
#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "things/cActorList.h"
#include "things/cThingRelations.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerConditions.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerTriggering.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/detail/MarkerGame.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

// The throttle of the activation pass, shared by every marker manager: the
// pass runs on frames 5 to 10 of every ten, and on every frame of a burst
// that a full scan starts.
int32_t frameCounter = 0;
// Set to 1 by a full scan and cleared when the counter reaches 10; while set, it lets frames 1 to
// 4 through as well.
uint8_t burstFlag = 0;
constexpr int32_t FIRST_THROTTLED_RUN = 5;
constexpr int32_t THROTTLE_PERIOD = 10;

// A null registry and an unknown id look the same to callers, who test the result for null only.
cRenderedThing* FindThing(cActorList* registry, int32_t id) {
    return registry != nullptr ? registry->FindById(static_cast<ThingId>(id)) : nullptr;
}

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

bool SessionRunning() {
    cSystemServices* services = GetSystemServices();
    const cNetworkSession* network = services != nullptr ? services->GetNetworkSession() : nullptr;
    return network != nullptr && network->GetSessionState() == SESSION_STATE_RUNNING;
}

}  // namespace

void CMarkerManager::Update(float elapsed, bool force) {
    static_cast<void>(elapsed);
    const sGameState* state = GetGameState();
    CGameMaster* master = RunningGameMaster();
    if (state == nullptr || master == nullptr) return;
    // The request is used up here: LoadFile sets it, and the next call that gets this far becomes
    // a forced pass with a burst after it.
    if (fullScan != 0) {
        force = true;
        fullScan = 0;
        burstFlag = 1;
    }
    ++frameCounter;
    if (force) {
        // Restarting the count puts the frames after a forced pass at 1 to 4, which are skipped
        // unless the burst flag is set.
        frameCounter = 0;
    } else if (frameCounter < FIRST_THROTTLED_RUN) {
        if (burstFlag == 0) return;
    } else if (frameCounter >= THROTTLE_PERIOD) {
        // Frame 10 still runs the pass. The next frame then counts as 1, so without a burst four
        // skipped frames follow.
        burstFlag = 0;
        frameCounter = 0;
    }
    // This return must stay ahead of the flag clearing below, so both lists keep their entries
    // while the session is not running.
    if (IsNetworkServer() && !SessionRunning()) return;

    // From here to the compaction, present 0 means not seen in this pass. A return in between
    // would leave the lists half marked.
    for (int e = 0; e < activeCount_; ++e) active_[e].present = 0;
    for (int e = 0; e < pendingCount_; ++e) pending_[e].present = 0;

    // Network combat tests only markers near the selected thing. Partitions around the actors in
    // slots below the local player's slot are gathered first and their counts ignored;
    // ActivateMarkersNear then works from the count of its own gathering.
    if (state->combatState == COMBAT_STATE_COMBAT && state->networkGame != 0) {
        cRenderedThing* selected = FindThing(registry_, registry_ != nullptr ? registry_->GetSelectedId() : -1);
        const cThingRelations* relations = GetThingRelations();
        const int32_t slots = relations != nullptr ? relations->GetLocalPlayerSlot() : 0;
        for (int32_t i = 0; i < slots; ++i) {
            cRenderedThing* actor = FindThing(registry_, relations->GetPlayerSlotActor(i));
            if (actor != nullptr && selected != nullptr && actor != selected) {
                GatherPartitions(PositionOf(*actor), GATHER_RADIUS);
            }
        }
        if (selected != nullptr) ActivateMarkersNear(selected, true, 0);
    } else if (state->combatState == COMBAT_STATE_COMBAT) {
        // If no fight is running, or the current combatant is not found, nothing gets marked and
        // the compaction below empties both lists.
        if (master->IsCombatRunning()) {
            cRenderedThing* current = FindThing(registry_, master->GetCurrentCombatant());
            // The second bound keeps the loop inside the ids array even if the count is larger.
            for (uint32_t c = 0; c < master->combat.combatantCount && c < CCombatSession::MAX_COMBATANTS; ++c) {
                cRenderedThing* other = FindThing(registry_, master->combat.ids[c]);
                if (other != nullptr && other != current) GatherPartitions(PositionOf(*other), GATHER_RADIUS);
            }
            if (current != nullptr) ActivateMarkersNear(current, true, 0);
        }
    } else {
        CParty& party = master->GetParty();
        for (int32_t m = 0; m < party.GetMemberCount(); ++m) {
            auto* member = dynamic_cast<CBrelActor*>(FindThing(registry_, party.GetMember(m)));
            // The cast yields null both for a missing member and for a thing that is no
            // CBrelActor. Members below 1 hit point trigger nothing.
            if (member != nullptr && member->GetHitPoints() >= 1) ActivateMarkersNear(member, true, 0);
        }
    }
    // Cleared only by a pass that gets this far, so suppression outlasts throttled frames and then
    // covers one whole pass.
    suppressFlag = 0;
    CompactActiveList();
    CompactPendingList();
}

// Takes each marker near the thing through a chain of tests, from cheap to costly, and fires those
// that pass. With gather false it reuses partitions already gathered, and count says how many;
// with gather true, count is ignored.
void CMarkerManager::ActivateMarkersNear(cRenderedThing* thing, bool gather, int count) {
    if (thing == nullptr) return;
    const Vector3 point = PositionOf(*thing);
    const int32_t thingId = static_cast<int32_t>(thing->id);
    const int32_t thingType = thing->thingType;
    const int partitions = gather ? GatherPartitions(point, GATHER_RADIUS) : std::min(count, gatheredCount_);
    const float hours = host_ != nullptr ? host_->GetWorldClockHours() : 0.0f;
    for (int p = 0; p < partitions; ++p) {
        const sMarkerPartitionPair pair = gathered_[static_cast<size_t>(p)];
        sMarkerPartitionInfo& entry = *pair.entry;
        // Two limits apply: pair.markers.count covers the records and entry.markerCount covers the
        // states array, both indexed by i.
        for (uint32_t i = 0; i < pair.markers.count && i < entry.markerCount; ++i) {
            const uint8_t* record = GetMarkerRecord(pair.markers, i);
            if (!ShouldFireHere(record)) continue;
            // The comparison is strict: a radius of 10 reaches a thing at distance 9.9 but not one
            // at exactly 10.
            if (!(static_cast<float>(MarkerRadius(record)) > (MarkerPosition(record) - point).Length())) continue;
            const uint8_t mode = MarkerTriggerMode(record);
            // Markers of modes other than 2 fire once and are then held back by their state byte.
            // Mode 2 ignores that byte and relies on the active list instead.
            if (mode != 2 && entry.states[i] != 0) continue;
            // A marker already waiting is only marked present. Its conditions are not tested again
            // until it has left the pending list, which takes a pass in which no tested thing is
            // in its radius.
            if (MarkPending(record)) continue;
            if (!IsUnconditionalMarker(record) && !CheckMarkerConditions(record, hours)) {
                AppendEntry(pending_, pendingCount_, record);
                continue;
            }
            const uint8_t type = MarkerType(record);
            // This precedes the active list test on purpose of order: the presence update is
            // repeated on each pass while a player character stays inside, not just when the area
            // fires.
            if (type == MARKER_TYPE_ENCOUNTER_AREA && mode == 2 && thingType == THING_TYPE_PLAYER_CHARACTER) {
                if (CGameMaster* master = GetGameState() != nullptr ? GetGameState()->gameMaster : nullptr) {
                    if (record[layout::AREA_PRESENCE] != 0) {
                        master->AddPlayerAtMarker(thingId);
                    } else {
                        master->RemovePlayerAtMarker(thingId);
                    }
                }
            }
            // A mode 2 marker still in the active list is refreshed, not fired again. It can fire
            // anew once a pass has dropped it.
            if (mode == 2 && InList(active_, activeCount_, record, true)) continue;
            const bool suppressed = suppressFlag != 0 && (mode == 2 || (mode == 1 && type == MARKER_TYPE_ENCOUNTER));
            // A suppressed marker skips the trigger but is recorded below as if it had fired. A
            // failed trigger leaves state and list untouched, so a later pass tries again.
            if (!suppressed && !TriggerMarker(*this, record, MakeMarkerKey(entry.partition, i), thingType)) continue;
            if (mode != 2) entry.states[i] = 1;
            // Sent after the state is set, so the message carries the new value; for mode 2 it
            // carries the byte unchanged.
            if (IsNetworkServer() && IsNetworkMarker(record)) SendMarkerFired(entry.partition, i, record, entry.states[i]);
            AppendEntry(active_, activeCount_, record);
        }
    }
}

void CMarkerManager::SendMarkerFired(uint32_t partition, uint32_t index, const uint8_t* record, uint8_t state) {
    cSystemServices* services = GetSystemServices();
    if (services == nullptr) return;
    // A slot of -1 tells that no object state goes with the message. Only an item marker whose
    // slot lies inside the buffer replaces it, with the byte read after the marker has fired.
    int32_t slot = -1;
    int32_t value = -1;
    if (MarkerType(record) == MARKER_TYPE_ITEM) {
        const std::span<uint8_t> buffer = GetObjectStateManager().GetBuffer();
        const int32_t named = sMarkerRecord(record).GetObjectStateSlot();
        if (named >= 0 && static_cast<size_t>(named) < buffer.size()) {
            slot = named;
            value = buffer[static_cast<size_t>(named)];
        }
    }
    sGameMessage message;
    message.Set(ADDRESS_NETWORK, 0, ADDRESS_NETWORK, 0, GAMEMESSAGE_NET_MARKER, static_cast<int32_t>(partition),
                static_cast<int32_t>(index), state, slot, value, 0, 0, 0, 0, 0);
    services->SendNetworkMessage(message);
}

// Takes the same five values, in the same order, as SendMarkerFired puts in its message. Slot and
// marker are both checked before anything is written, so a rejected call changes nothing.
bool CMarkerManager::AddActiveMarker(int32_t partition, int32_t index, int32_t state, int32_t slot, int32_t value) {
    const std::span<uint8_t> buffer = GetObjectStateManager().GetBuffer();
    if (slot > -1 && static_cast<size_t>(slot) >= buffer.size()) {
        DebugLog("CMarkerManager::AddActiveMarker : (WARNING) : object-state slot %d lies outside the buffer.\n",
                 static_cast<int>(slot));
        return false;
    }
    sMarkerPartitionPair pair;
    if (!GetPartition(partition, pair) || index < 0 || static_cast<uint32_t>(index) >= pair.markers.count) {
        DebugLog("CMarkerManager::AddActiveMarker : (WARNING) : partition %d has no marker %d.\n",
                 static_cast<int>(partition), static_cast<int>(index));
        return false;
    }
    // Written before the trigger, so the marker fires with the given object state already in
    // place.
    if (slot > -1) buffer[static_cast<size_t>(slot)] = static_cast<uint8_t>(value);
    const uint8_t* record = GetMarkerRecord(pair.markers, static_cast<uint32_t>(index));
    TriggerMarker(*this, record, MakeMarkerKey(static_cast<uint32_t>(partition), static_cast<uint32_t>(index)),
                  THING_TYPE_PLAYER_CHARACTER);
    pair.entry->states[index] = state != 0 ? 1 : 0;
    // A full list makes the call return false although the marker has fired and its state is set.
    if (!AppendEntry(active_, activeCount_, record)) {
        DebugLog("WARNING: exceeded max active markers!\n");
        return false;
    }
    return true;
}

bool CMarkerManager::MarkPending(const uint8_t* record) { return InList(pending_, pendingCount_, record, true); }

// Compares record addresses, not contents. With markPresent the lookup also saves the entry from
// this pass's compaction.
bool CMarkerManager::InList(sMarkerListEntry* list, int count, const uint8_t* record, bool markPresent) {
    for (int e = 0; e < count; ++e) {
        if (list[e].record != record) continue;
        if (markPresent) list[e].present = 1;
        return true;
    }
    return false;
}

// Does not look for duplicates; callers do that first. The new entry starts as present, so it
// survives the compaction of the pass that added it.
bool CMarkerManager::AppendEntry(sMarkerListEntry* list, int& count, const uint8_t* record) {
    if (count >= MAX_LIST_ENTRIES) return false;
    list[count].record = record;
    list[count].present = 1;
    ++count;
    return true;
}

void CMarkerManager::CompactActiveList() {
    // When one encounter area leaves the list, every encounter area leaves
    // with it.
    bool areaRemoved = false;
    bool removed = true;
    // Removing an entry slides the next one into its place, where the loop steps over it, and an
    // area may have to go after it was passed. Sweeps therefore repeat until one removes nothing.
    // With area A present, area B absent and item C present, the first sweep drops B, the second
    // A, and the third leaves C alone.
    while (removed) {
        removed = false;
        for (int e = 0; e < activeCount_; ++e) {
            const bool area = MarkerType(active_[e].record) == MARKER_TYPE_ENCOUNTER_AREA;
            if (active_[e].present != 0 && !(areaRemoved && area)) continue;
            for (int later = e + 1; later < activeCount_; ++later) active_[later - 1] = active_[later];
            --activeCount_;
            removed = true;
            if (area) areaRemoved = true;
        }
    }
}

void CMarkerManager::CompactPendingList() {
    int kept = 0;
    for (int e = 0; e < pendingCount_; ++e) {
        // Packs in place and keeps the order: kept never passes e, so no unread entry is
        // overwritten. Present flags 1, 0, 1 leave the first and third entries.
        if (pending_[e].present != 0) pending_[kept++] = pending_[e];
    }
    pendingCount_ = kept;
}
