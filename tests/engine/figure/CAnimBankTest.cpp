/*
 * Tests the bank that packs many animation clips into one file behind an index of names. Banks are
 * built in memory by the forge writers, then either written to disk and opened by path or handed
 * to Load as bytes. A clip is found by name, returned as a span and parsed by NatReader, which
 * shows that the span starts at the right place. The damaged banks rely on the layout used here:
 * an 8-byte header, then 56 bytes per index entry, then the clips.
 */
#include "engine/figure/CAnimBank.h"

#include <gtest/gtest.h>

#include "engine/figure/NatReader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"

namespace {

// The tests write this file as data/anims/arracat/arr.cnb, so opening it also requires that the
// path is found regardless of letter case.
const char kBank[] = "./Data/Anims/arracat/arr.cnb";

// The bone name and the time of the last key act as a fingerprint, so a test can tell which clip
// it was given.
std::vector<uint8_t> Clip(const std::string& bone, float lastTime) {
    forge::NatAnimationDesc animation;
    forge::NatKeyDesc first;
    forge::NatKeyDesc last;
    last.time = lastTime;
    animation.tracks.push_back({bone, {first, last}, false, 0.0f});
    return forge::WriteNabClip(animation);
}

TEST(CAnimBankTest, FindsClipsWithoutRegardToCaseAndReadsThemInPlace) {
    testsupport::TempDir dir(true);
    const std::vector<forge::AnimBankClip> clips = {
        {"arridle.nab", Clip("idlebone", 100.0f)},
        {"arrwalk.nab", Clip("walkbone", 200.0f)},
        {"ARRIDLE.NAB", Clip("shadowed", 300.0f)},
    };
    ASSERT_TRUE(forge::WriteFile("data/anims/arracat/arr.cnb", forge::WriteAnimBank(clips, 77)));

    CAnimBank bank;
    ASSERT_TRUE(bank.Open(kBank));
    EXPECT_EQ(bank.GetEntryCount(), 3u);
    EXPECT_EQ(bank.GetSecondWord(), 77u);
    EXPECT_TRUE(bank.Contains("ARRIDLE.NAB"));
    EXPECT_TRUE(bank.Contains("ArrWalk.nab"));
    EXPECT_FALSE(bank.Contains("arrdeath.nab"));
    // A name that is only the beginning of an entry's name must not match.
    EXPECT_FALSE(bank.Contains("arridle.na"));
    EXPECT_EQ(bank.FindEntry("arrdeath.nab"), -1);
    // A name found twice is found at its first entry.
    EXPECT_EQ(bank.FindEntry("ARRIDLE.NAB"), 8 + 3 * 56);

    // Runs twice because seeking must not use anything up: the second pass has to find the same
    // clip from its start.
    for (int pass = 0; pass < 2; ++pass) {
        std::span<const uint8_t> clip;
        ASSERT_TRUE(bank.Seek("arrwalk.nab", clip));
        ASSERT_FALSE(clip.empty());
        EXPECT_EQ(clip[0], 'N');
        NatReader reader;
        ASSERT_TRUE(reader.Read(clip, NAT_SECTION_ANIMATION)) << reader.GetErrorText();
        ASSERT_EQ(reader.Tracks().size(), 1u);
        EXPECT_EQ(reader.Tracks()[0].boneId, BoneNameHash("walkbone"));
        EXPECT_EQ(reader.Tracks()[0].times.back(), 200.0f);
    }
    std::span<const uint8_t> none;
    EXPECT_FALSE(bank.Seek("arrdeath.nab", none));
    // A clip the bank lacks reads as a file that cannot be opened.
    NatReader reader;
    EXPECT_FALSE(reader.Read(nullptr, NAT_SECTION_ANIMATION));
    EXPECT_EQ(std::string(reader.GetErrorText()).substr(std::string(reader.GetErrorText()).find("line")),
              "line 1): Unable to open file");

    bank.Close();
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_FALSE(bank.Contains("arridle.nab"));
}

TEST(CAnimBankTest, EmptyAndMissingBanksContainNothing) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteFile("data/anims/arracat/arr.cnb", forge::WriteAnimBank({})));
    CAnimBank bank;
    // An empty bank still opens successfully, and only a missing file makes Open fail. Lookups
    // answer no in both cases.
    EXPECT_TRUE(bank.Open(kBank));
    EXPECT_EQ(bank.GetEntryCount(), 0u);
    EXPECT_FALSE(bank.Contains("arridle.nab"));

    CAnimBank missing;
    EXPECT_FALSE(missing.Open("./Data/Anims/none/none.cnb"));
    EXPECT_FALSE(missing.Contains("arridle.nab"));
    std::span<const uint8_t> clip;
    EXPECT_FALSE(missing.Seek("arridle.nab", clip));
}

TEST(CAnimBankTest, CutHeaderOrIndexLeavesTheBankEmptyWithALogLine) {
    const std::vector<uint8_t> whole = forge::WriteAnimBank({{"a.nab", Clip("a", 10.0f)}, {"b.nab", Clip("b", 10.0f)}});
    // With two entries the index ends at byte 120. The cuts fall inside the header, right after
    // it, after one entry, and at 119, a single byte short of a complete index.
    const size_t cuts[] = {0, 3, 7, 8, 8 + 56, 8 + 2 * 56 - 1};
    for (size_t cut : cuts) {
        testsupport::LogCapture log;
        CAnimBank bank;
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_FALSE(bank.Load(bytes, "arr.cnb")) << cut;
        EXPECT_EQ(bank.GetEntryCount(), 0u) << cut;
        EXPECT_FALSE(bank.Contains("a.nab")) << cut;
        EXPECT_TRUE(log.Contains("CAnimBank::Open : (ERROR) : header or index cut short in arr.cnb")) << cut;
    }
    // An entry count far beyond the file is caught the same way.
    std::vector<uint8_t> huge = whole;
    // Sets the highest byte of the little-endian entry count, turning 2 into 0x7F000002. At 56
    // bytes each that index would be over 100 GB, so the count has to be checked against the file
    // size before it is used.
    huge[3] = 0x7F;
    CAnimBank bank;
    EXPECT_FALSE(bank.Load(huge, "arr.cnb"));
    EXPECT_EQ(bank.GetEntryCount(), 0u);
}

TEST(CAnimBankTest, AnOffsetPastTheEndIsNotHandedOut) {
    std::vector<uint8_t> bytes = forge::WriteAnimBank({{"a.nab", Clip("a", 10.0f)}});
    const uint32_t pastEnd = static_cast<uint32_t>(bytes.size()) + 1;
    // The last 4 bytes of an index entry hold the clip's offset, lowest byte first. The bank still
    // loads and still lists the name, so Seek is where the bad offset has to be refused.
    for (int i = 0; i < 4; ++i) bytes[8 + 52 + i] = static_cast<uint8_t>(pastEnd >> (8 * i));
    CAnimBank bank;
    ASSERT_TRUE(bank.Load(bytes, "arr.cnb"));
    EXPECT_TRUE(bank.Contains("a.nab"));
    std::span<const uint8_t> clip;
    EXPECT_FALSE(bank.Seek("a.nab", clip));
}

}  // namespace
