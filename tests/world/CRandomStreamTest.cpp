/*
 * Checks a stream that takes 1,024 numbers from the shared generator when it is built, and the
 * dice rolled from it. Both tests get the expected numbers from GeneratorDraws first, then seed
 * the shared generator just before building the stream, since the constructor draws at once.
 */
#include "world/CRandomStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rand/Random.h"
#include "tests/support/GeneratorDraws.h"

namespace {

TEST(CRandomStreamTest, HoldsTheNextDrawsOfTheGeneratorAndWrapsAfter1024) {
    const std::vector<int32_t> expected = testsupport::GeneratorDraws(77, 1025);
    platform::SeedRandom(77);
    CRandomStream stream(20);
    EXPECT_EQ(stream.GetDifficulty(), 20);
    // The stream took exactly 1,024 draws.
    EXPECT_EQ(platform::Random(), expected[1024]);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(stream.Next(), expected[static_cast<size_t>(i)]) << i;
    // The 1,025th value read is the first one again.
    EXPECT_EQ(stream.Next(), expected[0]);
    EXPECT_EQ(stream.Next(), expected[1]);
}

TEST(CRandomStreamTest, RollsDiceFromTheStream) {
    const std::vector<int32_t> values = testsupport::GeneratorDraws(5, 6);
    struct Case {
        int32_t sides;
        int32_t count;
        int32_t expected;
        int drawn;
    };
    // A count of zero or less, or zero sides, gives 0 and reads nothing. One-sided dice still read
    // a value each, so 4d1 gives 4 and leaves values[4] next.
    const Case cases[] = {
        {6, 0, 0, 0},
        {6, -2, 0, 0},
        {0, 3, 0, 0},
        {1, 4, 4, 4},
        {20, 2, values[0] % 20 + 1 + values[1] % 20 + 1, 2},
    };
    for (const Case& c : cases) {
        platform::SeedRandom(5);
        CRandomStream stream(0);
        EXPECT_EQ(stream.RollDice(c.sides, c.count), c.expected) << c.count << "d" << c.sides;
        EXPECT_EQ(stream.Next(), values[static_cast<size_t>(c.drawn)]) << c.count << "d" << c.sides;
    }
}

}  // namespace
