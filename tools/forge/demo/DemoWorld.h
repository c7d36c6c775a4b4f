#pragma once

#include <string_view>

#include "core/math/Vector3.h"

namespace forge {

// The merchant of the first level and of the level a new game starts on:
// the story's merchant "nottle", who stands near the party's start and sells a long sword, a shield and a
// potion. The encounter's marker by the start spawns it; once it has
// greeted the party (when it notices the party, or at the party's first
// click on it) a click on it opens its goods in the trade window.
inline constexpr const char* DEMO_MERCHANT = "nottle";
inline constexpr const char* DEMO_MERCHANT_ENCOUNTER = "shop";
inline constexpr int DEMO_MERCHANT_MONSTER = 300;
inline constexpr int DEMO_MERCHANT_GOODS = 3;
inline const Vector3 DEMO_MERCHANT_PLACE{220.0f, 70.0f, 0.0f};

// Writes the world's data into a demo folder: the rules tables
// "data/monsters.mon" and "data/ZEV.trs" with their names (the monsters 100
// and 200, the second with a bite, and the merchant; a sword, a shield and
// what the ready-made party and the merchant carry, with their values, and
// the starting equipment of new characters; a treasure of gold and a sword,
// and the merchant's goods), the random dungeon's creature list
// "Data/Rand/monsinfo.nfo", the map files of the level "test" (level 1)
// with the merchant, and of level 32, where a new game starts. False when a
// file cannot be
// written.
bool WriteDemoWorld(std::string_view folder);

}  // namespace forge
