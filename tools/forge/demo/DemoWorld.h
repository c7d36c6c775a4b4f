#pragma once

#include <cstdint>
#include <string_view>

#include "core/math/Vector3.h"
#include "world/markers/sEncounterRecord.h"

namespace forge {

// The merchant of the first level, of the level a new game starts on and of
// the ruins that take its place in the demo folder: the story's merchant
// "nottle", who stands near the party's start and sells a long sword, a
// shield and a potion. The encounter's marker by the start spawns it; once
// it has greeted the party (when it notices the party, or at the party's
// first click on it) a click on it opens its goods in the trade window.
inline constexpr const char* DEMO_MERCHANT = "nottle";
inline constexpr const char* DEMO_MERCHANT_ENCOUNTER = "shop";
inline constexpr int DEMO_MERCHANT_MONSTER = 300;
inline constexpr int DEMO_MERCHANT_GOODS = 3;
inline const Vector3 DEMO_MERCHANT_PLACE{220.0f, 70.0f, 0.0f};

// The demo levels' creatures by monster id: the hermit of the ruins, the
// wolves of its den and the ghouls of the cache.
inline constexpr uint32_t DEMO_HERMIT_MONSTER = 310;
inline constexpr uint32_t DEMO_WOLF_MONSTER = 320;
inline constexpr uint32_t DEMO_GHOUL_MONSTER = 330;
// Treasure labels: the wolves' hoard and the cache's chest.
inline constexpr uint16_t DEMO_DEN_TREASURE = 4;
inline constexpr uint16_t DEMO_CACHE_TREASURE = 5;
// The charm the hermit gives (its item id).
inline constexpr int DEMO_CHARM_ITEM = 308;

// The merchant's encounter, the merchant standing at the point.
sEncounterRecord MakeDemoMerchant(const Vector3& at);

// Writes the world's data into a demo folder: the rules tables
// "data/monsters.mon" and "data/ZEV.trs" with their names (the monsters 100
// and 200, the second with a bite, the merchant and the demo levels'
// creatures; a sword, a shield, what the ready-made party and the merchant
// carry, with their values, the hermit's charm and the starting equipment of
// new characters; a treasure of gold and a sword, the merchant's goods and
// the demo levels' hoards), the random dungeon's creature list
// "Data/Rand/monsinfo.nfo", the map files of the level "test" (level 1) with
// the merchant, and of a small level 32, where a new game starts. False when
// a file cannot be written.
bool WriteDemoWorld(std::string_view folder);

}  // namespace forge
