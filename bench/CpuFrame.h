#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ReferenceFrame.h"

namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
}  // namespace platform::gfx

namespace bench {

// The reference frame on the CPU graphics device: a full-screen flip chain
// with a 16-bit depth buffer, the backdrop blitted and its depth copied in
// 128 x 128 tiles, then the meshes and particles.
class CpuFrame {
public:
    CpuFrame();
    ~CpuFrame();
    CpuFrame(const CpuFrame&) = delete;
    CpuFrame& operator=(const CpuFrame&) = delete;

    void Backdrop();
    void Triangles();
    // Shows the frame (headless: counts it).
    void Flip();
    // Clears the target and the depth buffer (a frame without backdrop).
    void Clear();
    // The back buffer's pixels, rows from the top; waits for queued draws.
    std::vector<uint16_t> Pixels() const;

private:
    ReferenceScene scene_ = BuildReferenceScene();
    std::unique_ptr<platform::gfx::DrawSystem> system_;
    platform::gfx::Surface* front_ = nullptr;
    platform::gfx::Surface* back_ = nullptr;
    platform::gfx::Surface* depth_ = nullptr;
    platform::gfx::Surface* backdrop_ = nullptr;
    platform::gfx::Surface* backdropDepth_ = nullptr;
    platform::gfx::Surface* meshTexture_ = nullptr;
    platform::gfx::Surface* particleTexture_ = nullptr;
    std::unique_ptr<platform::gfx::RenderDevice> device_;
};

}  // namespace bench
