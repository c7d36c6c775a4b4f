#include <limits>

#include "engine/textures/ImagePixelFormat.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/textures/InkWriter.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace forge {

namespace {

std::vector<uint8_t> Samples(uint32_t width, uint32_t height) {
    std::vector<uint8_t> samples(size_t{width} * height * 3);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 37);
    return samples;
}

// A JPEG stream of a small picture whose frame header declares a huge one.
std::vector<uint8_t> DeclaringJpeg(uint16_t width, uint16_t height, bool progressive) {
    std::vector<uint8_t> stream = EncodeJpeg(8, 8, Samples(8, 8), 3, 90, progressive);
    SetJpegDeclaredSize(stream, width, height);
    return stream;
}

}  // namespace

std::vector<CorpusInput> InkCorpus() {
    std::vector<CorpusInput> inputs;
    const std::vector<uint32_t> words = {0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234};
    inputs.push_back({"raw-565", BuildInk(MakeRawInk(g565PixelFormat, 3, 2, words))});
    inputs.push_back({"raw-1555", BuildInk(MakeRawInk(g1555PixelFormat, 2, 3, words))});
    inputs.push_back({"raw-4444", BuildInk(MakeRawInk(g4444PixelFormat, 6, 1, words))});
    inputs.push_back({"raw-888", BuildInk(MakeRawInk(g888PixelFormat, 3, 2, words))});
    inputs.push_back({"raw-8888", BuildInk(MakeRawInk(g8888PixelFormat, 1, 6, words))});
    inputs.push_back({"jpeg-16x8", BuildInk(MakeJpegInk(g565PixelFormat, 16, 8, EncodeJpeg(16, 8, Samples(16, 8))))});
    inputs.push_back({"jpeg-progressive",
                      BuildInk(MakeJpegInk(g565PixelFormat, 8, 8, EncodeJpeg(8, 8, Samples(8, 8), 3, 90, true)))});

    // A 295-byte file declaring 17153 x 56064 pixels made the decoder
    // allocate 2.9 GB before reading any of them.
    inputs.push_back({"regression-jpeg-declares-huge-size",
                      BuildInk(MakeJpegInk(g565PixelFormat, 8, 8, DeclaringJpeg(17153, 56064, false)))});
    inputs.push_back({"regression-progressive-jpeg-declares-huge-size",
                      BuildInk(MakeJpegInk(g565PixelFormat, 8, 8, DeclaringJpeg(65500, 65500, true)))});
    // Raw pixels of fewer than 8 bits with no data passed the size check and
    // made the conversion allocate gigabytes.
    for (const uint32_t bits : {0u, 4u}) {
        InkImage image = MakeRawInk(g565PixelFormat, 65535, 65535, {});
        image.format.bitsPerPixel = bits;
        inputs.push_back({"regression-raw-" + std::to_string(bits) + "-bit-pixels", BuildInk(image)});
    }
    return inputs;
}

}  // namespace forge
