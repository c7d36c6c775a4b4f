#include "tools/forge/bmp/BmpWriter.h"

#include "platform/gfx/BmpLayout.h"

namespace forge {

namespace bmp = platform::gfx::bmp;

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<uint8_t> Build(uint32_t width, uint32_t height, uint32_t bitCount, const std::vector<uint32_t>& palette,
                           bool topDown, const std::vector<std::vector<uint8_t>>& rows) {
    const uint32_t paletteBytes = static_cast<uint32_t>(palette.size()) * bmp::PALETTE_ENTRY_SIZE;
    const uint32_t pixelOffset = bmp::FILE_HEADER_SIZE + bmp::INFO_HEADER_SIZE + paletteBytes;
    const uint32_t rowBytes = (width * bitCount / 8 + bmp::ROW_ALIGNMENT - 1) & ~(bmp::ROW_ALIGNMENT - 1);
    std::vector<uint8_t> out;
    Put16(out, bmp::SIGNATURE);
    Put32(out, pixelOffset + rowBytes * height);
    Put32(out, 0);
    Put32(out, pixelOffset);
    Put32(out, bmp::INFO_HEADER_SIZE);
    Put32(out, width);
    Put32(out, topDown ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
    Put16(out, 1);
    Put16(out, bitCount);
    Put32(out, bmp::COMPRESSION_NONE);
    Put32(out, rowBytes * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    for (uint32_t color : palette) Put32(out, color & 0x00FFFFFF);
    for (uint32_t i = 0; i < height; ++i) {
        const std::vector<uint8_t>& row = rows[topDown ? i : height - 1 - i];
        out.insert(out.end(), row.begin(), row.end());
        out.resize(out.size() + (rowBytes - row.size()), 0);
    }
    return out;
}

}  // namespace

std::vector<uint8_t> BuildBmp8(uint32_t width, uint32_t height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices, bool topDown) {
    std::vector<std::vector<uint8_t>> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y].assign(indices.begin() + y * width, indices.begin() + (y + 1) * width);
    return Build(width, height, 8, palette, topDown, rows);
}

std::vector<uint8_t> BuildBmp24(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, bool topDown) {
    std::vector<std::vector<uint8_t>> rows(height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = pixels[y * width + x];
            rows[y].push_back(static_cast<uint8_t>(c));
            rows[y].push_back(static_cast<uint8_t>(c >> 8));
            rows[y].push_back(static_cast<uint8_t>(c >> 16));
        }
    }
    return Build(width, height, 24, {}, topDown, rows);
}

}  // namespace forge
