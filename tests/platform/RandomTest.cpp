/*
 * Checks that SeedRandom fixes the sequence Random draws from shared state: known first values for
 * seed 1, and the same 100 values after reseeding.
 */
#include "platform/rand/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, MatchesTheClassicGeneratorSequence) {
    platform::SeedRandom(1);
    // The first values of the classic generator seeded with 1.
    EXPECT_EQ(platform::Random(), 41);
    EXPECT_EQ(platform::Random(), 18467);
    EXPECT_EQ(platform::Random(), 6334);
    EXPECT_EQ(platform::Random(), 26500);
}

TEST(RandomTest, SameSeedSameSequenceAndRange) {
    platform::SeedRandom(12345);
    int first[100];
    for (int& value : first) value = platform::Random();
    platform::SeedRandom(12345);
    // Each pass draws once, so the two runs stay in step; an extra draw would shift every later
    // comparison.
    for (int value : first) {
        const int again = platform::Random();
        EXPECT_EQ(again, value);
        EXPECT_GE(again, 0);
        EXPECT_LE(again, platform::RANDOM_MAX);
    }
}

}  // namespace
