/*
 * Checks how a merchant's price is made from an item value and a factor, and which factors are
 * accepted at all.
 */
#include "core/NamedCharacterRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(NamedCharacterRecordTest, AMerchantsPriceIsCutTowardZeroAndKeptWithinTheIntegers) {
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
    struct Case {
        uint32_t value;
        float factor;
        int32_t price;
    };
    // 150 x 0.33 is 49.5 and gives 49. 3000000 x 1000 is beyond int32_t and gives its maximum,
    // while a negative or NaN product gives 0.
    const Case cases[] = {
        {150, 0.33f, 49},          {200, 1.5f, 300},     {7, 0.0f, 0},
        {4000000000u, 1.0f, MOST}, {3000000, 1000.0f, MOST}, {100, -2.0f, 0},
        {100, notANumber, 0},      {100, infinite, MOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " x " << c.factor);
        EXPECT_EQ(MerchantPrice(c.value, c.factor), c.price);
    }
}

TEST(NamedCharacterRecordTest, OnlyFactorsFromNoneToAHundredAreAMerchants) {
    EXPECT_TRUE(IsMerchantFactor(0.0f));
    EXPECT_TRUE(IsMerchantFactor(4.0f));
    // Both ends of the range are included.
    EXPECT_TRUE(IsMerchantFactor(MAX_MERCHANT_FACTOR));
    EXPECT_FALSE(IsMerchantFactor(-0.5f));
    EXPECT_FALSE(IsMerchantFactor(100.5f));
    // Every ordered comparison with NaN is false, so a test that only rejects values below or
    // above the limits would let it through.
    EXPECT_FALSE(IsMerchantFactor(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(IsMerchantFactor(std::numeric_limits<float>::infinity()));
}

}  // namespace
