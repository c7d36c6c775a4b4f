/*
 * Writes the files of one random dungeon tile: encounters, text lines, markers and a collision
 * unit. WriteTileFiles builds the bodies from a TileFiles and ends with WriteTileUnit, which can
 * also be called alone for a tile that needs only its floor.
 */
#include "tools/forge/random/TileFilesWriter.h"

#include <algorithm>

#include "core/ByteWriter.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CLevel.h"
#include "world/MakeLCMFile.h"
#include "world/RandomTileLayout.h"

namespace forge {

namespace layout = marker_map_layout;

std::vector<uint8_t> BuildTileEncounters(const std::vector<sEncounterRecord>& encounters) {
    std::vector<uint8_t> bytes;
    for (const sEncounterRecord& encounter : encounters) {
        const size_t size = layout::ENCOUNTER_HEADER_SIZE + encounter.GetMemberCount() * layout::MEMBER_SIZE;
        // Only the header and the counted members are written, so entries vary in length. The
        // limit stops a large member count from reading past the record.
        bytes.insert(bytes.end(), encounter.bytes, encounter.bytes + std::min(size, sEncounterRecord::SIZE));
    }
    return bytes;
}

std::vector<uint8_t> BuildTileMarkers(const std::vector<sMarkerRecord>& markers, const Vector3& camera) {
    ByteWriter writer;
    writer.U32(0);
    writer.U32(static_cast<uint32_t>(markers.size()));
    writer.F32(camera.x);
    writer.F32(camera.y);
    writer.F32(camera.z);
    for (const sMarkerRecord& marker : markers) writer.Bytes(marker.bytes, sMarkerRecord::SIZE);
    return writer.Take();
}

bool WriteTileUnit(std::string_view folder, const std::string& name) {
    WmcDesc unit;
    // Centres the floor in the single 240-high partition, 120 above its bottom.
    unit.origin = Vector3(0.0f, 0.0f, CLevel::DUNGEON_FLOOR_HEIGHT - 120.0f);
    unit.cellSize = Vector3(RANDOM_TILE_WIDTH, RANDOM_TILE_DEPTH, 240.0f);
    AddFloor(unit, 0.0f, 0.0f, RANDOM_TILE_WIDTH, RANDOM_TILE_DEPTH, CLevel::DUNGEON_FLOOR_HEIGHT);
    return WriteWmc(std::string(folder) + "/Data/WMC/" + name + ".wmc", unit);
}

bool WriteTileFiles(std::string_view folder, const std::string& name, const TileFiles& tile) {
    const std::string base = std::string(folder) + "/Data/Rand/";
    std::string text;
    for (const std::string& line : tile.lines) text += line + "\r\n";
    // The chain stops at the first failure, and files already written stay on disk.
    return WriteFile(base + "ENC/" + name + ".enc", BuildTileEncounters(tile.encounters)) &&
           WriteTextFile(base + "STR/" + name + ".str", text) &&
           WriteFile(base + "MRK/" + name + ".mrk", BuildTileMarkers(tile.markers, tile.camera)) &&
           WriteTileUnit(folder, name);
}

void SetTileRole(sMarkerRecord& marker, uint8_t role, uint8_t group) {
    // Overwrites two bytes of the finished record, so call this after the marker's maker.
    marker.SetU8(random_tile_layout::ROLE, role);
    marker.SetU8(random_tile_layout::GROUP, group);
}

}  // namespace forge
