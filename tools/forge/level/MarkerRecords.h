#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

namespace forge {

// Marker and encounter records of a level's marker map, one maker per kind,
// filled through the records' own field layout. Every marker triggers once
// with radius 100 and no conditions unless the caller changes it.

// A scenery thing of the model (figure type = model number + 80).
sMarkerRecord MakeThingMarker(const Vector3& position, uint32_t modelNumber, const std::string& modelName);
// An interactive item of the kind and model, named by the strings' line.
sMarkerRecord MakeItemMarker(const Vector3& position, uint8_t kind, uint32_t modelNumber, uint16_t nameLine);
sMarkerRecord MakeSoundMarker(const Vector3& position, const std::string& name);
sMarkerRecord MakeActorStartMarker(const Vector3& position, int16_t heading, int32_t number);
// A path node of the first list linked to the given node ids (at most 16).
sMarkerRecord MakePathNodeMarker(const Vector3& position, uint32_t id, const std::vector<uint32_t>& links);
// A door (item kind 1) between two path nodes.
sMarkerRecord MakeDoorMarker(const Vector3& position, const std::string& tag, uint32_t nodeA, uint32_t nodeB,
                             bool closed);
// A container (item kind 3) holding a treasure, with an encounter to spawn
// (-1 none).
sMarkerRecord MakeContainerMarker(const Vector3& position, const std::string& tag, uint16_t treasureId,
                                  int32_t encounter);
sMarkerRecord MakeTreasureMarker(const Vector3& position, uint16_t treasureId);
// A dialogue marker that starts the named conversation.
sMarkerRecord MakeDialogueMarker(const Vector3& position, const std::string& conversation);
sMarkerRecord MakeLightMarker(const Vector3& position, uint8_t kind, float range, uint32_t colour);
sMarkerRecord MakeEncounterMarker(const Vector3& position, uint32_t encounter, int8_t chance);
// An encounter area whose first list holds the encounters (the rest -1).
sMarkerRecord MakeEncounterAreaMarker(const Vector3& position, bool presence, const std::vector<int32_t>& encounters);

// An encounter of plain monsters hostile to the party, one member per
// monster id, standing at the positions (as many as ids) with the given hit
// points; no allied factions and no reinforcement.
sEncounterRecord MakeEncounter(const std::string& name, const std::vector<uint32_t>& monsterIds,
                               const std::vector<Vector3>& positions, int16_t hitPoints);
// Makes member m of the encounter a named creature: it spawns as a creature
// with the unique tag, talks through the conversation of the dialogue name
// when it meets the party, and carries the treasure of the label.
void NameEncounterMember(sEncounterRecord& record, uint32_t m, const std::string& tag, const std::string& dialogue,
                         uint16_t treasureLabel);

}  // namespace forge
