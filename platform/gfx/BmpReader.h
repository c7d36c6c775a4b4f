#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gfx {

class Surface;

// A decoded picture: rows from the top, each pixel 0x00RRGGBB.
struct BmpImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

// Reads Windows bitmap files: uncompressed 8-bit pictures with a palette and
// 24-bit pictures, rows stored from the bottom or (negative height) from the
// top.
class BmpReader {
public:
    // Decodes the file's bytes. On failure writes one debug line and returns
    // false; the image is then unchanged. Palette indices beyond the palette
    // read as black.
    static bool Read(std::span<const uint8_t> bytes, BmpImage& image);
    // Copies the picture onto the whole surface, stretching by nearest pixel
    // when the sizes differ and converting to the surface's format. Results
    // of Surface::Lock pass through; RESULT_INVALID_PARAMS for an empty image.
    static Result CopyToSurface(const BmpImage& image, Surface& surface);
};

}  // namespace platform::gfx
