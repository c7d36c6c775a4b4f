#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gfx {

class DrawSystem;

namespace detail {
// Returns once every triangle batch the 3D device has queued is drawn
// (defined with the queue). Everything that reads or writes pixels outside
// the rasteriser calls it first.
void FinishQueuedDraws();
class DecodedTexture;
}  // namespace detail

// A rectangle of pixels in CPU memory: an off-screen picture, a texture, the
// front or back buffer, or a depth buffer. Surfaces are made by
// DrawSystem::CreateSurface and shared by reference count: the creator holds
// one reference; AddRef adds one, Release drops one and frees the surface at
// zero. A surface whose draw system is gone still works as plain memory.
//
// Video-memory surfaces (every surface not made with CAPS_SYSTEM_MEMORY) can
// be lost when the display is taken away (DrawSystem::LoseSurfaces): Lock,
// Blt, BltFast and Flip then return RESULT_SURFACE_LOST until Restore (or
// DrawSystem::RestoreAllSurfaces) runs. A restored surface keeps its pixels.
class Surface {
public:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Reference counting. Both return the count after the change.
    uint32_t AddRef();
    uint32_t Release();
    uint32_t RefCount() const { return refCount_; }

    // Fills every field of the description (fields gets all DESC_ bits).
    Result GetDesc(SurfaceDesc& desc) const;
    PixelLayout Layout() const { return layout_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    uint32_t Caps() const { return caps_; }

    // Locks the whole surface (area null) or a part of it for direct access.
    // RESULT_INVALID_RECT when the area is empty or leaves the surface,
    // RESULT_SURFACE_BUSY when already locked, RESULT_SURFACE_LOST when lost.
    Result Lock(const Rect* area, LockedRect& locked, uint32_t flags);
    // RESULT_NOT_LOCKED when not locked.
    Result Unlock();
    bool IsLocked() const { return locked_; }

    // Copies the source area (null: the whole source) onto the destination
    // area of this surface (null: the whole surface), stretching by nearest
    // pixel when the sizes differ. The destination area is clipped to this
    // surface (the source follows the clipped part); a source area that
    // leaves the source, or an inverted area, gives RESULT_INVALID_RECT.
    // Colour pixels are converted between layouts (narrower channels keep
    // their top bits; wider ones repeat their bits; a missing alpha reads
    // as opaque). Between a depth surface and any 16- or 32-bit surface of
    // the same bit count the words are copied unchanged (the backdrop's depth
    // copy). With BLT_COLOR_FILL (or BLT_DEPTH_FILL) no source is read and
    // the area is filled with fx->fillColor (fx->fillDepth), a raw value in
    // this surface's format. With BLT_KEY_SOURCE, source pixels whose raw
    // value lies in the source's colour key are skipped (RESULT_NO_COLOR_KEY
    // when it has none); BLT_KEY_SOURCE_OVERRIDE uses fx->sourceKey instead.
    // Either surface locked: RESULT_SURFACE_BUSY. Blitting onto the primary
    // surface shows it.
    Result Blt(const Rect* destArea, Surface* source, const Rect* sourceArea, uint32_t flags,
               const BltFx* fx);
    // Copies the source area unscaled with its top-left corner at (x, y);
    // BLTFAST_SOURCE_KEY skips pixels in the source's colour key. Clipped
    // like Blt.
    Result BltFast(int32_t x, int32_t y, Surface* source, const Rect* sourceArea, uint32_t flags);

    // Sets (key non-null) or clears (null) the source colour key. Only
    // COLOR_KEY_SOURCE_BLT is supported (else RESULT_INVALID_PARAMS).
    Result SetColorKey(uint32_t flags, const ColorKey* key);
    // RESULT_NO_COLOR_KEY when none is set.
    Result GetColorKey(uint32_t flags, ColorKey& key) const;

    // RESULT_SURFACE_LOST or RESULT_OK.
    Result IsLost() const;
    Result Restore();

    // The attached surface with the given caps (a back buffer of a flip
    // chain, or an attached depth buffer), with a reference added for the
    // caller; RESULT_NOT_FOUND when there is none.
    Result GetAttachedSurface(uint32_t caps, Surface*& attached);
    // Attaches a depth buffer to a render target (the target holds a
    // reference). RESULT_SURFACE_ALREADY_ATTACHED when one is attached,
    // RESULT_INVALID_PARAMS when the surface is not a depth buffer or its size
    // differs.
    Result AddAttachedSurface(Surface* depth);
    Result DeleteAttachedSurface(Surface* depth);

    // On the primary surface of a flip chain: the back buffer's image
    // becomes the front image (the back buffer keeps its pixels) and is
    // shown. RESULT_SURFACE_LOST when either is lost, RESULT_INVALID_OBJECT
    // on a surface that is not a flipping primary surface.
    Result Flip();

    // Direct pixel access for the layer's own drawing code (no lock). Waits
    // until the triangles the 3D device has queued are drawn. Code that
    // changes pixels through it calls MarkChanged afterwards, so that the 3D
    // device decodes a texture again.
    uint8_t* Row(uint32_t y) {
        detail::FinishQueuedDraws();
        return RowForDrawing(y);
    }
    const uint8_t* Row(uint32_t y) const {
        detail::FinishQueuedDraws();
        return RowForDrawing(y);
    }
    // The same without waiting: for the rasteriser, which draws the queue.
    uint8_t* RowForDrawing(uint32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch_; }
    const uint8_t* RowForDrawing(uint32_t y) const { return pixels_.data() + static_cast<std::size_t>(y) * pitch_; }
    int32_t Pitch() const { return pitch_; }
    // Grows whenever the pixels may have changed (a lock, blit or draw);
    // lets texture caches notice new content.
    uint64_t ContentVersion() const { return version_; }
    void MarkChanged() { ++version_; }
    // A number no other surface of the run has (a surface made where another
    // was freed gets a new one), so that a texture is known by it together
    // with its content version.
    uint64_t Serial() const { return serial_; }
    // The pixels of a 16-bit colour layout decoded for the rasteriser's span
    // loops, decoded again when the content version moved on. Called by the
    // thread that draws, never while queued draws write this surface; a
    // holder keeps its copy valid after the surface decodes again.
    std::shared_ptr<const detail::DecodedTexture> DecodedForDrawing();
    // The attached depth buffer or null (no reference added).
    Surface* AttachedDepth() const { return depth_; }
    // The back buffer of a flip chain or null (no reference added).
    Surface* AttachedBackBuffer() const { return backBuffer_; }
    // The draw system that made the surface, null once it is gone.
    DrawSystem* GetDrawSystem() const { return owner_; }

private:
    friend class DrawSystem;

    Surface(DrawSystem* owner, uint32_t width, uint32_t height, PixelLayout layout, uint32_t caps);
    ~Surface();

    Result CheckUsable() const;
    void Show();

    DrawSystem* owner_;
    uint32_t width_;
    uint32_t height_;
    PixelLayout layout_;
    uint32_t caps_;
    int32_t pitch_;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<const detail::DecodedTexture> decoded_;
    uint32_t refCount_ = 1;
    bool locked_ = false;
    bool lost_ = false;
    bool hasSourceKey_ = false;
    ColorKey sourceKey_;
    uint64_t version_ = 0;
    uint64_t serial_;
    uint64_t videoBytes_ = 0;       // counted against the draw system's video memory
    Surface* depth_ = nullptr;       // attached depth buffer, one reference held
    Surface* backBuffer_ = nullptr;  // back buffer of a flip chain, owned by the chain
    Surface* chainFront_ = nullptr;  // for a back buffer: the primary that owns it
};

}  // namespace platform::gfx
