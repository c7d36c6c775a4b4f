/*
 * Draws a prepared scene with the software renderer in separately callable steps: a backdrop copy
 * of colour and depth, the meshes and particles, the flip and the clear. The constructor turns the
 * scene's pixel arrays into surfaces once, so the steps only copy and draw. Backdrop and Triangles
 * share the back buffer and its depth surface, and the meshes are tested against the depth
 * Backdrop left there, so Backdrop has to run before Triangles for a whole frame.
 */
#include "CpuFrame.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

namespace bench {

namespace {

using namespace platform::gfx;

// The caller owns the returned surface and must release it.
Surface* MakeSurface(DrawSystem& system, uint32_t width, uint32_t height, PixelLayout layout, uint32_t caps) {
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
    desc.caps = caps;
    desc.width = width;
    desc.height = height;
    desc.format = FormatOfLayout(layout);
    Surface* surface = nullptr;
    system.CreateSurface(desc, surface);
    return surface;
}

// The pixels must be 16-bit, already in the surface's layout, and at least width times height in
// number. Copying by rows leaves the surface free to space its rows wider than its width.
void Fill(Surface* surface, const std::vector<uint16_t>& pixels) {
    for (uint32_t y = 0; y < surface->Height(); ++y)
        std::memcpy(surface->Row(y), pixels.data() + y * surface->Width(), surface->Width() * 2);
}

}  // namespace

CpuFrame::CpuFrame() : system_(std::make_unique<DrawSystem>(nullptr)) {
    DrawSystem& system = *system_;
    system.SetCooperativeLevel(COOP_FULLSCREEN | COOP_EXCLUSIVE);
    system.SetDisplayMode(FRAME_WIDTH, FRAME_HEIGHT, 16);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_BACK_BUFFER_COUNT;
    desc.caps = CAPS_PRIMARY | CAPS_3D_DEVICE | CAPS_FLIP | CAPS_COMPLEX;
    desc.backBufferCount = 1;
    system.CreateSurface(desc, front_);
    front_->GetAttachedSurface(CAPS_BACK_BUFFER, back_);
    depth_ = MakeSurface(system, FRAME_WIDTH, FRAME_HEIGHT, PixelLayout::Depth16, CAPS_DEPTH_BUFFER);
    // Attached before CreateDevice, so the device is made on a back buffer that already has its
    // depth.
    back_->AddAttachedSurface(depth_);
    system.CreateDevice(system.Devices(0)[0].id, back_, device_);
    backdrop_ = MakeSurface(system, FRAME_WIDTH, FRAME_HEIGHT, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY);
    Fill(backdrop_, scene_.backdrop);
    backdropDepth_ =
        MakeSurface(system, FRAME_WIDTH, FRAME_HEIGHT, PixelLayout::Depth16, CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY);
    Fill(backdropDepth_, scene_.backdropDepth);
    meshTexture_ = MakeSurface(system, TEXTURE_SIZE, TEXTURE_SIZE, PixelLayout::Argb1555, CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
    Fill(meshTexture_, scene_.meshTexture);
    particleTexture_ = MakeSurface(system, PARTICLE_TEXTURE_SIZE, PARTICLE_TEXTURE_SIZE, PixelLayout::Argb4444,
                                   CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
    Fill(particleTexture_, scene_.particleTexture);
    Matrix4x4 projection;
    // A raw copy of the whole matrix: the scene's array must have the same size and element order
    // as Matrix4x4.
    std::memcpy(projection.m, scene_.projection, sizeof projection.m);
    device_->SetTransform(TransformKind::Projection, projection);
}

// The device goes before the surfaces it draws with, and these are released in the reverse order
// of their creation.
CpuFrame::~CpuFrame() {
    device_.reset();
    for (Surface* s : {particleTexture_, meshTexture_, backdropDepth_, backdrop_, depth_, back_, front_}) s->Release();
}

// Colour is copied in one piece, depth in 7 x 5 tiles of 128, cut at the frame's edges. The tile
// at tx 6, ty 4 covers x 768 to 800 and y 512 to 600, so it is 32 x 88. The numbers are written
// for an 800 x 600 frame.
void CpuFrame::Backdrop() {
    back_->Blt(nullptr, backdrop_, nullptr, BLT_WAIT, nullptr);
    for (int32_t ty = 0; ty < 5; ++ty) {
        for (int32_t tx = 0; tx < 7; ++tx) {
            Rect r{tx * 128, ty * 128, std::min(tx * 128 + 128, 800), std::min(ty * 128 + 128, 600)};
            depth_->Blt(&r, backdropDepth_, &r, BLT_WAIT, nullptr);
        }
    }
}

// Opaque meshes come first and write depth. The particles follow with the depth test still on but
// depth writing off, so meshes hide them while they do not hide one another. The texture stage
// states set for the meshes hold for the particles too.
void CpuFrame::Triangles() {
    RenderDevice& d = *device_;
    d.BeginScene();
    d.SetRenderState(RenderState::DepthEnable, 1);
    d.SetRenderState(RenderState::DepthWrite, 1);
    d.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
    d.SetRenderState(RenderState::BlendEnable, 0);
    // Perspective-correct texturing, as every OpenGL renderer draws.
    d.SetRenderState(RenderState::TexturePerspective, 1);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
    d.SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
    d.SetTexture(0, meshTexture_);
    for (const Mesh& mesh : scene_.meshes)
        d.DrawIndexedPrimitive(PrimitiveType::TriangleList, VERTEX_XYZ | VERTEX_DIFFUSE | VERTEX_TEX1, mesh.vertices.data(),
                               static_cast<uint32_t>(mesh.vertices.size()), mesh.indices.data(),
                               static_cast<uint32_t>(mesh.indices.size()), 0);
    d.SetRenderState(RenderState::DepthWrite, 0);
    d.SetRenderState(RenderState::BlendEnable, 1);
    d.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    d.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    d.SetTexture(0, particleTexture_);
    // Two triangles sharing the edge between corners 1 and 2, both wound the same way.
    static const uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
    // Particles take four vertices each, so number 3 uses 12 to 15. They are given in screen space
    // with rhw and skip the projection the meshes go through.
    for (uint32_t i = 0; i < PARTICLE_COUNT; ++i)
        d.DrawIndexedPrimitive(PrimitiveType::TriangleList, VERTEX_XYZRHW | VERTEX_DIFFUSE | VERTEX_TEX1,
                               &scene_.particles[i * 4], 4, quad, 6, 0);
    d.SetTexture(0, nullptr);
    d.EndScene();
}

void CpuFrame::Flip() { front_->Flip(); }

// Depth 1.0 is the far end, so under the LessEqual test anything in range can be drawn afterwards.
void CpuFrame::Clear() { device_->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 1.0f); }

// Reads the back buffer, where the drawing steps write, and packs the rows without gaps: pixel (x,
// y) is at y * FRAME_WIDTH + x.
std::vector<uint16_t> CpuFrame::Pixels() const {
    std::vector<uint16_t> pixels(FRAME_WIDTH * FRAME_HEIGHT);
    for (uint32_t y = 0; y < FRAME_HEIGHT; ++y) std::memcpy(&pixels[y * FRAME_WIDTH], back_->Row(y), FRAME_WIDTH * 2);
    return pixels;
}

}  // namespace bench
