/*
 * Checks the cache that ties map partitions to nodes pointing at their marker records, and the
 * smaller encounter cache kept beside it. A fixture builds an image of records and partition
 * entries over it, binds entries through GetNode and reads the outcome from the entry's nodeKey,
 * the node's fields and the bound count. Where a test binds, it makes the image first, then the
 * entries, whose offsets come from the image size, then calls Create. Recency and expiry follow
 * the test clock, which the fixture stamps into the system time at every change.
 */
#include "world/markers/CMarkerPartitionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/SystemTime.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEncounter.h"
#include "platform/time/TestClock.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace {

namespace layout = marker_map_layout;

// Partition entries over an image of marker records: entry p holds the
// record at index p % records of the image. No marker manager owns them, so
// their release takes nothing down.
class PartitionCacheTest : public testing::Test {
protected:
    PartitionCacheTest() {
        (*clock_).Set(1000);
        StampSystemTime();
        game_.state.gameMaster = &master_;
    }

    // Nodes point straight into these bytes, so after a rebuild the old pointers no longer hold;
    // call Create again before binding over the new image.
    void MakeImage(const std::vector<sMarkerRecord>& records) {
        image_.clear();
        for (const sMarkerRecord& record : records) image_.insert(image_.end(), record.bytes, record.bytes + record.SIZE);
    }
    // Needs an image with at least one record, since the record count is a divisor. With two
    // records, entry 2 gets offset 0 and shares the record of entry 0. Nothing checks markersEach
    // against the image, which lets a test claim more markers than there are.
    void MakeEntries(uint32_t count, uint32_t markersEach = 1) {
        entries_.clear();
        const uint32_t records = static_cast<uint32_t>(image_.size() / layout::MARKER_RECORD_SIZE);
        for (uint32_t p = 0; p < count; ++p) {
            auto entry = std::make_unique<sMarkerPartitionInfo>();
            entry->partition = p;
            entry->offset = static_cast<uint32_t>((p % records) * layout::MARKER_RECORD_SIZE);
            entry->markerCount = markersEach;
            entry->states.reset(new uint8_t[markersEach]());
            entries_.push_back(std::move(entry));
        }
    }
    bool Bind(uint32_t p) { return cache_.GetNode(*entries_[p], image_); }
    void At(uint32_t now) {
        (*clock_).Set(now);
        StampSystemTime();
    }

    platform::ScopedTestClock clock_;
    testsupport::GameStateScope game_;
    CGameMaster master_;
    CMarkerPartitionManager cache_;
    std::vector<uint8_t> image_;
    // Held by pointer so that an entry keeps its address while the vector grows; a bound node
    // stores that address as its owner.
    std::vector<std::unique_ptr<sMarkerPartitionInfo>> entries_;
};

TEST_F(PartitionCacheTest, CreateMakesFreeNodesFoundByKey) {
    EXPECT_FALSE(cache_.Create(0));
    EXPECT_FALSE(cache_.Create(CMarkerPartitionManager::HASH_SIZE + 1));
    ASSERT_TRUE(cache_.Create(600));
    EXPECT_EQ(cache_.GetNodeCount(), 600);
    EXPECT_EQ(cache_.GetBoundCount(), 0);
    // With 600 nodes the keys run from 0 to 599, so -1 and 600 are the nearest keys outside.
    EXPECT_EQ(cache_.Lookup(-1), nullptr);
    EXPECT_EQ(cache_.Lookup(600), nullptr);
    for (int32_t key : {0, 1, 599}) {
        ASSERT_NE(cache_.Lookup(key), nullptr);
        EXPECT_EQ(cache_.Lookup(key)->key, static_cast<uint32_t>(key));
    }
}

TEST_F(PartitionCacheTest, BindingPointsAtTheRecordsAndMovesTheNodeToTheFront) {
    MakeImage({forge::MakeTreasureMarker({1, 2, 3}, 5), forge::MakeTreasureMarker({4, 5, 6}, 6)});
    MakeEntries(3);
    ASSERT_TRUE(cache_.Create(4));
    ASSERT_TRUE(Bind(0));
    ASSERT_TRUE(Bind(1));
    const CMarkerPartitionManagerNode* first = cache_.Lookup(entries_[0]->nodeKey);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, entries_[0].get());
    EXPECT_EQ(first->markers, image_.data());
    EXPECT_EQ(first->markerCount, 1u);
    EXPECT_EQ(cache_.Lookup(entries_[1]->nodeKey)->markers, image_.data() + layout::MARKER_RECORD_SIZE);
    EXPECT_EQ(cache_.GetHead()->owner, entries_[1].get());
    // Using a bound partition again binds nothing new and makes it the most
    // recent.
    At(1500);
    ASSERT_TRUE(Bind(0));
    EXPECT_EQ(cache_.GetBoundCount(), 2);
    EXPECT_EQ(cache_.GetHead(), first);
    EXPECT_EQ(first->lastUse, 1500u);
}

TEST_F(PartitionCacheTest, TheLeastRecentlyUsedNodeIsReusedWhenNoneIsFree) {
    MakeImage({forge::MakeTreasureMarker({0, 0, 0}, 5)});
    MakeEntries(4);
    ASSERT_TRUE(cache_.Create(3));
    // Newest first, the order is 2, 1, 0 after this loop, and binding 0 again turns it into 0, 2,
    // 1.
    for (uint32_t p = 0; p < 3; ++p) ASSERT_TRUE(Bind(p));
    ASSERT_TRUE(Bind(0));  // partition 1 is now the least recently used
    entries_[1]->states[0] = 1;
    ASSERT_TRUE(Bind(3));
    // A nodeKey of -1 marks an entry without a node.
    EXPECT_EQ(entries_[1]->nodeKey, -1);
    // Its once-per-game marker keeps its fired state through the release.
    EXPECT_EQ(entries_[1]->states[0], 1);
    EXPECT_NE(entries_[0]->nodeKey, -1);
    EXPECT_NE(entries_[2]->nodeKey, -1);
    EXPECT_NE(entries_[3]->nodeKey, -1);
    EXPECT_EQ(cache_.GetBoundCount(), 3);
}

TEST_F(PartitionCacheTest, NodesExpireOnlyAfterMoreThanTwentySeconds) {
    struct Case {
        const char* what;
        uint32_t bound;
        uint32_t now;
        bool kept;
    };
    // The age has to be an unsigned difference. From 0xFFFFFE00 it is 512 ms to the wrap, and
    // 0x1E8 adds 488, which makes 1000 ms although the later time is the smaller number.
    const Case cases[] = {
        {"exactly 20000 ms", 1000, 21000, true},
        {"20001 ms", 1000, 21001, false},
        {"across the clock's wrap, 1000 ms", 0xFFFFFE00u, 0x000001E8u, true},
        {"across the clock's wrap, 20001 ms", 0xFFFFFE00u, 0xFFFFFE00u + 20001u, false},
    };
    MakeImage({forge::MakeTreasureMarker({0, 0, 0}, 5)});
    MakeEntries(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cache_.Create(2));
        // A case that kept its node leaves the key in the entry, but Create has started a new set
        // of nodes, so the entry must go back to unbound by hand.
        entries_[0]->nodeKey = -1;
        At(c.bound);
        ASSERT_TRUE(Bind(0));
        At(c.now);
        cache_.ExpireNodes();
        EXPECT_EQ(entries_[0]->nodeKey != -1, c.kept);
        EXPECT_EQ(cache_.GetBoundCount(), c.kept ? 1 : 0);
    }
}

TEST_F(PartitionCacheTest, ProtectedNodesAreSkippedAndAllProtectedFailsWithoutHanging) {
    // Every partition holds an encounter marker whose encounter the running
    // game master holds, except partition 600.
    MakeImage({forge::MakeEncounterMarker({0, 0, 0}, 7, 0)});
    MakeEntries(602);
    master_.ready = 1;
    master_.encounters[0] = std::make_unique<CEncounter>();
    master_.encounters[0]->encounterNumber = 7;
    master_.encounterCount = 1;
    ASSERT_TRUE(cache_.Create(600));
    for (uint32_t p = 0; p < 600; ++p) ASSERT_TRUE(Bind(p));
    // All 600 nodes are taken and protected. The search has to give up after trying them, and the
    // failed bind must leave the existing bindings alone.
    EXPECT_FALSE(Bind(600));
    EXPECT_EQ(entries_[600]->nodeKey, -1);
    EXPECT_EQ(cache_.GetBoundCount(), 600);
    for (uint32_t p = 0; p < 600; ++p) EXPECT_NE(entries_[p]->nodeKey, -1);

    // Once the game master no longer runs, nothing is protected.
    master_.ready = 0;
    // Partition 0 was bound first and never used again, so its node is the one taken.
    EXPECT_TRUE(Bind(600));
    EXPECT_EQ(entries_[0]->nodeKey, -1);

    // A protected node at the tail is passed over for the next one.
    master_.ready = 1;
    // Entries 0 and 2 now hold the encounter and entries 1 and 3 the treasure. The tail is entry
    // 0, which is protected, so binding entry 3 takes the node of entry 1.
    MakeImage({forge::MakeEncounterMarker({0, 0, 0}, 7, 0), forge::MakeTreasureMarker({0, 0, 0}, 1)});
    MakeEntries(4);
    ASSERT_TRUE(cache_.Create(3));
    for (uint32_t p = 0; p < 3; ++p) ASSERT_TRUE(Bind(p));
    ASSERT_TRUE(Bind(3));
    EXPECT_NE(entries_[0]->nodeKey, -1);
    EXPECT_EQ(entries_[1]->nodeKey, -1);
}

TEST_F(PartitionCacheTest, APartitionOfMoreThanFiftyMarkersKeepsFifty) {
    std::vector<sMarkerRecord> records(60, forge::MakeTreasureMarker({0, 0, 0}, 1));
    // The image really holds all 60 records, so the limit of 50 alone cuts the count, and the bind
    // still succeeds.
    MakeImage(records);
    MakeEntries(1, 60);
    ASSERT_TRUE(cache_.Create(1));
    testsupport::LogCapture log;
    ASSERT_TRUE(Bind(0));
    EXPECT_EQ(cache_.Lookup(entries_[0]->nodeKey)->markerCount, 50u);
    EXPECT_TRUE(log.Contains("Too many markers in this partition"));
}

TEST_F(PartitionCacheTest, RecordsOutsideTheImageAreNotBound) {
    MakeImage({forge::MakeTreasureMarker({0, 0, 0}, 1)});
    // The entry claims two markers over an image of one record. The bind is refused as a whole,
    // not shortened to the record that fits.
    MakeEntries(1, 2);
    ASSERT_TRUE(cache_.Create(2));
    testsupport::LogCapture log;
    EXPECT_FALSE(Bind(0));
    EXPECT_EQ(entries_[0]->nodeKey, -1);
    EXPECT_EQ(cache_.GetBoundCount(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PartitionCacheTest, ReleaseAllFreesNodesAndEncounterEntries) {
    MakeImage({forge::MakeTreasureMarker({0, 0, 0}, 1)});
    MakeEntries(2);
    ASSERT_TRUE(cache_.Create(4));
    ASSERT_TRUE(Bind(0));
    ASSERT_TRUE(Bind(1));
    cache_.PickCacheEntry().owner = 3;
    cache_.ReleaseAll();
    EXPECT_EQ(cache_.GetBoundCount(), 0);
    EXPECT_EQ(entries_[0]->nodeKey, -1);
    EXPECT_EQ(entries_[1]->nodeKey, -1);
    for (int32_t key = 0; key < CMarkerPartitionManager::ENCOUNTER_CACHE_SIZE; ++key) {
        EXPECT_EQ(cache_.GetCacheEntry(key)->owner, -1);
    }
    // The nodes are free again.
    for (uint32_t p = 0; p < 2; ++p) ASSERT_TRUE(Bind(p));
}

TEST_F(PartitionCacheTest, CacheEntriesArePickedFreeFirstThenLeastRecentlyUsedThenInTurn) {
    EXPECT_EQ(cache_.GetCacheEntry(-1), nullptr);
    EXPECT_EQ(cache_.GetCacheEntry(50), nullptr);
    // Setting the owner marks an entry as taken, so each pick moves on to the next free key.
    for (int32_t key = 0; key < 50; ++key) {
        sEncounterCacheEntry& entry = cache_.PickCacheEntry();
        EXPECT_EQ(entry.key, static_cast<uint32_t>(key));
        entry.owner = key;
        entry.lastUse = 100u + static_cast<uint32_t>(key);
    }
    // Keys 30 and 31 tie for the oldest use, and the lower key wins.
    cache_.GetCacheEntry(30)->lastUse = 5;
    cache_.GetCacheEntry(31)->lastUse = 5;
    EXPECT_EQ(cache_.PickCacheEntry().key, 30u);
    // Times at or above the bound never count as least recently used.
    for (int32_t key = 0; key < 50; ++key) cache_.GetCacheEntry(key)->lastUse = 4200000000u;
    // With no free entry and no time below the bound, picks go round in turn. The turn starts at
    // key 0 because the earlier picks, free or by age, did not move it.
    EXPECT_EQ(cache_.PickCacheEntry().key, 0u);
    EXPECT_EQ(cache_.PickCacheEntry().key, 1u);
    // A free entry goes ahead of the turn, which would have given key 2.
    cache_.GetCacheEntry(12)->owner = -1;
    EXPECT_EQ(cache_.PickCacheEntry().key, 12u);
}

}  // namespace
