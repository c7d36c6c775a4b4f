#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Vector3.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

namespace forge {

// What one tile of the random dungeon brings: its encounters, its string
// lines and its markers (in the tile's own coordinates), and the camera's
// start position its marker file gives.
struct TileFiles {
    std::vector<sEncounterRecord> encounters;
    std::vector<std::string> lines;
    std::vector<sMarkerRecord> markers;
    Vector3 camera;
};

// The bytes of a tile's ".enc": each encounter's header and its header's
// member count of members.
std::vector<uint8_t> BuildTileEncounters(const std::vector<sEncounterRecord>& encounters);
// The bytes of a tile's ".mrk".
std::vector<uint8_t> BuildTileMarkers(const std::vector<sMarkerRecord>& markers, const Vector3& camera);
// Writes the tile's ".enc", ".str" (lines ended by CR LF) and ".mrk" under
// "Data/Rand" in the folder, and a ".wmc" under "Data/WMC" covering one
// tile of the grid with a floor at the dungeons' floor height, where the game
// stands everything on a generated level; false when a file cannot be
// written.
bool WriteTileFiles(std::string_view folder, const std::string& name, const TileFiles& tile);
// Writes only the ".wmc" of a tile (the border tiles have no other files).
bool WriteTileUnit(std::string_view folder, const std::string& name);

// Sets the composition's role and group bytes of a tile marker.
void SetTileRole(sMarkerRecord& marker, uint8_t role, uint8_t group);

}  // namespace forge
