/*
 * Draws textured rectangles straight through the render device and manages the texture ids they
 * use. A caller fetches the device, begins a scene, draws its quads and ends the scene; the draw
 * functions set just the texture and rely on the states set at the beginning. Texture ids are
 * taken by name, turned into surfaces for drawing and released again, with -1 standing for no
 * texture. No state is kept here between calls.
 */
#include "screens/ingame/ScreenQuad.h"

#include <array>

#include "core/cSystemServices.h"
#include "engine/textures/CTextureManager.h"
#include "platform/gfx/RenderDevice.h"

namespace gfx = platform::gfx;

namespace {

// The field order must match the XYZRHW, DIFFUSE and TEX1 flags of the draw calls, because the
// device reads the array as raw memory laid out by those flags.
struct TexturedVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
    float u;
    float v;
};

CTextureManager* Textures() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetTextureManager() : nullptr;
}

}  // namespace

gfx::RenderDevice* ScreenQuadDevice() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetRenderDevice() : nullptr;
}

// After false no scene is open, so the caller must neither draw nor call EndQuadScene().
bool BeginQuadScene(gfx::RenderDevice& device, bool blend) {
    if (gfx::Failed(device.BeginScene())) return false;
    const gfx::Matrix4x4 identity;
    device.SetTransform(gfx::TransformKind::World, identity);
    device.SetTransform(gfx::TransformKind::View, identity);
    device.SetTransform(gfx::TransformKind::Projection, identity);
    device.SetRenderState(gfx::RenderState::DepthEnable, 0u);
    device.SetRenderState(gfx::RenderState::DepthWrite, 0u);
    device.SetRenderState(gfx::RenderState::Cull, gfx::CullMode::None);
    device.SetRenderState(gfx::RenderState::BlendEnable, blend ? 1u : 0u);
    // The factors matter only while blending is enabled. A source alpha of 0.25 then gives a
    // quarter of the quad's colour plus three quarters of what the target already holds.
    device.SetRenderState(gfx::RenderState::SourceBlend, gfx::BlendFactor::SourceAlpha);
    device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendFactor::InverseSourceAlpha);
    // Modulate multiplies texel by vertex colour: 0xFFFFFFFF leaves the texture as it is, and a
    // lower alpha in the colour fades the quad.
    device.SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device.SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::TextureOp::Modulate);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::TextureArg::Texture);
    device.SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(0, gfx::TextureStageState::MagFilter, gfx::TextureFilter::Linear);
    device.SetTextureStageState(0, gfx::TextureStageState::MinFilter, gfx::TextureFilter::Linear);
    return true;
}

void EndQuadScene(gfx::RenderDevice& device) {
    device.EndScene();
    // Unbinds the last quad's surface, so stage 0 no longer refers to a texture the caller may
    // release next.
    device.SetTexture(0, nullptr);
    device.SetRenderState(gfx::RenderState::BlendEnable, 0u);
    device.SetRenderState(gfx::RenderState::DepthEnable, 1u);
    device.SetRenderState(gfx::RenderState::DepthFunc, gfx::CompareFunc::LessEqual);
    device.SetRenderState(gfx::RenderState::DepthWrite, 0u);
}

void DrawScreenQuad(gfx::RenderDevice& device, gfx::Surface* texture, const sScreenQuad& q) {
    const float right = q.left + q.width;
    const float bottom = q.top + q.height;
    const std::array<TexturedVertex, 4> vertices = {{
        {q.left, q.top, 1.0f, 1.0f, q.colour, q.u0, q.vTop},
        {right, q.top, 1.0f, 1.0f, q.colour, q.u1, q.vTop},
        {q.left, bottom, 1.0f, 1.0f, q.colour, q.u0, q.vBottom},
        {right, bottom, 1.0f, 1.0f, q.colour, q.u1, q.vBottom},
    }};
    // Corners are numbered top-left 0, top-right 1, bottom-left 2, bottom-right 3. The two
    // triangles share the edge 1-2.
    const std::array<uint16_t, 6> indices = {0, 1, 2, 1, 3, 2};
    device.SetTexture(0, texture);
    device.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList,
                                gfx::VERTEX_XYZRHW | gfx::VERTEX_DIFFUSE | gfx::VERTEX_TEX1, vertices.data(), 4,
                                indices.data(), 6, gfx::DRAW_DO_NOT_LIGHT | gfx::DRAW_DO_NOT_UPDATE_EXTENTS);
}

// The corner order matters: with the last two swapped, the triangles would overlap and leave part
// of the rectangle uncovered.
void DrawShadedQuad(gfx::RenderDevice& device, gfx::Surface* texture, const std::array<sScreenCorner, 4>& corners) {
    std::array<TexturedVertex, 4> vertices{};
    for (size_t n = 0; n < corners.size(); ++n) {
        const sScreenCorner& c = corners[n];
        vertices[n] = {c.x, c.y, 1.0f, 1.0f, c.colour, c.u, c.v};
    }
    const std::array<uint16_t, 6> indices = {0, 1, 2, 1, 3, 2};
    device.SetTexture(0, texture);
    device.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList,
                                gfx::VERTEX_XYZRHW | gfx::VERTEX_DIFFUSE | gfx::VERTEX_TEX1, vertices.data(), 4,
                                indices.data(), 6, gfx::DRAW_DO_NOT_LIGHT | gfx::DRAW_DO_NOT_UPDATE_EXTENTS);
}

gfx::Surface* QuadTexture(int32_t textureId) {
    CTextureManager* textures = Textures();
    // The order of the tests keeps a negative or unknown id from reaching the surface lookup.
    if (textures == nullptr || textureId < 0 || !textures->IsKnownTexture(textureId)) return nullptr;
    return textures->getD3DTexture(textureId);
}

int32_t AddQuadTexture(const char* name) {
    CTextureManager* textures = Textures();
    if (textures == nullptr) return -1;
    const int id = textures->AddTextureRef(name, 1);
    // An id the manager does not know after the call counts as a failed load and becomes -1.
    return textures->IsKnownTexture(id) ? id : -1;
}

void ReleaseQuadTexture(int32_t& textureId) {
    if (textureId == -1) return;
    if (CTextureManager* textures = Textures()) textures->RemoveTextureRef(textureId);
    // Cleared even without a texture manager, so a second release of the same variable does
    // nothing.
    textureId = -1;
}
