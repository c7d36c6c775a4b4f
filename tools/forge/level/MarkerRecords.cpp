/*
 * Builds a level's marker and encounter records in memory, writing each field at its byte offset
 * from the shared layout. A marker starts in Base, which sets position, type and radius; items,
 * doors and containers pass through Item, which adds the tag, kind and display values. The maker
 * then writes the fields of its own kind and returns the record by value, so calls share no state.
 * Encounters take up to two steps: MakeEncounter lays down the members, and NameEncounterMember
 * can then change one of them in place.
 */
#include "tools/forge/level/MarkerRecords.h"

#include <string>

namespace forge {

namespace layout = marker_map_layout;

namespace {

constexpr uint32_t DEFAULT_RADIUS = 100;

// Fields not written here or by the maker keep the value a default-constructed sMarkerRecord gives
// them.
sMarkerRecord Base(const Vector3& position, uint8_t type) {
    sMarkerRecord record;
    record.SetPosition(position);
    record.SetType(type);
    record.SetU32(layout::MARKER_RADIUS, DEFAULT_RADIUS);
    return record;
}

// Shared by plain items, doors and containers, which differ in the kind byte and in the fields
// their makers write afterwards.
sMarkerRecord Item(const Vector3& position, const std::string& tag, uint8_t kind) {
    sMarkerRecord record = Base(position, MARKER_TYPE_ITEM);
    record.SetText(layout::ITEM_TAG, layout::NAME_LENGTH, tag);
    record.SetU8(layout::ITEM_KIND, kind);
    record.SetU8(layout::ITEM_OPACITY, 100);
    record.SetU8(layout::ITEM_BRIGHTNESS, 10);
    return record;
}

}  // namespace

sMarkerRecord MakeThingMarker(const Vector3& position, uint32_t modelNumber, const std::string& modelName) {
    sMarkerRecord record = Base(position, MARKER_TYPE_THING);
    record.SetU8(layout::THING_OPACITY, 100);
    record.SetU8(layout::THING_BRIGHTNESS, 10);
    record.SetText(layout::THING_MODEL_NAME, layout::NAME_LENGTH, modelName);
    record.SetU32(layout::THING_MODEL_NUMBER, modelNumber);
    return record;
}

sMarkerRecord MakeItemMarker(const Vector3& position, uint8_t kind, uint32_t modelNumber, uint16_t nameLine) {
    sMarkerRecord record = Item(position, "", kind);
    record.SetU32(layout::ITEM_MODEL_NUMBER, modelNumber);
    record.SetU16(layout::ITEM_NAME_LINE, nameLine);
    return record;
}

sMarkerRecord MakeSoundMarker(const Vector3& position, const std::string& name) {
    sMarkerRecord record = Base(position, MARKER_TYPE_SOUND);
    // The length passed is one less than the field's size, which keeps the field's last byte out
    // of the text's range.
    record.SetText(layout::SOUND_NAME, layout::SOUND_NAME_SIZE - 1, name);
    return record;
}

sMarkerRecord MakeDialogueMarker(const Vector3& position, const std::string& conversation) {
    sMarkerRecord record = Base(position, MARKER_TYPE_DIALOGUE);
    // The name may use everything from its offset to the end of the record, so the length is what
    // remains there.
    record.SetText(layout::DIALOGUE_NAME, layout::MARKER_RECORD_SIZE - layout::DIALOGUE_NAME, conversation);
    return record;
}

sMarkerRecord MakeActorStartMarker(const Vector3& position, int16_t heading, int32_t number) {
    sMarkerRecord record = Base(position, MARKER_TYPE_ACTOR_START);
    // The signed heading is stored by its bit pattern: -1 becomes 0xFFFF, and casting back to
    // int16_t gives -1 again.
    record.SetU16(layout::START_HEADING, static_cast<uint16_t>(heading));
    const std::string text = std::to_string(number);
    // The number is stored as decimal text, not as a binary word. The length is one byte more than
    // the digits: 12 is stored as "12" with length 3.
    record.SetText(layout::START_NUMBER, text.size() + 1, text);
    return record;
}

sMarkerRecord MakePathNodeMarker(const Vector3& position, uint32_t id, const std::vector<uint32_t>& links) {
    sMarkerRecord record = Base(position, MARKER_TYPE_PATH_NODE);
    record.SetU32(layout::NODE_ID, id);
    // Every link slot is written, the given ids first and 0xFFFFFFFF in what is left. Links {5, 9}
    // put 5 in slot 0, 9 in slot 1 and the filler in the others; ids beyond NODE_LINK_COUNT are
    // dropped.
    for (int i = 0; i < layout::NODE_LINK_COUNT; ++i) {
        const uint32_t link = static_cast<size_t>(i) < links.size() ? links[static_cast<size_t>(i)] : 0xFFFFFFFFu;
        record.SetU32(layout::NODE_LINKS + 4 * static_cast<size_t>(i), link);
    }
    return record;
}

sMarkerRecord MakeDoorMarker(const Vector3& position, const std::string& tag, uint32_t nodeA, uint32_t nodeB,
                             bool closed) {
    sMarkerRecord record = Item(position, tag, MARKER_ITEM_DOOR);
    record.SetU8(layout::DOOR_CLOSED, closed ? 1 : 0);
    record.SetU32(layout::DOOR_NODES, nodeA);
    // The second node id is the 32-bit word right after the first, hence 4 bytes on.
    record.SetU32(layout::DOOR_NODES + 4, nodeB);
    return record;
}

sMarkerRecord MakeContainerMarker(const Vector3& position, const std::string& tag, uint16_t treasureId,
                                  int32_t encounter) {
    sMarkerRecord record = Item(position, tag, MARKER_ITEM_CONTAINER);
    record.SetU16(layout::CONTAINER_TREASURE, treasureId);
    record.SetI32(layout::CONTAINER_ENCOUNTER, encounter);
    return record;
}

sMarkerRecord MakeTreasureMarker(const Vector3& position, uint16_t treasureId) {
    sMarkerRecord record = Base(position, MARKER_TYPE_TREASURE);
    record.SetU16(layout::TREASURE_ID, treasureId);
    return record;
}

sMarkerRecord MakeLightMarker(const Vector3& position, uint8_t kind, float range, uint32_t colour) {
    sMarkerRecord record = Base(position, MARKER_TYPE_LIGHT);
    record.SetU8(layout::LIGHT_KIND, kind);
    record.SetF32(layout::LIGHT_RANGE, range);
    record.SetU32(layout::LIGHT_COLOUR, colour);
    return record;
}

sMarkerRecord MakeEncounterMarker(const Vector3& position, uint32_t encounter, int8_t chance) {
    sMarkerRecord record = Base(position, MARKER_TYPE_ENCOUNTER);
    record.SetU32(layout::ENCOUNTER_INDEX, encounter);
    // The signed chance keeps its bits in the byte, so -1 is stored as 0xFF.
    record.SetU8(layout::ENCOUNTER_CHANCE, static_cast<uint8_t>(chance));
    return record;
}

sMarkerRecord MakeEncounterAreaMarker(const Vector3& position, bool presence, const std::vector<int32_t>& encounters) {
    sMarkerRecord record = Base(position, MARKER_TYPE_ENCOUNTER_AREA);
    record.SetU8(layout::AREA_PRESENCE, presence ? 1 : 0);
    for (int i = 0; i < layout::AREA_LIST_LENGTH; ++i) {
        const size_t at = static_cast<size_t>(i);
        // Slots without an encounter get -1, since 0 could be read as the index of a real one.
        // Encounters {7} give 7, -1, -1 and so on; entries beyond AREA_LIST_LENGTH are dropped.
        record.SetI32(layout::AREA_FIRST_LIST + 4 * at, at < encounters.size() ? encounters[at] : -1);
        record.SetI32(layout::AREA_SECOND_LIST + 4 * at, -1);
    }
    return record;
}

sEncounterRecord MakeEncounter(const std::string& name, const std::vector<uint32_t>& monsterIds,
                               const std::vector<Vector3>& positions, int16_t hitPoints) {
    sEncounterRecord record;
    record.SetName(name);
    // No allied faction (an allied faction's members never fight the party)
    // and no reinforcement encounter.
    record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS, 0xFF);
    record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS + 1, 0xFF);
    record.SetI32(layout::ENCOUNTER_REINFORCEMENT, -1);
    record.SetMemberCount(static_cast<uint32_t>(monsterIds.size()));
    for (uint32_t m = 0; m < monsterIds.size() && m < layout::MAX_MEMBERS; ++m) {
        record.SetMemberMonsterId(m, monsterIds[m]);
        // Current and maximum hit points get the same value, so the member starts unhurt.
        record.SetU16(sEncounterRecord::MemberOffset(m) + layout::MEMBER_HIT_POINTS, static_cast<uint16_t>(hitPoints));
        record.SetU16(sEncounterRecord::MemberOffset(m) + layout::MEMBER_MAX_HIT_POINTS,
                      static_cast<uint16_t>(hitPoints));
        // Positions may be fewer than ids: with three ids and two positions, the third member
        // keeps the position of the fresh record.
        if (m < positions.size()) record.SetMemberPosition(m, positions[m]);
    }
    return record;
}

// Changes the record in place and leaves the member's monster id, position and hit points alone,
// so it is meant to follow MakeEncounter. The index m must be one the record has room for, because
// the byte offset is computed straight from it.
void NameEncounterMember(sEncounterRecord& record, uint32_t m, const std::string& tag, const std::string& dialogue,
                         uint16_t treasureLabel) {
    const size_t at = sEncounterRecord::MemberOffset(m);
    record.SetU8(at + layout::MEMBER_NAMED, 1);
    record.SetText(at + layout::MEMBER_TAG, layout::NAME_LENGTH, tag);
    record.SetText(at + layout::MEMBER_DIALOGUE, layout::NAME_LENGTH, dialogue);
    record.SetU16(at + layout::MEMBER_TREASURE, treasureLabel);
}

}  // namespace forge
