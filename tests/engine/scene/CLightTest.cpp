/*
 * Drives a light through timed Update calls and checks its range, colour and state afterwards. A
 * fade keeps the state at fading up or down until a step ends it, and sine flicker works from the
 * time that the updates have added up. ColorValue is filled in the order alpha, red, green, blue.
 */
#include "engine/scene/CLight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rand/Random.h"

TEST(CLightTest, ARangeFadeUpReachesItsEndAndTurnsOn) {
    CLight light;
    light.SetRangeFade(true, 0.0f, 10.0f, 0.5f);
    EXPECT_EQ(light.state, CLight::STATE_FADING_UP);
    EXPECT_FLOAT_EQ(light.range, 0.0f);
    // 19 steps of 0.5 reach 9.5, still short of 10; the twentieth lands on the end.
    for (int second = 0; second < 19; ++second) light.Update(1.0f);
    EXPECT_EQ(light.state, CLight::STATE_FADING_UP);
    EXPECT_FLOAT_EQ(light.range, 9.5f);
    light.Update(1.0f);
    EXPECT_FLOAT_EQ(light.range, 10.0f);
    EXPECT_EQ(light.state, CLight::STATE_ON);
    EXPECT_FALSE(light.rangeFadeEnabled);

    // On again, its flicker runs.
    light.rangeFlickerMode = CLight::FLICKER_SINE;
    light.rangeFlickerMin = 2.0f;
    light.rangeFlickerMax = 4.0f;
    light.rangeFlickerFrequency = 1.0f;
    light.Update(1.0f);
    // The updates add up to 21 seconds, so the sine is taken at 21 and mapped from -1..1 to 2..4,
    // which gives about 3.84.
    EXPECT_NEAR(light.range, 2.0f + 2.0f * (std::sin(21.0f) + 1.0f) * 0.5f, 1e-4f);
}

TEST(CLightTest, ARangeFadeDownEndsOffWithTheFadeStillEnabled) {
    CLight light;
    light.range = 5.0f;
    light.SetRangeFade(true, 4.0f, 0.0f, -1.0f);
    EXPECT_EQ(light.state, CLight::STATE_FADING_DOWN);
    EXPECT_FLOAT_EQ(light.rangeFadeRate, 1.0f);
    light.Update(0.5f);
    EXPECT_EQ(light.state, CLight::STATE_FADING_DOWN);
    light.Update(1.0f);
    // The fall is counted from the range of 5 already held, not from the 4 passed in: 5 - 0.5 - 1
    // = 3.5.
    EXPECT_FLOAT_EQ(light.range, 3.5f);
    EXPECT_EQ(light.state, CLight::STATE_OFF);
    EXPECT_TRUE(light.rangeFadeEnabled);
}

TEST(CLightTest, AColourFadeGrowsOnlyTheLowChannelsAndNeverTheAlpha) {
    CLight light;
    const ColorValue start{0.5f, 0.0f, 0.8f, 0.2f};
    const ColorValue end{1.0f, 1.0f, 0.8f, 0.6f};
    light.SetColourFade(true, start, end, 2.0f);
    // One step adds 2 * 0.25 = 0.5. Blue goes from 0.2 to 0.7, past its end of 0.6, because the
    // step is not clamped; green already equals its end and stays.
    light.Update(0.25f);
    EXPECT_FLOAT_EQ(light.colour.a, 0.5f);
    EXPECT_FLOAT_EQ(light.colour.r, 0.5f);
    EXPECT_FLOAT_EQ(light.colour.g, 0.8f);
    EXPECT_FLOAT_EQ(light.colour.b, 0.7f);
    EXPECT_EQ(light.state, CLight::STATE_FADING_UP);
    light.Update(0.25f);
    EXPECT_FLOAT_EQ(light.colour.r, 1.0f);
    EXPECT_EQ(light.state, CLight::STATE_ON);
}

TEST(CLightTest, RandomColourFlickerUsesOneValueForAllChannels) {
    platform::SeedRandom(7);
    const float k = static_cast<float>(platform::Random()) / 32767.0f;
    // Seeding again with 7 makes the light draw the same number that k was made from.
    platform::SeedRandom(7);
    CLight light;
    light.colourFlickerMode = CLight::FLICKER_RANDOM;
    light.colourFlickerMin = ColorValue{1.0f, 0.0f, 0.2f, 0.5f};
    light.colourFlickerMax = ColorValue{1.0f, 1.0f, 0.4f, 0.5f};
    light.Update(0.1f);
    EXPECT_FLOAT_EQ(light.colour.a, 0.0f);
    EXPECT_NEAR(light.colour.r, k, 1e-6f);
    EXPECT_NEAR(light.colour.g, 0.2f + 0.2f * k, 1e-6f);
    EXPECT_FLOAT_EQ(light.colour.b, 0.5f);
}

TEST(CLightTest, SetPositionMovesTheTranslationRow) {
    CLight light;
    float world[16];
    // Reading the world matrix clears the changed flag, so the flag seen below comes from
    // SetPosition.
    light.GetWorldMatrix(world);
    light.SetPosition(1, 2, 3);
    EXPECT_TRUE(light.IsChanged());
    light.GetWorldMatrix(world);
    EXPECT_FLOAT_EQ(world[12], 1.0f);
    EXPECT_FLOAT_EQ(world[14], 3.0f);
}
