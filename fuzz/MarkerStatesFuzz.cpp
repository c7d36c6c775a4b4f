// Marker fired states of a saved game: the current level's section read into
// a small level of two partitions, then the world's storage of every level
// with the newer and the older entry count.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "world/MakeLMMFile.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/cMarkerStateStorage.h"
#include "world/markers/sMarkerRecord.h"

namespace {

constexpr const char* SECTION = "section.txt";

bool WriteLevel() {
    sMarkerRecord markers[3];
    markers[0].SetPosition(Vector3(10, 10, 0));
    markers[1].SetPosition(Vector3(20, 10, 0));
    markers[2].SetPosition(Vector3(500, 10, 0));
    // Writing a file of the folder makes the folder.
    const uint8_t none = 0;
    return fuzzsupport::WriteScratchFile("data/lmm/folder.txt", &none, 0) &&
           MakeLMMFile("data/lmm/states.lmm", markers, 3, nullptr, 0, 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = WriteLevel();
    if (!ready || !fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    cFileHandle file;
    if (fuzzsupport::ReopenScratchFile(file, SECTION)) {
        CMarkerManager markers;
        if (markers.LoadLmm("states.lmm")) markers.LoadFile(&file);
    }
    for (int32_t version : {37, 18}) {
        if (!fuzzsupport::ReopenScratchFile(file, SECTION)) break;
        cMarkerStateStorage storage;
        storage.LoadFile(&file, version);
    }
    return 0;
}
