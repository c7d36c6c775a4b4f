#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Presenter.h"
#include "platform/gfx/RenderDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gfx {

class Surface;

// A 16-byte identifier of an adapter or a 3D device.
struct DeviceId {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const DeviceId& other) const = default;
};

// What kind of 3D device an enumerated device is. All of them draw with the
// same CPU rasteriser; the kinds let the game's selection logic run as it
// would over a real machine's devices.
enum class DeviceKind : uint8_t {
    Hardware,      // reported as an accelerated device
    RgbEmulation,  // reported as the software RGB emulation device
    Reference,     // reported as the reference rasteriser
};

// Bits of DeviceDesc::renderBitDepths.
inline constexpr uint32_t BIT_DEPTH_16 = 0x00000400u;
inline constexpr uint32_t BIT_DEPTH_24 = 0x00000200u;
inline constexpr uint32_t BIT_DEPTH_32 = 0x00000100u;

// Bits of DeviceDesc::textureCaps: size rules for the device's textures.
inline constexpr uint32_t TEXTURE_CAPS_POW2 = 0x00000002u;         // sides must be powers of two
inline constexpr uint32_t TEXTURE_CAPS_SQUARE_ONLY = 0x00000020u;  // width must equal height
// The largest texture side the CPU device takes (DeviceDesc::maxTextureWidth
// and maxTextureHeight); larger texture surfaces are refused.
inline constexpr uint32_t MAX_TEXTURE_SIZE = 4096;
// Bits of DeviceDesc::rasterCaps.
inline constexpr uint32_t RASTER_CAPS_ZBUFFERLESS_HSR = 0x00008000u;  // hides surfaces without a depth buffer

struct AdapterDesc {
    bool primary = true;     // the primary display adapter has no identifier
    DeviceId id;             // all zero for the primary adapter
    std::string description;
    std::string driverName;
    bool canRenderWindowed = true;
};

struct DeviceDesc {
    DeviceId id;
    DeviceKind kind = DeviceKind::Hardware;
    std::string name;
    std::string description;
    bool hardware = false;          // the device reports accelerated capabilities
    bool rgbColorModel = true;      // offers the RGB colour model
    uint32_t renderBitDepths = 0;   // BIT_DEPTH_ bits it can render into
    uint32_t depthBitDepths = 0;    // BIT_DEPTH_ bits of its depth buffers
    uint32_t textureCaps = 0;       // TEXTURE_CAPS_ bits (the CPU device has none)
    uint32_t rasterCaps = 0;        // RASTER_CAPS_ bits (the CPU device has none)
    uint32_t maxTextureWidth = MAX_TEXTURE_SIZE;   // largest texture, in pixels
    uint32_t maxTextureHeight = MAX_TEXTURE_SIZE;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t refreshRate = 0;
    PixelFormat format;
};

// Identifies the graphics hardware (vendor and device numbers); the CPU
// device reports 0 for both.
struct HardwareIdentifier {
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    std::string description;
};

// The machine as the draw system reports it. Tests change it to exercise the
// game's device selection.
struct MachineDesc {
    DisplayMode desktop;                    // the mode in force before SetDisplayMode
    std::vector<DisplayMode> modes;         // every mode SetDisplayMode accepts
    std::vector<AdapterDesc> adapters;      // adapters in enumeration order
    std::vector<std::vector<DeviceDesc>> devices;  // devices of each adapter
    uint64_t videoMemoryBytes = 0;          // budget of video-memory surfaces
    uint32_t windowWidth = 800;             // client area of the window
    uint32_t windowHeight = 600;

    // One primary adapter with an accelerated device and the RGB emulation
    // device; modes 640 × 480, 800 × 600 and 1024 × 768 at 8, 16 and 32 bits;
    // a desktop of 800 × 600 × 16; 64 MB of video memory.
    static MachineDesc Default();
};

// Flags of DrawSystem::SetCooperativeLevel.
inline constexpr uint32_t COOP_FULLSCREEN = 0x00000001u;
inline constexpr uint32_t COOP_ALLOW_REBOOT = 0x00000002u;
inline constexpr uint32_t COOP_NORMAL = 0x00000008u;
inline constexpr uint32_t COOP_EXCLUSIVE = 0x00000010u;
inline constexpr uint32_t COOP_FPU_SETUP = 0x00000800u;

// The display object: enumerates the machine's adapters, devices, display
// and depth formats, makes surfaces and 3D devices, and shows the primary
// surface through its presenter. Everything runs on the game thread.
//
// Presentation: a blit onto the primary surface, or a Flip of a primary flip
// chain, hands the primary surface to the presenter. The primary surface
// therefore always holds the last presented image (the front buffer), also
// when headless, and can be read back by blitting from it.
class DrawSystem {
public:
    // A null presenter presents headless.
    explicit DrawSystem(std::unique_ptr<Presenter> presenter, MachineDesc machine = MachineDesc::Default());
    ~DrawSystem();
    DrawSystem(const DrawSystem&) = delete;
    DrawSystem& operator=(const DrawSystem&) = delete;

    // Enumeration.
    const std::vector<AdapterDesc>& Adapters() const { return machine_.adapters; }
    // The devices of an adapter (empty for an unknown index).
    std::vector<DeviceDesc> Devices(uint32_t adapter) const;
    const std::vector<DisplayMode>& DisplayModes() const { return machine_.modes; }
    // The device with this identifier on any adapter; RESULT_NOT_FOUND.
    Result FindDevice(const DeviceId& id, DeviceDesc& desc) const;
    // The depth-buffer formats of a device: 16-bit depth, then 24-bit depth
    // with 8 stencil bits. Empty for an unknown device.
    std::vector<PixelFormat> DepthFormats(const DeviceId& id) const;
    HardwareIdentifier GetHardwareIdentifier() const;

    // Display mode.
    const DisplayMode& CurrentMode() const { return current_; }
    // RESULT_INVALID_PARAMS for a mode that is not in the list; without
    // full-screen exclusive cooperation RESULT_GENERIC_FAILURE.
    Result SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    Result RestoreDisplayMode();
    // COOP_NORMAL (a window) or COOP_FULLSCREEN | COOP_EXCLUSIVE; the other
    // bits are accepted. RESULT_INVALID_PARAMS for any other combination.
    Result SetCooperativeLevel(uint32_t flags);
    bool FullScreen() const { return fullScreen_; }
    uint32_t WindowWidth() const { return machine_.windowWidth; }
    uint32_t WindowHeight() const { return machine_.windowHeight; }

    // Makes a surface with one reference for the caller.
    // - DESC_CAPS is required. CAPS_PRIMARY makes the primary surface: the
    //   current mode's size in full screen, the window's client size in a
    //   window, in the mode's format; with CAPS_FLIP | CAPS_COMPLEX and
    //   DESC_BACK_BUFFER_COUNT 1 it gets an attached back buffer (flip chain).
    // - Other surfaces need DESC_WIDTH and DESC_HEIGHT (1..16384; textures
    //   1..MAX_TEXTURE_SIZE). Their format
    //   is DESC_PIXEL_FORMAT's, else the current mode's; CAPS_DEPTH_BUFFER
    //   needs a depth format, and plain system-memory surfaces may have one
    //   too (blitting them into a depth buffer copies the depth words).
    // - DESC_COLOR_KEY_SOURCE sets the source colour key.
    // - Surfaces without CAPS_SYSTEM_MEMORY count against the video memory;
    //   beyond it RESULT_OUT_OF_VIDEO_MEMORY.
    // Failures: RESULT_INVALID_CAPS, RESULT_INVALID_PARAMS,
    // RESULT_INVALID_PIXEL_FORMAT, RESULT_OUT_OF_VIDEO_MEMORY.
    Result CreateSurface(const SurfaceDesc& desc, Surface*& surface);

    // Makes the 3D device of an enumerated device on a render target (the
    // device holds a reference on the target and draws into the depth buffer
    // attached to it). RESULT_NOT_FOUND for an unknown id,
    // RESULT_INVALID_PARAMS for a missing target or one that is not 16- or
    // 32-bit colour.
    Result CreateDevice(const DeviceId& id, Surface* renderTarget, std::unique_ptr<RenderDevice>& device);

    // Marks every video-memory surface lost (the display was taken away).
    void LoseSurfaces();
    Result RestoreAllSurfaces();

    // Frames shown so far.
    uint32_t FramesPresented() const;
    // Copies the last presented frame into a new 16-bit (5-6-5) system-memory
    // surface of its size, with one reference for the caller: the picture
    // that stays on screen when the game stops drawing. RESULT_NOT_FOUND when
    // nothing was presented yet.
    Result CaptureLastFrame(Surface*& frame);
    Presenter& GetPresenter() { return *presenter_; }

    // Bookkeeping of the surfaces (called by Surface).
    void ShowPrimary(const Surface& primary);
    void ForgetSurface(Surface* surface, uint64_t videoBytes);

private:
    std::unique_ptr<Presenter> presenter_;
    MachineDesc machine_;
    DisplayMode current_;
    bool fullScreen_ = false;
    bool exclusive_ = false;
    uint64_t videoBytesUsed_ = 0;
    std::vector<Surface*> surfaces_;
    // The primary surface presented last (null when none or released).
    const Surface* lastShown_ = nullptr;
};

}  // namespace platform::gfx
