#pragma once

#include <cstddef>
#include <cstdint>

// Layout of an interactive item's save record (188 bytes, little-endian,
// packed), written and read by the item. The first 100 bytes share their
// places with the item data of a level's item markers.
namespace item_save_layout {

inline constexpr size_t RECORD_SIZE = 188;

inline constexpr size_t POSITION = 0;  // three floats
inline constexpr size_t RESERVED_A = 12;
inline constexpr size_t RESERVED_A_SIZE = 36;
inline constexpr size_t MODEL_ID = 48;        // u32
inline constexpr size_t NAME_INDEX = 52;      // u16
inline constexpr size_t FACING = 54;          // i16, whole degrees
inline constexpr size_t ALPHA = 56;           // u8, opacity x 100
inline constexpr size_t BRIGHTNESS = 57;      // u8, x 10
inline constexpr size_t LIGHTING_MODE = 58;   // u8
inline constexpr size_t CASTS_SHADOW = 59;    // u8
inline constexpr size_t TINT = 60;            // u32 ARGB
inline constexpr size_t UNIQUE_TAG = 64;      // 8 characters
inline constexpr size_t STATE = 72;           // u8, 14 to 19
inline constexpr size_t PUSHABLE = 73;        // u8
inline constexpr size_t BREAKABLE = 74;       // u8
inline constexpr size_t TRAP_INDEX = 75;      // i8
inline constexpr size_t TRAP_ID = 76;         // u16
inline constexpr size_t DIALOGUE_NAME = 78;   // 8 characters
inline constexpr size_t DIALOGUE_TRIGGER = 86;  // u8
inline constexpr size_t INTERACTIVE_TYPE = 87;  // u8
inline constexpr size_t HIT_POINTS = 88;      // i16, current plus temporary
inline constexpr size_t KIND_DATA = 90;
inline constexpr size_t KIND_DATA_SIZE = 10;
inline constexpr size_t RESERVED_B = 100;
inline constexpr size_t RESERVED_B_SIZE = 36;
inline constexpr size_t HANDLE = 136;         // u32, the creating marker's key
inline constexpr size_t TRAP_MARKER = 140;    // u8
inline constexpr size_t TRAP_NOTICED = 141;   // u8
inline constexpr size_t TRAP_SPENT = 142;     // u8
inline constexpr size_t CHANGED = 143;        // u8
inline constexpr size_t TRAP_ATTEMPTS = 144;  // ten i32
inline constexpr int TRAP_ATTEMPT_COUNT = 10;
inline constexpr size_t RESERVED_C = 184;
inline constexpr size_t RESERVED_C_SIZE = 4;

inline constexpr size_t TAG_LENGTH = 8;

// Kind data, as offsets into the 10 kind-data bytes.
// Obstruction: blocking, second action, path nodes A and B (i32 each).
inline constexpr size_t OBSTRUCTION_BLOCKING = 0;
inline constexpr size_t OBSTRUCTION_SECOND_ACTION = 1;
inline constexpr size_t OBSTRUCTION_NODE_A = 2;
inline constexpr size_t OBSTRUCTION_NODE_B = 6;
// Consumer: the required item id (i32) and the offer flag.
inline constexpr size_t CONSUMER_REQUIRED_ITEM = 0;
inline constexpr size_t CONSUMER_OFFER = 4;
// Container: the treasure label (u16, 0xFFFF for none) and the encounter
// (i32).
inline constexpr size_t CONTAINER_LABEL = 0;
inline constexpr size_t CONTAINER_ENCOUNTER = 2;
inline constexpr uint16_t NO_LABEL = 0xFFFF;
// Effect generator.
inline constexpr size_t GENERATOR_SPELL_LIST = 0;
inline constexpr size_t GENERATOR_SPELL_INDEX = 1;  // u16
inline constexpr size_t GENERATOR_CASTER_LEVEL = 3;
inline constexpr size_t GENERATOR_CHARGE_TIME = 4;  // u16
inline constexpr size_t GENERATOR_AUTOMATIC = 6;
inline constexpr size_t GENERATOR_CHARGES = 7;      // i8
inline constexpr size_t GENERATOR_ACTIVE_STATE = 8;
// Transporter: the destination level and the entry marker as decimal text,
// which may fill the kind data to its end without a terminator.
inline constexpr size_t TRANSPORTER_LEVEL = 0;
inline constexpr size_t TRANSPORTER_ENTRY = 1;
inline constexpr size_t TRANSPORTER_ENTRY_SIZE = KIND_DATA_SIZE - TRANSPORTER_ENTRY;

}  // namespace item_save_layout
