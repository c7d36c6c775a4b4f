// ".cnb" clip banks: the bank index, the binary clips it holds, and a figure
// playing them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/figure/CFigureCache.h"
#include "engine/figure/CFigureInstance.h"
#include "fuzz/FuzzSupport.h"
#include "platform/fs/File.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace {

// The figure the clips play on: the first figure of the figure corpus.
bool WriteFigure() {
    static const bool written = [] {
        const forge::CorpusInput figure = forge::NatCorpus().front();
        return fuzzsupport::WriteScratchFile("data/anims/arracat/arr.nat", figure.bytes.data(), figure.bytes.size());
    }();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFigure() || !fuzzsupport::WriteScratchFile("data/anims/arracat/arr.cnb", data, size)) return 0;
    CFigureCache cache;
    CFigureInstance instance;
    if (instance.Create(0, &cache, nullptr)) {
        for (int action = 0; action < 6; ++action) {
            instance.StartAnimation(action, action % 2 == 0, action == 3, 10.0f, 100.0f, 1.5f);
            instance.AdvanceTime(70.0f);
            instance.Update();
            instance.IsAnimationPlaying(action, 20.0f);
        }
    }
    instance.Release();
    cache.FreeAll();
    return 0;
}
