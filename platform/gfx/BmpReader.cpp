/*
 * Turns the bytes of a bitmap file into a top-down picture in memory and, as a separate step,
 * paints such a picture onto a surface that may differ in size and format. Decoding checks the
 * headers, then the palette, then the extent of the pixel rows, and each check keeps the reads
 * that follow it inside the buffer. Neither step keeps state; the decoded picture is what links
 * them.
 */
#include "platform/gfx/BmpReader.h"

#include "platform/debug/DebugOutput.h"
#include "platform/gfx/BmpLayout.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/PixelConvert.h"

#include <string>

namespace platform::gfx {

namespace {

// Neither helper checks its range, so the caller must know that the two or four bytes from at
// exist. The lowest byte comes first: 0x42 then 0x4D gives 0x4D42.
uint32_t U16(std::span<const uint8_t> b, size_t at) { return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool Fail(const std::string& what) {
    WriteLogLine("BmpReader::Read : (ERROR) : " + what + "\n");
    return false;
}

}  // namespace

bool BmpReader::Read(std::span<const uint8_t> bytes, BmpImage& image) {
    if (bytes.size() < bmp::FILE_HEADER_SIZE + bmp::INFO_HEADER_SIZE) return Fail("file too short for its headers");
    if (U16(bytes, 0) != bmp::SIGNATURE) return Fail("not a bitmap file (bad signature)");
    const uint32_t pixelOffset = U32(bytes, bmp::FILE_PIXEL_OFFSET_AT);
    const size_t info = bmp::FILE_HEADER_SIZE;
    const uint32_t infoSize = U32(bytes, info);
    // A longer info header is accepted and its extra bytes are skipped. The upper bound also keeps
    // bytes.size() - paletteAt from wrapping below zero.
    if (infoSize < bmp::INFO_HEADER_SIZE || infoSize > bytes.size() - info)
        return Fail("unsupported info header size " + std::to_string(infoSize));
    const auto width = static_cast<int32_t>(U32(bytes, info + 4));
    const auto rawHeight = static_cast<int32_t>(U32(bytes, info + 8));
    const uint32_t planes = U16(bytes, info + 12);
    const uint32_t bitCount = U16(bytes, info + 14);
    const uint32_t compression = U32(bytes, info + 16);
    uint32_t colorsUsed = U32(bytes, info + 32);
    if (planes != 1) return Fail("plane count " + std::to_string(planes));
    if (bitCount != 8 && bitCount != 24) return Fail("unsupported bit count " + std::to_string(bitCount));
    if (compression != bmp::COMPRESSION_NONE) return Fail("compressed pictures are not supported");
    // INT32_MIN has no positive counterpart in 32 bits, so the negation below would overflow.
    if (rawHeight == INT32_MIN) return Fail("bad height");
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (width <= 0 || width > bmp::MAX_DIMENSION || height == 0 || height > bmp::MAX_DIMENSION)
        return Fail("bad size " + std::to_string(width) + " x " + std::to_string(rawHeight));

    uint32_t palette[bmp::MAX_PALETTE_ENTRIES] = {};
    if (bitCount == 8) {
        // Zero stands for a full palette, so the file must then hold 256 entries, 1024 bytes.
        if (colorsUsed == 0) colorsUsed = bmp::MAX_PALETTE_ENTRIES;
        if (colorsUsed > bmp::MAX_PALETTE_ENTRIES) return Fail("palette of " + std::to_string(colorsUsed) + " colours");
        const size_t paletteAt = info + infoSize;
        if (bytes.size() - paletteAt < static_cast<size_t>(colorsUsed) * bmp::PALETTE_ENTRY_SIZE)
            return Fail("palette runs past the end of the file");
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const size_t at = paletteAt + static_cast<size_t>(i) * bmp::PALETTE_ENTRY_SIZE;
            palette[i] = bytes[at] | (static_cast<uint32_t>(bytes[at + 1]) << 8) | (static_cast<uint32_t>(bytes[at + 2]) << 16);
        }
    }

    // Rounds up to the row alignment: 5 pixels of 24 bits take 15 bytes, 15 + 3 = 18, and clearing
    // the low two bits gives 16.
    const size_t rowBytes = ((static_cast<size_t>(width) * bitCount / 8) + bmp::ROW_ALIGNMENT - 1) & ~size_t{bmp::ROW_ALIGNMENT - 1};
    // Counts the whole rows that fit: with 16-byte rows, a 102-byte file whose pixels start at 54
    // has room for 48 / 16 = 3.
    if (pixelOffset > bytes.size() || (bytes.size() - pixelOffset) / rowBytes < static_cast<size_t>(height))
        return Fail("pixel rows run past the end of the file");

    BmpImage decoded;
    decoded.width = static_cast<uint32_t>(width);
    decoded.height = static_cast<uint32_t>(height);
    decoded.pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t row = 0; row < height; ++row) {
        // Output row 0 is the top of the picture, so with 3 rows stored bottom-up it takes stored
        // row 2.
        const int32_t stored = rawHeight > 0 ? height - 1 - row : row;
        const uint8_t* p = bytes.data() + pixelOffset + static_cast<size_t>(stored) * rowBytes;
        uint32_t* out = decoded.pixels.data() + static_cast<size_t>(row) * width;
        for (int32_t x = 0; x < width; ++x) {
            if (bitCount == 8) {
                out[x] = p[x] < colorsUsed ? palette[p[x]] : 0;
            } else {
                const uint8_t* q = p + static_cast<size_t>(x) * 3;
                out[x] = q[0] | (static_cast<uint32_t>(q[1]) << 8) | (static_cast<uint32_t>(q[2]) << 16);
            }
        }
    }
    image = std::move(decoded);
    return true;
}

Result BmpReader::CopyToSurface(const BmpImage& image, Surface& surface) {
    if (image.width == 0 || image.height == 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return RESULT_INVALID_PARAMS;
    if (IsDepthLayout(surface.Layout())) return RESULT_INVALID_PIXEL_FORMAT;
    LockedRect locked;
    if (Result r = surface.Lock(nullptr, locked, LOCK_WAIT); Failed(r)) return r;
    const uint32_t bpp = BytesPerPixel(locked.layout);
    for (uint32_t y = 0; y < locked.height; ++y) {
        // Multiplying before dividing keeps the precision, and because y is below locked.height,
        // sy stays below image.height. Shrinking 4 rows to 2 picks rows 0 and 2.
        const uint64_t sy = static_cast<uint64_t>(y) * image.height / locked.height;
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < locked.width; ++x) {
            const uint64_t sx = static_cast<uint64_t>(x) * image.width / locked.width;
            // Decoded pixels have a zero top byte; filling it makes them opaque in layouts with
            // alpha.
            const uint32_t color = 0xFF000000u | image.pixels[sy * image.width + sx];
            detail::WriteRaw(row + static_cast<size_t>(x) * bpp, bpp, detail::ArgbToRaw(color, locked.layout));
        }
    }
    return surface.Unlock();
}

}  // namespace platform::gfx
