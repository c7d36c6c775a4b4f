/*
 * Lays out uncompressed Windows bitmaps in memory. Both builders first have Headers allocate the
 * whole zeroed file and write everything before the pixels, then place each picture row where
 * RowStart says. Row padding is never written, so it keeps the zeros from the allocation.
 */
#include "tools/forge/bmp/BmpWriter.h"

#include <algorithm>
#include <cstddef>

#include "platform/gfx/BmpLayout.h"

namespace forge {

namespace bmp = platform::gfx::bmp;

namespace {

// Writes little-endian fields into a buffer sized for the whole file.
class FieldWriter {
public:
    explicit FieldWriter(std::vector<uint8_t>& out) : out_(out) {}
    // The position moves on with each put, so the calls must follow the order of the fields in the
    // file.
    void Put16(uint32_t v) {
        out_[at_++] = static_cast<uint8_t>(v);
        out_[at_++] = static_cast<uint8_t>(v >> 8);
    }
    void Put32(uint32_t v) {
        Put16(v & 0xFFFF);
        Put16(v >> 16);
    }

private:
    std::vector<uint8_t>& out_;
    size_t at_ = 0;
};

uint32_t RowBytes(uint32_t width, uint32_t bitCount) {
    // Rounds up to the row alignment, which must be a power of two for the mask to work: 3 pixels
    // at 24 bits take 9 bytes and are stored in 12.
    return (width * bitCount / 8 + bmp::ROW_ALIGNMENT - 1) & ~(bmp::ROW_ALIGNMENT - 1);
}

// The file with its headers and palette written and its pixel rows zeroed;
// pixelOffset receives where the rows begin.
std::vector<uint8_t> Headers(uint32_t width, uint32_t height, uint32_t bitCount, const std::vector<uint32_t>& palette,
                             bool topDown, uint32_t& pixelOffset) {
    const uint32_t paletteBytes = static_cast<uint32_t>(palette.size()) * bmp::PALETTE_ENTRY_SIZE;
    pixelOffset = bmp::FILE_HEADER_SIZE + bmp::INFO_HEADER_SIZE + paletteBytes;
    const uint32_t imageBytes = RowBytes(width, bitCount) * height;
    std::vector<uint8_t> out(pixelOffset + imageBytes, 0);
    FieldWriter fields(out);
    fields.Put16(bmp::SIGNATURE);
    fields.Put32(pixelOffset + imageBytes);
    fields.Put32(0);
    fields.Put32(pixelOffset);
    fields.Put32(bmp::INFO_HEADER_SIZE);
    fields.Put32(width);
    // A negative height marks top-down rows; for a height of 2 the field then holds 0xFFFFFFFE.
    fields.Put32(topDown ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
    fields.Put16(1);
    fields.Put16(bitCount);
    fields.Put32(bmp::COMPRESSION_NONE);
    fields.Put32(imageBytes);
    // Horizontal and vertical resolution, in pixels per metre.
    fields.Put32(2835);
    fields.Put32(2835);
    fields.Put32(static_cast<uint32_t>(palette.size()));
    fields.Put32(0);
    // Little-endian order turns 0x00RRGGBB into blue, green, red and a reserved byte, which the
    // mask keeps at zero.
    for (uint32_t color : palette) fields.Put32(color & 0x00FFFFFF);
    return out;
}

// Where the file holds the row y of the picture (0 the top).
size_t RowStart(uint32_t y, uint32_t width, uint32_t height, uint32_t bitCount, bool topDown, uint32_t pixelOffset) {
    // Bottom-up, row 0 of a 3-row picture is stored as row 2.
    const uint32_t stored = topDown ? y : height - 1 - y;
    return pixelOffset + static_cast<size_t>(stored) * RowBytes(width, bitCount);
}

}  // namespace

std::vector<uint8_t> BuildBmp8(uint32_t width, uint32_t height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices, bool topDown) {
    uint32_t pixelOffset = 0;
    std::vector<uint8_t> out = Headers(width, height, 8, palette, topDown, pixelOffset);
    for (uint32_t y = 0; y < height; ++y) {
        // The indices must number width times height, because the input rows follow each other
        // without padding.
        const auto row = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::copy(row, row + width, out.begin() + static_cast<std::ptrdiff_t>(
                                                      RowStart(y, width, height, 8, topDown, pixelOffset)));
    }
    return out;
}

std::vector<uint8_t> BuildBmp24(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, bool topDown) {
    uint32_t pixelOffset = 0;
    std::vector<uint8_t> out = Headers(width, height, 24, {}, topDown, pixelOffset);
    uint8_t* file = out.data();
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* at = file + RowStart(y, width, height, 24, topDown, pixelOffset);
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = row[x];
            // Blue comes first: 0x102030 is stored as 0x30 0x20 0x10.
            at[0] = static_cast<uint8_t>(c);
            at[1] = static_cast<uint8_t>(c >> 8);
            at[2] = static_cast<uint8_t>(c >> 16);
            at += 3;
        }
    }
    return out;
}

}  // namespace forge
