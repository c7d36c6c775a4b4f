#pragma once

#include <cstdint>
#include <string_view>

namespace forge {

// The level a new network game of the demo starts on, "mp_swruins".
inline constexpr int32_t DEMO_NETWORK_LEVEL = 45;

// The network game's part of the demo folder, so that two newcomers on one
// network can meet in the lobby and start: three characters of the
// multiplayer roster "roster/mp/" (a fighter, a rogue and a caster, each of
// level 2 with the weapon of its class in hand and its kit; one already in
// the folder is kept, as its player left it), and the map files of the
// level "mp_swruins" (level 45) a new network game starts on, where a pack
// of wolves waits beside the party's start. False when a file cannot be
// written.
bool WriteDemoNetworkGame(std::string_view folder);

}  // namespace forge
