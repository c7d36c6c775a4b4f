/*
 * Holds a block of pixels in memory and carries out locking, filling, copying, scaling, colour
 * keying, flipping and attachment on it. Lock, Blt, Flip and the destructor first wait for queued
 * drawing, so they work on finished pixels. Calls that change the pixels raise a version number,
 * which DecodedForDrawing compares to decide whether its cached texture is still current. Blt and
 * Flip end in Show, which passes a primary surface to its owner. Lifetime is by reference count,
 * except that a back buffer is deleted by the surface that holds it.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/detail/DecodedTexture.h"
#include "platform/gfx/detail/PixelConvert.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::gfx {

namespace {

// An empty rectangle, with equal edges, does not count as inverted, so Blt can accept it and do
// nothing.
bool Inverted(const Rect& r) { return r.right < r.left || r.bottom < r.top; }

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Atomic, so surfaces made on different threads get different serials; the first serial is 1.
std::atomic<uint64_t> surfacesMade{0};

}  // namespace

Surface::Surface(DrawSystem* owner, uint32_t width, uint32_t height, PixelLayout layout, uint32_t caps)
    : owner_(owner), width_(width), height_(height), layout_(layout), caps_(caps), serial_(++surfacesMade) {
    // Rows are padded to a multiple of four bytes: 5 pixels of 2 bytes take 10, and (10 + 3) & ~3
    // gives 12. Step between rows by the pitch, not by width times pixel size.
    pitch_ = static_cast<int32_t>((width * BytesPerPixel(layout) + 3u) & ~3u);
    pixels_.assign(static_cast<size_t>(pitch_) * height, 0);
}

Surface::~Surface() {
    // Queued triangles may still have to be drawn into these pixels or the attached depth buffer,
    // so the wait must come before either goes away.
    detail::FinishQueuedDraws();
    if (depth_ != nullptr) depth_->Release();
    if (backBuffer_ != nullptr) {
        backBuffer_->chainFront_ = nullptr;
        // Deleted directly, because Release never deletes a surface whose chainFront_ is set.
        // References still held on the back buffer don't keep it alive past this point.
        delete backBuffer_;
    }
    if (owner_ != nullptr) owner_->ForgetSurface(this, videoBytes_);
}

uint32_t Surface::AddRef() { return ++refCount_; }

uint32_t Surface::Release() {
    // An extra Release at zero returns 0 instead of wrapping the unsigned count round.
    if (refCount_ == 0) return 0;
    const uint32_t left = --refCount_;
    // A back buffer belongs to its flip chain and goes with the primary.
    if (left == 0 && chainFront_ == nullptr) delete this;
    return left;
}

Result Surface::GetDesc(SurfaceDesc& desc) const {
    desc = SurfaceDesc{};
    desc.fields = DESC_CAPS | DESC_HEIGHT | DESC_WIDTH | DESC_PITCH | DESC_PIXEL_FORMAT;
    desc.width = width_;
    desc.height = height_;
    desc.pitch = pitch_;
    desc.caps = caps_;
    desc.format = FormatOfLayout(layout_);
    if (backBuffer_ != nullptr) {
        desc.fields |= DESC_BACK_BUFFER_COUNT;
        desc.backBufferCount = 1;
    }
    if (hasSourceKey_) {
        desc.fields |= DESC_COLOR_KEY_SOURCE;
        desc.sourceKey = sourceKey_;
    }
    return RESULT_OK;
}

Result Surface::CheckUsable() const {
    if (lost_) return RESULT_SURFACE_LOST;
    if (locked_) return RESULT_SURFACE_BUSY;
    return RESULT_OK;
}

Result Surface::Lock(const Rect* area, LockedRect& locked, uint32_t) {
    detail::FinishQueuedDraws();
    if (lost_) return RESULT_SURFACE_LOST;
    if (locked_) return RESULT_SURFACE_BUSY;
    Rect r{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
    // Unlike Blt, which clips its destination, a lock area must lie wholly inside the surface and
    // must not be empty.
    if (area != nullptr) {
        r = *area;
        if (r.left < 0 || r.top < 0 || r.right > static_cast<int32_t>(width_) ||
            r.bottom > static_cast<int32_t>(height_) || r.right <= r.left || r.bottom <= r.top)
            return RESULT_INVALID_RECT;
    }
    locked_ = true;
    // The version rises here and again in Unlock, since the caller writes through the pointer in
    // between. A texture decoded during the lock therefore no longer matches once the lock ends.
    ++version_;
    // The pointer addresses the area's top left pixel: with pitch 12 and 2-byte pixels, left 3 and
    // top 2 give 2 * 12 + 3 * 2 = 30 bytes in.
    locked.bits = pixels_.data() + static_cast<size_t>(r.top) * pitch_ + static_cast<size_t>(r.left) * BytesPerPixel(layout_);
    locked.pitch = pitch_;
    locked.width = static_cast<uint32_t>(r.Width());
    locked.height = static_cast<uint32_t>(r.Height());
    locked.layout = layout_;
    return RESULT_OK;
}

Result Surface::Unlock() {
    if (!locked_) return RESULT_NOT_LOCKED;
    locked_ = false;
    ++version_;
    return RESULT_OK;
}

// The destination may hang over the edges and is clipped, while the source area must lie inside
// its surface. Differing sizes scale by picking the nearest lower source pixel, without blending.
Result Surface::Blt(const Rect* destArea, Surface* source, const Rect* sourceArea, uint32_t flags, const BltFx* fx) {
    detail::FinishQueuedDraws();
    if (Result r = CheckUsable(); Failed(r)) return r;
    const Rect bounds{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
    const Rect dst = destArea != nullptr ? *destArea : bounds;
    if (Inverted(dst)) return RESULT_INVALID_RECT;
    const uint32_t bpp = BytesPerPixel(layout_);

    if ((flags & (BLT_COLOR_FILL | BLT_DEPTH_FILL)) != 0) {
        if (fx == nullptr) return RESULT_INVALID_PARAMS;
        // The value is written as it stands, in this surface's own layout. The depth fill wins if
        // both flags are set, and source is ignored for fills.
        const uint32_t value = (flags & BLT_DEPTH_FILL) != 0 ? fx->fillDepth : fx->fillColor;
        const Rect area = Intersect(dst, bounds);
        for (int32_t y = area.top; y < area.bottom; ++y) {
            uint8_t* p = Row(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bpp;
            for (int32_t x = area.left; x < area.right; ++x, p += bpp) detail::WriteRaw(p, bpp, value);
        }
        ++version_;
        Show();
        return RESULT_OK;
    }

    if (source == nullptr) return RESULT_INVALID_PARAMS;
    if (Result r = source->CheckUsable(); Failed(r)) return r;
    const Rect sourceBounds{0, 0, static_cast<int32_t>(source->width_), static_cast<int32_t>(source->height_)};
    const Rect src = sourceArea != nullptr ? *sourceArea : sourceBounds;
    if (Inverted(src) || src.left < 0 || src.top < 0 || src.right > sourceBounds.right || src.bottom > sourceBounds.bottom)
        return RESULT_INVALID_RECT;

    bool keyed = false;
    ColorKey key;
    // The override key from fx takes precedence over the key stored on the source.
    if ((flags & BLT_KEY_SOURCE_OVERRIDE) != 0) {
        if (fx == nullptr) return RESULT_INVALID_PARAMS;
        keyed = true;
        key = fx->sourceKey;
    } else if ((flags & BLT_KEY_SOURCE) != 0) {
        if (!source->hasSourceKey_) return RESULT_NO_COLOR_KEY;
        keyed = true;
        key = source->sourceKey_;
    }

    const uint32_t sourceBpp = BytesPerPixel(source->layout_);
    // Depth words travel unchanged, between surfaces of one pixel size.
    const bool depthCopy = IsDepthLayout(layout_) || IsDepthLayout(source->layout_);
    if (depthCopy && bpp != sourceBpp) return RESULT_INVALID_PIXEL_FORMAT;
    const bool raw = depthCopy || layout_ == source->layout_;

    // Empty areas succeed without touching pixels or version; leaving here also keeps dstW and
    // dstH from being zero in the divisions below.
    if (dst.Width() == 0 || dst.Height() == 0 || src.Width() == 0 || src.Height() == 0) return RESULT_OK;
    const Rect area = Intersect(dst, bounds);
    if (area.Width() == 0 || area.Height() == 0) return RESULT_OK;

    // A blit within one surface reads from a copy of the source rows.
    std::vector<uint8_t> copy;
    const uint8_t* sourceBase = source->pixels_.data();
    int32_t sourcePitch = source->pitch_;
    if (source == this) {
        // Without the copy, overlapping areas would read rows this same blit had already
        // overwritten.
        copy = pixels_;
        sourceBase = copy.data();
    }

    const int64_t srcW = src.Width(), srcH = src.Height(), dstW = dst.Width(), dstH = dst.Height();
    const bool unscaled = srcW == dstW && srcH == dstH;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Offsets count from the unclipped dst.top, so clipping doesn't shift the picture or
        // change its scale. Stretching 2 rows to 4 reads rows 0, 0, 1, 1; the quotient stays below
        // srcH, so the read stays inside the source area.
        const int64_t sy = src.top + (unscaled ? (y - dst.top) : ((y - dst.top) * srcH) / dstH);
        const uint8_t* sourceRow = sourceBase + sy * sourcePitch;
        uint8_t* out = Row(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bpp;
        if (raw && !keyed && unscaled) {
            // Pixels clipped off the left are skipped in the source too: with dst.left at -5 and
            // area.left at 0, copying starts 5 pixels into the source area.
            std::memcpy(out, sourceRow + (src.left + (area.left - dst.left)) * static_cast<int64_t>(sourceBpp),
                        static_cast<size_t>(area.Width()) * bpp);
            continue;
        }
        if (!raw && !keyed && unscaled) {
            detail::ConvertRow(sourceRow + (src.left + (area.left - dst.left)) * static_cast<int64_t>(sourceBpp),
                               source->layout_, out, layout_, area.Width());
            continue;
        }
        for (int32_t x = area.left; x < area.right; ++x, out += bpp) {
            const int64_t sx = src.left + (unscaled ? (x - dst.left) : ((x - dst.left) * srcW) / dstW);
            const uint32_t value = detail::ReadRaw(sourceRow + sx * sourceBpp, sourceBpp);
            // The key is a range with both ends included, compared with the source's raw value
            // before any conversion. A match leaves the destination pixel as it was.
            if (keyed && value >= key.low && value <= key.high) continue;
            detail::WriteRaw(out, bpp, raw ? value : detail::ArgbToRaw(detail::RawToArgb(value, source->layout_), layout_));
        }
    }
    ++version_;
    Show();
    return RESULT_OK;
}

Result Surface::BltFast(int32_t x, int32_t y, Surface* source, const Rect* sourceArea, uint32_t flags) {
    if (source == nullptr) return RESULT_INVALID_PARAMS;
    const Rect src = sourceArea != nullptr
                         ? *sourceArea
                         : Rect{0, 0, static_cast<int32_t>(source->width_), static_cast<int32_t>(source->height_)};
    if (Inverted(src)) return RESULT_INVALID_RECT;
    // The destination takes the source area's size, so Blt never scales here; it also does the
    // clipping and the remaining checks.
    const Rect dst{x, y, x + src.Width(), y + src.Height()};
    return Blt(&dst, source, &src, (flags & BLTFAST_SOURCE_KEY) != 0 ? BLT_KEY_SOURCE : 0, nullptr);
}

Result Surface::SetColorKey(uint32_t flags, const ColorKey* key) {
    if (flags != COLOR_KEY_SOURCE_BLT) return RESULT_INVALID_PARAMS;
    // A null key removes the stored one, after which keyed blits from this surface fail with
    // RESULT_NO_COLOR_KEY.
    if (key == nullptr) {
        hasSourceKey_ = false;
        return RESULT_OK;
    }
    hasSourceKey_ = true;
    sourceKey_ = *key;
    return RESULT_OK;
}

Result Surface::GetColorKey(uint32_t flags, ColorKey& key) const {
    if (flags != COLOR_KEY_SOURCE_BLT) return RESULT_INVALID_PARAMS;
    if (!hasSourceKey_) return RESULT_NO_COLOR_KEY;
    key = sourceKey_;
    return RESULT_OK;
}

Result Surface::IsLost() const { return lost_ ? RESULT_SURFACE_LOST : RESULT_OK; }

Result Surface::Restore() {
    lost_ = false;
    if (backBuffer_ != nullptr) backBuffer_->lost_ = false;
    return RESULT_OK;
}

Result Surface::GetAttachedSurface(uint32_t caps, Surface*& attached) {
    attached = nullptr;
    // The back buffer is chosen first when both kinds are asked for. The caller receives a
    // reference and must release it.
    if ((caps & CAPS_BACK_BUFFER) != 0 && backBuffer_ != nullptr) attached = backBuffer_;
    else if ((caps & CAPS_DEPTH_BUFFER) != 0 && depth_ != nullptr) attached = depth_;
    if (attached == nullptr) return RESULT_NOT_FOUND;
    attached->AddRef();
    return RESULT_OK;
}

Result Surface::AddAttachedSurface(Surface* depth) {
    if (depth == nullptr || !IsDepthLayout(depth->layout_) || depth->width_ != width_ || depth->height_ != height_)
        return RESULT_INVALID_PARAMS;
    if (depth_ != nullptr) return RESULT_SURFACE_ALREADY_ATTACHED;
    // This reference is held until DeleteAttachedSurface or the destructor gives it back.
    depth->AddRef();
    depth_ = depth;
    return RESULT_OK;
}

Result Surface::DeleteAttachedSurface(Surface* depth) {
    // The null test is needed because null would equal depth_ when nothing is attached.
    if (depth == nullptr || depth != depth_) return RESULT_SURFACE_NOT_ATTACHED;
    // Cleared before the Release, which may delete the depth surface.
    depth_ = nullptr;
    depth->Release();
    return RESULT_OK;
}

Result Surface::Flip() {
    detail::FinishQueuedDraws();
    if ((caps_ & CAPS_PRIMARY) == 0 || backBuffer_ == nullptr) return RESULT_INVALID_OBJECT;
    if (lost_ || backBuffer_->lost_) return RESULT_SURFACE_LOST;
    if (locked_ || backBuffer_->locked_) return RESULT_SURFACE_BUSY;
    // The pixels are copied, not swapped: the back buffer keeps its contents, and both surface
    // objects keep their roles.
    pixels_ = backBuffer_->pixels_;
    ++version_;
    Show();
    return RESULT_OK;
}

std::shared_ptr<const detail::DecodedTexture> Surface::DecodedForDrawing() {
    // Rebuilt when the version has moved on. Holders of the earlier shared pointer keep their own
    // decoded texture alive, so replacing it here doesn't disturb them.
    if (decoded_ == nullptr || decoded_->Version() != version_) decoded_ = std::make_shared<const detail::DecodedTexture>(*this);
    return decoded_;
}

void Surface::Show() {
    if ((caps_ & CAPS_PRIMARY) != 0 && owner_ != nullptr) owner_->ShowPrimary(*this);
}

}  // namespace platform::gfx
