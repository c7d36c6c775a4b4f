// ".ink" images: the reader, the JPEG decode and the format conversions.
#include <cstddef>
#include <cstdint>

#include "engine/textures/CImage.h"
#include "engine/textures/ImagePixelFormat.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile("data/ink/fuzz.ink", data, size)) return 0;
    CImage image;
    if (image.LoadFromFile("fuzz.ink")) {
        // A screenshot's path and a texture's, from whatever format was read.
        image.ConvertFormat(g1555PixelFormat);
        image.ConvertFormat(g565PixelFormat);
        image.ConvertFormat(g8888PixelFormat);
    }
    return 0;
}
