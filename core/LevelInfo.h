#pragma once

#include <cstdint>

// One level of the game: hand-made, random, tutorial or multiplayer.
struct LevelInfo {
    // The ground-height queries cast between these two bounds.
    float lowHeight;
    float highHeight;
    // The stem of the level's file names.
    const char* name;
    // 1 for levels without time of day; 0 for outdoor levels, whose lighting
    // and ambient sounds follow the world's hour.
    uint8_t indoor;
    // String-table number of the level's display name.
    int32_t titleString;
    // 0xAARRGGBB colour of the level (alpha 0 in every record).
    uint32_t color;
    // 1: the ambient sound files take the shared stem "dung"; the encounter
    // spawner also reads it.
    uint8_t sharedAmbience;
    // Automap number; levels with the same number share one automap; -1 none.
    int32_t map;
    // Reverb of the party's and the monsters' sounds; amount 0 means none.
    float reverbAmount;
    float reverbTime;
    int32_t reverbThird;
};

// Level ids run from 1 to LEVEL_COUNT.
inline constexpr int LEVEL_COUNT = 45;

// Whether the id names a level of the table.
constexpr bool IsLevelId(int id) { return id >= 1 && id <= LEVEL_COUNT; }

// The random dungeon's level id: one id for every level of every dungeon,
// whose layout is made when the level is entered.
inline constexpr int32_t RANDOM_LEVEL = 3;

// The record of a level id, or null for an id outside 1 to LEVEL_COUNT.
const LevelInfo* GetLevelInfo(int id);
