/*
 * Draws filled rectangles that let the picture beneath show through. DrawTranslucentRect brackets
 * the fill with BeginTranslucentScene, which opens a scene and sets the blending state, and
 * EndTranslucentScene, which may follow only a begin that returned true.
 */
#include "ui/detail/TranslucentDrawing.h"

#include "platform/gfx/RenderDevice.h"
#include "ui/DrawFilledRect.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace ui::detail {

gfx::RenderDevice* InterfaceDevice() { return DisplayDevice(); }

bool BeginTranslucentScene(gfx::RenderDevice& device) {
    if (gfx::Failed(device.BeginScene())) return false;
    const gfx::Matrix4x4 identity;
    device.SetTransform(gfx::TransformKind::World, identity);
    device.SetTransform(gfx::TransformKind::View, identity);
    device.SetTransform(gfx::TransformKind::Projection, identity);
    device.SetTexture(0, nullptr);
    // Both operations pass the first argument through, so colour and alpha come from the vertices'
    // diffuse value alone.
    device.SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::TextureOp::SelectArg1);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::TextureArg::Diffuse);
    device.SetRenderState(gfx::RenderState::BlendEnable, 1u);
    // The usual alpha blend: at alpha 0.25 a pixel becomes a quarter of the new colour and three
    // quarters of the old.
    device.SetRenderState(gfx::RenderState::SourceBlend, gfx::BlendFactor::SourceAlpha);
    device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendFactor::InverseSourceAlpha);
    // Without depth test and depth writes the rectangle is not hidden by the 3D scene and leaves
    // its depth values alone.
    device.SetRenderState(gfx::RenderState::DepthEnable, 0u);
    device.SetRenderState(gfx::RenderState::DepthWrite, 0u);
    device.SetRenderState(gfx::RenderState::Cull, gfx::CullMode::None);
    return true;
}

void EndTranslucentScene(gfx::RenderDevice& device) {
    device.EndScene();
    // Only blending is switched off again; transforms, texture stage, depth and culling stay as
    // the begin set them, so later drawing has to set what it needs.
    device.SetRenderState(gfx::RenderState::BlendEnable, 0u);
}

void DrawTranslucentRect(const gfx::Rect& rect, uint32_t colour) {
    if (IsRectEmpty(rect)) return;
    gfx::RenderDevice* device = InterfaceDevice();
    if (device == nullptr || !BeginTranslucentScene(*device)) return;
    DrawFilledRect(rect.left, rect.top, rect.Width(), rect.Height(), colour);
    EndTranslucentScene(*device);
}

}  // namespace ui::detail
