#include "engine/textures/ImagePixelFormat.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/textures/CnkWriter.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace forge {

// The harness loads the entries named "a.ink", "b.ink" and "c.ink".
std::vector<CorpusInput> CnkCorpus() {
    std::vector<CorpusInput> inputs;
    const InkImage raw = MakeRawInk(g1555PixelFormat, 2, 2, {0x8001, 0x7C00, 0x03E0, 0x001F});
    const InkImage plain = MakeRawInk(g565PixelFormat, 4, 1, {1, 2, 3, 4});
    const InkImage photo = MakeJpegInk(g565PixelFormat, 8, 8, EncodeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 120)));
    inputs.push_back({"three-textures", BuildCnk({{"a.ink", raw}, {"B.INK", plain}, {"c.ink", photo}})});
    inputs.push_back({"empty", BuildCnk({})});

    // A bank entry whose JPEG stream declares a huge picture.
    std::vector<uint8_t> huge = EncodeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 60));
    SetJpegDeclaredSize(huge, 17153, 56064);
    inputs.push_back({"regression-entry-jpeg-declares-huge-size",
                      BuildCnk({{"a.ink", MakeJpegInk(g565PixelFormat, 8, 8, huge)}, {"b.ink", raw}})});
    return inputs;
}

}  // namespace forge
