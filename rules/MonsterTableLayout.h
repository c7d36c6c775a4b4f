#pragma once

#include <cstddef>
#include <cstdint>

// Stored layout of "monsters.mon", shared by the game's record readers and
// the content builder's record writers: a version and a count, then per
// monster a 228-byte record immediately followed by its natural attacks (as
// many as the record's byte at NATURAL_ATTACK_COUNT) of 9 bytes each. All
// numbers are little-endian; fields sit at the offsets given.
namespace monster_table_layout {

constexpr uint32_t FILE_VERSION = 122;
constexpr size_t FILE_HEADER_SIZE = 8;

constexpr size_t MONSTER_RECORD_SIZE = 228;
constexpr size_t NATURAL_ATTACK_SIZE = 9;

constexpr size_t NAME_LINE = 0;
constexpr size_t FIGURE_TYPE = 4;
constexpr size_t TEXTURE_VARIANT = 8;
constexpr size_t HIT_DIE_SIDES = 25;
constexpr size_t HIT_DICE = 26;
constexpr size_t HIT_POINT_BONUS = 27;
constexpr size_t NATURAL_ATTACK_COUNT = 38;
constexpr size_t QUALITY_MASK = 41;
constexpr size_t TREASURE_LABEL = 82;
constexpr size_t AI_PREFERENCES = 186;
constexpr size_t AI_PREFERENCE_COUNT = 10;
constexpr size_t MONSTER_ID = 224;

}  // namespace monster_table_layout
