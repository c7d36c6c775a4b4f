/*
 * Loads bitmaps into surfaces, finds the raw pixel value a surface uses for a colour, and picks a
 * texture format out of a device's list. LoadBitmapToSurface reads and decodes the file, creates
 * the surface and fills it through StretchBltBitmap, which hands the whole picture or a cut-out
 * part to the bitmap reader's copy. SurfaceColorMatch and SurfaceSetColorKey both rest on
 * MatchColor, which changes the first pixel for a moment and so needs a surface that can be
 * locked. MatchTextureFormat stands apart and works on format records alone.
 */
#include "engine/display/SurfaceUtilities.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "platform/fs/File.h"
#include "platform/gfx/BmpReader.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "platform/time/Clock.h"

namespace gfx = platform::gfx;

namespace {

// A surface still in use is tried again this many times, a millisecond apart.
constexpr int LOCK_ATTEMPTS = 50;
constexpr uint32_t STILL_DRAWING = 0x88760000u + 540;

// Only the two busy results are tried again; any other failure returns at once. With 50 attempts
// there are at most 49 sleeps, after which the last busy result goes back to the caller.
gfx::Result LockWaiting(gfx::Surface& surface, gfx::LockedRect& locked) {
    gfx::Result result = surface.Lock(nullptr, locked, 0);
    for (int attempt = 1; attempt < LOCK_ATTEMPTS && (result == STILL_DRAWING || result == gfx::RESULT_SURFACE_BUSY);
         ++attempt) {
        platform::SleepMs(1);
        result = surface.Lock(nullptr, locked, 0);
    }
    return result;
}

// Position and width of a channel mask's bits.
void MaskBits(uint32_t mask, uint32_t& shift, uint32_t& width) {
    shift = 0;
    width = 0;
    if (mask == 0) return;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    // Counts only the lowest unbroken run of set bits: 0x07E0 gives shift 5 and width 6.
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++width;
    }
}

uint32_t PlaceChannel(uint32_t value8, uint32_t mask) {
    uint32_t shift = 0;
    uint32_t width = 0;
    MaskBits(mask, shift, width);
    if (width == 0) return 0;
    // Narrow channels drop low bits and wide ones are filled with zeros. The value 0x80 under mask
    // 0xF800 (shift 11, width 5) becomes 0x10 and is placed as 0x8000; under a 10-bit mask it
    // becomes 0x200 before the shift.
    const uint32_t value = width >= 8 ? value8 << (width - 8) : value8 >> (8 - width);
    return (value << shift) & mask;
}

// The raw pixel a picture writer puts down for the RGB colour: each channel
// cut to its top bits, alpha opaque, as the platform stores pictures.
uint32_t RawOfColor(uint32_t color, gfx::PixelLayout layout) {
    const gfx::PixelFormat format = gfx::FormatOfLayout(layout);
    return PlaceChannel(color & 0xFF, format.redMask) | PlaceChannel((color >> 8) & 0xFF, format.greenMask) |
           PlaceChannel((color >> 16) & 0xFF, format.blueMask) | format.alphaMask;
}

// The first min(4, available) bytes of the locked surface as a little-endian word.
uint32_t FirstWord(const gfx::LockedRect& locked) {
    const uint32_t bytes = gfx::BytesPerPixel(locked.layout);
    uint32_t word = 0;
    // A tiny surface may hold fewer than four bytes, so the copy is cut to what the rows cover and
    // the rest of the word stays zero.
    const size_t available = std::min<size_t>(4, static_cast<size_t>(locked.pitch) * locked.height);
    std::memcpy(&word, locked.bits, available);
    // The four bytes can include neighbouring pixels: in a 2-byte layout the mask 0xFFFF leaves
    // just the first. The test also avoids a shift by 32, which is undefined for a 32-bit word.
    if (bytes * 8 < 32) word &= (1u << (bytes * 8)) - 1;
    return word;
}

// Works in three separate locks: write the colour, read the pixel back, restore the old bytes. The
// result tells only whether the read succeeded; value is left alone when it did not.
bool MatchColor(gfx::Surface* surface, uint32_t color, uint32_t& value) {
    if (surface == nullptr) return false;
    gfx::LockedRect locked;
    uint8_t saved[4] = {};
    bool wrote = false;
    if (color != CLR_INVALID && !gfx::Failed(surface->Lock(nullptr, locked, 0))) {
        const uint32_t bytes = gfx::BytesPerPixel(locked.layout);
        // The pixel must fit the four-byte buffers, and a depth layout has no colour channels to
        // fill. When the test fails nothing is written, and the read below yields the pixel as it
        // stands.
        if (bytes >= 1 && bytes <= 4 && !gfx::IsDepthLayout(locked.layout)) {
            std::memcpy(saved, locked.bits, bytes);
            const uint32_t raw = RawOfColor(color, locked.layout);
            std::memcpy(locked.bits, &raw, bytes);
            wrote = true;
        }
        surface->Unlock();
    }
    const gfx::Result result = LockWaiting(*surface, locked);
    const bool read = !gfx::Failed(result);
    if (read) {
        value = FirstWord(locked);
        surface->Unlock();
    }
    // Restoring depends on wrote, since saved holds real pixel bytes only after the write took
    // place.
    if (wrote && !gfx::Failed(surface->Lock(nullptr, locked, 0))) {
        std::memcpy(locked.bits, saved, gfx::BytesPerPixel(locked.layout));
        surface->Unlock();
    }
    return read;
}

}  // namespace

gfx::Result StretchBltBitmap(gfx::Surface* surface, const gfx::BmpImage* bitmap, int32_t sourceX, int32_t sourceY,
                             int32_t sourceWidth, int32_t sourceHeight) {
    if (surface == nullptr || bitmap == nullptr) return gfx::RESULT_GENERIC_FAILURE;
    surface->Restore();
    // A size of 0 means the full picture size, not the rest after the offset: on a picture 100
    // wide, sourceX 10 with width 0 asks for columns up to 110 and is refused below.
    if (sourceWidth == 0) sourceWidth = static_cast<int32_t>(bitmap->width);
    if (sourceHeight == 0) sourceHeight = static_cast<int32_t>(bitmap->height);
    // The part must lie inside the picture.
    if (sourceX < 0 || sourceY < 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
        int64_t{sourceX} + sourceWidth > int64_t{bitmap->width} ||
        int64_t{sourceY} + sourceHeight > int64_t{bitmap->height}) {
        return gfx::RESULT_GENERIC_FAILURE;
    }
    // The whole picture can be copied directly, which spares building a second pixel buffer.
    if (sourceX == 0 && sourceY == 0 && static_cast<uint32_t>(sourceWidth) == bitmap->width &&
        static_cast<uint32_t>(sourceHeight) == bitmap->height) {
        return gfx::BmpReader::CopyToSurface(*bitmap, *surface);
    }
    gfx::BmpImage part;
    part.width = static_cast<uint32_t>(sourceWidth);
    part.height = static_cast<uint32_t>(sourceHeight);
    part.pixels.reserve(size_t{part.width} * part.height);
    for (uint32_t y = 0; y < part.height; ++y) {
        // Picture rows are packed one word per pixel, so in a picture 100 wide the part at (10, 2)
        // starts at index 2 * 100 + 10 = 210.
        const uint32_t* row = bitmap->pixels.data() + size_t{sourceY + y} * bitmap->width + sourceX;
        part.pixels.insert(part.pixels.end(), row, row + part.width);
    }
    return gfx::BmpReader::CopyToSurface(part, *surface);
}

gfx::Surface* LoadBitmapToSurface(gfx::DrawSystem* drawSystem, const char* fileName, uint32_t wantedWidth,
                                  uint32_t wantedHeight, uint32_t* outWidth, uint32_t* outHeight) {
    if (drawSystem == nullptr || fileName == nullptr) return nullptr;
    std::string bytes;
    if (!platform::ReadWholeFile(fileName, bytes)) return nullptr;
    gfx::BmpImage bitmap;
    if (!gfx::BmpReader::Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), bitmap)) {
        return nullptr;
    }
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH | gfx::DESC_COLOR_KEY_SOURCE;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY;
    desc.width = wantedWidth != 0 ? wantedWidth : bitmap.width;
    desc.height = wantedHeight != 0 ? wantedHeight : bitmap.height;
    desc.sourceKey = gfx::ColorKey{0, 0};
    gfx::Surface* surface = nullptr;
    if (gfx::Failed(drawSystem->CreateSurface(desc, surface))) return nullptr;
    // The out values are set only once the surface exists; on the null returns above they keep
    // what the caller had in them.
    if (outWidth != nullptr) *outWidth = desc.width;
    if (outHeight != nullptr) *outHeight = desc.height;
    // The zeros select the whole picture; any stretching follows from the surface's size differing
    // from the bitmap's.
    StretchBltBitmap(surface, &bitmap, 0, 0, 0, 0);
    return surface;
}

uint32_t SurfaceColorMatch(gfx::Surface* surface, uint32_t color) {
    uint32_t value = 0;
    return MatchColor(surface, color, value) ? value : COLOR_MATCH_FAILED;
}

gfx::Result SurfaceSetColorKey(gfx::Surface* surface, uint32_t color) {
    uint32_t value = 0;
    // MatchColor is asked directly because its bool is unambiguous: an opaque white pixel of a
    // 32-bit layout with alpha reads 0xFFFFFFFF, the same number as COLOR_MATCH_FAILED.
    if (!MatchColor(surface, color, value)) {
        DebugLog("SurfaceSetColorKey : (ERROR) : the surface could not be read; no colour key set\n");
        return gfx::RESULT_GENERIC_FAILURE;
    }
    const gfx::ColorKey key{value, value};
    return surface->SetColorKey(gfx::COLOR_KEY_SOURCE_BLT, &key);
}

int MatchTextureFormat(const gfx::PixelFormat* candidate, TextureFormatRequest* request) {
    if (candidate == nullptr || request == nullptr) return TEXTURE_FORMAT_CONTINUE;
    constexpr uint32_t unusable = gfx::PIXEL_LUMINANCE | gfx::PIXEL_BUMP_LUMINANCE | gfx::PIXEL_BUMP;
    if ((candidate->flags & unusable) != 0 || (candidate->flags & gfx::PIXEL_FOURCC) != 0) {
        return TEXTURE_FORMAT_CONTINUE;
    }
    if (candidate->bitCount < 16) return TEXTURE_FORMAT_CONTINUE;
    const bool hasAlpha = (candidate->flags & gfx::PIXEL_ALPHA) != 0;
    if ((request->alpha == 1 && !hasAlpha) || (request->alpha == 0 && hasAlpha)) return TEXTURE_FORMAT_CONTINUE;
    // The comparison is exact, so even when alpha is neither 0 nor 1 the candidate's alphaMask
    // must equal the requested one.
    if (candidate->bitCount != request->bitCount || candidate->redMask != request->redMask ||
        candidate->greenMask != request->greenMask || candidate->blueMask != request->blueMask ||
        candidate->alphaMask != request->alphaMask) {
        return TEXTURE_FORMAT_CONTINUE;
    }
    // The copy is optional: a request without a result pointer still learns of the match through
    // found.
    if (request->result != nullptr) *request->result = *candidate;
    request->found = 1;
    return TEXTURE_FORMAT_STOP;
}
