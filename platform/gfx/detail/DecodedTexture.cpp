/*
 * Expands 16-bit texels to 32-bit colours through one 65536-entry table per layout, built together
 * on first use. The constructor looks up the table once, then translates row by row and records
 * the content version it started from.
 */
#include "platform/gfx/detail/DecodedTexture.h"

#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/PixelConvert.h"

#include <cstring>

namespace platform::gfx::detail {

namespace {

std::vector<uint32_t> TableOf(PixelLayout layout) {
    std::vector<uint32_t> table(65536);
    for (uint32_t i = 0; i < 65536; ++i) table[i] = RawToArgb(i, layout);
    return table;
}

}  // namespace

const uint32_t* DecodeTable(PixelLayout layout) {
    static const std::vector<uint32_t> tables[3] = {TableOf(PixelLayout::Rgb565), TableOf(PixelLayout::Argb1555),
                                                    TableOf(PixelLayout::Argb4444)};
    switch (layout) {
    case PixelLayout::Rgb565: return tables[0].data();
    case PixelLayout::Argb1555: return tables[1].data();
    case PixelLayout::Argb4444: return tables[2].data();
    default: return nullptr;
    }
}

DecodedTexture::DecodedTexture(const Surface& texture)
    : version_(texture.ContentVersion()), pitch_(texture.Width() + 1) {
    const uint32_t* table = DecodeTable(texture.Layout());
    // Other layouts and zero width leave the texel list empty, though version and pitch are set.
    if (table == nullptr || texture.Width() == 0) return;
    texels_.resize(static_cast<size_t>(pitch_) * texture.Height());
    for (uint32_t y = 0; y < texture.Height(); ++y) {
        // Row would wait for the draw queue, which must not happen on a thread that is itself
        // drawing a batch.
        const uint8_t* in = texture.RowForDrawing(y);
        uint32_t* out = texels_.data() + static_cast<size_t>(y) * pitch_;
        for (uint32_t x = 0; x < texture.Width(); ++x) {
            uint16_t raw;
            std::memcpy(&raw, in + static_cast<size_t>(x) * 2, 2);
            out[x] = table[raw];
        }
        out[texture.Width()] = out[0];
    }
}

}  // namespace platform::gfx::detail
