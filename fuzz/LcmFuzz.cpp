// ".lcm" collision maps: the reader over a fixed partition file, and every
// query of a map it accepts.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CCollisionMap.h"
#include "world/FastSqrt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        BuildFastSqrtTables();
        return forge::WriteWmc("data/wmc/t.wmc", forge::MakeRoomUnit());
    }();
    if (!ready || !fuzzsupport::WriteScratchFile("data/lcm/fuzz.lcm", data, size)) return 0;
    CCollisionMap map;
    if (!map.LoadFile("fuzz.lcm")) return 0;
    Vector3 hit;
    map.IntersectSegment(-100.0f, 240.0f, 50.0f, 900.0f, 240.0f, 50.0f, hit, false);
    map.IntersectSegment(470.0f, 10.0f, 50.0f, 10.0f, 470.0f, -50.0f, hit, true);
    map.IntersectRay(100.0f, 100.0f, 500.0f, 100.0f, 100.0f, -500.0f, hit);
    Vector3 edges[40];
    int count = 20;
    map.CollideMovingSphere(Vector3(-50.0f, -50.0f, -10.0f), Vector3(600.0f, 600.0f, 150.0f), edges, count, false);
    return 0;
}
