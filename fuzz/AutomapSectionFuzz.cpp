// The automap's section of a saved game, read from the input as saves of
// the old layout and of the current one, over small world-map files of the
// levels the seeds name; a section that loads is written back.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/MapFileBuilds.h"

namespace {

constexpr const char* SECTION = "automap.bin";
constexpr int32_t OLD_LAYOUT = 20;
constexpr int32_t CURRENT = 37;

bool WriteMaps() {
    static const bool written = forge::WriteFile("data/wmd/rhon.wmd", forge::BuildWmdBytes("2 2 a b a c", 1)) &&
                                forge::WriteFile("data/wmd/keshvar.wmd", forge::BuildWmdBytes("3 1 a b c", 0)) &&
                                forge::WriteFile("data/wmd/rand.wmd", forge::BuildWmdBytes("1 1 r", 1));
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteMaps() || !fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    for (const int32_t version : {OLD_LAYOUT, CURRENT}) {
        CMappingModeInterface automap;
        cFileHandle file;
        if (file.Open(SECTION, "rb") != 0) return 0;
        if (!automap.LoadFile(&file, version)) continue;
        cFileHandle out;
        if (out.Open("written.bin", "wb") == 0) automap.SaveFile(&out);
    }
    return 0;
}
