// A level's first screen of painted backdrop: the streamer reads the unit
// file and decodes the 7 x 5 tiles the screen shows into its 16-bit tiles
// and their depth, beside the JPEG decode alone of the same tiles: through
// the game's decoder, and through the JPEG library's own one-call API with
// the same fast integer transform, the least a decode of them can cost. And
// the streamer's drawing of a lit screen through the 3D device, with the view
// and lights still and with a light moving, beside a plain copy of the
// screen's bytes.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/BackdropUnitLayout.h"
#include "engine/textures/CBackdropTiles.h"
#include "engine/textures/JpegDecode.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace {

namespace gfx = platform::gfx;

constexpr int kScreenColumns = 7;
constexpr int kScreenRows = 5;

// A painted-looking tile: gradients and a fine pattern, different per tile.
std::vector<uint8_t> PatternedTile(int index) {
    std::vector<uint8_t> samples;
    uint32_t noise = 12345u + static_cast<uint32_t>(index);
    for (int y = 0; y < BACKDROP_TILE_SIZE; ++y) {
        for (int x = 0; x < BACKDROP_TILE_SIZE; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 28);
            samples.push_back(static_cast<uint8_t>((x * 2 + index * 7 + grain) & 0xFF));
            samples.push_back(static_cast<uint8_t>((y * 3 + x + grain) & 0xFF));
            samples.push_back(static_cast<uint8_t>(((x ^ y) + index * 13) & 0xFF));
        }
    }
    return forge::EncodeJpeg(BACKDROP_TILE_SIZE, BACKDROP_TILE_SIZE, samples, 3, 90);
}

// A level of one unit in a folder of its own, the working directory while
// it lives.
class BackdropLevel {
public:
    BackdropLevel() : folder_(std::filesystem::temp_directory_path() / ("zarn2-backdrop-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_ / "data" / "mcz");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        forge::MczUnit unit;
        const std::vector<uint8_t> depth = forge::MakeRampDepthPart(1000, 40);
        for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) unit.tiles.push_back({PatternedTile(i), depth});
        forge::WriteMcz("data/mcz/unit.mcz", unit);
        data_.unitFileNames = {"unit.mcz"};
        data_.unitIndices = {0};
        for (int row = 0; row < kScreenRows; ++row)
            for (int column = 0; column < kScreenColumns; ++column)
                screenTiles_.push_back(unit.tiles[static_cast<size_t>(row * BACKDROP_UNIT_COLUMNS + column)].colour);
    }
    ~BackdropLevel() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const BackdropLevelData& Data() const { return data_; }
    const std::vector<std::vector<uint8_t>>& ScreenTiles() const { return screenTiles_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    BackdropLevelData data_;
    std::vector<std::vector<uint8_t>> screenTiles_;
};

// The streamer drawing its screen through the 3D device into an 800 x 600
// back buffer, lit by an ambient colour and a light near the centre.
class DrawnBackdrop {
public:
    DrawnBackdrop() {
        system_.SetCooperativeLevel(gfx::COOP_FULLSCREEN | gfx::COOP_EXCLUSIVE);
        system_.SetDisplayMode(800, 600, 16);
        gfx::SurfaceDesc desc;
        desc.fields = gfx::DESC_CAPS | gfx::DESC_BACK_BUFFER_COUNT;
        desc.caps = gfx::CAPS_PRIMARY | gfx::CAPS_3D_DEVICE | gfx::CAPS_FLIP | gfx::CAPS_COMPLEX;
        desc.backBufferCount = 1;
        system_.CreateSurface(desc, front_);
        front_->GetAttachedSurface(gfx::CAPS_BACK_BUFFER, back_);
        system_.CreateDevice(system_.Devices(0)[0].id, back_, device_);
        BackdropDevice device;
        device.drawSystem = &system_;
        device.device = device_.get();
        tiles_ = std::make_unique<CBackdropTiles>(device);
        tiles_->SetLevelData(level_.Data());
        tiles_->LoadLevel(0.0f, 0.0f, BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS, BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS,
                          14);
        tiles_->SetViewCentre(0.0f, 0.0f);
        tiles_->Update();
    }
    ~DrawnBackdrop() {
        tiles_.reset();
        device_.reset();
        back_->Release();
        front_->Release();
    }

    // One frame with the light at x across the screen.
    void Draw(float lightX) {
        tiles_->SetAmbientLight(0xFF5A5064u);
        tiles_->AddPointLight(0x00C8A03Cu, 350.0f, lightX, 300.0f);
        tiles_->Draw();
        // Reading the back buffer waits for the queued rows.
        benchmark::DoNotOptimize(back_->Row(0)[0]);
    }
    gfx::Surface& Back() { return *back_; }

private:
    BackdropLevel level_;
    gfx::DrawSystem system_{nullptr};
    gfx::Surface* front_ = nullptr;
    gfx::Surface* back_ = nullptr;
    std::unique_ptr<gfx::RenderDevice> device_;
    std::unique_ptr<CBackdropTiles> tiles_;
};

// The view and the lights stay: every frame draws what the last one did.
void BM_BackdropLitScreenStill(benchmark::State& state) {
    DrawnBackdrop backdrop;
    for (auto _ : state) backdrop.Draw(400.0f);
}
BENCHMARK(BM_BackdropLitScreenStill)->Unit(benchmark::kMicrosecond);

// The light moves a pixel every frame: every slot it reaches is lit anew.
void BM_BackdropLitScreenLightMoving(benchmark::State& state) {
    DrawnBackdrop backdrop;
    float x = 400.0f;
    for (auto _ : state) {
        backdrop.Draw(x);
        x = x < 500.0f ? x + 1.0f : 400.0f;
    }
}
BENCHMARK(BM_BackdropLitScreenLightMoving)->Unit(benchmark::kMicrosecond);

// A plain copy of the back buffer's bytes, 800 x 600 16-bit pixels.
void BM_BackdropScreenPlainCopy(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 2, 0x5A);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackdropScreenPlainCopy)->Unit(benchmark::kMicrosecond);

void BM_BackdropFirstScreen(benchmark::State& state) {
    BackdropLevel level;
    gfx::DrawSystem draw(nullptr);
    BackdropDevice device;
    device.drawSystem = &draw;
    CBackdropTiles tiles(device);
    // A depth conversion table, as the renderer hands the streamer one.
    std::vector<uint16_t> depthTable(65536);
    for (size_t i = 0; i < depthTable.size(); ++i) depthTable[i] = static_cast<uint16_t>(65535 - i / 2);
    tiles.SetDepthTable(depthTable.data());
    tiles.SetLevelData(level.Data());
    for (auto _ : state) {
        tiles.LoadLevel(0.0f, 0.0f, BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS, BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS, 14);
        tiles.SetViewCentre(0.0f, 0.0f);
        tiles.Update();
        benchmark::DoNotOptimize(tiles.GetTilesDecoded());
    }
}
BENCHMARK(BM_BackdropFirstScreen)->Unit(benchmark::kMillisecond);

void BM_BackdropScreenDecodeOnly(benchmark::State& state) {
    BackdropLevel level;
    std::vector<uint8_t> pixels(BACKDROP_COLOUR_BYTES);
    for (auto _ : state) {
        for (const std::vector<uint8_t>& tile : level.ScreenTiles())
            benchmark::DoNotOptimize(DecodeJPEGToImage(pixels.data(), BACKDROP_TILE_SIZE, BACKDROP_TILE_SIZE, tile.data(),
                                                       tile.size()));
    }
}
BENCHMARK(BM_BackdropScreenDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_BackdropScreenLibraryDecode(benchmark::State& state) {
    BackdropLevel level;
    std::vector<uint8_t> pixels(BACKDROP_COLOUR_BYTES);
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) {
        state.SkipWithError("the JPEG library's decoder did not start");
        return;
    }
    for (auto _ : state) {
        for (const std::vector<uint8_t>& tile : level.ScreenTiles()) {
            const int failed = tjDecompress2(decoder, tile.data(), static_cast<unsigned long>(tile.size()), pixels.data(),
                                             BACKDROP_TILE_SIZE, 0, BACKDROP_TILE_SIZE, TJPF_RGB, TJFLAG_FASTDCT);
            if (failed != 0) state.SkipWithError(tjGetErrorStr2(decoder));
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    tjDestroy(decoder);
}
BENCHMARK(BM_BackdropScreenLibraryDecode)->Unit(benchmark::kMillisecond);

}  // namespace
