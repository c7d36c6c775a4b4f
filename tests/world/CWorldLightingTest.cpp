#include <gtest/gtest.h>

#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "tests/support/GameStateScope.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

struct Rgb {
    float r;
    float g;
    float b;
};

void ExpectRgb(const ColorValue& colour, const Rgb& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(colour.r, expected.r, tolerance);
    EXPECT_NEAR(colour.g, expected.g, tolerance);
    EXPECT_NEAR(colour.b, expected.b, tolerance);
}

ColorValue Colour(float r, float g, float b) {
    ColorValue colour;
    colour.Set(0.0f, r, g, b);
    return colour;
}

// An outdoor level whose scene has a key light (kind 2) and a fill light
// (kind 0), each after a light of another kind.
class WorldLightingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.GetLevel().Init(&world));
        CScene& scene = *world.GetScene();
        scene.AddDynamicLight()->lightType = 1;
        key = scene.AddDynamicLight();
        key->lightType = 2;
        fill = scene.AddDynamicLight();
        fill->lightType = 0;
        world.GetLevel().outdoorFlag = 0;
    }

    testsupport::GameStateScope scope;
    CWorld world;
    CLight* key = nullptr;
    CLight* fill = nullptr;
};

TEST_F(WorldLightingTest, OutdoorsTheColoursFollowTheDayCycle) {
    struct Case {
        float clock;
        Rgb backdrop;
        Rgb figure;
    };
    const Case cases[] = {
        {12.0f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        // Halfway between night and dawn.
        {4.5f, {0.61f, 0.6335f, 0.4695f}, {0.7f, 0.6f, 0.4f}},
        {21.0f, {0.22f, 0.357f, 0.5f}, {0.4f, 0.4f, 0.4f}},
        {2.99f, {0.22f, 0.357f, 0.5f}, {0.4f, 0.4f, 0.4f}},
        // Past the end of the day the clock wraps: 25 lights like 1.
        {25.0f, {0.22f, 0.357f, 0.5f}, {0.4f, 0.4f, 0.4f}},
        // A third of the way from day to dusk.
        {16.0f, {0.947667f, 0.919f, 0.779f}, {0.933333f, 0.933333f, 0.833333f}},
        // Two thirds of the way from dawn to day.
        {8.0f, {1.0f, 0.97f, 0.813f}, {1.0f, 0.933333f, 0.8f}},
    };
    for (const Case& c : cases) {
        world.UpdateLighting(c.clock, 16.0f);
        SCOPED_TRACE(c.clock);
        ExpectRgb(world.backdropLightColour, c.backdrop);
        ExpectRgb(world.figureLightColour, c.figure);
        // Only red, green and blue follow the clock.
        EXPECT_EQ(world.backdropLightColour.a, 0.0f);
    }
}

TEST_F(WorldLightingTest, TheKeyLightTakesHalfTheFigureLightThroughItsPackedForm) {
    world.UpdateLighting(4.5f, 16.0f);
    // Figure light (0.7, 0.6, 0.4): halved and each channel cut to whole
    // steps of 1/255.
    ExpectRgb(key->colour, {89.0f / 255.0f, 76.0f / 255.0f, 51.0f / 255.0f});
    ExpectRgb(fill->colour, {178.0f / 255.0f, 153.0f / 255.0f, 102.0f / 255.0f});
}

TEST_F(WorldLightingTest, IndoorsTheLevelsColourLightsWhateverTheClock) {
    CLevel& level = world.GetLevel();
    level.outdoorFlag = 1;
    ColorFromARGB(level.ambientColour, 0x40BFBFBF);
    for (float clock : {0.0f, 12.0f, 20.0f}) {
        world.UpdateLighting(clock, 16.0f);
        EXPECT_FLOAT_EQ(world.backdropLightColour.a, 64.0f / 255.0f);
        ExpectRgb(world.backdropLightColour, {191.0f / 255.0f, 191.0f / 255.0f, 191.0f / 255.0f});
        ExpectRgb(world.figureLightColour, {191.0f / 255.0f, 191.0f / 255.0f, 191.0f / 255.0f});
    }
    ExpectRgb(key->colour, {95.0f / 255.0f, 95.0f / 255.0f, 95.0f / 255.0f});
}

TEST_F(WorldLightingTest, AnOverrideFadesOnlyInTheDirectionOfItsRate) {
    world.UpdateLighting(12.0f, 16.0f);
    const ColorValue black = Colour(0.0f, 0.0f, 0.0f);
    // A positive rate only brightens: white stays white.
    world.SetLightingTarget(1, 0.5f, black, black);
    EXPECT_EQ(world.lightingMode, CWorld::LIGHTING_OVERRIDE);
    world.UpdateLighting(12.0f, 500.0f);
    ExpectRgb(world.figureLightColour, {1.0f, 1.0f, 1.0f});
    // Rate -0.5 darkens half a unit a second: black after 2000 ms.
    world.SetLightingTarget(1, -0.5f, black, black);
    for (int frame = 0; frame < 15; ++frame) world.UpdateLighting(12.0f, 125.0f);
    ExpectRgb(world.backdropLightColour, {0.0625f, 0.0625f, 0.0625f});
    world.UpdateLighting(12.0f, 125.0f);
    ExpectRgb(world.backdropLightColour, {0.0f, 0.0f, 0.0f});
    ExpectRgb(world.figureLightColour, {0.0f, 0.0f, 0.0f});
    ExpectRgb(fill->colour, {0.0f, 0.0f, 0.0f});
    world.UpdateLighting(12.0f, 125.0f);
    ExpectRgb(world.figureLightColour, {0.0f, 0.0f, 0.0f});
}

TEST_F(WorldLightingTest, ClearingABlackOverrideFadesBackInExactlyOneSecondAtRateOne) {
    const ColorValue black = Colour(0.0f, 0.0f, 0.0f);
    world.SetLightingTarget(1, -100.0f, black, black);
    world.UpdateLighting(12.0f, 100.0f);
    world.SetLightingTarget(0, 1.0f, black, black);
    EXPECT_EQ(world.lightingMode, CWorld::LIGHTING_RETURNING);
    // The fade back starts from the override colours.
    for (int frame = 1; frame <= 7; ++frame) {
        world.UpdateLighting(12.0f, 125.0f);
        const float level = 0.125f * static_cast<float>(frame);
        ExpectRgb(world.backdropLightColour, {level, level, level});
        EXPECT_EQ(world.lightingMode, CWorld::LIGHTING_RETURNING) << frame;
    }
    world.UpdateLighting(12.0f, 125.0f);
    ExpectRgb(world.figureLightColour, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(world.lightingMode, CWorld::LIGHTING_NATURAL);
    // Clearing again only changes the rate.
    world.SetLightingTarget(0, 3.0f, black, black);
    EXPECT_EQ(world.lightingMode, CWorld::LIGHTING_NATURAL);
    EXPECT_EQ(world.fadeRate, 3.0f);
}

TEST_F(WorldLightingTest, AnOverrideBrighterThanNatureSnapsBackInTheNextFrame) {
    // At night the natural colours are dim; a bright override passes them.
    world.UpdateLighting(1.0f, 16.0f);
    world.SetLightingTarget(1, 1.0f, Colour(0.9f, 0.9f, 0.9f), Colour(0.9f, 0.9f, 0.9f));
    world.UpdateLighting(1.0f, 500.0f);
    ExpectRgb(world.figureLightColour, {0.9f, 0.9f, 0.9f});
    world.SetLightingTarget(0, 1.0f, ColorValue(), ColorValue());
    world.UpdateLighting(1.0f, 16.0f);
    EXPECT_EQ(world.lightingMode, CWorld::LIGHTING_NATURAL);
    ExpectRgb(world.backdropLightColour, {0.22f, 0.357f, 0.5f});
    ExpectRgb(world.figureLightColour, {0.4f, 0.4f, 0.4f});
}

TEST_F(WorldLightingTest, WithoutKeyOrFillLightTheColoursStillChange) {
    world.GetLevel().Unload();
    ASSERT_TRUE(world.GetLevel().Init(&world));
    world.UpdateLighting(21.0f, 16.0f);
    ExpectRgb(world.figureLightColour, {0.4f, 0.4f, 0.4f});
    world.GetLevel().Unload();
    world.UpdateLighting(12.0f, 16.0f);
    ExpectRgb(world.backdropLightColour, {1.0f, 1.0f, 1.0f});
}

}  // namespace
