#pragma once

#include <cstddef>
#include <cstdint>

// Layout of the game master's records in a saved game, little-endian and
// packed, shared by the writer and the reader.
namespace gm_save_layout {

// gmSaveData: the rest-marker state, the critical-path items, the encounter
// links and the party.
inline constexpr size_t REST_ALLOWED = 0;           // u8, then 3 bytes of padding
inline constexpr size_t REST_VARIANT = 4;           // i32
inline constexpr size_t REST_ENCOUNTERS_A = 8;      // 10 x i32
inline constexpr size_t REST_ENCOUNTER_COUNT = 48;  // i32
inline constexpr size_t REST_ENCOUNTERS_B = 52;     // 10 x i32
inline constexpr size_t CRITICAL_PATH_COUNT = 92;   // u8, then 3 bytes of padding
inline constexpr size_t CRITICAL_PATH_ITEMS = 96;   // 200 x u32
inline constexpr size_t ENCOUNTER_LINKS = 896;      // 10 x (number i32, link i32)
inline constexpr size_t PARTY_COUNT = 976;          // i32
inline constexpr size_t PARTY_MEMBERS = 980;        // 6 x i32
inline constexpr size_t RECORD_SIZE = 1004;

inline constexpr int32_t REST_LIST_LENGTH = 10;
inline constexpr int32_t CRITICAL_PATH_SLOTS = 200;
inline constexpr int32_t ENCOUNTER_SLOTS = 10;
inline constexpr int32_t PARTY_SLOTS = 6;

// Saves older than version 17 end before the encounter links; version 17
// before the party; from version 24 a loaded party is rebuilt.
inline constexpr int32_t FIRST_LINKS_VERSION = 17;
inline constexpr int32_t FIRST_PARTY_VERSION = 18;
inline constexpr int32_t FIRST_PARTY_REBUILD_VERSION = 24;

// The record size a save of the version holds.
constexpr size_t RecordSizeForVersion(int32_t version) {
    if (version < FIRST_LINKS_VERSION) return ENCOUNTER_LINKS;
    if (version < FIRST_PARTY_VERSION) return PARTY_COUNT;
    return RECORD_SIZE;
}

// Game-flag section: a u32 count, then per flag 20 bytes: 4 unused bytes,
// kind u8, identifier 8 characters, value i8, 2 bytes of padding and a link
// word that readers ignore (written as 0).
inline constexpr size_t FLAG_KIND = 4;
inline constexpr size_t FLAG_IDENTIFIER = 5;
inline constexpr size_t FLAG_IDENTIFIER_LENGTH = 8;
inline constexpr size_t FLAG_VALUE = 13;
inline constexpr size_t FLAG_RECORD_SIZE = 20;

}  // namespace gm_save_layout
