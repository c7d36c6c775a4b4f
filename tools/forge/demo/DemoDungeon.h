#pragma once

#include <string_view>

namespace forge {

// The tile set the random dungeon ("rand", level 3) is composed from: the
// tile table, three plain halls drawn at random, the special hall (tile 9,
// where the level select's dungeon puts the party) and the border tiles,
// each with its floor, backdrop and map picture, and the halls' start points and lights.
// The level select reaches it with a line such as "rand 5 3" (five tiles
// across, three down, the border included). False when a file cannot be
// written.
bool WriteDemoDungeon(std::string_view folder);

}  // namespace forge
