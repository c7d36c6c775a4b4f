// An actor's save record, read from the input as a saved file into a world
// where the character figure of type 22 exists, so that a record naming it
// reaches the figure's heading, variants and colours.
#include <cstddef>
#include <cstdint>

#include "core/ByteReader.h"
#include "core/cFileHandle.h"
#include "fuzz/ActorFigure.h"
#include "fuzz/FuzzSupport.h"
#include "things/cActor.h"
#include "world/CWorld.h"

namespace {

constexpr const char* SECTION = "actor.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteCharacterFigure() || !fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    cActorSaveData record;
    ByteReader bytes(data, size);
    record.Read(bytes);
    CWorld world;
    cActor actor;
    cFileHandle file;
    if (file.Open(SECTION, "rb") != 0) return 0;
    if (actor.LoadFile(&file, &world)) actor.Update(16.0f);
    return 0;
}
