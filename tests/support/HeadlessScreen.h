#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

namespace testsupport {

// An offscreen 565 target with a 16-bit depth buffer attached and the CPU 3D
// device drawing on it: frames drawn and read back without a window.
class HeadlessScreen {
public:
    HeadlessScreen() = default;
    // Opens at once (see Open).
    HeadlessScreen(uint32_t width, uint32_t height);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // Creates the target, its depth buffer and the device. A step that fails
    // is a test failure and the steps after it are skipped.
    bool Open(uint32_t width, uint32_t height);
    // Lets go of the device, then of the surfaces.
    void Close();

    uint16_t Pixel(uint32_t x, uint32_t y) const;
    uint16_t Depth(uint32_t x, uint32_t y) const;

    platform::gfx::DrawSystem system{nullptr};
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gfx::Surface* target = nullptr;
    platform::gfx::Surface* depth = nullptr;
    std::unique_ptr<platform::gfx::RenderDevice> device;
};

}  // namespace testsupport
