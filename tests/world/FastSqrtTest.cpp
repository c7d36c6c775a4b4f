/*
 * Checks FastSqrt against std::sqrt: exact equality where the argument's low eight mantissa bits
 * are zero, and a relative tolerance elsewhere. The lookup tables are shared by the whole suite
 * and must be built before the first call.
 */
#include "world/FastSqrt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

class FastSqrtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFastSqrtTables(); }
};

TEST_F(FastSqrtTest, ExactRootsOfPowersAndTheRoundedRootOfTwo) {
    struct Case {
        float x;
        float root;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{4.0f, 2.0f}, Case{0.25f, 0.5f},
                          Case{2.0f, std::sqrt(2.0f)}, Case{1.0e6f, 1000.0f}, Case{1.0f / 1024.0f, 1.0f / 32.0f}}) {
        EXPECT_EQ(FastSqrt(c.x), c.root) << c.x;
    }
}

TEST_F(FastSqrtTest, EveryTableEntryIsTheRoundedRootOfItsArgument) {
    // Index i of the first half serves 2 x (1 + i / 32768), index 32768 + i
    // of the second 1 + i / 32768; the reference is the correctly rounded
    // single-precision root.
    for (uint32_t i = 0; i < 32768; ++i) {
        for (uint32_t base : {0x40000000u, 0x3F800000u}) {
            // The shift puts i in the top 15 of the 23 mantissa bits: i = 16384 gives 3.0 with the
            // first base and 1.5 with the second.
            const float x = std::bit_cast<float>(base | (i << 8));
            ASSERT_EQ(FastSqrt(x), std::sqrt(x)) << std::hex << (base | (i << 8));
        }
    }
}

TEST_F(FastSqrtTest, TheLowestEightMantissaBitsAreIgnored) {
    for (float x : {3.0f, 17.5f, 0.3f, 123456.0f}) {
        const uint32_t bits = std::bit_cast<uint32_t>(x) & ~0xFFu;
        const float expected = FastSqrt(std::bit_cast<float>(bits));
        for (uint32_t low : {1u, 0x7Fu, 0xFFu}) {
            EXPECT_EQ(FastSqrt(std::bit_cast<float>(bits | low)), expected) << x << " " << low;
        }
    }
}

TEST_F(FastSqrtTest, StaysWithinOnePartInThirtyThousandOverAWideRange) {
    // Both table halves and exponents far below and above 1.
    for (float x = 1.0e-6f; x < 1.0e9f; x *= 1.0137f) {
        // Dropping eight mantissa bits lowers x by less than one part in 32768, and its root by
        // about half that, which leaves room for rounding.
        const double exact = std::sqrt(static_cast<double>(x));
        EXPECT_NEAR(FastSqrt(x), exact, exact / 32768.0) << x;
    }
}

}  // namespace
