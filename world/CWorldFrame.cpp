/*
 * Gives drawing code its view of the world, taken from the current level, the actor list and the
 * group. The simple queries pass on what the level holds, and missing map data, markers or
 * collision map give null, false or no drawing. The two longer routines fade and draw the marker
 * at the end of a player character's path, and hand the markers near the player characters to a
 * callback. Both go by a thing's type field.
 */
#include "world/CWorld.h"

#include <algorithm>

#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CCollisionMap.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorldMapData.h"
#include "world/VectorHelpers.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerFields.h"
#include "world/paths/CPathNodeList.h"

namespace {

// The marker cells gathered around each player character for the marker
// display.
constexpr int MARKER_CELL_RADIUS = 2;

// Types without a case of their own come out as Other, so their markers are still visited.
sDebugMarker::Kind MarkerKindOf(uint8_t type) {
    switch (type) {
    case MARKER_TYPE_PATH_NODE:
        return sDebugMarker::Kind::PathNode;
    case MARKER_TYPE_ENCOUNTER:
        return sDebugMarker::Kind::Encounter;
    case MARKER_TYPE_DIALOGUE:
        return sDebugMarker::Kind::Dialogue;
    default:
        return sDebugMarker::Kind::Other;
    }
}

}  // namespace

bool CWorld::HasWorldMapData() const { return GetWorldMapData() != nullptr; }

// Null covers two cases: the level has no map data, or its map data has no tile streamer set.
CBackdropTiles* CWorld::GetMapBackdrop() const {
    const CWorldMapData* map = GetWorldMapData();
    return map != nullptr ? map->backdropTiles : nullptr;
}

bool CWorld::ShowsBackdrop() const { return GetLevel().showBackdrop != 0; }

CDrawnThing* CWorld::GetFirstDrawnThing() { return GetActorList().GetFirst(); }

void CWorld::DrawDestinationMarker(CD3DRenderer& renderer, CDrawnThing& drawn) {
    // Neither downcast is checked at run time. This one relies on the caller passing things from
    // the actor list, and the one to cActor is valid only after the type test.
    auto& thing = static_cast<cRenderedThing&>(drawn);
    if (thing.thingType != THING_TYPE_PLAYER_CHARACTER) return;
    auto& actor = static_cast<cActor&>(thing);
    cGroup& group = GetGroup();
    // Without an active group each player character counts as its own leader and shows its own
    // destination.
    const bool leads = !group.IsActive() || group.GetLeaderId() == static_cast<int32_t>(thing.id);
    const sPathWaypoint* last = actor.path ? actor.path->GetLastWaypoint() : nullptr;
    if (!leads || last == nullptr) {
        // Full opacity is put back here, or the value from the last faded marker would stay on the
        // thing.
        thing.markerOpacity = 1.0f;
        return;
    }
    const Vector3& destination = last->position;
    Vector3 root;
    thing.GetVisualPosition(root);
    const float length = actor.path->GetLength();
    // A path of one waypoint has no length to measure against.
    const float brightness = length > 0.0f ? Distance3D(root, destination) / length + 0.3f : 1.0f;
    // The marker dims as the walker nears the goal: with a path length of 200 and 50 left, 50 /
    // 200 + 0.3 gives 0.55. From 70% of the length upward it is capped at 1, and on arrival it is
    // down to 0.3.
    thing.markerOpacity = std::min(brightness, 1.0f);
    thing.DrawPulsingMarker(renderer, destination);
}

const CPathNodeDisplay* CWorld::GetPathNodeDisplay(int index) const { return GetPathNodeList(index); }

void CWorld::VisitDebugMarkers(const std::function<void(const sDebugMarker&)>& visit) {
    CMarkerManager* markers = GetMarkerManager();
    if (markers == nullptr) return;
    cRenderedThing* thing = GetActorList().GetFirst();
    while (thing != nullptr && thing->thingType != THING_TYPE_PLAYER_CHARACTER) thing = thing->next;
    // The loop stops at the first thing of another type, so it counts on player characters
    // standing together in the list. Characters close to each other can have the same marker
    // visited more than once.
    for (; thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        Vector3 position;
        thing->GetPosition(position);
        const int gathered = markers->GatherPartitions(position, MARKER_CELL_RADIUS);
        for (int p = 0; p < gathered; ++p) {
            const MarkerList& list = markers->GetGathered(p)->markers;
            for (uint32_t m = 0; m < list.count; ++m) {
                const uint8_t* record = CMarkerManager::GetMarkerRecord(list, m);
                // A null record ends this partition's list only; the next gathered partition is
                // still walked.
                if (record == nullptr) break;
                visit(sDebugMarker{MarkerPosition(record), MarkerKindOf(MarkerType(record)), MarkerRadius(record)});
            }
        }
    }
}

bool CWorld::HasCollisionMap() const { return GetCollisionMap() != nullptr; }

void CWorld::DrawCollisionDebug(platform::gfx::RenderDevice& device, bool candidates, bool depthTest) {
    const CCollisionMap* collision = GetCollisionMap();
    if (collision == nullptr) return;
    if (candidates) {
        collision->DebugDrawCandidates(device, depthTest);
    } else {
        collision->DebugDraw(device, depthTest);
    }
}
