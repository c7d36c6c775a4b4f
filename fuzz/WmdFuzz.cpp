// ".wmd" world-map data: the reader and its look-ups.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "world/CWorldMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile("data/wmd/fuzz.wmd", data, size)) return 0;
    CWorldMapData map;
    if (!map.Load("fuzz.wmd")) return 0;
    float x = 0.0f;
    float y = 0.0f;
    map.mapViewPoint = Vector3(500.0f, 300.0f, 0.0f);
    map.GetViewFraction(x, y);
    // Columns and rows both run from -1 to 4, 36 pairs in all, so negative positions reach
    // GetUnitIndex too, and its answer goes on to GetUnitName unchecked.
    for (int32_t row = -1; row <= 4; ++row) {
        for (int32_t column = -1; column <= 4; ++column) map.GetUnitName(map.GetUnitIndex(column, row));
    }
    return 0;
}
