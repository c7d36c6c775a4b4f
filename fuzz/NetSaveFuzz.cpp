// The session's section of a saved network game (which a joiner receives
// from the host), loaded by a session object.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/cServerObject.h"
#include "world/CRandomDungeon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile("section.bin", data, size)) return 0;
    cServerObject session(cServerObject::GAME_PORT, true);
    cFileHandle file;
    if (file.Open("section.bin", "rb") == 0) session.LoadFile(&file);
    CRandomDungeon::FreeCampaignState();
    return 0;
}
