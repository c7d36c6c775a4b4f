#pragma once

#include <cstdint>
#include <string_view>

#include "core/math/Vector3.h"

namespace forge {

// The demo's two hand-made levels. A new game begins on the ruins (level
// 32), out of doors: the party arrives at start point 0 between the
// merchant and a hermit who talks to travellers; a ruined wall crosses the
// field, and its door leads to the wolves' den with their hoard and the stairs down to the cache
// (level 30), a dungeon of two halls behind a door where ghouls guard a
// chest; its stairs lead back up to the ruins' start point 2.
inline constexpr int32_t DEMO_RUINS_LEVEL = 32;
inline constexpr int32_t DEMO_CACHE_LEVEL = 30;

// Where things stand on the ruins.
inline const Vector3 DEMO_RUINS_START(200.0f, 130.0f, 0.0f);
inline const Vector3 DEMO_HERMIT_AT(110.0f, 240.0f, 0.0f);
inline const Vector3 DEMO_RUINS_MERCHANT_AT(125.0f, 60.0f, 0.0f);
// The gate's hinge at the left end of the gap in the wall.
inline const Vector3 DEMO_RUINS_DOOR_AT(565.0f, 280.0f, 0.0f);
inline const Vector3 DEMO_DEN_HOARD_AT(880.0f, 470.0f, 0.0f);
inline const Vector3 DEMO_RUINS_STAIRS_AT(200.0f, 470.0f, 0.0f);

// The encounters of the ruins by index, and their names.
inline constexpr int32_t DEMO_HERMIT_ENCOUNTER = 0;
inline constexpr int32_t DEMO_WOLVES_ENCOUNTER = 1;
inline constexpr int32_t DEMO_RUINS_MERCHANT_ENCOUNTER = 2;
inline constexpr const char* DEMO_HERMIT_ENCOUNTER_NAME = "hermit";
inline constexpr const char* DEMO_WOLVES_ENCOUNTER_NAME = "wolves";

// Writes the map files, backdrops, markers and level strings of both
// levels and the sounds they play: the instrument bank and a tune for
// each, and the ambience (the ruins' day and night sets, the dungeons'
// shared set). False when a file cannot be written.
bool WriteDemoLevels(std::string_view folder);

}  // namespace forge
