// A random-dungeon tile's files: the encounter, string and marker readers,
// then a level composed of a tile whose marker file is the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "tools/forge/random/TileFilesWriter.h"
#include "tools/forge/random/UnitTableWriter.h"
#include "world/CRandomDungeon.h"
#include "world/RandomTileFiles.h"

namespace {

// The tile table and the rest of the one tile, and the border tiles' units.
bool WriteDungeon() {
    static const bool written = [] {
        forge::TileFiles tile;
        tile.lines = {"Chest", "Door"};
        bool ok = forge::WriteUnitTable(".", forge::UniformUnitTable(1, 1)) &&
                  forge::WriteTileFiles(".", "tile00", tile);
        for (const char* border : {"dungbtm1", "dunglft1", "dungrgt1", "dungtop1", "dungblak"}) {
            ok = ok && forge::WriteTileUnit(".", border);
        }
        return ok;
    }();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    RandomTileFiles files;
    files.ParseEncounters(bytes, "input");
    files.ParseStrings(std::string_view(reinterpret_cast<const char*>(data), size));
    files.ParseMarkers(bytes, "input");
    if (WriteDungeon() && fuzzsupport::WriteScratchFile("Data/Rand/MRK/tile00.mrk", data, size)) {
        CRandomDungeon dungeon(3, 3, 40, static_cast<uint32_t>(size), 7, false);
        dungeon.Generate("rand", 1, 1, 1, 1, 3, 1, 42, 2);
    }
    return 0;
}
