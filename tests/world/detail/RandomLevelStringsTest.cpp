/*
 * Checks how tile texts are split into lines, numbered without duplicates and joined into one
 * block. The number of a text is its place in order of first entry.
 */
#include "world/detail/RandomLevelStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RandomLevelStringsTest, TileLinesKeepTheirLineFeedAndAreBounded) {
    const std::string longLine(40, 'x');
    // A carriage return is dropped, a blank line stays as a lone line feed, 40 characters are cut
    // to 30, and the unended last line gains its line feed.
    const std::vector<std::string> lines =
        RandomLevelStrings::SplitTileLines("Chest\r\nOld door\n\n" + longLine + "\nlast");
    EXPECT_EQ(lines, (std::vector<std::string>{"Chest\n", "Old door\n", "\n", std::string(30, 'x') + "\n", "last\n"}));

    std::string many;
    for (int i = 0; i < 1030; ++i) many += "s" + std::to_string(i) + "\n";
    const std::vector<std::string> bounded = RandomLevelStrings::SplitTileLines(many);
    ASSERT_EQ(bounded.size(), 1024u);
    // Lines s0 to s1023 are kept and the remaining six are dropped from the end.
    EXPECT_EQ(bounded.back(), "s1023\n");
    EXPECT_TRUE(RandomLevelStrings::SplitTileLines("").empty());
}

TEST(RandomLevelStringsTest, EqualTextsShareOneNumber) {
    RandomLevelStrings strings;
    EXPECT_EQ(strings.Enter("Chest\n"), 0);
    EXPECT_EQ(strings.Enter("Door\n"), 1);
    EXPECT_EQ(strings.Enter("Chest\n"), 0);
    EXPECT_EQ(strings.GetCount(), 2u);
    // Blank and unended texts would shift the numbers the level reads.
    EXPECT_EQ(strings.Enter("\n"), RandomLevelStrings::NO_TEXT);
    EXPECT_EQ(strings.Enter("\r\n"), RandomLevelStrings::NO_TEXT);
    EXPECT_EQ(strings.Enter("Chest"), RandomLevelStrings::NO_TEXT);
    // With its line feed this text has 1024 characters, which is too long to be entered.
    EXPECT_EQ(strings.Enter(std::string(1023, 'y') + "\n"), RandomLevelStrings::NO_TEXT);
    EXPECT_EQ(strings.GetCount(), 2u);
}

TEST(RandomLevelStringsTest, StopsAtItsLimitButStillFindsHeldTexts) {
    RandomLevelStrings strings;
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(strings.Enter("t" + std::to_string(i) + "\n"), i);
    EXPECT_EQ(strings.Enter("one more\n"), RandomLevelStrings::NO_TEXT);
    // A held text must be looked up before the limit is tested, or a full table would refuse texts
    // it already has.
    EXPECT_EQ(strings.Enter("t1023\n"), 1023);
}

TEST(RandomLevelStringsTest, TheLastStringEndsWithAZeroByte) {
    RandomLevelStrings strings;
    EXPECT_EQ(strings.Serialize(), "");
    strings.Enter("Chest\n");
    strings.Enter("Door\n");
    // The zero byte takes the place of the last line feed: 6 + 4 + 1 = 11 bytes. The length is
    // passed because the constructor would otherwise stop at that zero.
    EXPECT_EQ(strings.Serialize(), std::string("Chest\nDoor\0", 11));
}

}  // namespace
