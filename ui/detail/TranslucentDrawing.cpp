#include "ui/detail/TranslucentDrawing.h"

#include <array>

#include "platform/gfx/RenderDevice.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace ui::detail {

namespace {

struct ColouredVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
};

}  // namespace

gfx::RenderDevice* InterfaceDevice() { return DisplayDevice(); }

bool BeginTranslucentScene(gfx::RenderDevice& device) {
    if (gfx::Failed(device.BeginScene())) return false;
    const gfx::Matrix4x4 identity;
    device.SetTransform(gfx::TransformKind::World, identity);
    device.SetTransform(gfx::TransformKind::View, identity);
    device.SetTransform(gfx::TransformKind::Projection, identity);
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::TextureOp::SelectArg1);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::TextureArg::Diffuse);
    device.SetRenderState(gfx::RenderState::BlendEnable, 1u);
    device.SetRenderState(gfx::RenderState::SourceBlend, gfx::BlendFactor::SourceAlpha);
    device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendFactor::InverseSourceAlpha);
    device.SetRenderState(gfx::RenderState::DepthEnable, 0u);
    device.SetRenderState(gfx::RenderState::DepthWrite, 0u);
    device.SetRenderState(gfx::RenderState::Cull, gfx::CullMode::None);
    return true;
}

void EndTranslucentScene(gfx::RenderDevice& device) {
    device.EndScene();
    device.SetRenderState(gfx::RenderState::BlendEnable, 0u);
}

void DrawTranslucentRect(const gfx::Rect& rect, uint32_t colour, float z) {
    if (IsRectEmpty(rect)) return;
    gfx::RenderDevice* device = InterfaceDevice();
    if (device == nullptr || !BeginTranslucentScene(*device)) return;
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    const float right = static_cast<float>(rect.right);
    const float bottom = static_cast<float>(rect.bottom);
    const std::array<ColouredVertex, 4> vertices = {{
        {left, top, z, 1.0f, colour},
        {right, top, z, 1.0f, colour},
        {left, bottom, z, 1.0f, colour},
        {right, bottom, z, 1.0f, colour},
    }};
    const std::array<uint16_t, 6> indices = {0, 1, 2, 1, 3, 2};
    device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, gfx::VERTEX_XYZRHW | gfx::VERTEX_DIFFUSE,
                                 vertices.data(), 4, indices.data(), 6, gfx::DRAW_DO_NOT_LIGHT);
    EndTranslucentScene(*device);
}

}  // namespace ui::detail
