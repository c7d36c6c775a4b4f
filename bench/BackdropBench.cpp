// The painted backdrop as the tile streamer draws it: the 7 x 5 slot quads
// of 128 x 128 16-bit tiles over an 800 x 600 back buffer, point sampled,
// untinted (white) and tinted by a light grid, beside a plain copy of the
// same number of bytes and beside the same tiles a sixteenth of a pixel off
// the pixel grid (drawn by the general span loop, texel by texel).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

namespace {

using namespace platform::gfx;

constexpr uint32_t kScreenWidth = 800;
constexpr uint32_t kScreenHeight = 600;
constexpr int kTile = 128;
// Seven columns of 128 make 896 pixels and five rows 640, so the last column hangs 96 pixels over
// the right edge and the last row 40 over the bottom.
constexpr int kColumns = 7;
constexpr int kRows = 5;

// The order of the fields must match the vertex flags given to DrawPrimitive in Draw: a screen
// position with rhw, a diffuse colour, then one pair of texture coordinates.
struct TileVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

enum class Tint { White, LightGrid };

// Owns a full-screen 16-bit draw system, its device, one texture per slot and four ready-made
// vertices per slot. All of it is built in the constructor, so that Draw does nothing but set
// states and draw.
class BackdropScreen {
public:
    explicit BackdropScreen(Tint tint, float offset) : system_(std::make_unique<DrawSystem>(nullptr)) {
        system_->SetCooperativeLevel(COOP_FULLSCREEN | COOP_EXCLUSIVE);
        system_->SetDisplayMode(kScreenWidth, kScreenHeight, 16);
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_BACK_BUFFER_COUNT;
        desc.caps = CAPS_PRIMARY | CAPS_3D_DEVICE | CAPS_FLIP | CAPS_COMPLEX;
        desc.backBufferCount = 1;
        system_->CreateSurface(desc, front_);
        front_->GetAttachedSurface(CAPS_BACK_BUFFER, back_);
        system_->CreateDevice(system_->Devices(0)[0].id, back_, device_);
        // A fixed seed gives the same texels in every run, which keeps timings comparable.
        uint32_t seed = 7;
        for (int slot = 0; slot < kColumns * kRows; ++slot) {
            SurfaceDesc tile;
            tile.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
            tile.caps = CAPS_TEXTURE | CAPS_TEXTURE_MANAGE;
            tile.width = tile.height = kTile;
            tile.format = FormatOfLayout(PixelLayout::Argb1555);
            Surface* surface = nullptr;
            system_->CreateSurface(tile, surface);
            for (int y = 0; y < kTile; ++y) {
                // Two bytes per texel, filled one byte at a time. The top byte of the seed is used
                // because the low bits of such a generator repeat after short periods.
                for (int i = 0; i < kTile * 2; ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    surface->Row(static_cast<uint32_t>(y))[i] = static_cast<uint8_t>(seed >> 24);
                }
            }
            tiles_.push_back(surface);
            // Slots run row by row: slot 8 is column 1 of row 1, at (128, 128). The offset moves x
            // alone.
            const float x = static_cast<float>(kTile * (slot % kColumns)) + offset;
            const float y = static_cast<float>(kTile * (slot / kColumns));
            // Each corner is x, y, u, v, in triangle strip order: top left, bottom left, top
            // right, bottom right. The first three run counter-clockwise on screen, so the
            // clockwise culling set in Draw keeps the quad.
            const float corners[4][4] = {
                {x, y, 0, 0}, {x, y + kTile, 0, 1}, {x + kTile, y, 1, 0}, {x + kTile, y + kTile, 1, 1}};
            for (const auto& c : corners) {
                // A warm light near the screen's centre over a dim ambient.
                uint32_t colour = 0xFFFFFFFFu;
                if (tint == Tint::LightGrid) {
                    // The light falls off with the square of the distance and is gone at 350
                    // pixels. At corner (384, 256) near is about 0.982, which gives red 286 cut to
                    // 255, green 237 and blue 158. At (0, 0) near is 0, leaving the ambient 90,
                    // 80, 100.
                    const float dx = c[0] - 400.0f, dy = c[1] - 300.0f;
                    const float near = std::max(0.0f, 1.0f - (dx * dx + dy * dy) / (350.0f * 350.0f));
                    const auto channel = [near](float ambient, float light) {
                        return static_cast<uint32_t>(std::min(255.0f, ambient + light * near));
                    };
                    colour = 0xFF000000u | (channel(90, 200) << 16) | (channel(80, 160) << 8) | channel(100, 60);
                }
                quads_.push_back({c[0], c[1], 1.0f, 1.0f, colour, c[2], c[3]});
            }
        }
    }

    // The device goes first because it draws into the back buffer and uses the tiles. The draw
    // system is a member, so it outlives the releases made here.
    ~BackdropScreen() {
        device_.reset();
        for (Surface* tile : tiles_) tile->Release();
        back_->Release();
        front_->Release();
    }

    // The streamer's states and slot quads.
    void Draw() {
        // The states are set anew on each call, so their cost is part of the measured frame.
        RenderDevice& d = *device_;
        d.BeginScene();
        d.SetRenderState(RenderState::BlendEnable, 0);
        d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
        d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        // Colour is texel times vertex colour, so white vertices leave the texels unchanged; alpha
        // comes from the texture alone.
        d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
        d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
        d.SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Point);
        d.SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Point);
        // Every vertex has rhw 1, so plain linear interpolation of the texture coordinates is
        // already exact.
        d.SetRenderState(RenderState::TexturePerspective, 0);
        d.SetRenderState(RenderState::Cull, CullMode::Clockwise);
        // No depth surface is attached to this back buffer; the quads only touch along their
        // edges, so their order does not matter.
        d.SetRenderState(RenderState::DepthEnable, 0);
        d.SetRenderState(RenderState::DepthWrite, 0);
        for (size_t slot = 0; slot < tiles_.size(); ++slot) {
            // Each slot has a texture of its own and so needs its own draw call; slot 8 uses
            // vertices 32 to 35.
            d.SetTexture(0, tiles_[slot]);
            d.DrawPrimitive(PrimitiveType::TriangleStrip, VERTEX_XYZRHW | VERTEX_DIFFUSE | VERTEX_TEX1, &quads_[slot * 4],
                            4, 0);
        }
        d.SetTexture(0, nullptr);
        d.EndScene();
        // Reading the back buffer waits for the queued rows.
        benchmark::DoNotOptimize(back_->Row(0)[0]);
    }

    Surface* Back() const { return back_; }

private:
    std::unique_ptr<DrawSystem> system_;
    Surface* front_ = nullptr;
    Surface* back_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    std::vector<Surface*> tiles_;
    std::vector<TileVertex> quads_;
};

// The screen is built before the timed loop, so creating surfaces and filling tiles is not
// measured.
void BM_BackdropTilesWhite(benchmark::State& state) {
    BackdropScreen screen(Tint::White, 0.0f);
    for (auto _ : state) screen.Draw();
}
// Real time includes the wait for queued rows at the end of Draw, which the CPU time of the
// calling thread may miss.
BENCHMARK(BM_BackdropTilesWhite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BackdropTilesLit(benchmark::State& state) {
    BackdropScreen screen(Tint::LightGrid, 0.0f);
    for (auto _ : state) screen.Draw();
}
BENCHMARK(BM_BackdropTilesLit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The vertices lie at x = 0.0625, 128.0625 and so on, while y stays whole. The light is computed
// from the shifted corners, so the colours differ slightly from the lit run on the grid.
void BM_BackdropTilesLitOffTheGrid(benchmark::State& state) {
    BackdropScreen screen(Tint::LightGrid, 1.0f / 16.0f);
    for (auto _ : state) screen.Draw();
}
BENCHMARK(BM_BackdropTilesLitOffTheGrid)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The screen serves only to supply a back buffer; its tiles are never drawn. An iteration writes
// 800 x 600 x 2 = 960,000 bytes, row by row, since each row's address comes from the surface.
void BM_BackdropPlainCopy(benchmark::State& state) {
    BackdropScreen screen(Tint::White, 0.0f);
    const std::vector<uint16_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0x1234);
    Surface* back = screen.Back();
    for (auto _ : state) {
        for (uint32_t y = 0; y < kScreenHeight; ++y) std::memcpy(back->Row(y), &pixels[y * kScreenWidth], kScreenWidth * 2);
        // Makes the compiler treat the copied bytes as read, so it cannot drop the copies.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackdropPlainCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
