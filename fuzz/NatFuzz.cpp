// ".nat" figure files (text or binary) through the figure cache: the bone
// tree, the skin geometry and its boxes, the skins, and a figure instance
// posed from them.
#include <cstddef>
#include <cstdint>

#include "engine/figure/CFigureCache.h"
#include "engine/figure/CFigureInstance.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Model 0 of the figure-type table.
    if (!fuzzsupport::WriteScratchFile("data/anims/arracat/arr.nat", data, size)) return 0;
    CFigureCache cache;
    CFigureInstance instance;
    if (instance.Create(0, &cache, nullptr)) {
        instance.StartAnimation(1, true, false, 0.0f, 100.0f, 1.0f);
        instance.AdvanceTime(50.0f);
        instance.Update();
    }
    instance.Release();
    cache.FreeAll();
    return 0;
}
