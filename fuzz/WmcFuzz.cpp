// ".wmc" collision partition files: the collision map builder reading one,
// and the collision map reading what the builder made of it.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "world/CCollisionMap.h"
#include "world/FastSqrt.h"
#include "world/MakeLCMFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        BuildFastSqrtTables();
        SetWmcBaseFolder("data/wmc/");
        return platform::WriteWholeFile("grid.txt", "1 1 t") && platform::MakeDirectory("data") &&
               platform::MakeDirectory("data/lcm");
    }();
    if (!ready || !fuzzsupport::WriteScratchFile("data/wmc/t.wmc", data, size)) return 0;
    platform::File source;
    if (!source.Open("grid.txt", "rt") || !MakeLCMFile("data/lcm/built.lcm", source, 1)) return 0;
    CCollisionMap map;
    if (!map.LoadFile("built.lcm")) return 0;
    Vector3 hit;
    map.IntersectSegment(-100.0f, 240.0f, 50.0f, 900.0f, 240.0f, 50.0f, hit, false);
    map.IntersectRay(100.0f, 100.0f, 500.0f, 100.0f, 100.0f, -500.0f, hit);
    return 0;
}
