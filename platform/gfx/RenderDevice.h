#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/RenderTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gfx {

class Surface;

// The 3D device: draws points, lines and triangles into its render target
// (and the depth buffer attached to it) in call order. This is the seam a
// second backend would implement; the game sees only this class.
//
// Results: RESULT_OK, RESULT_INVALID_PARAMS for bad arguments or unknown
// states, RESULT_SCENE_IN_SCENE / RESULT_SCENE_NOT_IN_SCENE for misplaced
// scene calls, RESULT_INVALID_PRIMITIVE for an unknown primitive type,
// RESULT_SURFACE_LOST when the render target is lost, RESULT_SURFACE_BUSY
// when it or its depth buffer is locked.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Draw calls are accepted only between BeginScene and EndScene.
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;

    virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
    virtual Result GetRenderState(RenderState state, uint32_t& value) const = 0;
    virtual Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual Result GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t& value) const = 0;
    // Sets the texture of a stage (null: none). The device holds a reference
    // on the surface while it is set.
    virtual Result SetTexture(uint32_t stage, Surface* texture) = 0;

    virtual Result SetTransform(TransformKind kind, const Matrix4x4& matrix) = 0;
    virtual Result GetTransform(TransformKind kind, Matrix4x4& matrix) const = 0;

    // The viewport must lie inside the render target and have non-zero clip
    // sizes and maxZ != minZ.
    virtual Result SetViewport(const ViewportDesc& viewport) = 0;
    virtual Result GetViewport(ViewportDesc& viewport) const = 0;

    // Fills the given rectangles (none: the whole viewport), limited to the
    // viewport: CLEAR_TARGET with the colour (0xAARRGGBB, converted to the
    // target's format), CLEAR_DEPTH with the depth (0..1 → 0..0xFFFF, rounded).
    virtual Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color,
                         float depth) = 0;

    // Draws vertexCount vertices of the given layout (see RenderTypes.h).
    virtual Result DrawPrimitive(PrimitiveType type, uint32_t layout, const void* vertices,
                                 uint32_t vertexCount, uint32_t flags) = 0;
    // As DrawPrimitive, taking the vertices by 16-bit index; an index at or
    // beyond vertexCount gives RESULT_INVALID_PARAMS and draws nothing.
    virtual Result DrawIndexedPrimitive(PrimitiveType type, uint32_t layout, const void* vertices,
                                        uint32_t vertexCount, const uint16_t* indices,
                                        uint32_t indexCount, uint32_t flags) = 0;

    // The texture formats the device samples, in its order of preference.
    virtual std::vector<PixelFormat> EnumerateTextureFormats() const = 0;
    // The render target (no reference added).
    virtual Surface* RenderTarget() const = 0;

    // Frame signatures. Between BeginSigning and EndSigning every clear and
    // draw that the device accepts adds to a signature what it depends on:
    // its arguments and vertices, every render and texture stage state, the
    // textures set (each by its serial and content version), the transforms,
    // the viewport and the render target with its depth buffer. Two runs of
    // calls with one signature draw the same pixels over the same target
    // pixels. With drawing off the device only signs: it accepts and checks
    // the calls as ever but writes no pixel. BeginSigning is false (and
    // nothing is signed) on a device that cannot sign, the default.
    virtual bool BeginSigning(bool drawing) {
        static_cast<void>(drawing);
        return false;
    }
    // The signature since BeginSigning; ends signing (0 when not signing).
    // The states stay as the calls set them, as a drawing would leave them.
    virtual uint64_t EndSigning() { return 0; }
    // After a run that only signed: puts back the states, textures,
    // transforms and viewport the device had at its BeginSigning, so that
    // the same calls can be drawn from there.
    virtual void UndoSigning() {}
    // Whether the device signs without drawing.
    virtual bool SignsOnly() const { return false; }
    // For a picture the caller writes into the target itself that this
    // DrawPrimitive would draw: signs it as the draw would be, draws nothing.
    virtual void SignDrawPrimitive(PrimitiveType type, uint32_t layout, const void* vertices,
                                   uint32_t vertexCount) {
        static_cast<void>(type);
        static_cast<void>(layout);
        static_cast<void>(vertices);
        static_cast<void>(vertexCount);
    }
    // Adds bytes the caller writes into the target or its depth buffer
    // itself (what they depend on) to the signature.
    virtual void Sign(const void* bytes, std::size_t size) {
        static_cast<void>(bytes);
        static_cast<void>(size);
    }

    // Typed forms of the state setters.
    Result SetRenderState(RenderState state, CompareFunc value) {
        return SetRenderState(state, static_cast<uint32_t>(value));
    }
    Result SetRenderState(RenderState state, CullMode value) {
        return SetRenderState(state, static_cast<uint32_t>(value));
    }
    Result SetRenderState(RenderState state, BlendFactor value) {
        return SetRenderState(state, static_cast<uint32_t>(value));
    }
    Result SetTextureStageState(uint32_t stage, TextureStageState state, TextureOp value) {
        return SetTextureStageState(stage, state, static_cast<uint32_t>(value));
    }
    Result SetTextureStageState(uint32_t stage, TextureStageState state, TextureArg value) {
        return SetTextureStageState(stage, state, static_cast<uint32_t>(value));
    }
    Result SetTextureStageState(uint32_t stage, TextureStageState state, TextureFilter value) {
        return SetTextureStageState(stage, state, static_cast<uint32_t>(value));
    }
};

}  // namespace platform::gfx
