#pragma once

#include <cstddef>
#include <cstdint>

// Stored layout of "monsters.mon", shared by the game's record readers and
// the content builder's record writers: a version and a count, then per
// monster a 228-byte record immediately followed by its natural attacks (as
// many as the record's byte at NATURAL_ATTACK_COUNT) of 9 bytes each. All
// numbers are little-endian; fields sit at the offsets given, and the bytes
// between them are not read.
namespace monster_table_layout {

constexpr uint32_t FILE_VERSION = 122;
constexpr size_t FILE_HEADER_SIZE = 8;

constexpr size_t MONSTER_RECORD_SIZE = 228;
constexpr size_t NATURAL_ATTACK_SIZE = 9;

constexpr size_t NAME_LINE = 0;
constexpr size_t FIGURE_TYPE = 4;
constexpr size_t TEXTURE_VARIANT = 8;
constexpr size_t SIZE_CATEGORY = 12;
constexpr size_t TYPE_MASK_LOW = 13;
constexpr size_t TYPE_MASK_HIGH = 17;
constexpr size_t EXPERIENCE_VALUE = 21;
constexpr size_t HIT_DIE_SIDES = 25;
constexpr size_t HIT_DICE = 26;
constexpr size_t HIT_POINT_BONUS = 27;
constexpr size_t INITIATIVE = 28;
constexpr size_t SPEED = 29;
constexpr size_t ARMOR_CLASS = 33;
constexpr size_t MELEE_ATTACK_BONUS = 36;
constexpr size_t RANGED_ATTACK_BONUS = 37;
constexpr size_t NATURAL_ATTACK_COUNT = 38;
constexpr size_t DAMAGE_THRESHOLD = 40;
constexpr size_t QUALITY_MASK = 41;
constexpr size_t QUALITY_SAVE_BONUS = 45;
constexpr size_t QUALITY_BITS = 16;
constexpr size_t SPELL_RESISTANCE = 62;
constexpr size_t ALIGNMENT = 65;
constexpr size_t SAVE_BASE = 73;
constexpr size_t SAVE_KINDS = 3;
constexpr size_t ABILITY_SCORE = 76;
constexpr size_t ABILITIES = 6;
constexpr size_t TREASURE_LABEL = 82;
constexpr size_t POWERS = 84;
constexpr size_t POWER_SLOTS = 10;
constexpr size_t POWER_RECHARGE = 94;
constexpr size_t ARCANE_SPELLS = 106;
constexpr size_t DIVINE_SPELLS = 146;
constexpr size_t SPELL_SLOTS = 20;
constexpr size_t AI_PREFERENCES = 186;
constexpr size_t AI_PREFERENCE_COUNT = 10;
constexpr size_t CLASS_ID = 196;
constexpr size_t CLASS_LEVEL = 198;
constexpr size_t CLASS_SLOTS = 2;
constexpr size_t FEAT_MASK = 204;
constexpr size_t SKILL_VALUE = 208;
constexpr size_t SKILLS = 6;
constexpr size_t ANIMATION_VARIANT = 214;
constexpr size_t ANIMATION_STATES = 9;
constexpr size_t MONSTER_ID = 224;

}  // namespace monster_table_layout
