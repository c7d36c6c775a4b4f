#pragma once

#include <cstdint>

class CMarkerManager;
class cActorList;
class sMarkerRecord;

// What a marker does when it fires, and the taking down of what it made.
// Everything a marker makes carries the marker's key as its handle (or node
// key, or light key), so that it can be found and removed again. Each call
// works on the level of the given marker manager: its registry, its host
// level and its encounter records.

// Makes the marker real (thing, item, path node, sound, encounter, treasure
// pile, conversation, encounter area, light). True when the marker was
// handled, also when it made nothing; false when the marker wants a player
// character (sound, encounter, treasure, dialogue, encounter area) and the
// trigger thing's type is another, or when what it needs of its level is
// missing: the marker then stays unfired.
bool TriggerMarker(CMarkerManager& markers, const uint8_t* record, uint32_t key, int32_t triggerType);
// Takes down what a fired marker made, when its partition is released. True
// when the marker's fired state is kept.
bool ReleaseMarkerObjects(CMarkerManager& markers, const uint8_t* record, uint32_t key);
// Whether what the marker makes lasts only while its partition is gathered
// and its level loaded: path nodes, non-interactive things (scenery), lights
// and sounds that loop without end. Nothing else keeps them (a saved game
// holds no such thing, and the level they stood on is made anew from its
// files), so such a marker fires again, and makes them again, whenever the
// party comes near once they are gone.
bool MarkerRemakesWhatItMade(const uint8_t* record);
// Whether a fired encounter marker may be kept as fired in copies of the
// states: only once its encounter was won. True for other markers and for
// once-per-visit markers.
bool KeepEncounterMarkerState(CMarkerManager& markers, const uint8_t* record, uint32_t key);
// Writes the state of the item made by an item marker whose tag names an
// object-state slot into that slot of the object-state buffer; a slot
// outside the buffer is left alone. False when the registry holds no item
// with the key.
bool StoreItemObjectState(const sMarkerRecord& marker, uint32_t key, cActorList& registry);
