// Save sections of the rules: an actor's inventory pages and an equipment
// object, each read from the input as a saved file, with the newer and the
// older equipment layout.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/ItemTables.h"

namespace {

constexpr const char* SECTION = "section.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    InstallItemTables({}, {sItemRecord()}, {});
    cFileHandle file;
    if (fuzzsupport::ReopenScratchFile(file, SECTION)) {
        CInventoryPaging pages;
        if (pages.LoadFile(&file)) pages.UpdatePages();
    }
    for (int32_t version : {26, 27}) {
        if (!fuzzsupport::ReopenScratchFile(file, SECTION)) break;
        CEquipment equipment;
        equipment.LoadFile(&file, nullptr, version);
    }
    ReleaseItemTables();
    return 0;
}
