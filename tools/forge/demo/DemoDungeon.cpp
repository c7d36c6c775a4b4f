#include "tools/forge/demo/DemoDungeon.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/demo/DemoMap.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/random/TileFilesWriter.h"
#include "tools/forge/random/UnitTableWriter.h"
#include "world/CLevel.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/MakeLCMFile.h"

namespace forge {

namespace {

// The tile numbers with a fixed role, and the table's length that holds
// them all.
constexpr size_t SPECIAL_TILE = 9;
constexpr size_t FIRST_BORDER_TILE = 33;
constexpr size_t TILE_COUNT = 38;
constexpr const char* BORDER_TILES[] = {"dungbtm1", "dunglft1", "dungrgt1", "dungtop1", "dungblak"};
constexpr int32_t HALL_WEIGHT = 10;
// The torches stand in a grid over the hall, each lighting its part of it
// while the party is within reach.
constexpr int TORCH_COLUMNS = 3;
constexpr int TORCH_ROWS = 3;
constexpr float TORCH_HEIGHT = 150.0f;
constexpr float LIGHT_RANGE = 60.0f;
constexpr uint32_t LIGHT_REACH = 700;
constexpr uint32_t TORCH_COLOUR = 0xFFFFB060u;

// The camera's start a tile's file carries. A level made of tiles keeps the
// scene's own camera, so this is only the demo levels' usual start.
const Vector3 TILE_CAMERA(300.0f, -300.0f, 600.0f);

struct Hall {
    const char* name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
constexpr Hall HALLS[] = {{"dhall", 200, 176, 150}, {"dcrypt", 160, 170, 200}, {"dvault", 190, 160, 130}};
constexpr Hall SPECIAL_HALL = {"dgate", 220, 200, 160};

// A tile's backdrop and its picture on the map screen, in one colour.
bool WriteBackdrop(std::string_view folder, const std::string& unit, uint8_t red, uint8_t green, uint8_t blue,
                   bool hall = true) {
    const uint32_t floor = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    return WriteMcz(std::string(folder) + "/data/mcz/" + unit + ".mcz",
                    MakeSolidUnit(red, green, blue, MakeConstantDepthPart(0xFFFF))) &&
           WriteDemoHallPlan(folder, unit, floor, hall);
}

// A hall fills its tile: a start point in the middle (on a dungeon of the
// level select every hall's start point may take the party) and the
// torches' light, standing on the dungeons' floor.
TileFiles HallFiles(const Hall& hall) {
    TileFiles tile;
    tile.lines = {hall.name};
    const float midX = RANDOM_TILE_WIDTH / 2.0f;
    const float midY = RANDOM_TILE_DEPTH / 2.0f;
    const float floor = CLevel::DUNGEON_FLOOR_HEIGHT;
    tile.markers.push_back(MakeActorStartMarker({midX, midY, floor}, 0, 0));
    for (int column = 0; column < TORCH_COLUMNS; ++column) {
        for (int row = 0; row < TORCH_ROWS; ++row) {
            const Vector3 at((column + 0.5f) * RANDOM_TILE_WIDTH / TORCH_COLUMNS,
                             (row + 0.5f) * RANDOM_TILE_DEPTH / TORCH_ROWS, floor + TORCH_HEIGHT);
            sMarkerRecord light = MakeLightMarker(at, 1, LIGHT_RANGE, TORCH_COLOUR);
            light.SetU32(marker_map_layout::MARKER_RADIUS, LIGHT_REACH);
            tile.markers.push_back(light);
        }
    }
    tile.camera = TILE_CAMERA;
    return tile;
}

std::vector<UnitTableRow> TileTable() {
    std::vector<UnitTableRow> rows(TILE_COUNT);
    for (size_t tile = 0; tile < TILE_COUNT; ++tile) rows[tile].name = "dunused" + std::to_string(tile);
    for (size_t hall = 0; hall < std::size(HALLS); ++hall) {
        rows[hall].name = HALLS[hall].name;
        rows[hall].weight = HALL_WEIGHT;
    }
    rows[SPECIAL_TILE].name = SPECIAL_HALL.name;
    for (size_t border = 0; border < std::size(BORDER_TILES); ++border) {
        rows[FIRST_BORDER_TILE + border].name = BORDER_TILES[border];
    }
    return rows;
}

}  // namespace

bool WriteDemoDungeon(std::string_view folder) {
    if (!WriteUnitTable(folder, TileTable())) return false;
    for (const Hall& hall : HALLS) {
        if (!WriteTileFiles(folder, hall.name, HallFiles(hall)) ||
            !WriteBackdrop(folder, hall.name, hall.red, hall.green, hall.blue)) {
            return false;
        }
    }
    if (!WriteTileFiles(folder, SPECIAL_HALL.name, HallFiles(SPECIAL_HALL)) ||
        !WriteBackdrop(folder, SPECIAL_HALL.name, SPECIAL_HALL.red, SPECIAL_HALL.green, SPECIAL_HALL.blue)) {
        return false;
    }
    for (const char* border : BORDER_TILES) {
        if (!WriteTileUnit(folder, border) || !WriteBackdrop(folder, border, 48, 40, 36, false)) return false;
    }
    return true;
}

}  // namespace forge
