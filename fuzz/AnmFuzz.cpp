// ".anm" texture animation lists: the list and stepping through its frames.
#include <cstddef>
#include <cstdint>

#include "engine/textures/CTextureAnimSet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The list is written under data/anm/ but loaded by its bare name.
    if (!fuzzsupport::WriteScratchFile("data/anm/fuzz.anm", data, size)) return 0;
    CTextureAnimSet set;
    if (!set.Load("fuzz.anm")) return 0;
    for (int step : {0, 16, 1000, 123456}) set.Advance(step);
    set.NextFrame();
    // The loop runs from -1 to the count itself, so a list of 3 frames is asked for -1, 0, 1, 2
    // and 3, one index past either end.
    for (int frame = -1; frame <= set.GetFrameCount(); ++frame) set.SetFrame(frame);
    for (int entry = -1; entry <= set.GetTextureCount(); ++entry) set.GetTextureRef(entry);
    set.GetCurrentTextureIndex();
    return 0;
}
