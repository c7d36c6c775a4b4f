/*
 * Dispatches a marker record by its type, to make what it describes when it fires and to take that
 * down when it is released. Both directions share the marker key: the trigger side writes it into
 * the light or path node or sends it with the spawn request, and the release side looks things up
 * by it. The boolean results drive the marker's fired state, so returning true after a logged
 * failure means the marker is finished with, not that something was made. Encounter handling also
 * depends on the game flags, which are searched by the encounter record's name both before a spawn
 * and after the fight.
 */
#include "world/markers/MarkerTriggering.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/ShortName.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "dialogue/ConversationTables.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CObstructionItem.h"
#include "rules/CTreasure.h"
#include "things/cActorList.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/detail/MarkerGame.h"
#include "world/markers/detail/MarkerTriggers.h"
#include "world/markers/sMarkerRecord.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace layout = marker_map_layout;

namespace {

// Encounter outcomes of the game flags.
constexpr int8_t ENCOUNTER_WON = 2;
// Counts like a win when a marker fires or is released, but not for encounter areas or in
// KeepEncounterMarkerState.
constexpr int8_t ENCOUNTER_ENDED = 8;
// Path-node kind of the second list, and of the nodes that belong to a door.
constexpr uint16_t SECOND_LIST_NODE_KIND = 4;
constexpr uint8_t DOOR_NODE_KIND = 1;
constexpr int32_t FIRST_DOOR_FIGURE = 66;
constexpr int32_t LAST_DOOR_FIGURE = 79;
// A scene node kind passed to CScene::FindNode, not one of the path-node kinds above.
constexpr uint8_t LIGHT_NODE_KIND = 2;
// A sound marker's repetition that loops its sound without end.
constexpr int16_t LOOPS_WITHOUT_END = -1;

void LogNoEncounterData() { DebugLog("WARNING: could not find encounter data in marker!\n"); }
void LogPartyVictory() { DebugLog("Encounter marker ignored due to previous party victory.\n"); }

// Things, items, path nodes and lights are absent here, so a trigger thing of any type can fire
// them.
bool WantsPlayerCharacter(uint8_t type) {
    return type == MARKER_TYPE_SOUND || type == MARKER_TYPE_ENCOUNTER || type == MARKER_TYPE_TREASURE ||
           type == MARKER_TYPE_DIALOGUE || type == MARKER_TYPE_ENCOUNTER_AREA;
}

bool TriggerPathNodeMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    cMarkerHost* host = markers.GetHost();
    if (host == nullptr) return false;
    const uint16_t kind = marker.U16(layout::NODE_KIND);
    // Kind 4 goes to list 1 and every other kind to list 0.
    CPathNodeList* list = host->GetPathNodeList(kind == SECOND_LIST_NODE_KIND ? 1 : 0);
    if (list == nullptr) return false;
    const int32_t id = static_cast<int32_t>(marker.GetNodeId());
    // A node with this id already in the list counts as success, so firing again adds no
    // duplicate.
    if (list->FindById(id) != nullptr) return true;
    auto node = std::make_unique<CPathNode>();
    node->id = id;
    node->markerKey = static_cast<int32_t>(key);
    node->markerWords = {marker.U32(layout::NODE_VALUES), marker.U32(layout::NODE_VALUES + 4)};
    const Vector3 position = marker.GetPosition();
    // The marker's own z only feeds the ground query; the node stands at the height that comes
    // back.
    node->position = Vector3(position.x, position.y, host->GetGroundHeight(position.x, position.y, position.z));
    node->kind = static_cast<uint8_t>(kind & 0xFF);
    int32_t links[layout::NODE_LINK_COUNT];
    for (int i = 0; i < layout::NODE_LINK_COUNT; ++i) links[i] = static_cast<int32_t>(marker.GetNodeLink(i));
    // The move hands the node over to the list, so every field has to be filled in before this
    // call. The links travel beside it as plain ids.
    list->AddMarkerNode(std::move(node), links);
    return true;
}

// Spawns nothing itself: it posts a request to the game master. True therefore means the request
// was queued or deliberately dropped, not that an encounter exists.
bool TriggerEncounterMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    // A network client applies only encounter markers the host fired, and the
    // host's game master repeats its own spawn here: asking the host for the
    // spawn again would roll its chance once more for every client.
    if (IsNetworkClient()) return true;
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return false;
    const int32_t index = static_cast<int32_t>(marker.GetEncounterIndex());
    // The value -1 does double duty: it is sent as the spawn time of a conditional marker, and the
    // test below reads it as "not unconditional".
    const int32_t spawnTime = marker.IsUnconditional() ? static_cast<int32_t>(GetSystemTime()) : -1;
    // Markers of trigger mode 1 and unconditional ones skip the outcome check, so they post a
    // spawn even when the encounter's flag says it was won.
    if (marker.GetTriggerMode() != 1 && spawnTime == -1) {
        sEncounterRecord record;
        if (!markers.GetEncounterData(index, record)) {
            LogNoEncounterData();
            // Missing data counts as handled; returning false would leave the marker unfired.
            return true;
        }
        const sGameFlag* flag = FindGameFlagNamed(record.GetName().c_str());
        if (flag != nullptr && (flag->value == ENCOUNTER_WON || flag->value == ENCOUNTER_ENDED)) {
            LogPartyVictory();
            return true;
        }
    }
    // The spawn chance is passed on unrolled. Index and key are the same pair that
    // ReleaseEncounterMarker later gives to RemoveEncounter.
    queue->PostMessage(ADDRESS_LEVEL, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, index, 1, 0,
                       marker.GetSpawnChance(), static_cast<int32_t>(key), spawnTime, 0, true, 0, 0, 0, 0, 0);
    return true;
}

bool TriggerDialogueMarker(const sMarkerRecord& marker) {
    cMessageManager* queue = GetMessageManager();
    // Without a queue the marker stays unfired, whereas an unknown conversation name below is
    // logged and counts as handled.
    if (queue == nullptr) return false;
    const int32_t conversation = Find_Conversation(marker.GetDialogueName().c_str());
    if (conversation < 0) {
        DebugLog("TriggerMarker( MARKER_TYPE_DIALOGUE ) : Failed to find the dialog\n");
        return true;
    }
    queue->PostMessage(ADDRESS_LEVEL, 0, ADDRESS_LEVEL, 0, GAMEMESSAGE_LEVEL_SOUND, conversation, 0, 0, 0, 0, 0, 0,
                       true, 0, 0, 0, 0, 0);
    return true;
}

// Overwrites the game master's two rest encounter lists, place by place, with those of the area.
// Every place is written on each call, so nothing of a previous area remains.
bool TriggerEncounterAreaMarker(CMarkerManager& markers, const sMarkerRecord& marker) {
    sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master == nullptr) return false;
    int32_t count = 0;
    int i = 0;
    for (; i < layout::AREA_LIST_LENGTH; ++i) {
        const int32_t entry = marker.GetAreaEncounter(0, i);
        int32_t stored = -1;
        // Both -1 and -2 mark a place without an encounter; either is stored as -1 and not
        // counted.
        if (entry != -1 && entry != -2) {
            // Counted before the outcome is known, so a won encounter still adds to the count
            // although its place stores -1. With entries 5, -1, 7 and the rest empty, and
            // encounter 5 won, the first list starts -1, -1, 7 and the count is 2.
            ++count;
            sEncounterRecord record;
            if (!markers.GetEncounterData(entry, record)) {
                LogNoEncounterData();
                // Leaves i on the place that failed, so the loop below clears that place as well
                // as the ones after it.
                break;
            }
            const sGameFlag* flag = FindGameFlagNamed(record.GetName().c_str());
            if (flag != nullptr && flag->value == ENCOUNTER_WON) {
                LogPartyVictory();
            } else {
                stored = entry;
            }
        }
        master->restEncountersA[static_cast<size_t>(i)] = stored;
        // The second list is copied as it stands, without the outcome check that the first one
        // gets.
        master->restEncountersB[static_cast<size_t>(i)] = marker.GetAreaEncounter(1, i);
    }
    // The places a walk cut short did not reach hold no encounter.
    for (; i < layout::AREA_LIST_LENGTH; ++i) {
        master->restEncountersA[static_cast<size_t>(i)] = -1;
        master->restEncountersB[static_cast<size_t>(i)] = -1;
    }
    // Tells two empty cases apart: with nothing counted, a zero presence byte gives -1 and any
    // other value gives 0. Once something is counted the byte has no effect.
    master->restEncounterCount = count == 0 && marker.U8(layout::AREA_PRESENCE) == 0 ? -1 : count;
    return true;
}

bool TriggerLightMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    const uint8_t kind = marker.U8(layout::LIGHT_KIND);
    // A light of kind 0 makes nothing, yet the marker counts as fired. This comes before the scene
    // check, so it holds even on a level without a scene.
    if (kind == 0) return true;
    cMarkerHost* host = markers.GetHost();
    CScene* scene = host != nullptr ? host->GetScene() : nullptr;
    if (scene == nullptr) return false;
    CLight* light = scene->AddDynamicLight();
    if (light == nullptr) return false;
    // ReleaseMarkerObjects asks the scene for the light by this same key.
    light->ownerId = static_cast<int32_t>(key);
    light->lightType = kind;
    light->range = marker.GetLightRange() * MARKER_RANGE_UNIT;
    light->secondParameter = marker.F32(layout::LIGHT_VALUE);
    light->colour = MarkerColour(marker.GetLightColour());
    light->lightFlag = marker.U8(layout::LIGHT_FLAGS);
    light->lightsBackdrop = marker.U8(layout::LIGHT_FLAGS + 1);
    const Vector3 position = marker.GetPosition();
    light->SetPosition(position.x, position.y, position.z);
    light->state = CLight::STATE_ON;
    return true;
}

// Takes the things a marker made out of the registry. False when one of
// them was a treasure pile still holding its loot, so that the pile comes
// back when the partition is gathered again.
bool RemoveMarkerThings(CMarkerManager& markers, uint32_t key, bool itemMarker) {
    cActorList* registry = markers.GetActorList();
    if (registry == nullptr) return true;
    // Ids first: deleting one thing may take others with it.
    std::vector<ThingId> doomed;
    for (cRenderedThing* thing = registry->GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->handle != key) continue;
        // Equipment whose owner id is not -1 belongs to someone by now, so it outlives its marker.
        if (thing->thingType == THING_TYPE_EQUIPMENT && thing->GetOwnerId() != -1) continue;
        doomed.push_back(thing->id);
    }
    bool keep = true;
    for (ThingId id : doomed) {
        cRenderedThing* thing = registry->FindById(id);
        // Null is expected here: removing an earlier thing may already have taken this one along.
        if (thing == nullptr) continue;
        // A label other than -1 means the loot is still there. One such pile makes the result
        // false for the whole marker, but it is removed like the others.
        if (auto* pile = dynamic_cast<CTreasure*>(thing); pile != nullptr && pile->treasureLabel != -1) keep = false;
        // Has to be set before Remove, after which the item must not be touched.
        if (auto* item = dynamic_cast<cItem*>(thing); item != nullptr && itemMarker) item->removedByMarker = 1;
        registry->Remove(id, true);
    }
    return keep;
}

// Asks a door on a node's side to link its nodes again at its next update.
void FlagDoorOfNode(cActorList* registry, const CPathNode& node) {
    if (registry == nullptr || node.kind != DOOR_NODE_KIND || node.door == 0) return;
    // The cast gives null both for a handle that finds nothing and for a thing that is no
    // obstruction item, so one test below covers both.
    auto* door = dynamic_cast<CObstructionItem*>(registry->FindByHandle(static_cast<uint32_t>(node.door)));
    if (door != nullptr && door->figureTypeId >= FIRST_DOOR_FIGURE && door->figureTypeId <= LAST_DOOR_FIGURE) {
        door->relinkRequest = 1;
    }
}

bool ReleasePathNodeMarker(CMarkerManager& markers, const sMarkerRecord& marker) {
    cMarkerHost* host = markers.GetHost();
    CPathNodeList* list = host != nullptr ? host->GetPathNodeList(0) : nullptr;
    CPathNode* node = list != nullptr ? list->FindById(static_cast<int32_t>(marker.GetNodeId())) : nullptr;
    if (node == nullptr) return true;
    // The doors of the linked nodes and of the node itself are flagged first, because the links
    // are read from the node that DeleteNode then destroys.
    for (int i = 0; i < node->GetLinkCount(); ++i) FlagDoorOfNode(markers.GetActorList(), *node->GetLink(i));
    FlagDoorOfNode(markers.GetActorList(), *node);
    list->DeleteNode(node);
    return true;
}

// Whether the encounter's fight is on the server's list (network client).
bool IsServerEncounter(const sGameState& state, int32_t index) {
    for (const sNetworkEncounter& entry : state.networkEncounters) {
        if (entry.encounterNumber == index) return true;
    }
    return false;
}

// The fired state an encounter marker keeps after its fight, by the game
// flag of its encounter.
bool KeepByEncounterOutcome(CMarkerManager& markers, int32_t index, bool endedCounts) {
    sEncounterRecord record;
    if (!markers.GetEncounterData(index, record)) {
        LogNoEncounterData();
        return true;
    }
    const sGameFlag* flag = FindGameFlagNamed(record.GetName().c_str());
    if (flag == nullptr) {
        DebugLog("Encounter marker trigger status reset -- combat never joined.\n");
        return false;
    }
    if (flag->value == ENCOUNTER_WON || (endedCounts && flag->value == ENCOUNTER_ENDED)) return true;
    DebugLog("Encounter marker trigger status reset -- party fled.\n");
    return false;
}

bool ReleaseEncounterMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    const cSystemServices* services = GetSystemServices();
    CGameMaster* master = RunningGameMaster();
    // While quitting, or with no running game master, encounters are left alone and the fired
    // state is kept.
    if ((services != nullptr && services->IsQuitRequested()) || master == nullptr) return true;
    const int32_t index = static_cast<int32_t>(marker.GetEncounterIndex());
    // An encounter that is still active is not removed, but its marker's state is still decided
    // below.
    if (!master->IsEncounterActive(index, -1)) {
        const sGameState* state = GetGameState();
        if (IsNetworkClient() && state != nullptr && IsServerEncounter(*state, index)) {
            // The server decides about its encounters; the client only looks.
            sEncounterRecord record;
            if (markers.GetEncounterData(index, record)) {
                const sGameFlag* flag = FindGameFlagNamed(record.GetName().c_str());
                if (flag != nullptr && flag->value == ENCOUNTER_WON) LogPartyVictory();
                // Returns ahead of RemoveEncounter and of the outcome check, so the client keeps
                // the fired state whatever the flag says.
                return true;
            }
            LogNoEncounterData();
        }
        master->RemoveEncounter(index, 1, static_cast<int32_t>(key));
        DebugLog("removing encounter from marker removeencounter %d\n", static_cast<int>(index));
    }
    // Mode 1 markers stay fired regardless of how the fight went.
    if (marker.GetTriggerMode() == 1) return true;
    return KeepByEncounterOutcome(markers, index, true);
}

}  // namespace

bool TriggerMarker(CMarkerManager& markers, const uint8_t* record, uint32_t key, int32_t triggerType) {
    if (record == nullptr) return false;
    const sMarkerRecord marker(record);
    const uint8_t type = marker.GetType();
    // Checked before the switch, so the handlers of these types need not look at the trigger type
    // themselves.
    if (WantsPlayerCharacter(type) && triggerType != THING_TYPE_PLAYER_CHARACTER) return false;
    switch (type) {
        case MARKER_TYPE_THING:
            return TriggerThingMarker(markers, marker, key);
        case MARKER_TYPE_ITEM:
            return TriggerItemMarker(markers, marker, key);
        case MARKER_TYPE_PATH_NODE:
            return TriggerPathNodeMarker(markers, marker, key);
        case MARKER_TYPE_SOUND:
            return TriggerSoundMarker(markers, marker, key);
        case MARKER_TYPE_ENCOUNTER:
            return TriggerEncounterMarker(markers, marker, key);
        case MARKER_TYPE_TRAP:
            DebugLog("ERROR: trap marker found, trap markers are not used!\n");
            return true;
        case MARKER_TYPE_TREASURE:
            return TriggerTreasureMarker(markers, marker, key);
        case MARKER_TYPE_DIALOGUE:
            return TriggerDialogueMarker(marker);
        case MARKER_TYPE_ENCOUNTER_AREA:
            return TriggerEncounterAreaMarker(markers, marker);
        case MARKER_TYPE_LIGHT:
            return TriggerLightMarker(markers, marker, key);
        default:
            // An unknown type counts as handled, so the marker does not stay unfired.
            return true;
    }
}

bool ReleaseMarkerObjects(CMarkerManager& markers, const uint8_t* record, uint32_t key) {
    if (record == nullptr) return true;
    const sMarkerRecord marker(record);
    switch (marker.GetType()) {
        case MARKER_TYPE_ITEM:
            // The item's state has to be stored before RemoveMarkerThings deletes the item. A
            // false result means no item with this key is left, so the state is kept and removal
            // is skipped.
            if (marker.GetObjectStateSlot() >= 0 && markers.GetActorList() != nullptr &&
                !StoreItemObjectState(marker, key, *markers.GetActorList())) {
                return true;
            }
            return RemoveMarkerThings(markers, key, true);
        case MARKER_TYPE_THING:
        case MARKER_TYPE_TREASURE:
            return RemoveMarkerThings(markers, key, false);
        case MARKER_TYPE_PATH_NODE:
            return ReleasePathNodeMarker(markers, marker);
        case MARKER_TYPE_SOUND:
            if (cMarkerHost* host = markers.GetHost()) host->StopMarkerSound(key);
            return true;
        case MARKER_TYPE_ENCOUNTER:
            return ReleaseEncounterMarker(markers, marker, key);
        case MARKER_TYPE_LIGHT: {
            cMarkerHost* host = markers.GetHost();
            CScene* scene = host != nullptr ? host->GetScene() : nullptr;
            if (scene == nullptr) return true;
            // A light that is already gone, or a node of another class, gives null and is passed
            // over.
            if (auto* light = dynamic_cast<CLight*>(scene->FindNode(LIGHT_NODE_KIND, static_cast<int32_t>(key)))) {
                scene->RemoveLight(light);
            }
            return true;
        }
        default:
            return true;
    }
}

bool MarkerRemakesWhatItMade(const uint8_t* record) {
    if (record == nullptr) return false;
    const sMarkerRecord marker(record);
    switch (marker.GetType()) {
        case MARKER_TYPE_PATH_NODE:
        case MARKER_TYPE_THING:
        case MARKER_TYPE_LIGHT: return true;
        case MARKER_TYPE_SOUND: return marker.I16(marker_map_layout::SOUND_REPETITION) == LOOPS_WITHOUT_END;
        default: return false;
    }
}

bool KeepEncounterMarkerState(CMarkerManager& markers, const uint8_t* record, uint32_t key) {
    static_cast<void>(key);
    if (record == nullptr) return true;
    const sMarkerRecord marker(record);
    if (marker.GetType() != MARKER_TYPE_ENCOUNTER || marker.GetTriggerMode() == 1) return true;
    // Passes false for endedCounts, so here only a win keeps the marker fired.
    return KeepByEncounterOutcome(markers, static_cast<int32_t>(marker.GetEncounterIndex()), false);
}

ColorValue MarkerColour(uint32_t argb) {
    ColorValue colour;
    ColorFromARGB(colour, argb);
    return colour;
}

// Returns the first flag with this name, whatever its kind, or null when there is no game state or
// no match. The pointer leads into the game state's own list, so it must not be held past the
// flag's removal.
const sGameFlag* FindGameFlagNamed(const char* name) {
    const sGameState* state = GetGameState();
    for (const sGameFlag* flag = state != nullptr ? state->gameFlags.get() : nullptr; flag != nullptr;
         flag = flag->next.get()) {
        if (SameShortName(flag->identifier, name)) return flag;
    }
    return nullptr;
}

const sGameFlag* FindGameFlagOfKind(uint8_t kind, const char* name) {
    const sGameState* state = GetGameState();
    for (const sGameFlag* flag = state != nullptr ? state->gameFlags.get() : nullptr; flag != nullptr;
         flag = flag->next.get()) {
        // A flag of the right name but another kind is passed over and the search goes on, where
        // FindGameFlagNamed would stop.
        if (flag->kind == kind && SameShortName(flag->identifier, name)) return flag;
    }
    return nullptr;
}
