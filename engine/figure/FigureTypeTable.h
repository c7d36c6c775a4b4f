#pragma once

#include <cstdint>

// The figure-type table compiled into the game: for every figure model id
// (0 to 326) the path of its figure file below "./Data/Anims", the number of
// clips its clip bank holds, an optional explicit clip list, a collision
// radius and the death-variant flag; then an end mark with id 327. Three name
// tables turn an action id into the name of a clip file.

// One entry of an explicit clip list: the action id the clip plays as, and
// its path (its bank entry name is the text after the last "/").
struct FigureTypeAnim {
    int32_t actionId;
    char clipPath[80];
};

struct FigureTypeRecord {
    int32_t modelId;          // the record's index; FIGURE_TYPE_END_MARK in the end mark
    char figurePath[80];      // for example "arracat/arr.nat"
    int32_t animationCount;   // clips to load; 0 for a model without animation
    const FigureTypeAnim* explicitClips;  // null, or animationCount entries
    // Collision radius: FIGURE_RADIUS_FROM_MODEL asks the world object to
    // compute it from the model; every other value (-1 included) is used as is.
    float radius;
    uint8_t deathVariants;    // 1: the clip loader looks for numbered death clips
    uint8_t tintFlag;         // 0 in every record: no figure type is tinted
    uint8_t spare[2];
};

constexpr int32_t FIGURE_TYPE_COUNT = 327;     // model ids 0 to 326
constexpr int32_t FIGURE_TYPE_END_MARK = 327;  // id of the end mark
constexpr float FIGURE_RADIUS_FROM_MODEL = -2.0f;

// Model-id ranges; they choose the clip name table.
constexpr int32_t FIRST_CHARACTER_MODEL = 14;  // 0 to 13 are creatures
constexpr int32_t FIRST_OBJECT_MODEL = 66;     // 14 to 65 characters, 66 up objects

constexpr int ANIM_NAME_SIZE = 10;  // at most 9 characters
constexpr int MONSTER_ANIM_COUNT = 14;
constexpr int CHARACTER_ANIM_COUNT = 46;
constexpr int OBJECT_ANIM_COUNT = 6;
// Numbered death clips play as these action ids (death name + "1", "2", "3");
// no clip plays as action id 46.
constexpr int32_t FIRST_DEATH_VARIANT_ACTION = 47;
constexpr int DEATH_VARIANT_COUNT = 3;

// FIGURE_TYPE_COUNT records in model-id order, then the end mark.
extern const FigureTypeRecord FigureTypeTable[FIGURE_TYPE_COUNT + 1];

// The index of a name is the action id of the clip loaded under it.
extern const char MonsterAnimNames[MONSTER_ANIM_COUNT][ANIM_NAME_SIZE];
extern const char CharacterAnimNames[CHARACTER_ANIM_COUNT][ANIM_NAME_SIZE];
extern const char ObjectAnimSuffixes[OBJECT_ANIM_COUNT][ANIM_NAME_SIZE];

// The record of a model id, walking the table from the first record to the
// end mark; null for an id that is not in the table (negative, or 327 and up).
const FigureTypeRecord* FindFigureType(int32_t modelId);
