/*
 * Brings up a front surface, an optional back buffer and, when a device id is given, a 3D device
 * with its viewport, then presents frames and takes it all down again. Initialize stores the
 * window and mode choice and runs Open, whose steps depend on order: surfaces come first, the
 * depth buffer is attached to the render target, and the device is created on that target. A
 * result with its top bit set sends Initialize through ReleaseAll, which the destructor also uses.
 * The depth bit count and the depth copy format sit in file-level variables, so displays share
 * them and they outlive a teardown.
 */
#include "engine/display/CD3DDisplay.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "engine/display/DisplayDeviceList.h"
#include "platform/gfx/BitmapFont.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Window.h"

namespace gfx = platform::gfx;

namespace {

uint32_t theDepthBitCount = 0;
gfx::PixelFormat theDepthCopyFormat;

// Failure is carried by the top bit: 0x80000001 counts as negative, 0 and 1 do not.
bool IsNegative(uint32_t result) { return (result & 0x80000000u) != 0; }

// Out of video memory passes through; every other failure becomes the step's code.
uint32_t SurfaceFailure(gfx::Result result, uint32_t stepCode) {
    return result == gfx::RESULT_OUT_OF_VIDEO_MEMORY ? result : stepCode;
}

// Takes the pointer by reference and clears it, so releasing the same member twice does nothing
// the second time.
void ReleaseSurface(gfx::Surface*& surface) {
    if (surface != nullptr) surface->Release();
    surface = nullptr;
}

constexpr uint32_t UNUSABLE_FORMAT_FLAGS = gfx::PIXEL_LUMINANCE | gfx::PIXEL_BUMP_LUMINANCE | gfx::PIXEL_BUMP;
constexpr uint32_t FRAME_RATE_COLOR = 0xFFFF00;  // yellow

}  // namespace

void InitSurfaceDesc(gfx::SurfaceDesc& desc, uint32_t fields, uint32_t caps) {
    // Clears the whole description first, so one reused for a second surface carries nothing over.
    // Size, format and back buffer count must therefore be set after this call.
    desc = gfx::SurfaceDesc{};
    desc.fields = fields;
    desc.caps = caps;
}

void InitViewportDesc(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float clipX, float clipY,
                      float clipWidth, float clipHeight, float minZ, float maxZ, gfx::ViewportDesc& viewport) {
    viewport = gfx::ViewportDesc{x, y, width, height, clipX, clipY, clipWidth, clipHeight, minZ, maxZ};
}

uint32_t GetDepthBufferBitCount() { return theDepthBitCount; }

// ProbeDepthCopy stores this format before its test copy, so holding a format does not mean the
// copy works; depthCopy_ records that.
const gfx::PixelFormat& GetDepthCopyFormat() { return theDepthCopyFormat; }

CD3DDisplay::~CD3DDisplay() { ReleaseAll(); }

uint32_t CD3DDisplay::Initialize(platform::Window* window, const gfx::DeviceId* adapterId,
                                 const gfx::DeviceId* deviceId, const DisplayModeRecord* mode, uint32_t flags) {
    // The mode is required only in full screen, where CreateSurfaces reads through it; a windowed
    // display ignores it.
    if (window == nullptr || ((flags & DISPLAY_FULL_SCREEN) != 0 && mode == nullptr)) {
        return DISPLAY_RESULT_INVALID_ARGUMENTS;
    }
    window_ = window;
    fullScreen_ = (flags & DISPLAY_FULL_SCREEN) != 0;
    uint32_t result = Open(adapterId, deviceId, mode, flags);
    if (IsNegative(result)) {
        ReleaseAll();
        if (result == gfx::RESULT_GENERIC_FAILURE) result = DISPLAY_RESULT_FAILED;
    }
    return result;
}

// Returns at the first step that fails and leaves what was already created in the members; the
// cleanup is left to Initialize.
uint32_t CD3DDisplay::Open(const gfx::DeviceId* adapterId, const gfx::DeviceId* deviceId,
                           const DisplayModeRecord* mode, uint32_t flags) {
    drawSystem_ = GetDisplayDrawSystem();
    if (drawSystem_ == nullptr) return DISPLAY_RESULT_NO_DRAW_SYSTEM;
    // The adapter id only has to appear in the draw system's list; it does not select a different
    // draw system.
    if (adapterId != nullptr) {
        bool known = false;
        for (const gfx::AdapterDesc& adapter : drawSystem_->Adapters()) known = known || (adapter.id == *adapterId);
        if (!known) return DISPLAY_RESULT_NO_DRAW_SYSTEM;
    }
    uint32_t cooperation = fullScreen_ ? (gfx::COOP_FULLSCREEN | gfx::COOP_ALLOW_REBOOT | gfx::COOP_EXCLUSIVE)
                                       : gfx::COOP_NORMAL;
    if ((flags & DISPLAY_NO_FPU_SETUP) == 0) cooperation |= gfx::COOP_FPU_SETUP;
    if (gfx::Failed(drawSystem_->SetCooperativeLevel(cooperation))) return DISPLAY_RESULT_COOPERATION_REFUSED;

    if (deviceId != nullptr) {
        if (gfx::Failed(drawSystem_->FindDevice(*deviceId, deviceDesc_))) return DISPLAY_RESULT_DEVICE_NOT_FOUND;
        // The depth buffer is later created in this memory: video memory for a hardware device,
        // system memory for a software one.
        deviceMemory_ = deviceDesc_.hardware ? gfx::CAPS_VIDEO_MEMORY : gfx::CAPS_SYSTEM_MEMORY;
        const uint32_t required =
            (flags & DISPLAY_DEPTH_STENCIL) != 0 ? (gfx::PIXEL_DEPTH | gfx::PIXEL_STENCIL) : gfx::PIXEL_DEPTH;
        bool found = false;
        for (const gfx::PixelFormat& format : drawSystem_->DepthFormats(*deviceId)) {
            // The flags must match exactly, so a depth and stencil format is passed over when only
            // depth was asked for.
            if (format.flags != required) continue;
            depthFormat_ = format;
            found = true;
            // A 16 bit format ends the search; otherwise the last match stays. Formats of 32, 16
            // and 24 bits give 16, while 24 and 32 give 32.
            if (format.bitCount == 16) break;
        }
        if (!found) return DISPLAY_RESULT_DEPTH_FAILED;
    }

    uint32_t result = CreateSurfaces(mode, flags);
    if (result != 0) return result;
    renderTarget_ = backBuffer_ != nullptr ? backBuffer_ : front_;
    // The target is the same surface as the back buffer or front, so it takes its own reference,
    // which ReleaseAll drops separately.
    renderTarget_->AddRef();
    // Without a device id the display is complete here, with surfaces but no depth buffer, device
    // or viewport.
    if (deviceId == nullptr) return 0;

    if ((flags & DISPLAY_DEPTH_BUFFER) != 0) {
        result = CreateDepthBuffer();
        if (result != 0) return result;
    }
    if (drawSystem_->CurrentMode().bitsPerPixel <= 8) return DISPLAY_RESULT_PALETTE_MODE;
    if (gfx::Failed(drawSystem_->CreateDevice(*deviceId, renderTarget_, device_))) {
        return DISPLAY_RESULT_DEVICE_FAILED;
    }
    device_->SetRenderState(gfx::RenderState::Antialias, 0u);
    // Runs only now because it needs both the depth buffer and the device's texture formats.
    ProbeDepthCopy();

    // The clip volume starts at x -1 and y 1 and is 2 wide and 2 high, so x and y both span -1 to
    // 1; depth runs from 0 to 1.
    InitViewportDesc(0, 0, width_, height_, -1.0f, 1.0f, 2.0f, 2.0f, 0.0f, 1.0f, viewport_);
    if (gfx::Failed(device_->SetViewport(viewport_))) return DISPLAY_RESULT_VIEWPORT_FAILED;
    return 0;
}

uint32_t CD3DDisplay::CreateSurfaces(const DisplayModeRecord* mode, uint32_t flags) {
    const bool backBuffer = (flags & DISPLAY_BACK_BUFFER) != 0;
    gfx::SurfaceDesc desc;
    gfx::Result result = gfx::RESULT_OK;
    if (fullScreen_) {
        width_ = mode->width;
        height_ = mode->height;
        screenRect_ = viewportRect_ = gfx::Rect{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
        // The mode is set before the primary surface is created, since that surface is given no
        // size of its own.
        if (gfx::Failed(drawSystem_->SetDisplayMode(mode->width, mode->height, mode->bitsPerPixel))) {
            return DISPLAY_RESULT_MODE_FAILED;
        }
        InitSurfaceDesc(desc, gfx::DESC_CAPS, gfx::CAPS_PRIMARY | gfx::CAPS_3D_DEVICE);
        if (backBuffer) {
            desc.caps |= gfx::CAPS_FLIP | gfx::CAPS_COMPLEX;
            desc.fields |= gfx::DESC_BACK_BUFFER_COUNT;
            desc.backBufferCount = 1;
        }
        result = drawSystem_->CreateSurface(desc, front_);
        if (gfx::Failed(result)) return SurfaceFailure(result, DISPLAY_RESULT_FRONT_FAILED);
        if (backBuffer) {
            // The back buffer was created together with the front as one flip chain, so it is
            // fetched here rather than created.
            result = front_->GetAttachedSurface(gfx::CAPS_BACK_BUFFER, backBuffer_);
            if (gfx::Failed(result)) return SurfaceFailure(result, DISPLAY_RESULT_BACK_FAILED);
        }
        return 0;
    }

    // In a window the image lands in the client area; this system places the
    // client area at the origin of the screen it is shown on.
    viewportRect_ = gfx::Rect{0, 0, static_cast<int32_t>(drawSystem_->WindowWidth()),
                              static_cast<int32_t>(drawSystem_->WindowHeight())};
    screenRect_ = viewportRect_;
    width_ = static_cast<uint32_t>(viewportRect_.Width());
    height_ = static_cast<uint32_t>(viewportRect_.Height());
    // The 3D capability goes to the surface that will be the render target, which is the front
    // only when there is no back buffer.
    InitSurfaceDesc(desc, gfx::DESC_CAPS, backBuffer ? gfx::CAPS_PRIMARY : gfx::CAPS_PRIMARY | gfx::CAPS_3D_DEVICE);
    result = drawSystem_->CreateSurface(desc, front_);
    if (gfx::Failed(result)) {
        DebugLog("Error: Can't create primary surface\n");
        return SurfaceFailure(result, DISPLAY_RESULT_FRONT_FAILED);
    }
    if (backBuffer) {
        // A windowed back buffer is a separate surface of the client area's size, so PresentFrame
        // copies it without scaling.
        InitSurfaceDesc(desc, gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH,
                        gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_3D_DEVICE);
        desc.width = width_;
        desc.height = height_;
        result = drawSystem_->CreateSurface(desc, backBuffer_);
        if (gfx::Failed(result)) return SurfaceFailure(result, DISPLAY_RESULT_BACK_FAILED);
    }
    return 0;
}

uint32_t CD3DDisplay::CreateDepthBuffer() {
    // Recorded before the early return below, so the bit count is known even when no buffer is
    // created.
    theDepthBitCount = depthFormat_.bitCount;
    // Such a device removes hidden surfaces without a depth buffer. This counts as success, and
    // depthBuffer_ stays null.
    if ((deviceDesc_.rasterCaps & gfx::RASTER_CAPS_ZBUFFERLESS_HSR) != 0) return 0;
    gfx::SurfaceDesc desc;
    InitSurfaceDesc(desc, gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH | gfx::DESC_PIXEL_FORMAT,
                    deviceMemory_ | gfx::CAPS_DEPTH_BUFFER);
    desc.width = width_;
    desc.height = height_;
    desc.format = depthFormat_;
    const gfx::Result result = drawSystem_->CreateSurface(desc, depthBuffer_);
    if (gfx::Failed(result)) return SurfaceFailure(result, DISPLAY_RESULT_DEPTH_FAILED);
    if (gfx::Failed(renderTarget_->AddAttachedSurface(depthBuffer_))) return DISPLAY_RESULT_DEPTH_FAILED;
    return 0;
}

// Finds out by trial whether depth contents can be copied to a plain system memory surface.
// Failing at any step just leaves depthCopy_ false; it does not make Open fail.
void CD3DDisplay::ProbeDepthCopy() {
    depthCopy_ = false;
    if (depthBuffer_ == nullptr || (theDepthBitCount != 16 && theDepthBitCount != 32)) return;
    bool found = false;
    for (const gfx::PixelFormat& format : device_->EnumerateTextureFormats()) {
        // Takes the first texture format as wide as the depth buffer, skipping compressed or coded
        // ones and those whose alpha is the top four bits of a 16 bit pixel.
        if ((format.flags & UNUSABLE_FORMAT_FLAGS) != 0 || format.bitCount < 16 ||
            (format.flags & gfx::PIXEL_FOURCC) != 0 || format.alphaMask == 0xF000 ||
            format.bitCount != theDepthBitCount) {
            continue;
        }
        theDepthCopyFormat = format;
        found = true;
        break;
    }
    if (!found) return;
    gfx::SurfaceDesc desc;
    InitSurfaceDesc(desc, gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH | gfx::DESC_PIXEL_FORMAT,
                    gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY);
    desc.width = 128;
    desc.height = 128;
    desc.format = theDepthCopyFormat;
    gfx::Surface* probe = nullptr;
    if (gfx::Failed(drawSystem_->CreateSurface(desc, probe))) return;
    const gfx::Rect area{0, 0, 127, 127};
    const bool copied = depthBuffer_->Blt(&area, probe, &area, 0, nullptr) == gfx::RESULT_OK;
    // Released whether or not the blit went through.
    const bool released = probe->Release() == 0;
    // A release count of 0 shows that nothing else still holds the probe surface; both conditions
    // must be met.
    depthCopy_ = copied && released;
}

uint32_t CD3DDisplay::PresentFrame() {
    if (front_ == nullptr) return DISPLAY_RESULT_NO_FRONT;
    // With no back buffer, drawing goes straight to the front, so there is nothing to move and
    // only the lost state is reported.
    if (backBuffer_ == nullptr) return front_->IsLost();
    const sGameState* state = GetGameState();
    // Drawn into the back buffer just before presenting, so the text lies over the finished image;
    // holding Alt hides it.
    if (state != nullptr && state->frameRateDisplay != 0 && !GetInputManager().IsAltHeld()) {
        DrawFrameRate();
    }
    if (fullScreen_) {
        const gfx::Result result = front_->Flip();
        // The lost result is still returned after restoring, so the caller learns that this flip
        // did not go through.
        if (result == gfx::RESULT_SURFACE_LOST) drawSystem_->RestoreAllSurfaces();
        return result;
    }
    return front_->Blt(&screenRect_, backBuffer_, &viewportRect_, gfx::BLT_WAIT, nullptr);
}

void CD3DDisplay::DrawFrameRate() {
    char text[48];
    // Pads to seven characters with three decimals, so 59.94 becomes " 59.940" and the text keeps
    // its width as the rate changes.
    std::snprintf(text, sizeof(text), "FPS  %7.3f", static_cast<double>(frameRate_));
    gfx::BitmapFont::DrawText(*backBuffer_, 0, 0, text, FRAME_RATE_COLOR);
}

// The device goes first because it draws into these surfaces, and the front goes last. Pointers
// are cleared along the way, so a repeated call finds nothing to release and returns 0.
uint32_t CD3DDisplay::ReleaseAll() {
    device_.reset();
    // In full screen the back buffer belongs to the front surface's flip
    // chain; only the reference taken for the display is dropped.
    ReleaseSurface(backBuffer_);
    ReleaseSurface(renderTarget_);
    ReleaseSurface(depthBuffer_);
    uint32_t frontLeft = 0;
    // The count left after the display's own release; anything above 0 means some other holder
    // still references the front surface.
    if (front_ != nullptr) frontLeft = front_->Release();
    front_ = nullptr;
    if (drawSystem_ != nullptr) {
        // Gives up the exclusive full screen level once the surfaces are released. The draw system
        // itself is not destroyed, only forgotten.
        drawSystem_->SetCooperativeLevel(gfx::COOP_NORMAL);
        drawSystem_ = nullptr;
    }
    depthCopy_ = false;
    return frontLeft != 0 ? DISPLAY_RESULT_STILL_REFERENCED : 0;
}
