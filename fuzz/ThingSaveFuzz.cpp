// The thing registry's save record, read from the input as a saved file at
// the versions of its three layouts, into a registry holding a character and
// a monster.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"

namespace {

constexpr const char* SECTION = "registry.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    for (int32_t version : {21, 31, 37}) {
        cActorList registry;
        for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_MONSTER}) {
            auto thing = std::make_unique<cRenderedThing>();
            thing->thingType = type;
            registry.Add(std::move(thing));
        }
        cFileHandle file;
        if (file.Open(SECTION, "rb") != 0) break;
        registry.LoadFile(&file, version);
        registry.Update(16.0f);
    }
    return 0;
}
