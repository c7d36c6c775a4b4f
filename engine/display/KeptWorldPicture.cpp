/*
 * Takes byte copies of a colour and a depth surface and later writes them back or compares them,
 * so a drawn picture can be restored. Keep fills both planes and sets the valid flag, which
 * PutBack, Matches and Holds test first, along with the serials recorded at copy time. Copy, Write
 * and Same each lock the whole surface, walk it row by row and unlock it before returning.
 */
#include "engine/display/KeptWorldPicture.h"

#include <cstring>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"

namespace gfx = platform::gfx;

bool KeptWorldPicture::Copy(gfx::Surface& surface, Plane& plane) {
    gfx::LockedRect locked;
    if (gfx::Failed(surface.Lock(nullptr, locked, gfx::LOCK_WAIT | gfx::LOCK_READ_ONLY))) return false;
    plane.serial = surface.Serial();
    // Rows are stored packed, without the padding that the pitch may add: 640 pixels of 2 bytes
    // take 1280 bytes whatever the pitch is.
    plane.rowBytes = locked.width * gfx::BytesPerPixel(locked.layout);
    plane.height = locked.height;
    plane.pixels.resize(static_cast<size_t>(plane.rowBytes) * plane.height);
    for (uint32_t y = 0; y < plane.height; ++y) {
        std::memcpy(plane.pixels.data() + static_cast<size_t>(y) * plane.rowBytes,
                    static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch, plane.rowBytes);
    }
    surface.Unlock();
    return true;
}

bool KeptWorldPicture::Write(gfx::Surface& surface, const Plane& plane) {
    gfx::LockedRect locked;
    if (gfx::Failed(surface.Lock(nullptr, locked, gfx::LOCK_WAIT | gfx::LOCK_WRITE_ONLY))) return false;
    // Without this size test the row copies could run past the locked surface or the kept pixels.
    const bool fits = locked.width * gfx::BytesPerPixel(locked.layout) == plane.rowBytes && locked.height == plane.height;
    if (fits) {
        for (uint32_t y = 0; y < plane.height; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch,
                        plane.pixels.data() + static_cast<size_t>(y) * plane.rowBytes, plane.rowBytes);
        }
    }
    surface.Unlock();
    return fits;
}

bool KeptWorldPicture::Same(gfx::Surface& surface, const Plane& plane) {
    gfx::LockedRect locked;
    if (gfx::Failed(surface.Lock(nullptr, locked, gfx::LOCK_WAIT | gfx::LOCK_READ_ONLY))) return false;
    bool same = locked.width * gfx::BytesPerPixel(locked.layout) == plane.rowBytes && locked.height == plane.height;
    for (uint32_t y = 0; same && y < plane.height; ++y) {
        same = std::memcmp(static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch,
                           plane.pixels.data() + static_cast<size_t>(y) * plane.rowBytes, plane.rowBytes) == 0;
    }
    surface.Unlock();
    return same;
}

bool KeptWorldPicture::Keep(gfx::Surface& colour, gfx::Surface& depth, uint64_t signature) {
    // A failed colour copy skips the depth copy, so depth_ may still hold an older picture; valid_
    // being false keeps it from use.
    valid_ = Copy(colour, colour_) && Copy(depth, depth_);
    signature_ = signature;
    return valid_;
}

bool KeptWorldPicture::PutBack(gfx::Surface& colour, gfx::Surface& depth) const {
    if (!valid_ || colour.Serial() != colour_.serial || depth.Serial() != depth_.serial) return false;
    // The colour goes first, so a false result can come after the colour has already been
    // overwritten.
    return Write(colour, colour_) && Write(depth, depth_);
}

bool KeptWorldPicture::Matches(gfx::Surface& colour, gfx::Surface& depth) const {
    return valid_ && colour.Serial() == colour_.serial && depth.Serial() == depth_.serial && Same(colour, colour_) &&
           Same(depth, depth_);
}

bool KeptWorldPicture::Holds(const gfx::Surface& colour, const gfx::Surface& depth, uint64_t signature) const {
    return valid_ && signature == signature_ && colour.Serial() == colour_.serial && depth.Serial() == depth_.serial;
}

void KeptWorldPicture::Forget() { valid_ = false; }
