#pragma once

#include <cstdint>

#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {
class DrawSystem;
class Surface;
struct BmpImage;
}  // namespace platform::gfx

// Colours given to the surface routines are RGB words as the picture code
// writes them: red in the low byte, then green, then blue (0x00BBGGRR).
constexpr uint32_t MakeRGB(uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}
// "No colour": SurfaceColorMatch then reads the surface's first pixel as it is.
inline constexpr uint32_t CLR_INVALID = 0xFFFFFFFFu;
// What SurfaceColorMatch answers when the surface cannot be read.
inline constexpr uint32_t COLOR_MATCH_FAILED = 0xFFFFFFFFu;

// What MatchTextureFormat looks for among a device's texture formats.
struct TextureFormatRequest {
    uint32_t bitCount = 0;
    // 1: the format must have alpha bits; 0: it must not; anything else: either.
    int32_t alpha = 0;
    uint32_t palettised = 0;
    uint32_t fourCC = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    // Set to 1 by a match.
    uint32_t found = 0;
    // Receives the matching format.
    platform::gfx::PixelFormat* result = nullptr;
};
inline constexpr int TEXTURE_FORMAT_CONTINUE = 1;
inline constexpr int TEXTURE_FORMAT_STOP = 0;

// Reads a Windows bitmap file into a new system-memory surface of the
// display's format whose source colour key is black. Wanted sizes of 0 keep
// the picture's own; others stretch it. The out values receive the
// surface's size. Null when the file cannot be read or the surface made.
platform::gfx::Surface* LoadBitmapToSurface(platform::gfx::DrawSystem* drawSystem, const char* fileName,
                                            uint32_t wantedWidth, uint32_t wantedHeight, uint32_t* outWidth,
                                            uint32_t* outHeight);
// Copies a part of a picture onto the whole surface, stretching it; a
// source width or height of 0 means the picture's own. RESULT_GENERIC_FAILURE for a missing surface or picture or
// a part outside the picture; otherwise the result of the copy.
platform::gfx::Result StretchBltBitmap(platform::gfx::Surface* surface, const platform::gfx::BmpImage* bitmap,
                                       int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight);
// The surface's own pixel value for the colour, found by writing it into the
// first pixel and reading that back (the pixel is put back afterwards);
// with CLR_INVALID the first pixel as it is. A surface that stays busy is
// waited for a bounded time; COLOR_MATCH_FAILED when it cannot be read.
uint32_t SurfaceColorMatch(platform::gfx::Surface* surface, uint32_t color);
// Sets the surface's source colour key to the colour's pixel value. When
// the value cannot be found no key is set and the result is a failure.
platform::gfx::Result SurfaceSetColorKey(platform::gfx::Surface* surface, uint32_t color);
// A texture-format enumeration step: TEXTURE_FORMAT_STOP after copying a
// candidate that matches the request, else TEXTURE_FORMAT_CONTINUE. Formats
// under 16 bits, compressed ones and luminance or bump formats never match.
int MatchTextureFormat(const platform::gfx::PixelFormat* candidate, TextureFormatRequest* request);
