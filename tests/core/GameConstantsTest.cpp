/*
 * Checks the angle conversion factors against each other and known values, and ClampColor against
 * ordinary, infinite and NaN components.
 */
#include "core/GameConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(GameConstantsTest, AngleFactors) {
    EXPECT_FLOAT_EQ(TWO_PI, 6.2831855f);
    EXPECT_FLOAT_EQ(180.0f * DEGREES_TO_RADIANS, GAME_PI);
    EXPECT_FLOAT_EQ(RADIANS_TO_DEGREES, 57.29578f);
    EXPECT_NEAR(DEGREES_TO_RADIANS * RADIANS_TO_DEGREES, 1.0f, 1e-6f);
}

TEST(GameConstantsTest, ClampColorKeepsEveryComponentInsideZeroToOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float r, g, b, a;
        float expectedR, expectedG, expectedB, expectedA;
    };
    // NaN is no number to clamp, so it must become 0, while infinity becomes 1 and a tiny negative
    // such as -1e-30 becomes 0.
    const Case cases[] = {
        {-1.0f, 0.5f, 2.0f, nan, 0.0f, 0.5f, 1.0f, 0.0f},
        {nan, nan, nan, 0.25f, 0.0f, 0.0f, 0.0f, 0.25f},
        {inf, -inf, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {1.0000001f, -0.0f, 0.999f, -1e-30f, 1.0f, 0.0f, 0.999f, 0.0f},
    };
    for (const Case& c : cases) {
        ColorValue colour{0.5f, 0.5f, 0.5f, 0.5f};
        ClampColor(colour, c.r, c.g, c.b, c.a);
        EXPECT_EQ(colour.r, c.expectedR);
        EXPECT_EQ(colour.g, c.expectedG);
        EXPECT_EQ(colour.b, c.expectedB);
        EXPECT_EQ(colour.a, c.expectedA);
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so only the sign bit shows that the last row's
        // -0.0 came out positive.
        EXPECT_FALSE(std::signbit(colour.g));
    }
}

}  // namespace
