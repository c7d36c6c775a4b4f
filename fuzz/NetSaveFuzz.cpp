// The session's section of a saved network game (which a joiner receives
// from the host), loaded by a session object.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/cServerObject.h"
#include "world/CRandomDungeon.h"

namespace {

// A host session without an engine.
class EnginelessServer final : public cServerObject {
public:
    EnginelessServer() : cServerObject(WITHOUT_ENGINE, GAME_PORT, true) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile("section.bin", data, size)) return 0;
    EnginelessServer session;
    cFileHandle file;
    if (file.Open("section.bin", "rb") == 0) session.LoadFile(&file);
    CRandomDungeon::FreeCampaignState();
    return 0;
}
