// Frames per second of the CPU graphics device on the reference frame: a
// full-screen backdrop blit, the backdrop's depth copied in 128 × 128 tiles,
// 100 textured lit meshes of 200 triangles and 500 alpha-blended particles,
// then the flip (headless).
#include "ReferenceFrame.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace platform::gfx;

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

void Fill(Surface* surface, const std::vector<uint16_t>& pixels) {
    for (uint32_t y = 0; y < surface->Height(); ++y)
        std::memcpy(surface->Row(y), pixels.data() + y * surface->Width(), surface->Width() * 2);
}

struct CpuFrame {
    bench::ReferenceScene scene = bench::BuildReferenceScene();
    DrawSystem system{nullptr};
    Surface* front = nullptr;
    Surface* back = nullptr;
    Surface* depth = nullptr;
    Surface* backdrop = nullptr;
    Surface* backdropDepth = nullptr;
    Surface* meshTexture = nullptr;
    Surface* particleTexture = nullptr;
    std::unique_ptr<RenderDevice> device;

    CpuFrame() {
        system.SetCooperativeLevel(COOP_FULLSCREEN | COOP_EXCLUSIVE);
        system.SetDisplayMode(bench::FRAME_WIDTH, bench::FRAME_HEIGHT, 16);
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_BACK_BUFFER_COUNT;
        desc.caps = CAPS_PRIMARY | CAPS_3D_DEVICE | CAPS_FLIP | CAPS_COMPLEX;
        desc.backBufferCount = 1;
        system.CreateSurface(desc, front);
        front->GetAttachedSurface(CAPS_BACK_BUFFER, back);
        depth = MakeSurface(system, bench::FRAME_WIDTH, bench::FRAME_HEIGHT, PixelLayout::Depth16, CAPS_DEPTH_BUFFER);
        back->AddAttachedSurface(depth);
        system.CreateDevice(system.Devices(0)[0].id, back, device);
        backdrop = MakeSurface(system, bench::FRAME_WIDTH, bench::FRAME_HEIGHT, PixelLayout::Rgb565,
                               CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY);
        Fill(backdrop, scene.backdrop);
        backdropDepth = MakeSurface(system, bench::FRAME_WIDTH, bench::FRAME_HEIGHT, PixelLayout::Depth16,
                                    CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY);
        Fill(backdropDepth, scene.backdropDepth);
        meshTexture = MakeSurface(system, bench::TEXTURE_SIZE, bench::TEXTURE_SIZE, PixelLayout::Argb1555,
                                  CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
        Fill(meshTexture, scene.meshTexture);
        particleTexture = MakeSurface(system, bench::PARTICLE_TEXTURE_SIZE, bench::PARTICLE_TEXTURE_SIZE,
                                      PixelLayout::Argb4444, CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
        Fill(particleTexture, scene.particleTexture);
        Matrix4x4 projection;
        std::memcpy(projection.m, scene.projection, sizeof projection.m);
        device->SetTransform(TransformKind::Projection, projection);
    }

    ~CpuFrame() {
        device.reset();
        for (Surface* s : {particleTexture, meshTexture, backdropDepth, backdrop, depth, back, front}) s->Release();
    }

    void Backdrop() {
        back->Blt(nullptr, backdrop, nullptr, BLT_WAIT, nullptr);
        for (int32_t ty = 0; ty < 5; ++ty) {
            for (int32_t tx = 0; tx < 7; ++tx) {
                Rect r{tx * 128, ty * 128, std::min(tx * 128 + 128, 800), std::min(ty * 128 + 128, 600)};
                depth->Blt(&r, backdropDepth, &r, BLT_WAIT, nullptr);
            }
        }
    }

    void Triangles() {
        RenderDevice& d = *device;
        d.BeginScene();
        d.SetRenderState(RenderState::DepthEnable, 1);
        d.SetRenderState(RenderState::DepthWrite, 1);
        d.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
        d.SetRenderState(RenderState::BlendEnable, 0);
        d.SetRenderState(RenderState::TexturePerspective, 0);
        d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
        d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
        d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
        d.SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
        d.SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
        d.SetTexture(0, meshTexture);
        for (const bench::Mesh& mesh : scene.meshes)
            d.DrawIndexedPrimitive(PrimitiveType::TriangleList, VERTEX_XYZ | VERTEX_DIFFUSE | VERTEX_TEX1,
                                   mesh.vertices.data(), static_cast<uint32_t>(mesh.vertices.size()),
                                   mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()), 0);
        d.SetRenderState(RenderState::DepthWrite, 0);
        d.SetRenderState(RenderState::BlendEnable, 1);
        d.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
        d.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
        d.SetTexture(0, particleTexture);
        static const uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
        for (uint32_t i = 0; i < bench::PARTICLE_COUNT; ++i)
            d.DrawIndexedPrimitive(PrimitiveType::TriangleList, VERTEX_XYZRHW | VERTEX_DIFFUSE | VERTEX_TEX1,
                                   &scene.particles[i * 4], 4, quad, 6, 0);
        d.SetTexture(0, nullptr);
        d.EndScene();
    }
};

void BM_CpuReferenceFrame(benchmark::State& state) {
    CpuFrame frame;
    for (auto _ : state) {
        frame.Backdrop();
        frame.Triangles();
        frame.front->Flip();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuReferenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuTrianglesOnly(benchmark::State& state) {
    CpuFrame frame;
    for (auto _ : state) {
        frame.device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 1.0f);
        frame.Triangles();
        // Reading the back buffer waits for the triangles still queued.
        benchmark::DoNotOptimize(frame.back->Row(0));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuTrianglesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
