/*
 * Holds two independent helpers: one maps a world point to screen coordinates, the other draws a
 * textured square and changes the device's render states on the way.
 */
#include "things/detail/ThingQuads.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "engine/display/TextureStages.h"
#include "engine/scene/CMesh.h"
#include "platform/gfx/RenderDevice.h"

using platform::gfx::BlendFactor;
using platform::gfx::CullMode;
using platform::gfx::RenderState;

ScreenVertex ProjectToViewport(const Matrix4& viewProjection, const Vector3& point,
                               const platform::gfx::ViewportDesc& viewport, int screenX, int screenY) {
    Vector3 p;
    viewProjection.TransformPoint(p, point.x, point.y, point.z);
    ScreenVertex out;
    out.x = (p.x - viewport.clipX) * (static_cast<float>(viewport.width) * 0.5f) + static_cast<float>(screenX);
    // The y axis is turned over, since screen y grows downward. With clipX -1, clipY 1 and a
    // viewport of 800 by 600, the point (0, 0.5) lands at (400, 150) before the scroll is added.
    out.y = (viewport.clipY - p.y) * (static_cast<float>(viewport.height) * 0.5f) + static_cast<float>(screenY);
    out.z = p.z;
    out.rhw = 1.0f;
    return out;
}

void DrawGroundSquare(platform::gfx::RenderDevice& device, platform::gfx::Surface* texture, float halfSize,
                      uint32_t colour) {
    const float s = halfSize;
    const MeshDrawVertex square[4] = {
        {-s, s, 0.0f, colour, 0.0f, 0.0f},
        {s, s, 0.0f, colour, 1.0f, 0.0f},
        {-s, -s, 0.0f, colour, 0.0f, 1.0f},
        {s, -s, 0.0f, colour, 1.0f, 1.0f},
    };
    // Both triangles share the edge between corners 1 and 2, so these indices depend on the corner
    // order above.
    static const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    device.SetRenderState(RenderState::DepthEnable, 0u);
    device.SetRenderState(RenderState::DepthWrite, 0u);
    device.SetRenderState(RenderState::BlendEnable, 1u);
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    device.SetRenderState(RenderState::Cull, CullMode::None);
    SetModulateStage(device);
    device.SetTexture(0, texture);
    device.DrawIndexedPrimitive(platform::gfx::PrimitiveType::TriangleList,
                                platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE | platform::gfx::VERTEX_TEX1,
                                square, 4, triangles, 6, 0);
    // Only the texture and the cull mode are set again after the draw; the depth and blend states
    // stay as chosen above for whatever is drawn next.
    device.SetTexture(0, nullptr);
    device.SetRenderState(RenderState::Cull, CullMode::CounterClockwise);
}
