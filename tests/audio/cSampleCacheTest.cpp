/*
 * Checks the cache that lets several sounds share the bytes of one file. Two counts are exercised:
 * holders, raised by Load and lowered by Release, and players, raised by BeginPlaying and lowered
 * by EndPlaying. The files are written below a fresh working folder, under the Data/Sound path the
 * cache reads from.
 */
#include "audio/cSampleCache.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

class cSampleCacheTest : public ::testing::Test {
protected:
    void Write(const std::string& name, size_t size) {
        ASSERT_TRUE(forge::WriteFile(dir.File("Data/Sound/" + name), std::vector<uint8_t>(size, 0x5A)));
    }
    testsupport::TempDir dir{true};
    cSampleCache cache;
};

TEST_F(cSampleCacheTest, SoundsOfOneFileShareOneImageFreedWithItsLastHolder) {
    Write("door.wav", 300);
    const std::span<const uint8_t> first = cache.Load("door.wav");
    const std::span<const uint8_t> second = cache.Load("door.wav");
    ASSERT_EQ(first.size(), 300u);
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(cache.GetEntryCount(), 1);
    EXPECT_EQ(cache.GetFileSize("door.wav"), 300u);
    // The first release lowers the holder count from 2 to 1 and the image stays; the second frees
    // it. The third call passes an address the cache no longer knows, which it only compares and
    // reports as false.
    EXPECT_TRUE(cache.Release(first.data()));
    EXPECT_EQ(cache.GetEntryCount(), 1);
    EXPECT_TRUE(cache.Release(second.data()));
    EXPECT_EQ(cache.GetEntryCount(), 0);
    EXPECT_FALSE(cache.Release(first.data()));
}

TEST_F(cSampleCacheTest, AtMostTwoSoundsPlayOneFile) {
    Write("step.wav", 64);
    ASSERT_FALSE(cache.Load("step.wav").empty());
    // Ending without a matching begin is refused, so the player count cannot fall below zero.
    EXPECT_FALSE(cache.EndPlaying("step.wav"));
    EXPECT_TRUE(cache.BeginPlaying("step.wav"));
    EXPECT_TRUE(cache.BeginPlaying("step.wav"));
    EXPECT_FALSE(cache.BeginPlaying("step.wav"));
    // Giving back one of the two places lets the next BeginPlaying succeed.
    EXPECT_TRUE(cache.EndPlaying("step.wav"));
    EXPECT_TRUE(cache.BeginPlaying("step.wav"));
    EXPECT_FALSE(cache.BeginPlaying("missing.wav"));
    EXPECT_FALSE(cache.EndPlaying("missing.wav"));
}

TEST_F(cSampleCacheTest, AnImageTheCacheDoesNotHoldIsNotFreed) {
    Write("a.wav", 16);
    ASSERT_FALSE(cache.Load("a.wav").empty());
    const uint8_t own[4] = {};
    EXPECT_FALSE(cache.Release(own));
    EXPECT_FALSE(cache.Release(nullptr));
    EXPECT_EQ(cache.GetEntryCount(), 1);
}

// Entries are told apart by the exact spelling of the name, while the file itself is found in
// either case. The price is a second image of the same bytes.
TEST_F(cSampleCacheTest, NamesInTwoLetterCasesMakeTwoEntries) {
    Write("bell.wav", 32);
    const std::span<const uint8_t> lower = cache.Load("bell.wav");
    const std::span<const uint8_t> upper = cache.Load("Bell.wav");
    ASSERT_FALSE(lower.empty());
    ASSERT_FALSE(upper.empty());
    EXPECT_NE(lower.data(), upper.data());
    EXPECT_EQ(cache.GetEntryCount(), 2);
}

TEST_F(cSampleCacheTest, MissingEmptyAndUnsafeFilesGiveNoImage) {
    Write("empty.wav", 0);
    // This file really exists two folders above Data/Sound, so an empty result for the climbing
    // paths comes from the refusal and not from a missing file.
    ASSERT_TRUE(forge::WriteFile(dir.File("secret.wav"), std::vector<uint8_t>(8, 1)));
    testsupport::LogCapture log;
    const std::string longName(400, 'x');
    for (const char* name : {"missing.wav", "empty.wav", "..\\..\\secret.wav", "../../secret.wav", longName.c_str()}) {
        EXPECT_TRUE(cache.Load(name).empty()) << name;
    }
    EXPECT_EQ(cache.GetEntryCount(), 0);
    EXPECT_TRUE(log.Contains("refused file name"));
    EXPECT_TRUE(log.Contains("sound file name too long"));
    EXPECT_EQ(cache.GetFileSize(longName.c_str()), 0u);
}

TEST_F(cSampleCacheTest, FreeAllEmptiesTheCacheWhateverTheCounts) {
    Write("a.wav", 16);
    ASSERT_FALSE(cache.Load("a.wav").empty());
    // One holder and one player are still counted here; FreeAll drops the entry all the same, and
    // the later EndPlaying finds nothing to lower.
    ASSERT_TRUE(cache.BeginPlaying("a.wav"));
    cache.FreeAll();
    EXPECT_EQ(cache.GetEntryCount(), 0);
    EXPECT_FALSE(cache.EndPlaying("a.wav"));
}

}  // namespace
