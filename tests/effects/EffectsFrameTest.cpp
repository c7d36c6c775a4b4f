// A whole frame: three running visual effects (an additive glow, an alpha-
// blended cloud and a lightning bolt) drawn by the renderer's particle pass
// over a painted backdrop, saved as a screenshot.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "effects/CVisualEffect.h"
#include "effects/CParticleSystem.h"
#include "effects/ParticleEngine.h"
#include "effects/ParticleResource.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/textures/CImage.h"
#include "engine/textures/ImagePixelFormat.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/StripBackdrop.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CWorld.h"

namespace {

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;
constexpr uint16_t RED = 0xF800;
constexpr uint16_t GREEN = 0x07E0;
// Effects of the table: a glow of light motes, an ice cloud, a lightning
// bolt.
constexpr int GLOW = 41;
constexpr int CLOUD = 287;
constexpr int BOLT = 39;

uint32_t Blue(uint16_t pixel) { return pixel & 0x1F; }
uint32_t Red(uint16_t pixel) { return pixel >> 11; }
// A 565 pixel as the screenshot stores it: 1555 with the green's low bit
// dropped.
uint16_t As1555(uint16_t pixel) {
    return static_cast<uint16_t>(((pixel >> 11) << 10) | (((pixel >> 6) & 31u) << 5) | (pixel & 31u));
}

class EffectsFrameTest : public ::testing::Test {
protected:
    EffectsFrameTest() : dir_(true), screen_(WIDTH, HEIGHT), rig_(screen_), backdrop_(screen_) {}

    void SetUp() override {
        ASSERT_TRUE(rig_.Open());
        ASSERT_TRUE(rig_.renderer.Init());
        ASSERT_TRUE(backdrop_.Load(rig_.renderer.GetDepthTable()));
        backdrop_.ShowIn(world_);
        world_.figureLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        world_.backdropLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        for (const auto& [name, colour] : {std::pair{"light.ink", RED}, std::pair{"icecloud.ink", RED},
                                           std::pair{"bolt.ink", GREEN}, std::pair{"boltglow.ink", GREEN}}) {
            ASSERT_TRUE(forge::WriteInk(std::string("data/ink/") + name,
                                        forge::MakeRawInk(g565PixelFormat, 2, 2, {colour, colour, colour, colour})));
        }
        SetParticleResourceManagers(&rig_.textures, &rig_.models);
        CVisualEffect::InitVisualEffectData();
        rig_.RenderClearedFrame(world_);
        bare_.assign(WIDTH * HEIGHT, 0);
        for (uint32_t y = 0; y < HEIGHT; ++y) {
            for (uint32_t x = 0; x < WIDTH; ++x) bare_[y * WIDTH + x] = screen_.Pixel(x, y);
        }
    }
    void TearDown() override {
        CVisualEffect::FreeVisualEffectData();
        SetParticleResourceManagers(nullptr, nullptr);
        effectstest::ResetParticleHandles();
    }

    // Pixels that differ from the bare backdrop and pass the test.
    int Changed(const std::function<bool(uint16_t before, uint16_t after)>& test) const {
        int n = 0;
        for (uint32_t y = 0; y < HEIGHT; ++y) {
            for (uint32_t x = 0; x < WIDTH; ++x) {
                const uint16_t before = bare_[y * WIDTH + x];
                const uint16_t after = screen_.Pixel(x, y);
                if (after != before && test(before, after)) ++n;
            }
        }
        return n;
    }
    // Runs the effects for a second of 25 ms frames, then draws the frame.
    void RunAndDraw(const std::vector<CVisualEffect*>& effects) {
        for (int frame = 0; frame < 40; ++frame) {
            for (CVisualEffect* effect : effects) effect->Update(25.0f);
            // Only the last frame's particles are drawn.
            if (frame < 39) gParticleDrawCount = 0;
        }
        rig_.RenderClearedFrame(world_);
    }

    testsupport::TempDir dir_;
    effectstest::EngineScope engine_;
    testsupport::HeadlessScreen screen_;
    testsupport::TexturedRenderer rig_;
    testsupport::StripBackdrop backdrop_;
    CWorld world_;
    std::vector<uint16_t> bare_;
};

TEST_F(EffectsFrameTest, ThreeEffectsDrawnOverTheBackdrop) {
    // The camera looks along +z from the origin; the backdrop is nearer than
    // the effects left of screen x 344, so everything stands right of it.
    CVisualEffect glow;
    ASSERT_TRUE(glow.Start(GLOW, Vector3(40.0f, 60.0f, 500.0f), nullptr));
    RunAndDraw({&glow});
    // Added light keeps the backdrop's blue and brings red.
    EXPECT_GT(Changed([](uint16_t before, uint16_t after) { return Blue(after) == Blue(before) && Red(after) > 0; }), 50);
    EXPECT_EQ(Changed([](uint16_t before, uint16_t after) { return Blue(after) < Blue(before); }), 0);

    CVisualEffect cloud;
    ASSERT_TRUE(cloud.Start(CLOUD, Vector3(90.0f, -80.0f, 500.0f), nullptr));
    RunAndDraw({&cloud});
    // A blended cloud covers part of the blue.
    EXPECT_GT(Changed([](uint16_t before, uint16_t after) { return Blue(after) < Blue(before) && Red(after) > 0; }), 50);

    CVisualEffect bolt;
    ASSERT_TRUE(bolt.Start(BOLT, Vector3(-40.0f, -120.0f, 500.0f), nullptr));
    bolt.AimAt(Vector3(120.0f, 120.0f, 500.0f), nullptr);
    RunAndDraw({&bolt});
    const int bolted = Changed([](uint16_t, uint16_t after) { return (after & GREEN) != 0; });
    EXPECT_GT(bolted, 200);

    // All three together, started at once.
    CVisualEffect glowAgain;
    CVisualEffect cloudAgain;
    CVisualEffect boltAgain;
    ASSERT_TRUE(glowAgain.Start(GLOW, Vector3(40.0f, 60.0f, 500.0f), nullptr));
    ASSERT_TRUE(cloudAgain.Start(CLOUD, Vector3(90.0f, -80.0f, 500.0f), nullptr));
    ASSERT_TRUE(boltAgain.Start(BOLT, Vector3(-40.0f, -120.0f, 500.0f), nullptr));
    boltAgain.AimAt(Vector3(120.0f, 120.0f, 500.0f), nullptr);
    RunAndDraw({&glowAgain, &cloudAgain, &boltAgain});
    EXPECT_GT(Changed([](uint16_t, uint16_t) { return true; }), bolted);
    EXPECT_GT(Changed([](uint16_t, uint16_t after) { return (after & GREEN) != 0; }), 200);
    // Left of the near columns the backdrop hides every particle.
    for (uint32_t y = 0; y < HEIGHT; y += 7) EXPECT_EQ(screen_.Pixel(20, y), bare_[y * WIDTH + 20]);

    // The frame as a screenshot in the test's own folder, as the game saves
    // it: it holds the frame's pixels.
    CImage shot;
    ASSERT_TRUE(shot.CopyFromDDSurface(screen_.target));
    ASSERT_TRUE(shot.SaveTGA("snapshot0.tga"));
    testsupport::SnapshotImage saved;
    ASSERT_TRUE(saved.Read(dir_.File("snapshot0.tga")));
    EXPECT_EQ(saved.width, WIDTH);
    EXPECT_EQ(saved.height, HEIGHT);
    int differing = 0;
    for (uint32_t y = 0; y < HEIGHT; y += 5) {
        for (uint32_t x = 0; x < WIDTH; x += 5) {
            differing += (saved.Pixel(x, y) & 0x7FFF) != As1555(screen_.Pixel(x, y));
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
