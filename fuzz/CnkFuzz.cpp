// ".cnk" texture banks: the bank index and the images it holds, loaded as
// textures onto the CPU device.
#include <cstddef>
#include <cstdint>

#include "engine/textures/CTextureManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile("data/ink/fuzz.cnk", data, size)) return 0;
    fuzzsupport::Screen& screen = fuzzsupport::SharedScreen();
    CTextureManager textures;
    platform::gfx::DeviceDesc device = screen.system.Devices(0)[0];
    if (!textures.FindTextureFormats(screen.device.get(), &screen.system, &device)) return 0;
    if (textures.OpenBank("figures/fuzz.nat") != 1) return 0;
    for (const char* name : {"a.ink", "b.ink", "c.ink"}) {
        const int id = textures.AddTextureRef(name, 1);
        if (id != -1) textures.getD3DTexture(id);
    }
    return 0;
}
