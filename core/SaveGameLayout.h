#pragma once

#include <cstddef>
#include <cstdint>

// The layout of a saved game (".sav") that the game writes and reads and the
// content builder writes for fixtures of older versions. A save is a plain
// concatenation of sections, little-endian, without padding:
//   header (88 bytes: save name char[80], version, thing count),
//   level id (from version 37; before, it follows the game flags),
//   multiplayer flag byte,
//   single player: 1500 conversation states, 1500 16-bit dialogue
//   variables, the named characters (22, 21 or 20 records of 96 bytes);
//   network game: the session's part,
//   world clock (float), option bytes (from version 26), game flags
//   (count + 20-byte records), automap, marker states, things, registry,
//   stored marker data, game master, groups.
// Every save has a companion object-state file: its full path + ".sta".
namespace save_layout {

constexpr uint32_t VERSION = 37;
// Older saves are refused.
constexpr uint32_t OLDEST_VERSION = 20;
// From this version the level id follows the header; before, the game flags.
constexpr uint32_t FIRST_LEVEL_AT_HEAD_VERSION = 37;
// From this version the four option bytes follow the world clock.
constexpr uint32_t FIRST_OPTIONS_VERSION = 26;
// From this version a load makes a new group manager for the saved groups.
constexpr uint32_t FIRST_NEW_GROUPS_VERSION = 24;
// Named-character records by version: 20 up to 23, 21 up to 28, then 22.
constexpr uint32_t FIRST_21_NAMED_VERSION = 24;
constexpr uint32_t FIRST_22_NAMED_VERSION = 29;

constexpr size_t HEADER_SIZE = 88;
constexpr size_t NAME_SIZE = 80;
// The longest save name: the name field keeps its terminating zero.
constexpr size_t MAX_NAME_LENGTH = NAME_SIZE - 1;
constexpr size_t VERSION_OFFSET = 80;
constexpr size_t THING_COUNT_OFFSET = 84;

constexpr int32_t CONVERSATION_SLOTS = 1500;
constexpr int32_t DIALOGUE_VARIABLES = 1500;
constexpr size_t NAMED_RECORD_SIZE = 96;
constexpr size_t NAMED_NAME_SIZE = 80;
constexpr int OPTION_BYTES = 4;

// The smallest thing record: its rendType word.
constexpr size_t MIN_THING_RECORD = 4;

constexpr const char* SINGLE_PLAYER_FOLDER = "./savegames";
constexpr const char* NETWORK_FOLDER = "./mpsaves";
constexpr const char* FILE_PATTERN = "*.sav";
constexpr const char* STATE_SUFFIX = ".sta";
// A save is written under its name + this suffix and renamed when complete,
// so a save that fails half-way never shows in the save lists.
constexpr const char* PARTIAL_SUFFIX = ".part";

// The named-character records a save of the version holds.
constexpr int NamedRecordsForVersion(uint32_t version) {
    return version >= FIRST_22_NAMED_VERSION ? 22 : version >= FIRST_21_NAMED_VERSION ? 21 : 20;
}

}  // namespace save_layout
