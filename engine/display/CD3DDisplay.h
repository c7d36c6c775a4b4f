#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderTypes.h"

namespace platform {
class Window;
}
namespace platform::gfx {
class RenderDevice;
class Surface;
}  // namespace platform::gfx
struct DisplayModeRecord;

// Results of the display (32-bit codes; platform codes pass through).
inline constexpr uint32_t DISPLAY_RESULT_INVALID_ARGUMENTS = 0x80070057u;
inline constexpr uint32_t DISPLAY_RESULT_FAILED = 0x82000000u;
inline constexpr uint32_t DISPLAY_RESULT_NO_DRAW_SYSTEM = 0x82000001u;
inline constexpr uint32_t DISPLAY_RESULT_COOPERATION_REFUSED = 0x82000002u;
inline constexpr uint32_t DISPLAY_RESULT_DEVICE_NOT_FOUND = 0x82000003u;
inline constexpr uint32_t DISPLAY_RESULT_DEVICE_FAILED = 0x82000004u;
inline constexpr uint32_t DISPLAY_RESULT_DEPTH_FAILED = 0x82000005u;
inline constexpr uint32_t DISPLAY_RESULT_VIEWPORT_FAILED = 0x82000006u;
inline constexpr uint32_t DISPLAY_RESULT_FRONT_FAILED = 0x82000007u;
inline constexpr uint32_t DISPLAY_RESULT_CLIPPER_FAILED = 0x82000008u;
inline constexpr uint32_t DISPLAY_RESULT_MODE_FAILED = 0x82000009u;
inline constexpr uint32_t DISPLAY_RESULT_BACK_FAILED = 0x8200000Au;
inline constexpr uint32_t DISPLAY_RESULT_STILL_REFERENCED = 0x8200000Bu;
inline constexpr uint32_t DISPLAY_RESULT_PALETTE_MODE = 0x8200000Du;
inline constexpr uint32_t DISPLAY_RESULT_NO_FRONT = 0x8200000Eu;

// Bits of CD3DDisplay::Initialize's flags.
inline constexpr uint32_t DISPLAY_FULL_SCREEN = 0x01;
inline constexpr uint32_t DISPLAY_BACK_BUFFER = 0x02;
inline constexpr uint32_t DISPLAY_DEPTH_BUFFER = 0x04;
inline constexpr uint32_t DISPLAY_DEPTH_STENCIL = 0x08;
inline constexpr uint32_t DISPLAY_NO_FPU_SETUP = 0x10;

// Fills a surface description: everything cleared, then the fields and caps.
void InitSurfaceDesc(platform::gfx::SurfaceDesc& desc, uint32_t fields, uint32_t caps);
// Fills a viewport record from its ten values.
void InitViewportDesc(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float clipX, float clipY,
                      float clipWidth, float clipHeight, float minZ, float maxZ, platform::gfx::ViewportDesc& viewport);

// The bit count of the depth buffer the last display made, and the texture
// format of the same bit count through which a system-memory surface can be
// blitted into it (valid when the display's depth-copy flag is set).
uint32_t GetDepthBufferBitCount();
const platform::gfx::PixelFormat& GetDepthCopyFormat();

// The display: the draw system opened on the game window, full screen or in
// a window, with a front surface, an optional back buffer, an optional depth
// buffer, a 3D device on the render target and one viewport covering it.
// Presents each finished frame (flip in full screen, blit in a window),
// optionally with the frame-rate figure over it.
class CD3DDisplay {
public:
    CD3DDisplay() = default;
    ~CD3DDisplay();
    CD3DDisplay(const CD3DDisplay&) = delete;
    CD3DDisplay& operator=(const CD3DDisplay&) = delete;

    // Opens the display on the draw system of GetDisplayDrawSystem. adapterId
    // null means the primary adapter; deviceId null opens a 2D-only display.
    // The mode is needed in full screen. 0 on success; on failure everything
    // is released and the code says which step failed.
    uint32_t Initialize(platform::Window* window, const platform::gfx::DeviceId* adapterId,
                        const platform::gfx::DeviceId* deviceId, const DisplayModeRecord* mode, uint32_t flags);
    // Shows the back buffer: the platform result of the flip or blit. With
    // the game state's frame-rate display on and Alt not held, writes
    // "FPS  %7.3f" in yellow at the top left first.
    uint32_t PresentFrame();
    // Releases everything; DISPLAY_RESULT_STILL_REFERENCED when the front
    // surface was still held elsewhere.
    uint32_t ReleaseAll();

    // The frame rate the main loop measured, shown by PresentFrame.
    void SetFrameRate(float framesPerSecond) { frameRate_ = framesPerSecond; }

    bool IsFullScreen() const { return fullScreen_; }
    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    platform::gfx::DrawSystem* GetDrawSystem() const { return drawSystem_; }
    platform::gfx::Surface* GetFrontSurface() const { return front_; }
    platform::gfx::Surface* GetBackBuffer() const { return backBuffer_; }
    platform::gfx::Surface* GetRenderTarget() const { return renderTarget_; }
    platform::gfx::Surface* GetDepthBuffer() const { return depthBuffer_; }
    platform::gfx::RenderDevice* GetDevice() const { return device_.get(); }
    const platform::gfx::DeviceDesc& GetDeviceDesc() const { return deviceDesc_; }
    uint32_t GetDeviceMemory() const { return deviceMemory_; }
    const platform::gfx::ViewportDesc& GetViewport() const { return viewport_; }
    const platform::gfx::Rect& GetScreenRect() const { return screenRect_; }
    const platform::gfx::Rect& GetViewportRect() const { return viewportRect_; }
    bool CanCopyDepth() const { return depthCopy_; }

private:
    uint32_t Open(const platform::gfx::DeviceId* adapterId, const platform::gfx::DeviceId* deviceId,
                  const DisplayModeRecord* mode, uint32_t flags);
    uint32_t CreateSurfaces(const DisplayModeRecord* mode, uint32_t flags);
    uint32_t CreateDepthBuffer();
    void ProbeDepthCopy();
    void DrawFrameRate();

    platform::Window* window_ = nullptr;
    bool fullScreen_ = false;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    platform::gfx::Rect screenRect_;
    platform::gfx::Rect viewportRect_;
    platform::gfx::Surface* front_ = nullptr;
    platform::gfx::Surface* backBuffer_ = nullptr;
    platform::gfx::Surface* renderTarget_ = nullptr;
    platform::gfx::Surface* depthBuffer_ = nullptr;
    std::unique_ptr<platform::gfx::RenderDevice> device_;
    platform::gfx::DrawSystem* drawSystem_ = nullptr;
    platform::gfx::DeviceDesc deviceDesc_;
    uint32_t deviceMemory_ = 0;
    platform::gfx::PixelFormat depthFormat_;
    platform::gfx::ViewportDesc viewport_;
    bool depthCopy_ = false;
    float frameRate_ = 0.0f;
};
