// "monsters.mon" monster databases: the table loader with its names in place.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "rules/MonsterTables.h"
#include "rules/TableFiles.h"

// Writes the names once per process and the input as the database on each call, then loads the
// tables and looks up every monster's attacks and name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        const uint8_t names[] = "rat\r\nwolf\r\n";
        // Leaves out the literal's closing zero: 12 - 1 = 11 bytes.
        return fuzzsupport::WriteScratchFile("data/str/monsters.str", names, sizeof names - 1);
    }();
    if (!ready || !fuzzsupport::WriteScratchFile("data/monsters.mon", data, size)) return 0;
    ReleaseTableFiles();
    LoadTableFiles();
    for (int32_t m = 0; m < GetMonsterCount(); ++m) {
        GetNaturalAttacks(m);
        GetMonsterName(GetMonsterRecord(m)->nameLine);
    }
    ReleaseTableFiles();
    return 0;
}
