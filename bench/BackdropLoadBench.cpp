// A level's first screen of painted backdrop: the streamer reads the unit
// file and decodes the 7 x 5 tiles the screen shows into its 16-bit tiles
// and their depth, beside the JPEG decode alone of the same tiles: through
// the game's decoder, and through the JPEG library's own one-call API with
// the same fast integer transform, the least a decode of them can cost.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/BackdropUnitLayout.h"
#include "engine/textures/CBackdropTiles.h"
#include "engine/textures/JpegDecode.h"
#include "platform/gfx/DrawSystem.h"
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
