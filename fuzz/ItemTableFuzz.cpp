// "ZEV.trs" item tables: the table loader with a monster database and the
// names in place.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "rules/ItemTables.h"
#include "rules/TableFiles.h"
#include "rules/TreasureTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        const uint8_t monsters[8] = {122, 0, 0, 0, 0, 0, 0, 0};
        const uint8_t names[] = "sword\r\n\r\nshield\r\n";
        return fuzzsupport::WriteScratchFile("data/monsters.mon", monsters, sizeof monsters) &&
               fuzzsupport::WriteScratchFile("data/str/monsters.str", names, sizeof names - 1) &&
               fuzzsupport::WriteScratchFile("data/str/zev.str", names, sizeof names - 1);
    }();
    if (!ready || !fuzzsupport::WriteScratchFile("data/ZEV.trs", data, size)) return 0;
    ReleaseTableFiles();
    LoadTableFiles();
    for (int32_t t = 0; t < GetTreasureCount(); ++t) FindItemIndexById(GetTreasureRecord(t)->label);
    ReleaseTableFiles();
    return 0;
}
