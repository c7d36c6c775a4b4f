/*
 * Checks how a marker map file copes with damaged input. Each test builds a good map with
 * MakeLMMFile, changes single words at known offsets and reads the result from memory. Faults in
 * the header, the directories or the marker positions make the whole read fail and leave the map
 * empty. A fault inside one encounter appears only when GetEncounter asks for it and leaves the
 * rest usable.
 */
#include "world/markers/CMarkerMapFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "tests/support/ByteFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/MakeLMMFile.h"

namespace {

// Hostile ".lmm" files: each is a good map with one field broken. The read
// fails with a log line, keeps nothing, and no read strays past the file.
TEST(CMarkerMapFileTest, BrokenFilesAreRefusedWithALogLine) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("data") && platform::MakeDirectory("data/lmm"));
    // At x 10 and x 300 the markers fall into two partitions, giving the file two directory
    // entries.
    const std::vector<sMarkerRecord> markers = {forge::MakeTreasureMarker({10, 10, 0}, 1),
                                                forge::MakeTreasureMarker({300, 10, 0}, 2)};
    const std::vector<sEncounterRecord> encounters = {forge::MakeEncounter("pair", {5, 6}, {}, 4)};
    ASSERT_TRUE(MakeLMMFile("data/lmm/good.lmm", markers.data(), 2, encounters.data(), 1, 0, 0, 0));
    const std::vector<uint8_t> good = testsupport::ReadFileBytes("data/lmm/good.lmm");
    // Two partitions, two markers, one encounter of two members.
    const size_t encounterDirectory = 584 + 16 + 2 * 133;
    const size_t encounter = encounterDirectory + 8;
    // All patch offsets below rest on this layout; if the writer changes, the test stops here
    // instead of damaging the wrong field.
    ASSERT_EQ(good.size(), encounter + 3 * 56);
    CMarkerMapFile check;
    // The untouched file must be accepted, so that each refusal below is due to its patch alone.
    ASSERT_TRUE(check.Read(good));
    const size_t firstMarker = 584 + 16;
    // Written as raw bit patterns because PutWord stores whole 32-bit words.
    constexpr uint32_t NOT_A_NUMBER = 0x7FC00000u;
    constexpr uint32_t MINUS_1E34 = 0xF7F684DFu;  // -1.0e34

    constexpr size_t ALL = SIZE_MAX;
    struct Case {
        // The file is first cut to "keep" bytes, then each patch writes a word at its offset.
        // "log" is the part of the message that must appear, which shows that the intended check
        // refused the file.
        const char* what;
        size_t keep;
        std::vector<std::pair<size_t, uint32_t>> patches;
        const char* log;
    };
    // Some counts are chosen to overflow. The three grid counts multiply to 2^31 * 2^31 * 4 =
    // 2^64, which is 0 in 64 bits, and 0x20000000 encounters of 8 bytes come to 2^32, which is 0
    // in 32 bits. A size check on the wrapped product would let both through.
    const Case cases[] = {
        {"empty", 0, {}, "shorter than its header"},
        {"cut in the header", 583, {}, "shorter than its header"},
        {"version 2", ALL, {{0, 2}}, "Invalid .lmm version number."},
        {"version 4", ALL, {{0, 4}}, "Invalid .lmm version number."},
        {"partition size zero", ALL, {{540, 0}}, "partition size"},
        {"more partitions than the file holds", ALL, {{556, 0x100000}}, "partition directory"},
        {"partition count wraps", ALL, {{552, 0x80000000}, {556, 0x80000000}, {560, 4}}, "partition directory"},
        {"cut in the directory", 590, {}, "partition directory"},
        {"markers beyond the file", ALL, {{588, 50}}, "partition's markers"},
        {"marker offset beyond the file", ALL, {{584, 0xFFFFFF00}}, "partition's markers"},
        {"encounter directory beyond the file", ALL, {{568, 0x00FFFFFF}}, "encounter directory"},
        {"more encounters than the file holds", ALL, {{564, 0x20000000}}, "encounter directory"},
        {"encounter beyond the file", ALL, {{encounterDirectory, 0xFFFFFFF0}}, "lies past the end"},
        {"a marker's height not a number", ALL, {{firstMarker + 8, NOT_A_NUMBER}}, "marker's position"},
        {"a marker beyond the range of an int", ALL, {{firstMarker + 133, MINUS_1E34}}, "marker's position"},
        {"the camera not a number", ALL, {{572, NOT_A_NUMBER}}, "camera's position"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.keep != ALL) bytes.resize(c.keep);
        for (const auto& [offset, value] : c.patches) testsupport::PutWord(bytes, offset, value);
        testsupport::LogCapture log;
        CMarkerMapFile map;
        EXPECT_FALSE(map.Read(bytes)) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        // A failed read must leave no counts behind, and a position that was valid in the good
        // file must find no partition.
        EXPECT_EQ(map.GetPartitionCount(), 0u) << c.what;
        EXPECT_EQ(map.GetEncounterCount(), 0u) << c.what;
        EXPECT_EQ(map.FindPartition({10, 10, 0}), -1) << c.what;
    }
    CMarkerMapFile missing;
    EXPECT_FALSE(missing.Load("nothere.lmm"));
}

// An encounter whose members do not fit is refused when it is asked for;
// the map and its other encounters stay usable.
TEST(CMarkerMapFileTest, AnEncounterWhoseMembersDoNotFitIsRefusedAlone) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("data") && platform::MakeDirectory("data/lmm"));
    const sMarkerRecord marker = forge::MakeTreasureMarker({10, 10, 0}, 1);
    const std::vector<sEncounterRecord> encounters = {forge::MakeEncounter("first", {5}, {}, 4),
                                                      forge::MakeEncounter("second", {5, 6}, {}, 4)};
    ASSERT_TRUE(MakeLMMFile("data/lmm/good.lmm", &marker, 1, encounters.data(), 2, 0, 0, 0));
    const std::vector<uint8_t> good = testsupport::ReadFileBytes("data/lmm/good.lmm");
    // The second encounter is last in the file: its record and two members make three blocks of 56
    // bytes.
    const size_t second = good.size() - 3 * 56;
    struct Case {
        const char* what;
        size_t keep;
        uint32_t members;
        std::vector<std::pair<size_t, uint32_t>> patches;
        const char* log;
    };
    // Positions that are not a number or lie beyond the range of an int.
    constexpr uint32_t NOT_A_NUMBER = 0x7FC00000u;
    constexpr uint32_t PLUS_1E34 = 0x77F684DFu;
    // Skips the encounter's own record and its first member.
    const size_t secondMember = second + 56 + 56;
    // A count of 0x80000000 times 56 bytes is 0 in 32 bits, so the limit of 12 has to be tested on
    // the count itself. The third case keeps the record and one member although the count says
    // two.
    const Case cases[] = {
        {"thirteen members", good.size(), 13, {}, "encounter 1 has 13 members, more than 12"},
        {"a member count that wraps", good.size(), 0x80000000u, {}, "more than 12"},
        {"members beyond the file", second + 2 * 56, 2, {}, "members of encounter 1 run past the end"},
        {"its point not a number", good.size(), 2, {{second + 48, NOT_A_NUMBER}}, "encounter 1 or one of its members"},
        {"a member far away", good.size(), 2, {{secondMember + 27, PLUS_1E34}}, "encounter 1 or one of its members"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.keep));
        // The count is written in every case; where it is 2, this repeats the value already there.
        testsupport::PutWord(bytes, second + 30, c.members);
        for (const auto& [offset, value] : c.patches) testsupport::PutWord(bytes, offset, value);
        CMarkerMapFile map;
        // The read succeeds in every case, because members are examined only when their encounter
        // is requested.
        ASSERT_TRUE(map.Read(bytes));
        EXPECT_EQ(map.GetEncounterCount(), 2u);
        sEncounterRecord record;
        // The name marks the caller's record: a refused encounter must leave it as it was, without
        // a partial copy.
        record.SetName("KEPT");
        testsupport::LogCapture log;
        EXPECT_FALSE(map.GetEncounter(1, record));
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(record.GetName(), "KEPT");
        // The encounter before the damaged one still reads correctly from the same map.
        ASSERT_TRUE(map.GetEncounter(0, record));
        EXPECT_EQ(record.GetName(), "first");
        EXPECT_EQ(map.GetMarkerCount(0), 1u);
    }
}

TEST(CMarkerMapFileTest, AGridWithNoPartitionsFindsNothing) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("data") && platform::MakeDirectory("data/lmm"));
    const sMarkerRecord marker = forge::MakeTreasureMarker({10, 10, 0}, 1);
    ASSERT_TRUE(MakeLMMFile("data/lmm/flat.lmm", &marker, 1, nullptr, 0, 0, 0, 0));
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes("data/lmm/flat.lmm");
    // Zero along one axis makes the product of the grid counts zero, though the directory and
    // marker bytes are still in the file.
    testsupport::PutWord(bytes, 560, 0);  // nz = 0
    CMarkerMapFile map;
    // An empty grid is accepted, unlike a partition size of zero, so the lookups have to cope with
    // it.
    ASSERT_TRUE(map.Read(bytes));
    EXPECT_EQ(map.GetPartitionCount(), 0u);
    EXPECT_EQ(map.FindPartition({10, 10, 0}), -1);
    // Index 0 is already out of range here and answers with no markers and a null pointer.
    EXPECT_EQ(map.GetMarkerCount(0), 0u);
    EXPECT_EQ(map.GetMarkerBytes(0), nullptr);
}

}  // namespace
