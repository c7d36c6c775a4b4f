/*
 * Checks which fired states survive a saved game, a level left and entered again, and the release
 * of a partition. The tests write states straight into the partition entries, pass them through
 * SaveFile and LoadFile or through StoreMarkerStates and RestoreMarkerStates, and read them back
 * with StateAt. What comes back depends on the marker's kind and trigger mode and, for encounters,
 * on the game flags that LoadLevel sets. The level is loaded again between writing and reading, so
 * the states seen afterwards are those the read brought in. The last tests work on
 * cMarkerStateStorage alone, without a level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "tests/support/ByteFile.h"
#include "tests/world/markers/MarkerLevelFixture.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/cMarkerStateStorage.h"

namespace {

namespace layout = marker_map_layout;
using markertest::MarkerLevelFixture;

// The record is taken by value, so the caller's own stays as it was. Mode 1 is what sets the
// once-per-visit treasure apart from the once-per-game one.
sMarkerRecord InMode(sMarkerRecord record, uint8_t mode) {
    record.SetU8(layout::MARKER_TRIGGER_MODE, mode);
    return record;
}

// Fired states of a level of a once-per-game treasure, a once-per-visit
// treasure, a path node, and encounter markers whose fights were won, fled
// and never joined, all in one partition; and a second partition holding a
// treasure.
class MarkerStatesTest : public MarkerLevelFixture {
protected:
    const Vector3 once{0, 0, 0}, visit{10, 0, 0}, node{20, 0, 0}, won{30, 0, 0}, fled{40, 0, 0}, never{50, 0, 0};
    // With the default partition size of 240, the points from 0 to 50 span a fraction of one cell,
    // while 1000 lies almost four cells beyond them and so in a partition of its own.
    const Vector3 far{1000, 0, 0};

    void LoadLevel() {
        Load(Markers(), {forge::MakeEncounter("WON", {1}, {{0, 0, 0}}, 4), forge::MakeEncounter("FLED", {1}, {{0, 0, 0}}, 4),
                         forge::MakeEncounter("NEVER", {1}, {{0, 0, 0}}, 4)});
        // A flag of 2 records a win and 1 a flight. NEVER gets no flag, which is how an encounter
        // that was never joined looks.
        game_.AddFlag(2, "WON", 2);
        game_.AddFlag(2, "FLED", 1);
    }
    // The encounter markers name their encounters by position in LoadLevel's list: 0 is WON, 1
    // FLED and 2 NEVER. The order here also fixes the order of states in a partition, which the
    // hand-written sections below rely on.
    std::vector<sMarkerRecord> Markers() const {
        return {forge::MakeTreasureMarker(once, 0),
                InMode(forge::MakeTreasureMarker(visit, 0), 1),
                forge::MakePathNodeMarker(node, 1, {}),
                forge::MakeEncounterMarker(won, 0, 0),
                forge::MakeEncounterMarker(fled, 1, 0),
                forge::MakeEncounterMarker(never, 2, 0),
                forge::MakeTreasureMarker(far, 0)};
    }
    // Every marker fired; the partitions bound.
    void FireAll() {
        // Gathering around both groups binds their partitions. This matters for saving, since the
        // states of an unbound partition are written without being filtered.
        markers_.GatherPartitions(Vector3(0, 0, 0), CMarkerManager::GATHER_RADIUS);
        markers_.GatherPartitions(far, CMarkerManager::GATHER_RADIUS);
        for (const Vector3& at : {once, visit, node, won, fled, never, far}) SetState(at, 1);
    }
    // Only the state byte changes; nothing is triggered or spawned. A failing ASSERT leaves this
    // helper alone, and the calling test goes on with the failure recorded.
    void SetState(const Vector3& at, uint8_t state) {
        sMarkerPartitionInfo* entry = nullptr;
        uint32_t index = 0;
        ASSERT_TRUE(FindMarker(at, entry, index));
        entry->states[index] = state;
    }
    // The handle lives only as long as this call, so the file is no longer held by it when a test
    // opens the same name for reading.
    bool Save(const char* name) {
        cFileHandle out;
        if (out.Open(name, "wb") != 0) return false;
        return markers_.SaveFile(&out);
    }
};

TEST_F(MarkerStatesTest, ASavedGameKeepsOnlyTheStatesThatMayPersist) {
    LoadLevel();
    FireAll();
    ASSERT_TRUE(Save("states.txt"));
    // Saving changes nothing live.
    EXPECT_EQ(StateAt(visit), 1);
    EXPECT_EQ(StateAt(fled), 1);
    // The resets reported here touch the written states only: fled still reads 1 above and reads 0
    // once the file is loaded.
    EXPECT_TRUE(log_.Contains("Encounter marker trigger status reset -- party fled.\n"));
    EXPECT_TRUE(log_.Contains("Encounter marker trigger status reset -- combat never joined.\n"));

    // The section: the partition total, then per partition its count and
    // states.
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("states.txt");
    // Asserted rather than expected, because GetWord goes on to read the first four bytes.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(testsupport::GetWord(bytes, 0), markers_.GetPartitionTotal());

    LoadLevel();
    cFileHandle in;
    ASSERT_EQ(in.Open("states.txt", "rb"), 0);
    // Cleared first, so the 1 after the load can only have been set by LoadFile.
    markers_.fullScan = 0;
    ASSERT_TRUE(markers_.LoadFile(&in));
    EXPECT_EQ(markers_.fullScan, 1);
    EXPECT_EQ(StateAt(once), 1);
    EXPECT_EQ(StateAt(visit), 0);
    EXPECT_EQ(StateAt(node), 0);
    EXPECT_EQ(StateAt(won), 1);
    EXPECT_EQ(StateAt(fled), 0);
    EXPECT_EQ(StateAt(never), 0);
    // far sits in the other partition, so its 1 shows that reading stays in step beyond the six
    // states of the first one.
    EXPECT_EQ(StateAt(far), 1);
}

// What scenery, lights and endless sounds make is held by no saved game and
// by no other level: their markers are kept unfired, so they make it again.
TEST_F(MarkerStatesTest, MarkersOfWhatNothingKeepsAreKeptUnfiredSoTheyMakeItAgain) {
    const Vector3 scenery{0, 0, 0}, light{10, 0, 0}, tune{20, 0, 0}, call{30, 0, 0}, chest{40, 0, 0};
    sMarkerRecord looping = forge::MakeSoundMarker(tune, "tune.wav");
    // 0xFFFF repetitions makes the sound endless, while 2 is a finite number. That alone decides
    // that tune comes back unfired and call stays fired.
    looping.SetU16(layout::SOUND_REPETITION, 0xFFFF);
    sMarkerRecord twice = forge::MakeSoundMarker(call, "call.wav");
    twice.SetU16(layout::SOUND_REPETITION, 2);
    const std::vector<sMarkerRecord> records = {forge::MakeThingMarker(scenery, 37, "wall"),
                                                forge::MakeLightMarker(light, 1, 1, 0), looping, twice,
                                                forge::MakeTreasureMarker(chest, 0)};
    const auto fireAll = [&] {
        markers_.GatherPartitions(Vector3(0, 0, 0), CMarkerManager::GATHER_RADIUS);
        for (const Vector3& at : {scenery, light, tune, call, chest}) SetState(at, 1);
    };
    const auto expectRemadeOnly = [&] {
        EXPECT_EQ(StateAt(scenery), 0);
        EXPECT_EQ(StateAt(light), 0);
        EXPECT_EQ(StateAt(tune), 0);
        EXPECT_EQ(StateAt(call), 1);
        EXPECT_EQ(StateAt(chest), 1);
    };
    {
        SCOPED_TRACE("a saved game");
        Load(records);
        fireAll();
        ASSERT_TRUE(Save("states.txt"));
        Load(records);
        cFileHandle in;
        ASSERT_EQ(in.Open("states.txt", "rb"), 0);
        ASSERT_TRUE(markers_.LoadFile(&in));
        expectRemadeOnly();
    }
    {
        SCOPED_TRACE("a save written with every such marker fired");
        Load(records);
        // Writes the section by hand in the layout of SaveFile, with a 1 even for markers that
        // saving would have cleared. The states can therefore only become 0 through LoadFile,
        // which has to filter by itself.
        ByteWriter section;
        section.U32(markers_.GetPartitionTotal());
        for (uint32_t p = 0; p < markers_.GetPartitionTotal(); ++p) {
            const uint32_t count = markers_.GetPartitionEntry(p)->markerCount;
            section.U32(count);
            for (uint32_t i = 0; i < count; ++i) section.U8(1);
        }
        cFileHandle in;
        ASSERT_TRUE(testsupport::OpenBytesForReading(in, "old.sav", section.Take()));
        ASSERT_TRUE(markers_.LoadFile(&in));
        expectRemadeOnly();
    }
    {
        SCOPED_TRACE("a level left and entered again");
        Load(records);
        fireAll();
        cMarkerStateStorage storage;
        ASSERT_TRUE(markers_.StoreMarkerStates(12, storage));
        expectRemadeOnly();
        // StoreMarkerStates has already cleared these states, so they are set to 1 again in the
        // stored copy. Otherwise the check after the restore would pass without
        // RestoreMarkerStates filtering anything.
        for (std::vector<uint8_t>& states : *storage.GetEntry(12)) std::fill(states.begin(), states.end(), 1);
        Load(records);
        ASSERT_TRUE(markers_.RestoreMarkerStates(12, storage));
        expectRemadeOnly();
    }
    {
        SCOPED_TRACE("a partition released");
        Load(records);
        fireAll();
        // The states belong to the partition entry and not to the bound node, so they can still be
        // read after the release, which has reset them.
        partitions_.ReleaseAll();
        expectRemadeOnly();
    }
}

TEST_F(MarkerStatesTest, PartitionsThatAreNotBoundAreSavedAsTheyAre) {
    LoadLevel();
    // Released partitions were reset when their node went; a state set
    // without a bound node is written unchanged.
    SetState(visit, 1);
    // No partition was gathered before this save. The same treasure loses its state in the first
    // test, where its partition was bound; here the 1 goes into the file, and loading does not
    // clear it either.
    ASSERT_TRUE(Save("states.txt"));
    LoadLevel();
    cFileHandle in;
    ASSERT_EQ(in.Open("states.txt", "rb"), 0);
    ASSERT_TRUE(markers_.LoadFile(&in));
    EXPECT_EQ(StateAt(visit), 1);
}

TEST_F(MarkerStatesTest, ASaveOfAnotherMarkerMapLoadsAsFarAsItMatches) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> partitions;
        const char* log;
        uint8_t onceState;  // the state of the first marker afterwards
    };
    // The level's first partition holds six markers (stored last first, so
    // the first state belongs to the encounter never joined).
    const Case cases[] = {
        {"fewer markers", {{1, 1}}, "WARNING: less markers in save file than in lmm\n", 1},
        {"more markers", {{1, 1, 1, 1, 1, 1, 1}}, "WARNING: more markers in save file than in lmm\n", 0},
        {"a partition the level lacks", {{1, 0, 0, 0, 0, 0}, {}, {}, {}, {1}, {1, 1, 1}}, nullptr, 1},
    };
    // The first list always meets the partition of six markers. Two states are applied to the
    // first two markers, with a warning. Seven are not applied at all, so the first marker reads 0
    // although the list says 1. In the third case the six states fit, and the three of the last
    // list belong to no partition of the level and are read past without a log line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLevel();
        ByteWriter section;
        section.U32(static_cast<uint32_t>(c.partitions.size()));
        for (const std::vector<uint8_t>& states : c.partitions) {
            section.U32(static_cast<uint32_t>(states.size()));
            section.Bytes(states.data(), states.size());
        }
        section.U32(0xC0FFEE);  // what the saved game holds next
        cFileHandle in;
        ASSERT_TRUE(testsupport::OpenBytesForReading(in, "other.sav", section.Take()));
        // Loading the level may have logged something, and the third case expects no lines at all.
        log_.Clear();
        ASSERT_TRUE(markers_.LoadFile(&in));
        if (c.log != nullptr) {
            EXPECT_TRUE(log_.Contains(c.log));
        } else {
            EXPECT_TRUE(log_.Lines().empty());
        }
        // The marker compared is never, since it holds the first state of the partition.
        EXPECT_EQ(StateAt(never), c.onceState);
        // Whether or not the lists match, reading has to stop exactly at the end of the section.
        // U32 writes the low byte first, so 0x00C0FFEE begins with 0xEE.
        uint8_t next[4] = {};
        ASSERT_EQ(in.Read(next, 1, 4), 4);
        EXPECT_EQ(next[0], 0xEE);
    }
}

TEST_F(MarkerStatesTest, ACutOrHostileSectionFailsAndChangesNothing) {
    LoadLevel();
    // This state and the cleared fullScan below are the two things a failed load must leave alone.
    SetState(once, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* log;
    };
    auto words = [](std::initializer_list<uint32_t> values) {
        ByteWriter writer;
        for (uint32_t value : values) writer.U32(value);
        return writer.Take();
    };
    // The inputs end at different depths. {2, 0} is two bytes of a four-byte count. 0x40000000
    // partitions with four bytes of count each would take 2^32 bytes, which is 0 in 32-bit
    // arithmetic, so a check by plain multiplication would let it pass. The last one holds a whole
    // first partition, 3 states long, and then two of the four bytes of the second count.
    const Case cases[] = {
        {"empty", {}, "end early"},
        {"cut in the count", {2, 0}, "end early"},
        {"a count beyond the file", words({0x40000000}), "more marker partitions than the file holds"},
        {"a partition beyond the file", words({1, 0xFFFFFFF0}), "more marker states than the file holds"},
        {"cut in a partition's count", {2, 0, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0, 0}, "end early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cFileHandle in;
        ASSERT_TRUE(testsupport::OpenBytesForReading(in, "cut.sav", c.bytes));
        log_.Clear();
        markers_.fullScan = 0;
        EXPECT_FALSE(markers_.LoadFile(&in));
        EXPECT_TRUE(log_.Contains(c.log));
        EXPECT_TRUE(log_.Contains("CMarkerManager::LoadFile"));
        EXPECT_EQ(markers_.fullScan, 0);
        EXPECT_EQ(StateAt(once), 1);
    }
}

TEST_F(MarkerStatesTest, LeavingALevelKeepsItsStatesForTheReturn) {
    LoadLevel();
    FireAll();
    cMarkerStateStorage storage;
    ASSERT_TRUE(markers_.StoreMarkerStates(12, storage));
    // The level is being left: its live states are reset too.
    EXPECT_EQ(StateAt(visit), 0);
    EXPECT_EQ(StateAt(once), 1);
    // The entry holds one list per partition of the map, empty partitions included, so a list is
    // found by its partition number.
    ASSERT_EQ(storage.GetEntry(12)->size(), markers_.GetPartitionTotal());

    LoadLevel();
    // A player beside the markers gives the pass something to activate. Without active markers,
    // the zero counts after the restore would prove nothing.
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    Frame();
    ASSERT_GT(markers_.GetActiveCount(), 0);
    ASSERT_TRUE(markers_.RestoreMarkerStates(12, storage));
    EXPECT_EQ(markers_.GetActiveCount(), 0);
    EXPECT_EQ(markers_.GetPendingCount(), 0);
    EXPECT_EQ(StateAt(once), 1);
    EXPECT_EQ(StateAt(won), 1);
    EXPECT_EQ(StateAt(fled), 0);
    EXPECT_EQ(StateAt(far), 1);

    // An entry written for another marker map.
    storage.GetEntry(12)->at(0).resize(2);
    // Entry 12 is restored again here and once more below, so restoring leaves the stored states
    // in place.
    log_.Clear();
    ASSERT_TRUE(markers_.RestoreMarkerStates(12, storage));
    EXPECT_TRUE(log_.Contains("WARNING: less markers in global data storage than in lmm\n"));
    // Nine states for six markers are treated like the overlong list in a file: none is applied,
    // and once reads 0 although each of the nine is 1.
    storage.GetEntry(12)->at(0).assign(9, 1);
    log_.Clear();
    ASSERT_TRUE(markers_.RestoreMarkerStates(12, storage));
    EXPECT_TRUE(log_.Contains("WARNING: more markers in global data storage than in lmm\n"));
    EXPECT_EQ(StateAt(once), 0);
    // A level never left restores nothing.
    EXPECT_TRUE(markers_.RestoreMarkerStates(13, storage));
    // Level 46 has no entry, as the storage ends at 45, and the call still reports success.
    EXPECT_TRUE(markers_.StoreMarkerStates(46, storage));
}

TEST(cMarkerStateStorageTest, TheRandomLevelAndNoLevelAreNotKept) {
    struct Case {
        int32_t left;
        int32_t entered;
        bool keeps;
        bool restores;
    };
    const Case cases[] = {{5, 6, true, true}, {3, 6, false, true}, {0, 6, false, false},
                          {5, 3, true, false}, {3, 3, false, false}};
    // Keeping depends on the level left alone, restoring on both levels. Leaving level 3 keeps
    // nothing but still lets level 6 restore, while after level 0 nothing is restored. Entering
    // level 3 restores nothing, wherever one comes from. RestoresStatesOf takes the entered level
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " to " << c.entered);
        EXPECT_EQ(cMarkerStateStorage::KeepsStatesOf(c.left), c.keeps);
        EXPECT_EQ(cMarkerStateStorage::RestoresStatesOf(c.entered, c.left), c.restores);
    }
}

TEST(cMarkerStateStorageTest, TheStorageTravelsInSavesOfEveryVersion) {
    testsupport::TempDir dir(true);
    cMarkerStateStorage storage;
    *storage.GetEntry(4) = {{1, 0, 1}, {}, {1}};
    *storage.GetEntry(45) = {{1}};
    {
        cFileHandle out;
        ASSERT_EQ(out.Open("storage.txt", "wb"), 0);
        ASSERT_TRUE(storage.SaveFile(&out));
    }
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("storage.txt");
    // 46 partition counts, four partitions with their counts, five states.
    EXPECT_EQ(bytes.size(), 46u * 4 + 4 * 4 + 5);

    cMarkerStateStorage loaded;
    *loaded.GetEntry(7) = {{1}};
    cFileHandle in;
    ASSERT_EQ(in.Open("storage.txt", "rb"), 0);
    // 37 is the version of the save, which is not below 19, so all 46 entries are read.
    ASSERT_TRUE(loaded.LoadFile(&in, 37));
    EXPECT_EQ(*loaded.GetEntry(4), *storage.GetEntry(4));
    EXPECT_EQ(*loaded.GetEntry(45), *storage.GetEntry(45));
    // Level 7 held a state before the load, so an empty entry shows that loading replaces the
    // storage and does not merge into it.
    EXPECT_TRUE(loaded.GetEntry(7)->empty());
    EXPECT_EQ(loaded.GetEntry(46), nullptr);
    EXPECT_EQ(loaded.GetEntry(-1), nullptr);

    // A save older than version 19 holds 43 entries; the rest stay empty.
    ByteWriter old;
    for (int level = 0; level < 43; ++level) {
        old.U32(level == 2 ? 1 : 0);
        // The other levels consist of a partition count of 0 and nothing more; only level 2 goes
        // on with one partition of two states.
        if (level != 2) continue;
        old.U32(2);
        old.U8(1);
        old.U8(1);
    }
    cFileHandle oldIn;
    ASSERT_TRUE(testsupport::OpenBytesForReading(oldIn, "old.sav", old.Take()));
    // Version 18 ends the read after 43 entries. With 46 expected, it would run off the end of
    // these bytes.
    ASSERT_TRUE(loaded.LoadFile(&oldIn, 18));
    EXPECT_EQ(*loaded.GetEntry(2), (cMarkerStateStorage::Entry{{1, 1}}));
    // Level 45 had a state from the load before, so the entries an old save lacks are emptied and
    // not left over.
    EXPECT_TRUE(loaded.GetEntry(45)->empty());
}

TEST(cMarkerStateStorageTest, ACutStorageSectionLeavesTheStorageAsItWas) {
    testsupport::TempDir dir(true);
    testsupport::LogCapture log;
    cMarkerStateStorage storage;
    *storage.GetEntry(4) = {{1, 1}};
    ByteWriter cut;
    // Ten counts of the 46 are present, and the one for level 4 says it has no partitions. Entry 4
    // surviving below therefore shows that nothing is taken over until the whole section has been
    // read.
    for (int level = 0; level < 10; ++level) cut.U32(0);
    cFileHandle in;
    ASSERT_TRUE(testsupport::OpenBytesForReading(in, "cut.sav", cut.Take()));
    EXPECT_FALSE(storage.LoadFile(&in, 37));
    EXPECT_TRUE(log.Contains("cMarkerStateStorage::LoadFile : (ERROR) : the marker states end early.\n"));
    EXPECT_EQ(*storage.GetEntry(4), (cMarkerStateStorage::Entry{{1, 1}}));
}

}  // namespace
