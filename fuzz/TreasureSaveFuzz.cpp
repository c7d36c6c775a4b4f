// A treasure pile's part of a saved game (its record and its items' entries
// and records), read from the input with a small item and treasure table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "rules/TreasureTables.h"

namespace {

constexpr const char* SECTION = "treasure.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    sItemRecord dagger;
    dagger.kind = 1;
    dagger.itemId = 12;
    sItemRecord relic;
    relic.kind = 6;
    relic.modelIndex = 3;
    relic.itemId = 13;
    InstallItemTables({}, {dagger, relic}, {"dagger", "relic"});
    sTreasureRecord loot;
    loot.label = 7;
    loot.entries[0] = {TREASURE_GOLD, 1, 9};
    loot.entries[1] = {0, 1, 3};
    InstallTreasureTable({loot});
    for (int32_t version : {26, 37}) {
        cFileHandle file;
        if (file.Open(SECTION, "rb") != 0) break;
        // The items handed out live as long as the pile, as in the registry.
        std::vector<std::unique_ptr<CEquipment>> entered;
        CTreasure pile;
        if (!pile.LoadFile(&file, nullptr, version)) continue;
        pile.GetContentsLines();
        entered = pile.TakeLoadedItemsWithModels();
        if (pile.items && pile.items->item != nullptr) pile.RemoveItem(static_cast<int32_t>(pile.items->item->id));
    }
    ReleaseTreasureTable();
    ReleaseItemTables();
    return 0;
}
