/*
 * Creates, fills, locks and releases the drawing surfaces of the interface, and does the rectangle
 * arithmetic that goes with them. Both creation functions only fill in a description and then go
 * through Create, which sorts the outcome into a surface, an empty size, a failure for the caller,
 * or the end of the program. A surface obtained here holds one reference, which the caller gives
 * back through ReleaseSurface. A successful LockWhole must be paired with UnlockSurface, as
 * MapPixels does.
 */
#include "ui/detail/UiSurfaces.h"

#include <algorithm>
#include <array>

#include "core/DebugLog.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

namespace gfx = platform::gfx;

namespace ui::detail {

namespace {

struct FatalCreationError {
    gfx::Result code;
    const char* name;
};

// Surface creation errors after which the display cannot go on: the
// program ends with the error's name.
constexpr std::array<FatalCreationError, 8> FATAL_CREATION_ERRORS = {{
    {0x88760000u + 95, "DDERR_INCOMPATIBLEPRIMARY"},
    {gfx::RESULT_INVALID_PARAMS, "DDERR_INVALIDPARAMS"},
    {gfx::RESULT_INVALID_CAPS, "DDERR_INVALIDCAPS"},
    {gfx::RESULT_INVALID_OBJECT, "DDERR_INVALIDOBJECT"},
    {gfx::RESULT_INVALID_PIXEL_FORMAT, "DDERR_INVALIDPIXELFORMAT"},
    {0x88760000u + 565, "DDERR_NOEMULATION"},
    {0x88760000u + 225, "DDERR_NOEXCLUSIVEMODE"},
    {0x88760000u + 180, "DDERR_NOALPHAHW"},
}};

// A null return has two meanings, told apart by failed: false for a zero width or height, true
// when there is no draw system or creation failed. The size is tested first, so an empty surface
// counts as no failure even without a draw system.
gfx::Surface* Create(gfx::DrawSystem* drawSystem, const gfx::SurfaceDesc& desc, bool& failed) {
    failed = false;
    if (desc.width == 0 || desc.height == 0) return nullptr;
    if (drawSystem == nullptr) {
        failed = true;
        return nullptr;
    }
    gfx::Surface* surface = nullptr;
    const gfx::Result result = drawSystem->CreateSurface(desc, surface);
    if (!gfx::Failed(result)) return surface;
    for (const FatalCreationError& error : FATAL_CREATION_ERRORS) {
        if (error.code == result) FatalExit(error.name);
    }
    failed = true;
    return nullptr;
}

}  // namespace

gfx::Rect IntersectRects(const gfx::Rect& a, const gfx::Rect& b) {
    gfx::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // The comparison includes equality, so rectangles that merely touch do not overlap: 0..10 and
    // 10..20 give left 10 and right 10, and the result is all zero.
    if (r.left >= r.right || r.top >= r.bottom) return gfx::Rect{};
    return r;
}

bool IsRectEmpty(const gfx::Rect& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

gfx::Rect OffsetRect(const gfx::Rect& rect, int32_t dx, int32_t dy) {
    return gfx::Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

gfx::Surface* CreateOffscreenSurface(gfx::DrawSystem* drawSystem, int32_t width, int32_t height,
                                     gfx::PixelLayout layout, const gfx::ColorKey* key, bool& failed) {
    failed = false;
    // Tested while still signed: a negative width cast to uint32_t would become a huge size that
    // the zero test in Create lets through.
    if (width <= 0 || height <= 0) return nullptr;
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    if (layout != gfx::PixelLayout::Unknown) {
        desc.fields |= gfx::DESC_PIXEL_FORMAT;
        desc.format = gfx::FormatOfLayout(layout);
    }
    if (key != nullptr) {
        desc.fields |= gfx::DESC_COLOR_KEY_SOURCE;
        desc.sourceKey = *key;
    }
    return Create(drawSystem, desc, failed);
}

gfx::Surface* CreateSurfaceLike(gfx::DrawSystem* drawSystem, gfx::Surface& model, bool& failed) {
    gfx::SurfaceDesc desc;
    if (gfx::Failed(model.GetDesc(desc))) {
        failed = true;
        return nullptr;
    }
    // Replaces the field flags that GetDesc left, so that just these parts of the model's
    // description count. The caps values are the model's own.
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT | gfx::DESC_PIXEL_FORMAT;
    gfx::ColorKey key;
    // A key that cannot be read is taken as no key, and the new surface is made without one.
    if (!gfx::Failed(model.GetColorKey(gfx::COLOR_KEY_SOURCE_BLT, key))) {
        desc.fields |= gfx::DESC_COLOR_KEY_SOURCE;
        desc.sourceKey = key;
    }
    return Create(drawSystem, desc, failed);
}

bool ReleaseSurface(gfx::Surface*& surface) {
    if (surface == nullptr) return true;
    const uint32_t left = surface->Release();
    surface = nullptr;
    // Release returns the number of references that remain, so 0 means that this was the last one.
    return left == 0;
}

bool FillSurface(gfx::Surface& surface, uint32_t value) {
    gfx::BltFx fx;
    fx.fillColor = value;
    return !gfx::Failed(surface.Blt(nullptr, nullptr, nullptr, gfx::BLT_COLOR_FILL | gfx::BLT_WAIT, &fx));
}

bool Is16Bit(const gfx::LockedRect& locked) { return gfx::BytesPerPixel(locked.layout) == 2; }

void UnlockSurface(gfx::Surface& surface) { surface.Unlock(); }

bool LockWhole(gfx::Surface* surface, gfx::LockedRect& locked) {
    if (surface == nullptr) return false;
    return !gfx::Failed(surface->Lock(nullptr, locked, gfx::LOCK_WAIT));
}

}  // namespace ui::detail
