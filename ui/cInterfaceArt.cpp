/*
 * Gives a picture widget its source surface: loaded from a bitmap, filled with one colour, copied
 * from pixels in memory or shared with another art. SetBitmapName chooses between the first two
 * and must run before Activate, which builds the surface and both rectangles. sourceSurface_ holds
 * one reference, dropped before a new surface takes its place. A colour key marks the pixels that
 * a keyed draw leaves out.
 */
#include "ui/cInterfaceArt.h"

#include <algorithm>
#include <cstring>

#include "engine/display/SurfaceUtilities.h"
#include "platform/gfx/Surface.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

cInterfaceArt::cInterfaceArt() = default;

cInterfaceArt::cInterfaceArt(const char* bitmap) { SetBitmapName(bitmap); }

cInterfaceArt::~cInterfaceArt() = default;

bool cInterfaceArt::SetBitmapName(const char* name) {
    hasBitmap_ = false;
    bitmap_.clear();
    if (name == nullptr) return true;
    // This name stands for no file: the fill colour becomes the key colour, so Activate makes a
    // surface that a keyed draw leaves out entirely.
    if (std::strcmp(name, TRANSPARENT_ART) == 0) {
        fillColour_ = ART_KEY_COLOUR_16;
        return true;
    }
    hasBitmap_ = true;
    bitmap_ = name;
    return true;
}

bool cInterfaceArt::Activate(gfx::DrawSystem* drawSystem) {
    if (sourceSurface_ != nullptr && !ui::detail::ReleaseSurface(sourceSurface_)) return false;
    if (hasBitmap_) {
        // The result is not passed on: when the picture cannot be loaded, Activate still returns
        // true and sourceSurface_ is null.
        LoadBitmapSurface(drawSystem);
    } else {
        CreateFilledSurface(drawSystem);
    }
    // Set after the surface is made, since that step sets the bitmap size. The two sizes may
    // differ: a 32 by 32 picture in a 64 by 64 widget has a destination twice as wide and high as
    // its source.
    destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
    sourceRect_ = gfx::Rect{0, 0, bitmapWidth_, bitmapHeight_};
    if (sourceSurface_ != nullptr) SurfaceSetColorKey(sourceSurface_, MakeRGB(0, 255, 0));
    return true;
}

bool cInterfaceArt::LoadBitmapSurface(gfx::DrawSystem* drawSystem) {
    uint32_t width = 0;
    uint32_t height = 0;
    sourceSurface_ = LoadBitmapToSurface(drawSystem, bitmap_.c_str(), 0, 0, &width, &height);
    if (sourceSurface_ == nullptr) return false;
    bitmapWidth_ = static_cast<int32_t>(width);
    bitmapHeight_ = static_cast<int32_t>(height);
    return true;
}

bool cInterfaceArt::CreateFilledSurface(gfx::DrawSystem* drawSystem) {
    bitmapHeight_ = height_;
    bitmapWidth_ = width_;
    const gfx::ColorKey key{ART_KEY_COLOUR_16, ART_KEY_COLOUR_16};
    bool failed = false;
    gfx::Surface* surface =
        ui::detail::CreateOffscreenSurface(drawSystem, width_, height_, gfx::PixelLayout::Unknown, &key, failed);
    // A null surface is an error only when failed is set; otherwise the art simply has no surface.
    if (surface == nullptr) return !failed;
    if (!ui::detail::FillSurface(*surface, fillColour_)) {
        ui::detail::ReleaseSurface(surface);
        return false;
    }
    sourceSurface_ = surface;
    return true;
}

bool cInterfaceArt::CreateFromPixels(gfx::DrawSystem* drawSystem, const void* pixels, int32_t rowLength) {
    ui::detail::ReleaseSurface(sourceSurface_);
    // Keyed like every other art, so that its keyed draw shows it.
    const gfx::ColorKey key{ART_KEY_COLOUR_16, ART_KEY_COLOUR_16};
    bool failed = false;
    // The size comes from bitmapWidth_ and bitmapHeight_, which must be set before the call.
    gfx::Surface* surface = ui::detail::CreateOffscreenSurface(drawSystem, bitmapWidth_, bitmapHeight_,
                                                               gfx::PixelLayout::Unknown, &key, failed);
    sourceRect_ = gfx::Rect{0, 0, bitmapWidth_, bitmapHeight_};
    if (surface == nullptr) return !failed;
    // Cleared first, so that pixels the copy does not reach, as with short rows or null input,
    // have a known value.
    if (!ui::detail::FillSurface(*surface, 0)) {
        ui::detail::ReleaseSurface(surface);
        return false;
    }
    gfx::LockedRect locked;
    if (pixels != nullptr && ui::detail::LockWhole(surface, locked)) {
        const size_t bytesPerPixel = gfx::BytesPerPixel(locked.layout);
        // Copies the shorter of the two rows but steps by the full source row: with rowLength 40,
        // a bitmap 32 wide and 2 bytes per pixel, 64 bytes are copied and the source moves on 80.
        // The pixels must already be in the surface's layout, as nothing converts them.
        const size_t copied = bytesPerPixel * static_cast<size_t>(std::min<int32_t>(rowLength, bitmapWidth_));
        const size_t sourceRow = bytesPerPixel * static_cast<size_t>(rowLength);
        for (int32_t row = 0; row < bitmapHeight_; ++row) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch,
                        static_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * sourceRow, copied);
        }
        surface->Unlock();
    }
    sourceSurface_ = surface;
    return true;
}

bool cInterfaceArt::CopyFrom(int32_t, const cInterfaceArt& source) {
    SetBitmapName(source.GetBitmapName());
    ui::detail::ReleaseSurface(sourceSurface_);
    sourceSurface_ = source.sourceSurface_;
    // Both arts now use one surface, so this one takes its own reference to release later.
    if (sourceSurface_ != nullptr) sourceSurface_->AddRef();
    destSurface_ = source.destSurface_;
    bitmapWidth_ = source.bitmapWidth_;
    bitmapHeight_ = source.bitmapHeight_;
    bltFlags_ = source.bltFlags_;
    bltFx_ = source.bltFx_;
    sourceRect_ = source.sourceRect_;
    // The destination comes from this widget's own place and size, while the source rectangle is
    // copied.
    destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
    return true;
}
