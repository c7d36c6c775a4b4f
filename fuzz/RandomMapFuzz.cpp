// The random dungeon's grid "randmap.txt", as the level builders read it
// back: the world-map data and the collision map (grid form) made from it
// over two units' collision files, then both made files read by the game.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/fs/File.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CCollisionMap.h"
#include "world/CWorldMapData.h"
#include "world/FastSqrt.h"
#include "world/MakeLCMFile.h"
#include "world/MakeWMDFile.h"

namespace {

constexpr const char* GRID = "Data/Rand/randmap.txt";

bool WriteUnits() {
    BuildFastSqrtTables();
    SetWmcBaseFolder("Data/WMC/");
    return forge::WriteWmc("Data/WMC/tile00.wmc", forge::MakeRoomUnit()) &&
           forge::WriteWmc("Data/WMC/dungblak.wmc", forge::MakeRoomUnit());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = WriteUnits();
    if (!ready || !fuzzsupport::WriteScratchFile(GRID, data, size)) return 0;
    platform::File grid;
    if (!grid.Open(GRID, "rb")) return 0;
    const bool madeMap = MakeWMDFile("data/wmd/rand.wmd", grid, 1);
    const bool madeCollision = grid.Seek(0, 0) && MakeLCMFile("data/lcm/rand.lcm", grid, 1);
    grid.Close();
    if (madeMap) {
        CWorldMapData map;
        if (map.Load("rand.wmd")) map.GetUnitName(map.GetUnitIndex(0, 0));
    }
    if (madeCollision) {
        CCollisionMap collision;
        Vector3 hit;
        if (collision.LoadFile("rand.lcm")) collision.IntersectSegment(100.0f, 100.0f, 500.0f, 100.0f, 100.0f, -500.0f, hit, false);
    }
    return 0;
}
