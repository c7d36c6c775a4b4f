#include "tools/forge/level/LevelFiles.h"

#include "tools/forge/ForgeFile.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/level/MapFileBuilds.h"
#include "tools/forge/level/MarkerRecords.h"

namespace forge {

LevelFilesDesc MakeSmallLevel(std::string_view name) {
    LevelFilesDesc level;
    level.name = std::string(name);
    level.unit = level.name + "room";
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

bool WriteLevelFiles(std::string_view folder, const LevelFilesDesc& level) {
    const std::string data = std::string(folder) + "/data/";
    const std::vector<uint8_t> worldMap = BuildWmdBytes("1 1 " + level.unit, 0);
    const std::vector<uint8_t> collision =
        BuildLcmBytes({{level.unit, level.collision}}, "1\n" + level.unit + " 0 0 0\n", 0);
    const std::vector<uint8_t> markers = BuildLmmBytes(level.markers, level.encounters, level.camera);
    if (worldMap.empty() || collision.empty() || markers.empty()) return false;
    return WriteWmc(data + "wmc/" + level.unit + ".wmc", level.collision) &&
           WriteMcz(data + "mcz/" + level.unit + ".mcz", MakeSolidUnit(128, 128, 128, MakeConstantDepthPart(0x8000))) &&
           WriteFile(data + "wmd/" + level.name + ".wmd", worldMap) &&
           WriteFile(data + "lcm/" + level.name + ".lcm", collision) &&
           WriteFile(data + "lmm/" + level.name + ".lmm", markers);
}

}  // namespace forge
