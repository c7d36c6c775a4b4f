#include "engine/textures/BackdropSlotPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/BackdropUnitLayout.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/config/Config.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "tests/support/TempDir.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;

// A tile of gradients and grain, different for every tile, so that a
// picture shown in the wrong place or from the wrong tile shows.
std::vector<uint8_t> PatternedTile(int index) {
    std::vector<uint8_t> samples;
    uint32_t noise = 777u + static_cast<uint32_t>(index);
    for (int y = 0; y < BACKDROP_TILE_SIZE; ++y) {
        for (int x = 0; x < BACKDROP_TILE_SIZE; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 27);
            samples.push_back(static_cast<uint8_t>((x * 2 + index * 9 + grain) & 0xFF));
            samples.push_back(static_cast<uint8_t>((y * 2 + index * 5 + grain) & 0xFF));
            samples.push_back(static_cast<uint8_t>(((x ^ y) + index * 13) & 0xFF));
        }
    }
    return forge::EncodeJpeg(BACKDROP_TILE_SIZE, BACKDROP_TILE_SIZE, samples, 3, 90);
}

// The lights of a frame: an ambient colour and one point light.
struct Lights {
    uint32_t ambient = 0xFF5A5064u;
    float lightX = 400.0f;
    float lightY = 300.0f;
};

// A level of one patterned unit drawn by the streamer through a real 3D
// device into an 800 x 600 back buffer that is scribbled over before every
// frame, so that a pixel the frame does not draw shows as it was left.
class BackdropSlotPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ReloadConfig("zarn2.ini");
        system_.SetCooperativeLevel(gfx::COOP_FULLSCREEN | gfx::COOP_EXCLUSIVE);
        system_.SetDisplayMode(WIDTH, HEIGHT, 16);
        gfx::SurfaceDesc desc;
        desc.fields = gfx::DESC_CAPS | gfx::DESC_BACK_BUFFER_COUNT;
        desc.caps = gfx::CAPS_PRIMARY | gfx::CAPS_3D_DEVICE | gfx::CAPS_FLIP | gfx::CAPS_COMPLEX;
        desc.backBufferCount = 1;
        ASSERT_EQ(system_.CreateSurface(desc, front_), gfx::RESULT_OK);
        ASSERT_EQ(front_->GetAttachedSurface(gfx::CAPS_BACK_BUFFER, back_), gfx::RESULT_OK);
        ASSERT_EQ(system_.CreateDevice(system_.Devices(0)[0].id, back_, device_), gfx::RESULT_OK);
        forge::MczUnit unit;
        const std::vector<uint8_t> depth = forge::MakeRampDepthPart(1000, 40);
        for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) unit.tiles.push_back({PatternedTile(i), depth});
        ASSERT_TRUE(forge::WriteMcz("data/mcz/unit.mcz", unit));
        data_.unitFileNames = {"unit.mcz"};
        data_.unitIndices = {0};
    }
    void TearDown() override {
        device_.reset();
        if (back_ != nullptr) back_->Release();
        if (front_ != nullptr) front_->Release();
        platform::ReloadConfig("zarn2.ini");
    }

    std::unique_ptr<CBackdropTiles> MakeStreamer(float x, float y) {
        BackdropDevice device;
        device.drawSystem = &system_;
        device.device = device_.get();
        auto tiles = std::make_unique<CBackdropTiles>(device);
        tiles->SetLevelData(data_);
        EXPECT_TRUE(tiles->LoadLevel(x, y, BACKDROP_UNIT_COLUMNS, BACKDROP_UNIT_ROWS, BACKDROP_UNIT_COLUMNS,
                                     BACKDROP_UNIT_ROWS, 14));
        tiles->SetViewCentre(x, y);
        tiles->Update();
        return tiles;
    }

    // The back buffer after the streamer's frame over a scribbled buffer.
    std::vector<uint8_t> Frame(CBackdropTiles& tiles, const Lights& lights, uint16_t scribble) {
        for (uint32_t y = 0; y < HEIGHT; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(back_->Row(y));
            for (uint32_t x = 0; x < WIDTH; ++x) row[x] = static_cast<uint16_t>(scribble + x * 7 + y * 3);
        }
        back_->MarkChanged();
        tiles.SetAmbientLight(lights.ambient);
        tiles.AddPointLight(0x00C8A03Cu, 200.0f, lights.lightX, lights.lightY);
        EXPECT_TRUE(tiles.Draw());
        std::vector<uint8_t> pixels;
        for (uint32_t y = 0; y < HEIGHT; ++y) {
            const uint8_t* row = back_->Row(y);
            pixels.insert(pixels.end(), row, row + WIDTH * 2);
        }
        return pixels;
    }

    testsupport::TempDir dir_{true};
    gfx::DrawSystem system_{nullptr};
    gfx::Surface* front_ = nullptr;
    gfx::Surface* back_ = nullptr;
    std::unique_ptr<gfx::RenderDevice> device_;
    BackdropLevelData data_;
};

// One streamer plays frames of a still view, a moving light, a changed
// ambient colour, moving views, a device state it does not set and a tile
// changed in place; after each, a streamer made afresh for the same view,
// lights and states draws the same frame over the same scribbles.
// The two pictures are the same pixel for pixel, and the frames that repeat
// the last one show slots from their kept pictures.
TEST_F(BackdropSlotPicturesTest, AKeptPictureShowsWhatDrawingTheSlotAgainWould) {
    struct Step {
        const char* name;
        float viewX, viewY;
        Lights lights;
        // Done to the device before both streamers draw.
        std::function<void(gfx::RenderDevice&)> device;
        // Done to both streamers before they draw.
        std::function<void(CBackdropTiles&)> tiles;
        bool reuses;
    };
    const auto nothing = [](gfx::RenderDevice&) {};
    const auto untouched = [](CBackdropTiles&) {};
    const auto alphaTest = [](gfx::RenderDevice& d) {
        d.SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
        d.SetRenderState(gfx::RenderState::AlphaFunc, static_cast<uint32_t>(gfx::CompareFunc::Greater));
        d.SetRenderState(gfx::RenderState::AlphaRef, 255);
    };
    const auto noAlphaTest = [](gfx::RenderDevice& d) { d.SetRenderState(gfx::RenderState::AlphaTestEnable, 0); };
    // A band of the first visible slot's texture painted over in place.
    const auto paintTile = [](CBackdropTiles& t) {
        gfx::Surface* texture = t.GetSlotTexture(0);
        for (uint32_t y = 20; y < 40; ++y) std::memset(texture->Row(y), 0x3C, 128 * 2);
        texture->MarkChanged();
    };
    const Lights still;
    Lights moved;
    moved.lightX = 460.0f;
    const std::vector<Step> steps = {
        {"the first frame", 0, 0, still, nothing, untouched, false},
        {"the same frame", 0, 0, still, nothing, untouched, true},
        {"the light moved", 0, 0, moved, nothing, untouched, true},
        {"the light moved, again", 0, 0, moved, nothing, untouched, true},
        {"the ambient changed", 0, 0, Lights{0xFF303030u, 460.0f, 300.0f}, nothing, untouched, false},
        {"the view moved by whole pixels", 37, 21, still, nothing, untouched, false},
        {"the same frame there", 37, 21, still, nothing, untouched, true},
        {"the view moved across tile borders", 170, 150, still, nothing, untouched, false},
        {"the same frame there", 170, 150, still, nothing, untouched, true},
        {"an alpha test the streamer does not set", 170, 150, still, alphaTest, untouched, false},
        {"the alpha test gone", 170, 150, still, noAlphaTest, untouched, false},
        {"the same frame again", 170, 150, still, nothing, untouched, true},
        {"a tile painted over in place", 170, 150, still, nothing, paintTile, true},
    };
    std::unique_ptr<CBackdropTiles> played = MakeStreamer(0, 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.name);
        step.device(*device_);
        played->SetViewCentre(step.viewX, step.viewY);
        played->Update();
        step.tiles(*played);
        const int reusedBefore = played->GetSlotsReused();
        // Each step scribbles its own, the same for both streamers: a pixel
        // neither draws reads the same.
        const auto scribble = static_cast<uint16_t>(0x1234 + i * 77);
        const std::vector<uint8_t> shown = Frame(*played, step.lights, scribble);
        EXPECT_EQ(played->GetSlotsReused() > reusedBefore, step.reuses);

        std::unique_ptr<CBackdropTiles> fresh = MakeStreamer(step.viewX, step.viewY);
        step.tiles(*fresh);
        const std::vector<uint8_t> expected = Frame(*fresh, step.lights, scribble);
        ASSERT_EQ(shown.size(), expected.size());
        size_t differing = 0;
        for (size_t b = 0; b < shown.size(); b += 2) differing += std::memcmp(&shown[b], &expected[b], 2) != 0 ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
