#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {
class DrawSystem;
class Surface;
}  // namespace platform::gfx

// Surface helpers shared by the widgets.
namespace ui::detail {

// The screen the interface draws on.
inline constexpr int32_t SCREEN_WIDTH = 800;
inline constexpr int32_t SCREEN_HEIGHT = 600;
inline constexpr platform::gfx::Rect SCREEN_RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

// The overlap of two rectangles; all zero when they do not overlap.
platform::gfx::Rect IntersectRects(const platform::gfx::Rect& a, const platform::gfx::Rect& b);
bool IsRectEmpty(const platform::gfx::Rect& rect);
platform::gfx::Rect OffsetRect(const platform::gfx::Rect& rect, int32_t dx, int32_t dy);

// Makes an offscreen system-memory surface of the size in the layout
// (Unknown: the display's format), with the colour key when one is given.
// A surface of zero area is never made: null without failure. Creation
// errors that mean the display itself is unusable end the program with the
// error's name; any other failure gives null and sets failed.
platform::gfx::Surface* CreateOffscreenSurface(platform::gfx::DrawSystem* drawSystem, int32_t width, int32_t height,
                                               platform::gfx::PixelLayout layout,
                                               const platform::gfx::ColorKey* key, bool& failed);
// Makes a surface with the same size, format and colour key as another;
// null (failed set) when it cannot.
platform::gfx::Surface* CreateSurfaceLike(platform::gfx::DrawSystem* drawSystem, platform::gfx::Surface& model,
                                          bool& failed);

// Drops the holder's reference and clears the pointer. False when the
// surface is still referenced elsewhere afterwards.
bool ReleaseSurface(platform::gfx::Surface*& surface);

// Fills the whole surface with a raw pixel value; false when the fill fails.
bool FillSurface(platform::gfx::Surface& surface, uint32_t value);

// The 16-bit pixel at (x, y) of a locked area; the caller keeps inside it.
inline uint16_t& Pixel16(const platform::gfx::LockedRect& locked, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.bits) + static_cast<intptr_t>(y) * locked.pitch)[x];
}
bool Is16Bit(const platform::gfx::LockedRect& locked);

// Locks a whole surface; false (nothing locked) on failure.
bool LockWhole(platform::gfx::Surface* surface, platform::gfx::LockedRect& locked);
void UnlockSurface(platform::gfx::Surface& surface);

// Writes every pixel of a 16-bit surface, mapped, into another (over their
// common size): map(pixel) gives the value to write, or a value of
// KEEP_TARGET to leave the target's pixel. Nothing when either cannot be
// locked or is not 16-bit.
inline constexpr uint32_t KEEP_TARGET = 0x10000u;
template <typename Map>
void MapPixels(platform::gfx::Surface& from, platform::gfx::Surface& to, Map map) {
    platform::gfx::LockedRect source;
    if (!LockWhole(&from, source)) return;
    platform::gfx::LockedRect target;
    if (LockWhole(&to, target)) {
        if (Is16Bit(source) && Is16Bit(target)) {
            for (int32_t y = 0; y < static_cast<int32_t>(std::min(source.height, target.height)); ++y) {
                for (int32_t x = 0; x < static_cast<int32_t>(std::min(source.width, target.width)); ++x) {
                    const uint32_t value = map(Pixel16(source, x, y));
                    if (value != KEEP_TARGET) Pixel16(target, x, y) = static_cast<uint16_t>(value);
                }
            }
        }
        UnlockSurface(to);
    }
    UnlockSurface(from);
}

}  // namespace ui::detail
