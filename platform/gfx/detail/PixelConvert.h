#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <cstring>

// Reading, writing and converting single pixels of every surface layout.
// Colours travel as 0xAARRGGBB words. Narrowing keeps the top bits of each
// channel; widening repeats the bits so that full intensity stays full.
namespace platform::gfx::detail {

inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }
inline uint32_t Expand4(uint32_t v) { return v * 17u; }

inline uint32_t ReadRaw(const uint8_t* p, uint32_t bytes) {
    switch (bytes) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
    case 3: return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: return 0;
    }
}

inline void WriteRaw(uint8_t* p, uint32_t bytes, uint32_t value) {
    switch (bytes) {
    case 1: p[0] = static_cast<uint8_t>(value); break;
    case 2:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        break;
    case 3:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    case 4: std::memcpy(p, &value, 4); break;
    default: break;
    }
}

inline uint32_t Rgb565ToArgb(uint32_t v) {
    return 0xFF000000u | (Expand5((v >> 11) & 0x1F) << 16) | (Expand6((v >> 5) & 0x3F) << 8) | Expand5(v & 0x1F);
}

inline uint32_t ArgbToRgb565(uint32_t c) {
    return ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu);
}

// A raw pixel value as a colour. Depth layouts read as grey-free raw words
// (they are never converted; the caller copies them unchanged).
inline uint32_t RawToArgb(uint32_t v, PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb565: return Rgb565ToArgb(v);
    case PixelLayout::Argb1555:
        return ((v & 0x8000u) ? 0xFF000000u : 0u) | (Expand5((v >> 10) & 0x1F) << 16) |
               (Expand5((v >> 5) & 0x1F) << 8) | Expand5(v & 0x1F);
    case PixelLayout::Argb4444:
        return (Expand4((v >> 12) & 0xF) << 24) | (Expand4((v >> 8) & 0xF) << 16) |
               (Expand4((v >> 4) & 0xF) << 8) | Expand4(v & 0xF);
    case PixelLayout::Rgb888:
    case PixelLayout::Xrgb8888: return 0xFF000000u | (v & 0x00FFFFFFu);
    case PixelLayout::Argb8888: return v;
    default: return v;
    }
}

inline uint32_t ArgbToRaw(uint32_t c, PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb565: return ArgbToRgb565(c);
    case PixelLayout::Argb1555:
        return ((c >> 16) & 0x8000u) | ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu);
    case PixelLayout::Argb4444:
        return ((c >> 16) & 0xF000u) | ((c >> 12) & 0x0F00u) | ((c >> 8) & 0x00F0u) | ((c >> 4) & 0x000Fu);
    case PixelLayout::Rgb888: return c & 0x00FFFFFFu;
    case PixelLayout::Xrgb8888: return c | 0xFF000000u;
    case PixelLayout::Argb8888: return c;
    default: return c;
    }
}

// Converts `count` pixels of a row from one colour layout to another, each
// as ArgbToRaw(RawToArgb(value, from), to); 24-bit pixels to 16-bit ones
// (decoded pictures into tiles) go a whole row at a time.
void ConvertRow(const uint8_t* in, PixelLayout from, uint8_t* out, PixelLayout to, int32_t count);

}  // namespace platform::gfx::detail
