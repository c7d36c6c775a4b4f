#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forge {

// The overland map the demo writes beside its levels' own maps, so that the
// map screen's World tab has a map to show: 4 x 2 units of land.
inline constexpr int DEMO_OVERLAND_COLUMNS = 4;
inline constexpr int DEMO_OVERLAND_ROWS = 2;

// Writes the map screen's pictures into the folder: the page with its
// frame, tabs, scroll, zoom and close buttons, the flag source, the mini
// flag and the note box; the textures of the map window (the blank backing,
// the stand-in for a missing picture, an icon for every map-object kind), a
// plan of the first level's room as its map picture, and the overland map
// "keshvar" with its land pictures. False when a file cannot be written.
bool WriteDemoMap(std::string_view folder);
// The map picture of a level's unit of the content builder's small rooms
// ("<unit>.ink"): the plan of the room, its walls and its door.
bool WriteDemoRoomPlan(std::string_view folder, std::string_view unit);
// The map picture of a tile of the random dungeon ("<unit>.ink"): a hall's
// flagstones in its floor colour (0xRRGGBB), or the rock of the border.
bool WriteDemoHallPlan(std::string_view folder, std::string_view unit, uint32_t floor, bool hall);
// The texts of the map screen: its buttons and caption, the titles of the
// demo's maps and the random dungeon's names.
void AddMapStrings(std::vector<std::u16string>& strings);

}  // namespace forge
