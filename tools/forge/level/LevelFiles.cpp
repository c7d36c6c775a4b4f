#include "tools/forge/level/LevelFiles.h"

#include <algorithm>
#include <iterator>

#include "tools/forge/ForgeFile.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/level/MapFileBuilds.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/scene/WsdWriter.h"
#include "tools/forge/tables/TableFileWriter.h"
#include "world/CLevel.h"
#include "world/MakeLCMFile.h"

namespace forge {

namespace {

// Light kinds of the scene: the key light adds its colour to every thing,
// the fill light shines along its forward axis.
constexpr int32_t KEY_LIGHT = 2;
constexpr int32_t FILL_LIGHT = 0;

// The camera the painted units of the levels made of tiles assume: it sees
// the ground square on (orthographic projection), a unit's width across its
// view window (a field of view of 0.44017166 at distance 2908.272, so that a
// tile of the grid fills the 1664 pixels of its picture) and looks along +y
// 30 degrees below the horizon (pitched 1.0471967 from the vertical), so that
// the tile's depth fills the picture's 1280 pixels. It stands back along its
// view from the middle of the first tile on the dungeons' floor, where the
// middle of the backdrop's first unit is.
constexpr uint32_t ORTHOGRAPHIC_CAMERA = 1;
constexpr float DUNGEON_FIELD_OF_VIEW = 0.44017166f;
constexpr float DUNGEON_CAMERA_DISTANCE = 2908.272f;
constexpr float DUNGEON_UP_Y = 0.5f;
constexpr float DUNGEON_UP_Z = 0.8660254f;
constexpr float DUNGEON_CAMERA_BACK = 1500.0f;

WSDFileNodeElementRecord DungeonCamera(int32_t id) {
    WSDFileNodeElementRecord camera;
    camera.kind = SCENE_NODE_CAMERA;
    camera.name = "DungeonCamera";
    camera.id = id;
    camera.parentId = 1;
    camera.cameraWord = ORTHOGRAPHIC_CAMERA;
    const Vector3 forward(0.0f, DUNGEON_UP_Z, -DUNGEON_UP_Y);
    const Vector3 at =
        Vector3(RANDOM_TILE_WIDTH / 2.0f, RANDOM_TILE_DEPTH / 2.0f, CLevel::DUNGEON_FLOOR_HEIGHT) -
        forward * DUNGEON_CAMERA_BACK;
    const float matrix[16] = {1, 0, 0, 0, 0, DUNGEON_UP_Y, DUNGEON_UP_Z, 0, 0, forward.y, forward.z, 0,
                              at.x, at.y, at.z, 1};
    std::copy(std::begin(matrix), std::end(matrix), std::begin(camera.localMatrix));
    camera.fieldOfView = DUNGEON_FIELD_OF_VIEW;
    camera.distance = DUNGEON_CAMERA_DISTANCE;
    camera.nearPlane = 5.0f;
    camera.farPlane = 20000.0f;
    return camera;
}

// The scene every level shares: a root, the level camera looking along +y
// and 45 degrees down, the key and fill lights the world's lighting colours
// (the fill light shining along the camera's view) and the camera a level
// made of tiles takes in place of the level camera.
WsdFile LevelScene() {
    WsdFile file;
    WSDFileNodeElementRecord root;
    root.kind = SCENE_NODE_PLAIN;
    root.name = "root";
    root.id = 1;
    root.parentId = 0;
    WSDFileNodeElementRecord camera;
    camera.kind = SCENE_NODE_CAMERA;
    camera.name = "UnitCamera";
    camera.id = 2;
    camera.parentId = 1;
    camera.cameraWord = 1;
    const float axis = 0.70710678f;
    const float matrix[16] = {1, 0, 0, 0, 0, axis, axis, 0, 0, axis, -axis, 0, 240, -400, 600, 1};
    std::copy(std::begin(matrix), std::end(matrix), std::begin(camera.localMatrix));
    camera.fieldOfView = 1.0471967f;
    camera.distance = 1000.0f;
    camera.nearPlane = 5.0f;
    camera.farPlane = 20000.0f;
    WSDFileNodeElementRecord key;
    key.kind = SCENE_NODE_LIGHT;
    key.name = "KeyLight";
    key.id = 3;
    key.parentId = 1;
    key.lightType = KEY_LIGHT;
    key.colour = 0xFF808080u;
    WSDFileNodeElementRecord fill = key;
    fill.name = "FillLight";
    fill.id = 4;
    fill.lightType = FILL_LIGHT;
    fill.colour = 0xFFFFFFFFu;
    std::copy(std::begin(matrix), std::end(matrix), std::begin(fill.localMatrix));
    file.nodes = {root, camera, key, fill, DungeonCamera(5)};
    return file;
}

}  // namespace

LevelFilesDesc MakeSmallLevel(std::string_view name) {
    LevelFilesDesc level;
    level.name = std::string(name);
    level.unit = level.name + "room";
    level.strings = {level.name, "a door", "a chest"};
    level.collision = MakeRoomUnit();
    level.markers = {
        MakeActorStartMarker({100, 100, 0}, 0, 1),
        MakeActorStartMarker({150, 100, 0}, 90, 2),
        MakePathNodeMarker({200, 240, 0}, 1, {2}),
        MakePathNodeMarker({400, 240, 0}, 2, {1}),
        MakeDoorMarker({300, 240, 0}, "2ZZ    1", 1, 2, false),
        MakeContainerMarker({100, 400, 0}, "1ZZ    2", 7, -1),
        MakeLightMarker({240, 240, 150}, 1, 20.0f, 0xFFFFE0C0u),
        MakeEncounterMarker({420, 420, 0}, 0, 100),
    };
    level.encounters = {MakeEncounter("pack", {100, 200}, {{400, 400, 0}, {440, 420, 0}}, 10)};
    level.camera = Vector3(240, -400, 600);
    return level;
}

std::vector<LevelFile> BuildLevelFiles(const LevelFilesDesc& level) {
    std::string grid = std::to_string(level.unitsAcross) + " " + std::to_string(level.unitsDown);
    for (uint32_t square = 0; square < level.unitsAcross * level.unitsDown; ++square) grid += " " + level.unit;
    const std::vector<uint8_t> worldMap = BuildWmdBytes(grid, 0);
    const std::vector<uint8_t> collision =
        BuildLcmBytes({{level.unit, level.collision}}, "1\n" + level.unit + " 0 0 0\n", 0);
    const std::vector<uint8_t> markers = BuildLmmBytes(level.markers, level.encounters, level.camera);
    if (worldMap.empty() || collision.empty() || markers.empty()) return {};
    const MczUnit backdrop = MakeSolidUnit(level.backdropRed, level.backdropGreen, level.backdropBlue,
                                           MakeConstantDepthPart(level.backdropDepth));
    const std::string strings = BuildNameTable(level.strings);
    return {
        {"data/str/" + level.name + ".str", std::vector<uint8_t>(strings.begin(), strings.end())},
        {"data/wsd/scene.wsd", BuildWsd(LevelScene())},
        {"data/wmc/" + level.unit + ".wmc", BuildWmc(level.collision)},
        {"data/mcz/" + level.unit + ".mcz", BuildMcz(backdrop)},
        {"data/wmd/" + level.name + ".wmd", worldMap},
        {"data/lcm/" + level.name + ".lcm", collision},
        {"data/lmm/" + level.name + ".lmm", markers},
    };
}

bool WriteLevelFiles(std::string_view folder, const LevelFilesDesc& level) {
    const std::vector<LevelFile> files = BuildLevelFiles(level);
    if (files.empty()) return false;
    for (const LevelFile& file : files) {
        if (!WriteFile(std::string(folder) + "/" + file.path, file.bytes)) return false;
    }
    return true;
}

}  // namespace forge
