#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/math/ScreenVertex.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/RenderTypes.h"

namespace platform::gfx {
class RenderDevice;
class Surface;
}  // namespace platform::gfx

// The lit pictures of the backdrop's screen slots as the device last drew
// them into its render target. A slot whose quad (corners, colours, texture
// coordinates), texture and texture content are those of its last drawing,
// under the same device states, viewport and render target, would be drawn
// into the same pixels again: its kept picture is copied there instead. A
// quad is kept only when it lies on whole pixels as an upright rectangle,
// which its two triangles then cover exactly, and only while the visible
// slots do not overlap.
class BackdropSlotPictures {
public:
    // Reads what the device draws this frame's slot quads (four corners a
    // slot) under; a change from the last frame forgets every picture.
    void BeginFrame(platform::gfx::RenderDevice& device, const ScreenVertex* quads, int slotCount);
    // Copies the slot's kept picture into the render target when it is the
    // one the quad would draw now; false when the slot has to be drawn.
    bool Reuse(int slot, const ScreenVertex* quad, const platform::gfx::Surface* texture);
    // After the frame's drawing: keeps the pictures of the slots drawn this
    // frame (their quads and textures as drawn) from the render target.
    void Keep(int slot, const ScreenVertex* quad, const platform::gfx::Surface* texture);
    // Forgets every picture.
    void Clear();
    // Whether this frame's slot quads, drawn under the device's states read
    // by BeginFrame, write every pixel of the render target: the viewport is
    // the whole target and the slots' areas lie apart and fill it.
    bool CoversTarget() const { return coversTarget_; }

    // Slots copied from kept pictures since the streamer was made.
    int GetReused() const { return reused_; }

private:
    struct Picture {
        bool valid = false;
        std::array<ScreenVertex, 4> quad{};
        const platform::gfx::Surface* texture = nullptr;
        uint64_t version = 0;
        platform::gfx::Rect area;
        std::vector<uint8_t> pixels;
    };
    // What a drawing depends on besides the quad and its texture.
    struct DeviceKey {
        std::vector<uint32_t> states;
        platform::gfx::ViewportDesc viewport;
        platform::gfx::Surface* target = nullptr;
        uint32_t targetWidth = 0;
        uint32_t targetHeight = 0;
        platform::gfx::PixelLayout layout{};
        bool operator==(const DeviceKey& other) const;
    };

    // The target pixels the quad covers within the viewport, or false when
    // it is not an upright rectangle on whole pixels.
    static bool AreaOf(const DeviceKey& key, const ScreenVertex* quad, platform::gfx::Rect& area);
    static bool SameQuad(const std::array<ScreenVertex, 4>& kept, const ScreenVertex* quad);
    // Whether the visible slots' areas lie apart.
    static bool SlotsApart(const std::vector<platform::gfx::Rect>& areas);

    std::vector<Picture> pictures_;
    DeviceKey key_;
    bool usable_ = false;
    bool coversTarget_ = false;
    int reused_ = 0;
};
