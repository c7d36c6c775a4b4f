/*
 * Writes marker map files from records in memory and checks them twice, as raw bytes at fixed
 * offsets and through the reader that loads them back. One fixture builds and loads whatever
 * records a test gives it, and a derived one starts from a level of nine markers and one
 * encounter. The partition size is shared by later builds, so the teardown puts back 240 on each
 * axis. The last test covers the packing of a partition and an index into one marker key.
 */
#include "world/MakeLMMFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "tests/support/ByteFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/CMarkerMapFile.h"
#include "world/markers/MarkerKey.h"

namespace {

namespace layout = marker_map_layout;
using testsupport::GetFloat;
using testsupport::GetWord;

// The output folder must exist before a build, since the writer does not make it: the test of bad
// inputs relies on a missing folder being an error.
class MakeLMMFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::MakeDirectory("data") && platform::MakeDirectory("data/lmm")); }
    // Runs after a failed test too, so a size of 0 set by one test cannot spoil the next.
    void TearDown() override { SetMarkerPartitionSize(240.0f, 240.0f, 240.0f); }

    // Writes the file by its path and loads it by its bare name. The load is skipped when the
    // write fails, so false means that either step failed. The camera position 11, 22, 33 is fixed
    // so that tests can look for it in the file and in the map.
    bool Build(const std::vector<sMarkerRecord>& markers, const std::vector<sEncounterRecord>& encounters) {
        return MakeLMMFile("data/lmm/level.lmm", markers.data(), static_cast<uint32_t>(markers.size()),
                           encounters.data(), static_cast<uint32_t>(encounters.size()), 11.0f, 22.0f, 33.0f) &&
               map.Load("level.lmm");
    }

    testsupport::TempDir dir{true};
    CMarkerMapFile map;
};

// A level with one marker of each kind that matters and one encounter.
class LevelMarkersTest : public MakeLMMFileTest {
protected:
    void SetUp() override {
        MakeLMMFileTest::SetUp();
        // The order of this list matters: the read-back test names markers by their position in
        // it. The positions span 10 to 450 in x and y and 0 to 100 in z, which gives a grid of 2 x
        // 2 x 1 partitions of 240.
        markers = {
            forge::MakeActorStartMarker({10, 10, 10}, 90, 2),
            forge::MakePathNodeMarker({100, 50, 0}, 1, {2}),
            forge::MakePathNodeMarker({300, 50, 0}, 2, {1}),
            forge::MakeDoorMarker({200, 50, 0}, "2ZZ   15", 1, 2, true),
            forge::MakeContainerMarker({50, 300, 0}, "1ZZ    3", 7, 0),
            forge::MakeTreasureMarker({400, 400, 0}, 12),
            forge::MakeLightMarker({250, 250, 100}, 1, 10.0f, 0xFF808080u),
            forge::MakeEncounterMarker({450, 100, 0}, 0, 50),
            forge::MakeEncounterAreaMarker({100, 450, 0}, true, {0}),
        };
        encounters = {forge::MakeEncounter("orcs", {5, 6}, {{440, 90, 0}, {460, 110, 0}}, 12)};
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on a loaded map.
        ASSERT_TRUE(Build(markers, encounters));
    }

    std::vector<sMarkerRecord> markers;
    std::vector<sEncounterRecord> encounters;
};

TEST_F(LevelMarkersTest, HeaderAndDirectoriesFollowTheGrid) {
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("data/lmm/level.lmm");
    // The sum follows the file's layout: 584 bytes of header, 8 per partition, 133 per marker, 8
    // for the one encounter's directory entry, then 56 for the encounter and 56 for each of its
    // two members. In total 1989 bytes.
    ASSERT_EQ(bytes.size(), 584u + 4 * 8 + 9 * 133 + 8 + 3 * 56);
    EXPECT_EQ(GetWord(bytes, 0), 3u);
    // Box corner 0 is the maximum, corner 6 the minimum.
    EXPECT_EQ(GetFloat(bytes, 132), 480.0f);
    EXPECT_EQ(GetFloat(bytes, 136), 480.0f);
    EXPECT_EQ(GetFloat(bytes, 140), 240.0f);
    // Corners take 12 bytes each (three floats), so corner 6 starts 6 x 12 = 72 bytes after corner
    // 0.
    EXPECT_EQ(GetFloat(bytes, 132 + 72), 0.0f);
    EXPECT_EQ(GetFloat(bytes, 540), 240.0f);
    EXPECT_EQ(GetFloat(bytes, 548), 240.0f);
    EXPECT_EQ(GetWord(bytes, 552), 2u);
    EXPECT_EQ(GetWord(bytes, 556), 2u);
    EXPECT_EQ(GetWord(bytes, 560), 1u);
    EXPECT_EQ(GetWord(bytes, 564), 1u);
    // Where the encounter directory starts: 584 + 4 x 8 + 9 x 133 = 1813, right behind the last
    // marker.
    EXPECT_EQ(GetWord(bytes, 568), 1813u);
    EXPECT_EQ(GetFloat(bytes, 572), 11.0f);
    EXPECT_EQ(GetFloat(bytes, 580), 33.0f);
    // Offset and marker count per partition. The first offset is 584 + 4 x 8 = 616; each next one
    // adds the markers before it, as in 616 + 3 x 133 = 1015 and 1015 + 2 x 133 = 1281.
    const uint32_t directory[4][2] = {{616, 3}, {1015, 2}, {1281, 2}, {1547, 2}};
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(GetWord(bytes, 584 + 8 * p), directory[p][0]) << p;
        EXPECT_EQ(GetWord(bytes, 588 + 8 * p), directory[p][1]) << p;
    }
    // The encounter's entry holds the offset of its record, 1813 + 8 = 1821, and then its number
    // of members.
    EXPECT_EQ(GetWord(bytes, 1813), 1821u);
    EXPECT_EQ(GetWord(bytes, 1817), 2u);
}

TEST_F(LevelMarkersTest, MarkersReadBackInReverseOrderWithinTheirPartition) {
    EXPECT_EQ(map.GetPartitionCount(), 4u);
    // Input positions of each partition's markers, newest first.
    const std::vector<std::vector<size_t>> expected = {{3, 1, 0}, {8, 4}, {7, 2}, {6, 5}};
    for (uint32_t p = 0; p < 4; ++p) {
        ASSERT_EQ(map.GetMarkerCount(p), expected[p].size()) << p;
        for (uint32_t m = 0; m < expected[p].size(); ++m) {
            sMarkerRecord record;
            ASSERT_TRUE(map.GetMarker(p, m, record));
            const sMarkerRecord& input = markers[expected[p][m]];
            // Compares the whole 133-byte record, so a field that no accessor reads is covered as
            // well.
            EXPECT_EQ(std::vector<uint8_t>(record.bytes, record.bytes + 133),
                      std::vector<uint8_t>(input.bytes, input.bytes + 133))
                << "partition " << p << " marker " << m;
        }
    }
    sMarkerRecord none;
    // Partition 0 has three markers and the map four partitions, so index 3 and partition 4 are
    // each the first value out of range.
    EXPECT_FALSE(map.GetMarker(0, 3, none));
    EXPECT_FALSE(map.GetMarker(4, 0, none));
    EXPECT_EQ(map.FindPartition({300, 300, 0}), 3);
    EXPECT_EQ(map.FindPartition({10, 300, 0}), 1);
    // x 500 is past the grid's bound of 480, and z 300 on the next line is past 240; both give -1
    // and not the nearest partition.
    EXPECT_EQ(map.FindPartition({500, 10, 0}), -1);
    EXPECT_EQ(map.FindPartition({10, 10, 300}), -1);
    EXPECT_EQ(map.GetCameraPosition().y, 22.0f);
}

TEST_F(LevelMarkersTest, TypedAccessorsReadEachKindsFields) {
    // The pairs of numbers below follow the reversed order within a partition: the start point was
    // added first and so comes last, at index 2 of partition 0.
    sMarkerRecord start, node, door, container, light, area, encounter, treasure;
    ASSERT_TRUE(map.GetMarker(0, 2, start));
    ASSERT_TRUE(map.GetMarker(0, 1, node));
    ASSERT_TRUE(map.GetMarker(0, 0, door));
    ASSERT_TRUE(map.GetMarker(1, 1, container));
    ASSERT_TRUE(map.GetMarker(1, 0, area));
    ASSERT_TRUE(map.GetMarker(2, 0, encounter));
    ASSERT_TRUE(map.GetMarker(3, 0, light));
    ASSERT_TRUE(map.GetMarker(3, 1, treasure));
    EXPECT_EQ(start.GetType(), MARKER_TYPE_ACTOR_START);
    EXPECT_EQ(start.GetStartNumber(), 2);
    EXPECT_EQ(start.GetStartHeading(), 90);
    EXPECT_EQ(node.GetNodeId(), 1u);
    EXPECT_EQ(node.GetNodeLink(0), 2u);
    // A link that is not used reads as 0xFFFFFFFF, so a node id of 0 can be told from no link.
    EXPECT_EQ(node.GetNodeLink(1), 0xFFFFFFFFu);
    EXPECT_EQ(door.GetItemKind(), MARKER_ITEM_DOOR);
    EXPECT_EQ(door.GetDoorNode(0), 1u);
    EXPECT_EQ(door.GetDoorNode(1), 2u);
    // The slot is the number at the end of the item's tag: "2ZZ   15" gives 15, and "1ZZ    3" on
    // the container gives 3.
    EXPECT_EQ(door.GetObjectStateSlot(), 15);
    EXPECT_EQ(door.GetFigureId(), 67);
    EXPECT_EQ(container.GetObjectStateSlot(), 3);
    EXPECT_EQ(container.U16(layout::CONTAINER_TREASURE), 7);
    EXPECT_EQ(container.I32(layout::CONTAINER_ENCOUNTER), 0);
    EXPECT_EQ(container.GetFigureId(), 80);
    EXPECT_EQ(treasure.U16(layout::TREASURE_ID), 12);
    EXPECT_EQ(light.GetLightRange(), 10.0f);
    EXPECT_EQ(light.GetLightColour(), 0xFF808080u);
    EXPECT_EQ(encounter.GetEncounterIndex(), 0u);
    EXPECT_EQ(encounter.GetSpawnChance(), 50);
    EXPECT_EQ(area.GetAreaEncounter(0, 0), 0);
    // The marker was made with one encounter in its first list. The rest of that list and the
    // second list hold -1, because 0 is a valid encounter index.
    EXPECT_EQ(area.GetAreaEncounter(0, 1), -1);
    EXPECT_EQ(area.GetAreaEncounter(1, 0), -1);

    ASSERT_EQ(map.GetEncounterCount(), 1u);
    sEncounterRecord orcs;
    ASSERT_TRUE(map.GetEncounter(0, orcs));
    EXPECT_EQ(orcs.GetName(), "orcs");
    EXPECT_EQ(orcs.GetMemberCount(), 2u);
    EXPECT_EQ(orcs.GetMemberMonsterId(0), 5u);
    EXPECT_EQ(orcs.GetMemberMonsterId(1), 6u);
    EXPECT_EQ(orcs.GetMemberHitPoints(1), 12);
    EXPECT_EQ(orcs.GetMemberPosition(1).x, 460.0f);
    // Member 2 is past the count of two, and reads as monster 0.
    EXPECT_EQ(orcs.GetMemberMonsterId(2), 0u);
    EXPECT_FALSE(map.GetEncounter(1, orcs));
}

TEST_F(MakeLMMFileTest, GridEdgeCases) {
    struct Case {
        const char* what;
        std::vector<Vector3> positions;
        uint32_t counts[3];
        float minimum[3];
        std::vector<uint32_t> perPartition;
    };
    // The minimum is the position rounded down to a multiple of 240, also below zero: -250 gives
    // -480 and -10 gives -240. A marker exactly on the maximum, x 480 here, belongs to the last
    // partition and does not open a third. With no markers there is still one partition, with a
    // count of 0.
    const Case cases[] = {
        {"one marker", {{10, 10, 10}}, {1, 1, 1}, {0, 0, 0}, {1}},
        {"on the maximum bound", {{0, 0, 0}, {480, 0, 0}}, {2, 1, 1}, {0, 0, 0}, {1, 1}},
        {"negative positions", {{-10, -250, 5}}, {1, 1, 1}, {-240, -480, 0}, {1}},
        {"no markers", {}, {1, 1, 1}, {0, 0, 0}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<sMarkerRecord> markers;
        for (const Vector3& p : c.positions) markers.push_back(forge::MakeTreasureMarker(p, 1));
        ASSERT_TRUE(Build(markers, {})) << c.what;
        uint32_t nx, ny, nz;
        map.GetCounts(nx, ny, nz);
        EXPECT_EQ(nx, c.counts[0]) << c.what;
        EXPECT_EQ(ny, c.counts[1]) << c.what;
        EXPECT_EQ(nz, c.counts[2]) << c.what;
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(map.GetMinimum()[axis], c.minimum[axis]) << c.what;
        for (uint32_t p = 0; p < c.perPartition.size(); ++p) EXPECT_EQ(map.GetMarkerCount(p), c.perPartition[p]);
    }
}

TEST_F(MakeLMMFileTest, EncountersKeepOnlyTheirMembers) {
    sEncounterRecord empty = forge::MakeEncounter("none", {}, {}, 0);
    // Twelve members is the most an encounter may have, so this one must still be accepted.
    sEncounterRecord full = forge::MakeEncounter("full", std::vector<uint32_t>(12, 9), {}, 3);
    ASSERT_TRUE(Build({forge::MakeTreasureMarker({1, 1, 1}, 1)}, {empty, full}));
    ASSERT_EQ(map.GetEncounterCount(), 2u);
    sEncounterRecord record;
    ASSERT_TRUE(map.GetEncounter(0, record));
    EXPECT_EQ(record.GetName(), "none");
    EXPECT_EQ(record.GetMemberCount(), 0u);
    ASSERT_TRUE(map.GetEncounter(1, record));
    EXPECT_EQ(record.GetMemberMonsterId(11), 9u);
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("data/lmm/level.lmm");
    // An encounter takes 56 bytes plus 56 per member: 56 for the empty one and 13 x 56 = 728 for
    // the full one. With 584 + 8 + 133 + 16 before them the file has 1525 bytes, so unused member
    // places are not written.
    EXPECT_EQ(bytes.size(), 584u + 8 + 133 + 16 + 56 + 13 * 56);

    sEncounterRecord crowded = full;
    // Raises the stored count alone, since the limit is checked against that count before the
    // members are written out.
    crowded.SetMemberCount(13);
    testsupport::LogCapture log;
    EXPECT_FALSE(Build({}, {crowded}));
    EXPECT_TRUE(log.Contains("MakeLMMFile : An encounter has more than 12 members."));
}

TEST_F(MakeLMMFileTest, BadInputsFailWithTheirLogLine) {
    sMarkerRecord far = forge::MakeTreasureMarker({0, 0, 0}, 1);
    // At 240 per partition, 1.0e30 needs about 4.2e27 partitions along x, far more than a 32-bit
    // count can hold.
    sMarkerRecord farther = forge::MakeTreasureMarker({1.0e30f, 0, 0}, 1);
    sMarkerRecord broken = forge::MakeTreasureMarker({0, 0, 0}, 1);
    // 0x7FC00000 is the bit pattern of a quiet NaN in a 32-bit float. It compares false with
    // everything, so it would slip through a plain minimum and maximum search.
    broken.SetU32(layout::MARKER_Y, 0x7FC00000u);
    testsupport::LogCapture log;
    EXPECT_FALSE(Build({far, farther}, {}));
    EXPECT_TRUE(log.Contains("MakeLMMFile : The markers span too many partitions."));
    EXPECT_FALSE(Build({broken}, {}));
    EXPECT_TRUE(log.Contains("MakeLMMFile : A marker's position is not a number."));
    SetMarkerPartitionSize(0.0f, 240.0f, 240.0f);
    EXPECT_FALSE(Build({far}, {}));
    EXPECT_TRUE(log.Contains("MakeLMMFile : The partition size must be above 0."));
    // Put back here as well as in the teardown, so that the next call does not meet the zero size
    // and is left with its missing folder as the error.
    SetMarkerPartitionSize(240.0f, 240.0f, 240.0f);
    EXPECT_FALSE(MakeLMMFile("nofolder/level.lmm", &far, 1, nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("Could not make file (write-protected?):  nofolder/level.lmm\n"));
}

TEST(MarkerKeyTest, KeysPackThePartitionAboveTheIndex) {
    // The key of the very first marker is 1, because 1 is added after packing; 0 therefore stays
    // free as a value that is no marker's key.
    EXPECT_EQ(MakeMarkerKey(0, 0), 1u);
    EXPECT_EQ(MakeMarkerKey(3, 7), 3u * 256 + 7 + 1);
    EXPECT_NE(MakeMarkerKey(1, 4), MakeMarkerKey(2, 4));
    // By the formula above the key is 300 x 256 + 49 + 1 = 76850. The 1 has to come off before the
    // split: 76849 / 256 is 300 with 49 left over. A partition above 255 shows that it is not held
    // in a single byte.
    EXPECT_EQ(MarkerKeyPartition(MakeMarkerKey(300, 49)), 300u);
    EXPECT_EQ(MarkerKeyIndex(MakeMarkerKey(300, 49)), 49u);
}

}  // namespace
