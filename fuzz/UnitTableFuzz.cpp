// The random dungeon's tile table "unit.nfo": the reader, the weighted pick
// and a grid laid out from it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "world/CRandomDungeon.h"
#include "world/DungeonTileTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DungeonTileTable table;
    if (table.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        for (int32_t tile = -1; tile <= table.GetCount(); ++tile) {
            table.Excludes(tile, DungeonTileTable::EXCLUDED_LEFT, 0);
            table.PickWeighted(tile * 7);
        }
    }
    if (fuzzsupport::WriteScratchFile("Data/Rand/unit.nfo", data, size)) {
        CRandomDungeon dungeon(6, 6, 20, static_cast<uint32_t>(size), 1, true);
        int32_t column = 0;
        int32_t row = 0;
        dungeon.FindStartTile(column, row);
    }
    return 0;
}
