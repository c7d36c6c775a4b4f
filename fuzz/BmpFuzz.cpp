// ".bmp" pictures: the reader and the copy onto a surface.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::gfx::BmpImage image;
    if (!platform::gfx::BmpReader::Read(std::span<const uint8_t>(data, size), image)) return 0;
    platform::gfx::BmpReader::CopyToSurface(image, *fuzzsupport::SharedScreen().target);
    return 0;
}
