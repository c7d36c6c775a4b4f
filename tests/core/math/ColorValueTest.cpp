/*
 * Checks the conversion between a 32-bit ARGB word and four float channels, in both directions,
 * and the clamping that keeps channels within 0 to 1. Unpacking divides each byte by 255, packing
 * multiplies and truncates, and the round-trip test ties the two together. NaN is treated
 * differently by the two sides: packing turns it into 0, clamping keeps it.
 */
#include "core/math/ColorValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

struct UnpackCase {
    uint32_t argb;
    float a, r, g, b;
};

// The top byte is alpha, then red, green and blue: 0x80FF0000 has alpha 0x80 = 128, so 128 / 255,
// and full red.
TEST(ColorValueTest, FromARGBSplitsTheBytesAlphaFirst) {
    const UnpackCase cases[] = {
        {0x80FF0000u, 128.0f / 255.0f, 1.0f, 0.0f, 0.0f},
        {0xFFFFFFFFu, 1.0f, 1.0f, 1.0f, 1.0f},
        {0x00000000u, 0.0f, 0.0f, 0.0f, 0.0f},
        {0x01020304u, 1.0f / 255.0f, 2.0f / 255.0f, 3.0f / 255.0f, 4.0f / 255.0f},
    };
    for (const UnpackCase& c : cases) {
        SCOPED_TRACE(c.argb);
        ColorValue colour;
        ColorFromARGB(colour, c.argb);
        EXPECT_NEAR(colour.a, c.a, 1e-6f);
        EXPECT_NEAR(colour.r, c.r, 1e-6f);
        EXPECT_NEAR(colour.g, c.g, 1e-6f);
        EXPECT_NEAR(colour.b, c.b, 1e-6f);
        // The tolerance above would let a value slightly over 1 pass; this check does not.
        EXPECT_LE(colour.a, 1.0f);
    }
}

struct PackCase {
    const char* name;
    float a, r, g, b;
    uint32_t expected;
};

// Truncation, not rounding: 0.5 x 255 = 127.5 gives 127 = 0x7F, and 0.9999 x 255 = 254.97 gives
// 254 = 0xFE.
TEST(ColorValueTest, ToARGBTruncatesEachChannelIntoItsByte) {
    const PackCase cases[] = {
        {"white", 1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {"black transparent", 0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
        {"halves truncate", 1.0f, 0.5f, 0.0f, 1.0f, 0xFF7F00FFu},
        {"channel order", 0.25f, 0.0f, 1.0f, 0.0f, 0x3F00FF00u},
        {"just below one", 0.9999f, 0.0f, 0.0f, 0.0f, 0xFE000000u},
        // Out of range: each channel keeps to its own byte instead of
        // borrowing from or spilling into its neighbours.
        {"negative", 1.0f, -0.5f, 1.0f, 1.0f, 0xFF00FFFFu},
        {"above one", 0.0f, 2.0f, 0.0f, 0.0f, 0x00FF0000u},
        {"not a number", 1.0f, NOT_A_NUMBER, 1.0f, 1.0f, 0xFF00FFFFu},
        {"huge", 1e30f, 0.0f, -1e30f, 0.0f, 0xFF000000u},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorToARGB(c.a, c.r, c.g, c.b), c.expected);
        EXPECT_EQ(ColorToARGB(ColorValue{c.a, c.r, c.g, c.b}), c.expected);
    }
}

TEST(ColorValueTest, EveryByteSurvivesARoundTrip) {
    for (uint32_t value = 0; value < 256; ++value) {
        // Each byte takes all 256 values over the loop, with the channels mostly unequal so that a
        // swap shows: value 1 gives 0x01FE015B. Since packing truncates, a product falling just
        // below a whole number would come back one too low.
        const uint32_t word = value << 24 | (255 - value) << 16 | value << 8 | (value ^ 0x5A);
        ColorValue colour;
        ColorFromARGB(colour, word);
        EXPECT_EQ(ColorToARGB(colour), word) << value;
    }
}

// ClampUnit changes its argument in place. NaN is unequal even to itself, hence the isnan check.
TEST(ColorValueTest, ClampUnitKeepsNaN) {
    float low = -1.0f;
    float high = 2.0f;
    float inside = 0.25f;
    float nan = NOT_A_NUMBER;
    ClampUnit(low);
    ClampUnit(high);
    ClampUnit(inside);
    ClampUnit(nan);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 1.0f);
    EXPECT_EQ(inside, 0.25f);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(ColorValueTest, ChannelSettersClampOnlyTheirOwnChannel) {
    ColorValue colour{0.5f, 0.5f, 0.5f, 0.5f};
    colour.SetA(-0.5f);
    EXPECT_EQ(colour.a, 0.0f);
    colour.SetR(1.5f);
    EXPECT_EQ(colour.r, 1.0f);
    colour.SetG(0.25f);
    EXPECT_EQ(colour.g, 0.25f);
    colour.SetB(NOT_A_NUMBER);
    EXPECT_TRUE(std::isnan(colour.b));
    // Alpha and red still hold their clamped values after the later setters.
    EXPECT_EQ(colour.a, 0.0f);
    EXPECT_EQ(colour.r, 1.0f);
    colour.Set(2.0f, 0.5f, -1.0f, 0.75f);
    EXPECT_EQ(colour.a, 1.0f);
    EXPECT_EQ(colour.r, 0.5f);
    EXPECT_EQ(colour.g, 0.0f);
    EXPECT_EQ(colour.b, 0.75f);
}

}  // namespace
