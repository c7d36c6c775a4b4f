#pragma once

#include <cstdint>

// Plain records and constants shared by the surfaces, the draw system and the
// 3D device of the CPU graphics layer.
namespace platform::gfx {

// Results are 32-bit codes: 0 is success, values with the top bit set are
// failures. The numbers are the ones the game's own result-text table and
// display logic expect, so they pass through to the game unchanged.
using Result = uint32_t;

inline constexpr Result RESULT_OK = 0x00000000u;
inline constexpr Result RESULT_UNSUPPORTED = 0x80004001u;
inline constexpr Result RESULT_GENERIC_FAILURE = 0x80004005u;
inline constexpr Result RESULT_OUT_OF_MEMORY = 0x8007000Eu;
inline constexpr Result RESULT_INVALID_PARAMS = 0x80070057u;
inline constexpr Result RESULT_INVALID_CAPS = 0x88760000u + 100;
inline constexpr Result RESULT_INVALID_OBJECT = 0x88760000u + 130;
inline constexpr Result RESULT_INVALID_PIXEL_FORMAT = 0x88760000u + 145;
inline constexpr Result RESULT_INVALID_RECT = 0x88760000u + 150;
inline constexpr Result RESULT_NO_COLOR_KEY = 0x88760000u + 215;
inline constexpr Result RESULT_NOT_FOUND = 0x88760000u + 255;
inline constexpr Result RESULT_OUT_OF_VIDEO_MEMORY = 0x88760000u + 380;
inline constexpr Result RESULT_SURFACE_ALREADY_ATTACHED = 0x88760000u + 410;
inline constexpr Result RESULT_SURFACE_BUSY = 0x88760000u + 430;
inline constexpr Result RESULT_SURFACE_LOST = 0x88760000u + 450;
inline constexpr Result RESULT_SURFACE_NOT_ATTACHED = 0x88760000u + 460;
inline constexpr Result RESULT_NOT_LOCKED = 0x88760000u + 584;
// 3D device codes.
inline constexpr Result RESULT_SCENE_IN_SCENE = 0x88760000u + 740;
inline constexpr Result RESULT_SCENE_NOT_IN_SCENE = 0x88760000u + 741;
inline constexpr Result RESULT_INVALID_PRIMITIVE = 0x88760000u + 2082;

inline constexpr bool Failed(Result result) { return (result & 0x80000000u) != 0; }

// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// The memory layouts a surface can have. 24-bit pixels are stored as blue,
// green, red bytes; 32-bit pixels are little-endian words 0xAARRGGBB; 16-bit
// pixels are little-endian words with red in the top bits. Depth layouts hold
// depth words (Depth16) or 24-bit depth with 8 stencil bits (Depth24Stencil8,
// depth in the top 24 bits).
enum class PixelLayout : uint8_t {
    Unknown,
    Rgb565,
    Argb1555,
    Argb4444,
    Rgb888,
    Xrgb8888,
    Argb8888,
    Depth16,
    Depth24Stencil8,
};

// Bits of PixelFormat::flags.
inline constexpr uint32_t PIXEL_ALPHA = 0x00000001u;     // alphaMask is valid
inline constexpr uint32_t PIXEL_FOURCC = 0x00000004u;    // a compressed code (never offered here)
inline constexpr uint32_t PIXEL_RGB = 0x00000040u;       // red, green and blue masks are valid
inline constexpr uint32_t PIXEL_DEPTH = 0x00000400u;     // a depth-buffer format
inline constexpr uint32_t PIXEL_STENCIL = 0x00004000u;   // depth format with stencil bits
inline constexpr uint32_t PIXEL_LUMINANCE = 0x00020000u; // never offered here
inline constexpr uint32_t PIXEL_BUMP_LUMINANCE = 0x00040000u;
inline constexpr uint32_t PIXEL_BUMP = 0x00080000u;

// A pixel format as the enumeration reports it and as callers request it.
// For depth formats, depthMask holds the depth bits and stencilMask the
// stencil bits; the colour masks are 0.
struct PixelFormat {
    uint32_t flags = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t depthMask = 0;
    uint32_t stencilMask = 0;
};

// The format record of a layout, and the layout a format record names
// (PixelLayout::Unknown when none matches: masks, bit count and the alpha,
// depth and stencil flags must agree).
PixelFormat FormatOfLayout(PixelLayout layout);
PixelLayout LayoutOfFormat(const PixelFormat& format);
// Bytes per pixel of a layout (0 for Unknown).
uint32_t BytesPerPixel(PixelLayout layout);
bool IsDepthLayout(PixelLayout layout);

// An inclusive range of raw pixel values in the surface's own format; source
// pixels within it are not copied by a keyed blit.
struct ColorKey {
    uint32_t low = 0;
    uint32_t high = 0;
};

// Bits of SurfaceDesc::caps: what the surface is for and where it lives.
inline constexpr uint32_t CAPS_BACK_BUFFER = 0x00000004u;
inline constexpr uint32_t CAPS_COMPLEX = 0x00000008u;
inline constexpr uint32_t CAPS_FLIP = 0x00000010u;
inline constexpr uint32_t CAPS_OFFSCREEN_PLAIN = 0x00000040u;
inline constexpr uint32_t CAPS_PRIMARY = 0x00000200u;
inline constexpr uint32_t CAPS_SYSTEM_MEMORY = 0x00000800u;
inline constexpr uint32_t CAPS_TEXTURE = 0x00001000u;
inline constexpr uint32_t CAPS_3D_DEVICE = 0x00002000u;
inline constexpr uint32_t CAPS_VIDEO_MEMORY = 0x00004000u;
inline constexpr uint32_t CAPS_DEPTH_BUFFER = 0x00020000u;
inline constexpr uint32_t CAPS_TEXTURE_MANAGE = 0x00100000u;  // accepted, no effect

// Bits of SurfaceDesc::fields: which members of the description are valid.
inline constexpr uint32_t DESC_CAPS = 0x00000001u;
inline constexpr uint32_t DESC_HEIGHT = 0x00000002u;
inline constexpr uint32_t DESC_WIDTH = 0x00000004u;
inline constexpr uint32_t DESC_PITCH = 0x00000008u;
inline constexpr uint32_t DESC_BACK_BUFFER_COUNT = 0x00000020u;
inline constexpr uint32_t DESC_PIXEL_FORMAT = 0x00001000u;
inline constexpr uint32_t DESC_COLOR_KEY_SOURCE = 0x00010000u;

// What a surface is asked to be, and what it is (Surface::GetDesc fills
// every field and sets all the bits above).
struct SurfaceDesc {
    uint32_t fields = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;  // bytes from one row to the next
    uint32_t backBufferCount = 0;
    uint32_t caps = 0;
    PixelFormat format;
    ColorKey sourceKey;
};

// A locked area: bits points at its top-left pixel, rows are pitch bytes
// apart. Valid until Unlock.
struct LockedRect {
    void* bits = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    PixelLayout layout = PixelLayout::Unknown;
};

// Flags of Surface::Lock. Locks never wait here, the flags are accepted.
inline constexpr uint32_t LOCK_WAIT = 0x00000001u;
inline constexpr uint32_t LOCK_READ_ONLY = 0x00000010u;
inline constexpr uint32_t LOCK_WRITE_ONLY = 0x00000020u;

// Flags of Surface::Blt.
inline constexpr uint32_t BLT_COLOR_FILL = 0x00000400u;  // fill the destination with BltFx::fillColor
inline constexpr uint32_t BLT_DEPTH_FILL = 0x02000000u;  // fill a depth surface with BltFx::fillDepth
inline constexpr uint32_t BLT_KEY_SOURCE = 0x00008000u;  // skip source pixels in the source's colour key
inline constexpr uint32_t BLT_KEY_SOURCE_OVERRIDE = 0x00010000u;  // as above with BltFx::sourceKey
inline constexpr uint32_t BLT_WAIT = 0x01000000u;

// Extra values of a blit.
struct BltFx {
    uint32_t fillColor = 0;  // raw pixel value in the destination's format
    uint32_t fillDepth = 0;  // raw depth word
    ColorKey sourceKey;
};

// Flags of Surface::BltFast.
inline constexpr uint32_t BLTFAST_NO_KEY = 0x00000000u;
inline constexpr uint32_t BLTFAST_SOURCE_KEY = 0x00000001u;
inline constexpr uint32_t BLTFAST_WAIT = 0x00000010u;

// Flags of Surface::SetColorKey.
inline constexpr uint32_t COLOR_KEY_SOURCE_BLT = 0x00000008u;

}  // namespace platform::gfx
