#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {
class Surface;
}

namespace platform::gfx::detail {

// The 0xAARRGGBB colour of every value of a 16-bit colour layout (5-6-5,
// 1-5-5-5, 4-4-4-4), as RawToArgb gives it; null for other layouts.
const uint32_t* DecodeTable(PixelLayout layout);

// A texture of a 16-bit colour layout decoded to 0xAARRGGBB words for the
// rasteriser's span loops. Row y holds the texture's row y followed by its
// first texel again, so that every texel and its right-hand neighbour
// (wrapping round) are two adjacent words, which one load reads.
class DecodedTexture {
public:
    // Decodes the texture's pixels as they are now (no queued draw may be
    // writing them).
    explicit DecodedTexture(const Surface& texture);

    const uint32_t* Texels() const { return texels_.data(); }
    // Words from one row to the next: the texture's width plus one.
    uint32_t Pitch() const { return pitch_; }
    // The texture's content version the words were decoded from.
    uint64_t Version() const { return version_; }

private:
    uint64_t version_;
    uint32_t pitch_;
    std::vector<uint32_t> texels_;
};

}  // namespace platform::gfx::detail
