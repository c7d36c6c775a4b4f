#pragma once

#include <cstddef>
#include <cstdint>

#include "core/math/GeometryLayout.h"

// Layout of a level's marker map (".lmm"), little-endian and packed (fields
// may start at odd offsets), shared by the reader, the builder and every
// code that reads or writes marker and encounter records.
//
// A 584-byte header; the partition directory (per partition: file offset of
// its first marker record u32, marker count u32), partition after partition
// of the grid, partition (i, j, k) numbered (i x ny + j) x nz + k; the
// 133-byte marker records of every partition, each partition's together;
// the encounter directory (per encounter: file offset u32, member count
// u32) at the offset the header gives; then per encounter its 56-byte
// header and its member records of 56 bytes.
namespace marker_map_layout {

inline constexpr uint32_t VERSION = 3;

// Header.
inline constexpr size_t NAME_SIZE = 128;
inline constexpr size_t BOX_OFFSET = 132;
inline constexpr size_t PARTITION_SIZE_OFFSET = BOX_OFFSET + BOX_RECORD_SIZE;  // 540: three floats
inline constexpr size_t COUNTS_OFFSET = 552;                                   // nx, ny, nz
inline constexpr size_t ENCOUNTER_COUNT_OFFSET = 564;
inline constexpr size_t ENCOUNTER_DIRECTORY_OFFSET = 568;
inline constexpr size_t CAMERA_OFFSET = 572;  // three floats
inline constexpr size_t HEADER_SIZE = 584;
inline constexpr size_t DIRECTORY_ENTRY_SIZE = 8;
// No coordinate of a marker, an encounter or the camera lies farther from
// the origin: the game turns positions into whole numbers, which must fit.
inline constexpr float MAX_COORDINATE = 1.0e7f;

// Marker record: the common part.
inline constexpr size_t MARKER_RECORD_SIZE = 133;
inline constexpr size_t MARKER_X = 0;
inline constexpr size_t MARKER_Y = 4;
inline constexpr size_t MARKER_Z = 8;
inline constexpr size_t MARKER_TYPE = 12;
inline constexpr size_t MARKER_TRIGGER_MODE = 13;
inline constexpr size_t MARKER_RADIUS = 14;
// Three condition slots of 10 bytes: kind, 8-character name, value.
inline constexpr size_t MARKER_CONDITIONS = 18;
inline constexpr size_t CONDITION_SIZE = 10;
inline constexpr size_t CONDITION_NAME = 1;
inline constexpr size_t CONDITION_VALUE = 9;
inline constexpr int CONDITION_SLOTS = 3;
inline constexpr size_t NAME_LENGTH = 8;

// Type 0, actor starting point.
inline constexpr size_t START_HEADING = 48;
inline constexpr size_t START_NUMBER = 50;
// Type 1, non-interactive thing.
inline constexpr size_t THING_TAG = 48;
inline constexpr size_t THING_ANGLES = 52;  // three i16, about x, y, z
inline constexpr size_t THING_OPACITY = 58;
inline constexpr size_t THING_BRIGHTNESS = 59;
inline constexpr size_t THING_LIGHTING_MODE = 60;
inline constexpr size_t THING_CASTS_SHADOW = 61;
inline constexpr size_t THING_TINT = 62;
inline constexpr size_t THING_UNIQUE_TAG = 66;  // 8 characters, written by the random dungeon's walls
inline constexpr size_t THING_MODEL_NAME = 74;
inline constexpr size_t THING_MODEL_NUMBER = 82;
inline constexpr size_t THING_MODEL_BASE = 86;
// Type 2, interactive item.
inline constexpr size_t ITEM_MODEL_NUMBER = 48;
inline constexpr size_t ITEM_NAME_LINE = 52;
inline constexpr size_t ITEM_HEADING = 54;
inline constexpr size_t ITEM_OPACITY = 56;
inline constexpr size_t ITEM_BRIGHTNESS = 57;
inline constexpr size_t ITEM_LIGHTING_MODE = 58;
inline constexpr size_t ITEM_CASTS_SHADOW = 59;
inline constexpr size_t ITEM_TINT = 60;
inline constexpr size_t ITEM_TAG = 64;
inline constexpr size_t ITEM_TAG_NUMBER = 67;  // after "1ZZ", "2ZZ" or "3ZZ"
inline constexpr size_t ITEM_STATE_CODE = 72;
inline constexpr size_t ITEM_BREAKABLE = 74;
inline constexpr size_t ITEM_TRAP = 75;
inline constexpr size_t ITEM_LOCK = 76;
inline constexpr size_t ITEM_CONVERSATION = 78;
inline constexpr size_t ITEM_CONVERSATION_MODE = 86;
inline constexpr size_t ITEM_KIND = 87;
inline constexpr size_t ITEM_HIT_POINTS = 88;
inline constexpr size_t DOOR_CLOSED = 90;
inline constexpr size_t DOOR_MENU_FLAG = 91;
inline constexpr size_t DOOR_NODES = 92;  // two u32
inline constexpr size_t CONSUMER_ACCEPTS = 90;
inline constexpr size_t CONSUMER_CONSUMED = 94;
inline constexpr size_t CONTAINER_TREASURE = 90;
inline constexpr size_t CONTAINER_ENCOUNTER = 92;
inline constexpr size_t EFFECT_FAMILY = 90;
inline constexpr size_t EFFECT_NUMBER = 91;
inline constexpr size_t EFFECT_LEVEL = 93;
inline constexpr size_t EFFECT_VALUE = 94;
inline constexpr size_t EFFECT_BYTES = 96;  // three bytes
inline constexpr size_t TRANSPORTER_LEVEL = 90;
inline constexpr size_t TRANSPORTER_START = 91;
inline constexpr size_t TRANSPORTER_MODEL_BASE = 99;
// Type 3, path node.
inline constexpr size_t NODE_ID = 48;
inline constexpr size_t NODE_VALUES = 52;  // two u32
inline constexpr size_t NODE_KIND = 60;
inline constexpr size_t NODE_LINKS = 62;  // sixteen u32
inline constexpr int NODE_LINK_COUNT = 16;
// Type 4, sound.
inline constexpr size_t SOUND_NAME = 48;
inline constexpr size_t SOUND_NAME_SIZE = 16;
inline constexpr size_t SOUND_KIND = 64;
inline constexpr size_t SOUND_RANGE = 65;
inline constexpr size_t SOUND_REPETITION = 69;
inline constexpr size_t SOUND_VOLUME = 73;
// Type 5, encounter.
inline constexpr size_t ENCOUNTER_INDEX = 48;
inline constexpr size_t ENCOUNTER_CHANCE = 52;
// Type 7, treasure pile.
inline constexpr size_t TREASURE_ID = 48;
inline constexpr size_t TREASURE_ANGLES = 50;  // three i16
// Type 8, dialogue.
inline constexpr size_t DIALOGUE_NAME = 48;
// Type 9, encounter area.
inline constexpr size_t AREA_PRESENCE = 48;
inline constexpr size_t AREA_VALUE = 49;
inline constexpr size_t AREA_FIRST_LIST = 53;   // ten i32
inline constexpr size_t AREA_SECOND_LIST = 93;  // ten i32
inline constexpr int AREA_LIST_LENGTH = 10;
// Type 10, light.
inline constexpr size_t LIGHT_KIND = 48;
inline constexpr size_t LIGHT_RANGE = 49;
inline constexpr size_t LIGHT_VALUE = 53;
inline constexpr size_t LIGHT_COLOUR = 57;
inline constexpr size_t LIGHT_FLAGS = 61;  // two bytes

// Encounter record: a 56-byte header and 12 member slots of 56 bytes; the
// file holds the header and the used members only.
inline constexpr size_t ENCOUNTER_HEADER_SIZE = 56;
inline constexpr size_t MEMBER_SIZE = 56;
inline constexpr uint32_t MAX_MEMBERS = 12;
inline constexpr size_t ENCOUNTER_RECORD_SIZE = ENCOUNTER_HEADER_SIZE + MAX_MEMBERS * MEMBER_SIZE;  // 728
inline constexpr size_t ENCOUNTER_ID = 0;
inline constexpr size_t ENCOUNTER_NAME = 4;
inline constexpr size_t ENCOUNTER_TREASURE = 12;
inline constexpr size_t ENCOUNTER_FLAG = 14;
inline constexpr size_t ENCOUNTER_CODE = 19;
inline constexpr size_t ENCOUNTER_PARTNER = 20;
inline constexpr size_t ENCOUNTER_LINK_MODE = 24;
inline constexpr size_t ENCOUNTER_FLAGS = 25;
inline constexpr size_t ENCOUNTER_MEMBER_COUNT = 30;
inline constexpr size_t ENCOUNTER_MINIMUM = 42;
inline constexpr size_t ENCOUNTER_MAXIMUM = 43;
// Header fields the encounter and combat code read: a byte set for a group
// that fights to the end (neutral members turn hostile), the radius of the
// fight's area in feet (u16), the two factions allied to the party, the
// conversation played after a won fight (8 characters, empty none) and the
// encounter's point (three floats). The partner fields name the encounter
// that reinforces this one (-1 none) and when it comes: 0 once the fight is
// won, n at the start of round n.
inline constexpr size_t ENCOUNTER_FIGHT_TO_END = 15;
inline constexpr size_t ENCOUNTER_RADIUS = 16;
inline constexpr size_t ENCOUNTER_REINFORCEMENT = ENCOUNTER_PARTNER;
inline constexpr size_t ENCOUNTER_REINFORCEMENT_TRIGGER = ENCOUNTER_LINK_MODE;
inline constexpr size_t ENCOUNTER_ALLIED_FACTIONS = 26;  // two bytes
inline constexpr size_t ENCOUNTER_CONVERSATION = 34;
inline constexpr size_t ENCOUNTER_X = 44;
inline constexpr size_t ENCOUNTER_Y = 48;
inline constexpr size_t ENCOUNTER_Z = 52;
// Member fields, from the member's own start.
inline constexpr size_t MEMBER_NAMED = 0;
inline constexpr size_t MEMBER_MONSTER_ID = 1;
inline constexpr size_t MEMBER_HIT_POINTS = 5;
inline constexpr size_t MEMBER_MAX_HIT_POINTS = 7;
inline constexpr size_t MEMBER_VALUES = 9;  // ten bytes
inline constexpr size_t MEMBER_X = 19;
inline constexpr size_t MEMBER_Y = 23;
inline constexpr size_t MEMBER_Z = 27;
inline constexpr size_t MEMBER_HEADING = 31;
inline constexpr size_t MEMBER_DISTANCE = 33;
inline constexpr size_t MEMBER_STATE = 35;
inline constexpr size_t MEMBER_CREATURE_VALUE = 36;
inline constexpr size_t MEMBER_TAG = 38;
inline constexpr size_t MEMBER_MARK = 46;
inline constexpr size_t MEMBER_BYTE = 54;
// The same member fields as the encounter code reads them: the AI tuning
// bytes, the awareness radius in feet, the treasure label of what the
// member carries, its dialogue name (the mark's eight bytes; all zero or
// all 0xFF in the first four means none), its faction and the most patrol
// points it collects.
inline constexpr size_t MEMBER_AI_PREFERENCES = MEMBER_VALUES;
inline constexpr size_t MEMBER_AWARENESS = MEMBER_DISTANCE;
inline constexpr size_t MEMBER_TREASURE = MEMBER_CREATURE_VALUE;
inline constexpr size_t MEMBER_DIALOGUE = MEMBER_MARK;
inline constexpr size_t MEMBER_FACTION = MEMBER_BYTE;
inline constexpr size_t MEMBER_PATROL_COUNT = 55;

}  // namespace marker_map_layout

// Marker types.
enum MarkerType : uint8_t {
    MARKER_TYPE_ACTOR_START = 0,
    MARKER_TYPE_THING = 1,
    MARKER_TYPE_ITEM = 2,
    MARKER_TYPE_PATH_NODE = 3,
    MARKER_TYPE_SOUND = 4,
    MARKER_TYPE_ENCOUNTER = 5,
    MARKER_TYPE_TRAP = 6,
    MARKER_TYPE_TREASURE = 7,
    MARKER_TYPE_DIALOGUE = 8,
    MARKER_TYPE_ENCOUNTER_AREA = 9,
    MARKER_TYPE_LIGHT = 10,
};

// Kinds of interactive items (marker type 2).
enum MarkerItemKind : uint8_t {
    MARKER_ITEM_PLAIN = 0,
    MARKER_ITEM_DOOR = 1,
    MARKER_ITEM_CONSUMER = 2,
    MARKER_ITEM_CONTAINER = 3,
    MARKER_ITEM_EFFECT_GENERATOR = 4,
    MARKER_ITEM_TRANSPORTER = 5,
    MARKER_ITEM_OBSTRUCTION = 6,
};
