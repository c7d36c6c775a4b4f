#pragma once

#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/detail/SignatureHash.h"

#include <array>
#include <cstddef>
#include <vector>

namespace platform::gfx {

namespace detail {
class Rasteriser;
struct PipelineState;
struct ScreenVertex;
}  // namespace detail

// The 3D device drawn on the processor, into its render target's pixels and
// the depth buffer attached to the target. Untransformed vertices go through
// world × view × projection, are clipped against the viewport's clip volume
// (near and far exactly, the sides with a wide guard band; the viewport
// rectangle limits the pixels) and divided by w; pre-transformed vertices are
// drawn as given, limited to the viewport rectangle. Rasterisation rules are
// those of detail::Rasteriser.
//
// Triangles and clears of the render target are queued (detail::DrawQueue)
// and drawn by worker threads after the call returns; every other access to
// a surface's pixels waits for the queue first, so callers see exactly the
// pixels of drawing at once.
class SoftwareRenderDevice : public RenderDevice {
public:
    // Holds a reference on the target. The viewport starts as the whole
    // target with the default clip volume.
    explicit SoftwareRenderDevice(Surface* renderTarget);
    ~SoftwareRenderDevice() override;
    SoftwareRenderDevice(const SoftwareRenderDevice&) = delete;
    SoftwareRenderDevice& operator=(const SoftwareRenderDevice&) = delete;

    using RenderDevice::SetRenderState;
    using RenderDevice::SetTextureStageState;

    Result BeginScene() override;
    Result EndScene() override;
    Result SetRenderState(RenderState state, uint32_t value) override;
    Result GetRenderState(RenderState state, uint32_t& value) const override;
    Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    Result GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t& value) const override;
    Result SetTexture(uint32_t stage, Surface* texture) override;
    Result SetTransform(TransformKind kind, const Matrix4x4& matrix) override;
    Result GetTransform(TransformKind kind, Matrix4x4& matrix) const override;
    Result SetViewport(const ViewportDesc& viewport) override;
    Result GetViewport(ViewportDesc& viewport) const override;
    Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float depth) override;
    Result DrawPrimitive(PrimitiveType type, uint32_t layout, const void* vertices, uint32_t vertexCount,
                         uint32_t flags) override;
    Result DrawIndexedPrimitive(PrimitiveType type, uint32_t layout, const void* vertices, uint32_t vertexCount,
                                const uint16_t* indices, uint32_t indexCount, uint32_t flags) override;
    std::vector<PixelFormat> EnumerateTextureFormats() const override;
    Surface* RenderTarget() const override { return target_; }
    bool BeginSigning(bool drawing) override;
    uint64_t EndSigning() override;
    bool SignsOnly() const override { return signing_ && !drawing_; }
    void SignDrawPrimitive(PrimitiveType type, uint32_t layout, const void* vertices, uint32_t vertexCount) override;
    void Sign(const void* bytes, std::size_t size) override;
    void UndoSigning() override;

private:
    static constexpr uint32_t kStages = 8;

    // A vertex in clip space with its attributes.
    struct ClipVertex {
        float x, y, z, w;
        float r, g, b, a;
        float u, v;
        uint32_t outside;  // clip-plane bits
    };

    // Adds a draw or clear's device state to the signature.
    void SignState();
    void SignVertices(PrimitiveType type, uint32_t layout, const void* vertices, uint32_t vertexCount,
                      const uint16_t* indices, uint32_t indexCount);
    Result CheckDraw(PrimitiveType type, uint32_t layout, const void* vertices) const;
    Result Draw(PrimitiveType type, uint32_t layout, const void* vertices, uint32_t vertexCount,
                const uint16_t* indices, uint32_t count);
    void FetchVertices(uint32_t layout, const void* vertices, uint32_t vertexCount);
    void ResolveState(detail::PipelineState& state) const;
    uint32_t Outcode(const ClipVertex& v) const;
    detail::ScreenVertex Project(const ClipVertex& v) const;
    // Adds a triangle to the batch, clipped when it leaves the clip volume
    // (the pieces' corners are added to screen_).
    void AddClippedTriangle(uint32_t i0, uint32_t i1, uint32_t i2);
    void DrawClippedLine(detail::Rasteriser& raster, uint32_t i0, uint32_t i1);

    Surface* target_;
    bool inScene_ = false;
    std::array<uint32_t, static_cast<std::size_t>(RenderState::Count)> states_{};
    std::array<std::array<uint32_t, static_cast<std::size_t>(TextureStageState::Count)>, kStages> stages_{};
    std::array<Surface*, kStages> textures_{};
    Matrix4x4 world_, view_, projection_;
    ViewportDesc viewport_;
    bool signing_ = false;
    bool drawing_ = true;
    detail::SignatureHash signature_;
    // What the device held at the last BeginSigning that only signs (its
    // textures with a reference each).
    struct SavedState {
        bool valid = false;
        bool inScene = false;
        std::array<uint32_t, static_cast<std::size_t>(RenderState::Count)> states{};
        std::array<std::array<uint32_t, static_cast<std::size_t>(TextureStageState::Count)>, kStages> stages{};
        std::array<Surface*, kStages> textures{};
        Matrix4x4 world, view, projection;
        ViewportDesc viewport;
    };
    void DropSavedState();
    SavedState saved_;

    // Per-draw scratch, kept to avoid allocation.
    bool pretransformed_ = false;
    std::vector<ClipVertex> clip_;
    std::vector<detail::ScreenVertex> screen_;
    std::vector<uint8_t> projected_;
    std::vector<uint32_t> corners_;  // three screen_ indices per triangle of the batch
};

}  // namespace platform::gfx
