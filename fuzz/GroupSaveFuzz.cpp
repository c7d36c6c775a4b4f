// The group's save section, read from the input as a saved file at the
// versions of its layouts (no facing, the unapplied version 23, current).
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

namespace {

constexpr const char* SECTION = "group.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    for (int32_t version : {10, 23, 37}) {
        CWorld world;
        cGroup& group = world.GetGroup();
        cFileHandle file;
        if (file.Open(SECTION, "rb") != 0) break;
        group.LoadFile(&file, version);
        group.Update();
    }
    return 0;
}
