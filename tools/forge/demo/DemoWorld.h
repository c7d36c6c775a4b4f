#pragma once

#include <string_view>

namespace forge {

// Writes the world's data into a demo folder: the rules tables
// "data/monsters.mon" and "data/ZEV.trs" with their names (two monsters, ids
// 100 and 200, the second with a bite; a sword and a shield; a treasure of
// gold and a sword), the random dungeon's creature list
// "Data/Rand/monsinfo.nfo", and the map files of the level "test" (level
// 1). False when a file cannot be written.
bool WriteDemoWorld(std::string_view folder);

}  // namespace forge
