/*
 * Checks the marker manager against small maps that are written to disk and loaded through the
 * fixture. Searches by type, number or distance read marker records, while gathering around a
 * point turns path node markers into live nodes that later expire with their partition. Encounter
 * records pass through a cache of 50 entries whose age depends on the fixture's clock, so the
 * tests move that clock by hand. The last tests count how often figures occur in a map and check
 * which of them are loaded ahead into a cache world.
 */
#include "world/markers/CMarkerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/figure/CFigureInstance.h"
#include "rules/MonsterTables.h"
#include "screens/ingame/CLoadingInterface.h"
#include "tests/support/ByteFile.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/world/markers/MarkerLevelFixture.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerFields.h"
#include "world/paths/CPathNode.h"

namespace {

namespace layout = marker_map_layout;
using markertest::MarkerLevelFixture;

class CMarkerManagerTest : public MarkerLevelFixture {};

TEST_F(CMarkerManagerTest, ABrokenMapLeavesTheManagerUnloaded) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    EXPECT_EQ(markers_.GetPartitionTotal(), 1u);
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes("data/lmm/level.lmm");
    // The first word of the file is its version. The damaged copy goes to a second file, and
    // loading it must also drop the map that was loaded before.
    testsupport::PutWord(bytes, 0, 2);
    ASSERT_TRUE(forge::WriteFile("data/lmm/old.lmm", bytes));
    EXPECT_FALSE(markers_.LoadLmm("old.lmm"));
    EXPECT_TRUE(log_.Contains("Invalid .lmm version number."));
    EXPECT_EQ(markers_.GetPartitionTotal(), 0u);
    EXPECT_EQ(markers_.GetEncounterCount(), 0u);
    EXPECT_FALSE(markers_.LoadLmm("missing.lmm"));
    // With no map loaded, searches answer null and gathering answers 0.
    Vector3 point(0, 0, 0);
    EXPECT_EQ(markers_.FindMarkerOfType(MARKER_TYPE_ACTOR_START, point, false, -1), nullptr);
    EXPECT_EQ(markers_.GatherPartitions(point, 3), 0);
}

TEST_F(CMarkerManagerTest, StartPointsAreFoundByNumberInPartitionThenRecordOrder) {
    // Partitions of 240: the first two start points share partition 0 (stored
    // in reverse order), the third lies in a later one.
    Load({forge::MakeActorStartMarker({10, 10, 0}, 0, 4), forge::MakeActorStartMarker({20, 10, 0}, 0, 7),
          forge::MakeActorStartMarker({800, 10, 0}, 0, 9), forge::MakeLightMarker({30, 10, 0}, 1, 1, 0)});
    struct Case {
        int32_t number;
        bool found;
        Vector3 at;
    };
    // Number -1 accepts any start point and yields the one at x 20, because the records of a
    // partition are stored in reverse order. Number 5 does not exist, and the point must then keep
    // the -1 it was given.
    const Case cases[] = {{-1, true, {20, 10, 0}}, {4, true, {10, 10, 0}}, {9, true, {800, 10, 0}},
                          {5, false, {-1, -1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Vector3 point(-1, -1, -1);
        const uint8_t* record = markers_.FindMarkerOfType(MARKER_TYPE_ACTOR_START, point, false, c.number);
        EXPECT_EQ(record != nullptr, c.found);
        EXPECT_EQ(point.x, c.at.x);
        EXPECT_EQ(point.y, c.at.y);
    }
    // Farthest within two cells of the point: the start point in the far
    // partition is out of reach.
    Vector3 point(0, 0, 0);
    // Among the start points in reach, x 20 is farther from the origin than x 10. The light at x
    // 30 is farther still but of another type, and x 800 falls in cell 800 / 240 = 3.
    ASSERT_NE(markers_.FindMarkerOfType(MARKER_TYPE_ACTOR_START, point, true, -1), nullptr);
    EXPECT_EQ(point.x, 20.0f);
    Vector3 none(0, 0, 0);
    // Type 255 matches nothing in this search, whereas FindNearestMarker takes it to mean any
    // type.
    EXPECT_EQ(markers_.FindMarkerOfType(255, none, true, -1), nullptr);
    EXPECT_EQ(none.x, 0.0f);
}

TEST_F(CMarkerManagerTest, TheNearestMarkerIsTheFirstMetOnTies) {
    Load({forge::MakeActorStartMarker({-100, 0, 0}, 0, 1), forge::MakeActorStartMarker({100, 0, 0}, 0, 2),
          forge::MakeLightMarker({0, 50, 0}, 1, 1, 0)});
    // Both start points are 100 away. The first one met is kept, so a later marker has to be
    // strictly nearer to replace it.
    const uint8_t* start = markers_.FindNearestMarker(MARKER_TYPE_ACTOR_START, 0, 0, 0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(MarkerPosition(start).x, -100.0f);
    // With any type allowed, the light at distance 50 beats both start points.
    const uint8_t* any = markers_.FindNearestMarker(255, 0, 0, 0);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(MarkerType(any), MARKER_TYPE_LIGHT);
    EXPECT_EQ(markers_.FindNearestMarker(MARKER_TYPE_TREASURE, 0, 0, 0), nullptr);
}

TEST_F(CMarkerManagerTest, AFleeingCreatureGoesToThePathNodeFarthestFromTheThreat) {
    Load({forge::MakePathNodeMarker({100, 0, 0}, 1, {}), forge::MakePathNodeMarker({-150, 0, 0}, 2, {}),
          forge::MakePathNodeMarker({-200, 0, 0}, 3, {})});
    Vector3 out;
    // The threat comes first, then the creature. From the threat at 150 the nodes are 50, 300 and
    // 350 away, so the one at -200 wins; the creature itself is 150 away.
    const uint8_t* node = markers_.FindPathNodeAwayFrom(Vector3(150, 0, 0), Vector3(0, 0, 0), out);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(out.x, -200.0f);
    // Every node is nearer the threat than the creature: none, and it stays.
    EXPECT_EQ(markers_.FindPathNodeAwayFrom(Vector3(-100, 0, 0), Vector3(400, 0, 0), out), nullptr);
    EXPECT_EQ(out.x, 400.0f);
}

TEST_F(CMarkerManagerTest, EncountersAreCachedAndTheLeastRecentlyUsedEntryIsReused) {
    std::vector<sEncounterRecord> encounters;
    // One encounter more than the cache has entries, so the last one forces an entry to be reused.
    for (int n = 0; n < 51; ++n) encounters.push_back(forge::MakeEncounter("ENC" + std::to_string(n), {1}, {{0, 0, 0}}, 4));
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)}, encounters);
    ASSERT_EQ(markers_.GetEncounterCount(), 51u);
    sEncounterRecord record;
    for (int32_t n = 0; n < 50; ++n) {
        // Each entry needs its own time of use; with equal times there would be no single oldest
        // entry to predict.
        Advance(10);
        ASSERT_TRUE(markers_.GetEncounterData(n, record));
    }
    // Encounter 0 was used first: encounter 50 takes its entry.
    Advance(10);
    ASSERT_TRUE(markers_.GetEncounterData(50, record));
    EXPECT_EQ(record.GetName(), "ENC50");
    EXPECT_EQ(partitions_.GetCacheEntry(0)->owner, 50);
    // Asked again, encounter 0 is read anew into the next oldest entry.
    Advance(10);
    // Encounter 0 lost its entry to encounter 50, so now encounter 1 is the oldest and entry 1 is
    // given up.
    ASSERT_TRUE(markers_.GetEncounterData(0, record));
    EXPECT_EQ(record.GetName(), "ENC0");
    EXPECT_EQ(partitions_.GetCacheEntry(1)->owner, 0);

    EXPECT_FALSE(markers_.GetEncounterData(-1, record));
    EXPECT_FALSE(markers_.GetEncounterData(51, record));
    // The name is matched without regard to case.
    ASSERT_TRUE(markers_.FindEncounterByName("enc7", record));
    EXPECT_EQ(record.GetName(), "ENC7");
    EXPECT_FALSE(markers_.FindEncounterByName("ORCS", record));

    // A changed record lasts while its entry keeps it.
    record.SetMemberCount(1);
    record.SetName("CHANGED");
    // The file on disk is not changed, so reading encounter 7 back as "CHANGED" shows that the
    // cached record is used.
    markers_.SetEncounterData(7, record);
    ASSERT_TRUE(markers_.GetEncounterData(7, record));
    EXPECT_EQ(record.GetName(), "CHANGED");
}

TEST_F(CMarkerManagerTest, AnEncounterThatCannotBeReadTakesNoCacheEntry) {
    std::vector<sEncounterRecord> encounters;
    for (int n = 0; n < 51; ++n) encounters.push_back(forge::MakeEncounter("ENC" + std::to_string(n), {1}, {{0, 0, 0}}, 4));
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)}, encounters);
    // Encounter 50 claims thirteen members: its record cannot be read.
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes("data/lmm/level.lmm");
    // The last encounter takes two blocks of 56 bytes, its record and its one member, so it starts
    // 112 bytes before the end. Its member count is the word at offset 30.
    testsupport::PutWord(bytes, bytes.size() - 2 * 56 + 30, 13);
    ASSERT_TRUE(forge::WriteFile("data/lmm/broken.lmm", bytes));
    // The map still loads, because a member count is tested only when that encounter is asked for.
    ASSERT_TRUE(markers_.LoadLmm("broken.lmm"));
    sEncounterRecord record;
    for (int32_t n = 0; n < 50; ++n) {
        Advance(10);
        ASSERT_TRUE(markers_.GetEncounterData(n, record));
    }
    // Every cache entry is in use; the failed read takes none of them, and
    // asked again it fails again instead of handing out a stale record.
    Advance(10);
    // Cleared so that the message looked for below can only come from this read.
    log_.Clear();
    EXPECT_FALSE(markers_.GetEncounterData(50, record));
    EXPECT_TRUE(log_.Contains("encounter 50 has 13 members"));
    for (int32_t key = 0; key < CMarkerPartitionManager::ENCOUNTER_CACHE_SIZE; ++key) {
        EXPECT_EQ(partitions_.GetCacheEntry(key)->owner, key);
    }
    EXPECT_FALSE(markers_.GetEncounterData(50, record));
    EXPECT_FALSE(markers_.FindEncounterByName("ENC50", record));
    ASSERT_TRUE(markers_.GetEncounterData(0, record));
    EXPECT_EQ(record.GetName(), "ENC0");
}

TEST_F(CMarkerManagerTest, PathNodesAppearWhenGatheredAndGoWhenTheirPartitionExpires) {
    sMarkerRecord second = forge::MakePathNodeMarker({0, 60, 0}, 3, {});
    // The kind selects the list: this node must appear in list 1, while the two left at their
    // default go to list 0.
    second.SetU16(layout::NODE_KIND, 4);
    Load({forge::MakePathNodeMarker({0, 0, 0}, 1, {2}), forge::MakePathNodeMarker({100, 0, 0}, 2, {1}), second,
          forge::MakeActorStartMarker({0, 5000, 0}, 0, 1)});
    // Loading alone creates no nodes; they appear once their partition is gathered.
    EXPECT_EQ(level_.lists[0].GetCount(), 0);
    markers_.GatherPartitions(Vector3(0, 0, 0), CMarkerManager::GATHER_RADIUS);
    ASSERT_EQ(level_.lists[0].GetCount(), 2);
    ASSERT_EQ(level_.lists[1].GetCount(), 1);
    const CPathNode* first = level_.lists[0].FindById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLinkCount(), 1);
    // The marker was made with height 0, but the node stands on the ground height reported by the
    // level.
    EXPECT_EQ(first->position.z, level_.groundHeight);
    EXPECT_EQ(first->markerKey, static_cast<int32_t>(KeyAt(Vector3(0, 0, 0))));
    EXPECT_EQ(level_.lists[0].FindById(2)->GetLinkCount(), 1);
    // State 1 stands for a partition whose nodes exist. It falls back to 0 on expiry, after which
    // gathering makes the nodes again.
    EXPECT_EQ(StateAt(Vector3(0, 0, 0)), 1);
    // Gathering again makes no second node.
    markers_.GatherPartitions(Vector3(0, 0, 0), CMarkerManager::GATHER_RADIUS);
    EXPECT_EQ(level_.lists[0].GetCount(), 2);

    // At an age of exactly 20000 the nodes stay and one step later they go, so the limit itself
    // still counts as fresh.
    Advance(20000);
    partitions_.ExpireNodes();
    EXPECT_EQ(level_.lists[0].GetCount(), 2);
    Advance(1);
    partitions_.ExpireNodes();
    EXPECT_EQ(level_.lists[0].GetCount(), 0);
    EXPECT_EQ(StateAt(Vector3(0, 0, 0)), 0);
    markers_.GatherPartitions(Vector3(0, 0, 0), CMarkerManager::GATHER_RADIUS);
    EXPECT_EQ(level_.lists[0].GetCount(), 2);
}

TEST_F(CMarkerManagerTest, CacheThingsAreTheMostUsedFiguresAndTheLoadingBarFollows) {
    CWorld cache;
    // The game state points at objects local to this test, so both pointers are set back to null
    // at the end, before those objects are destroyed.
    game_.state.cacheWorld = &cache;
    CLoadingInterface loading;
    game_.state.loadingScreen = &loading;
    // Figures 80 (three times), 81 (twice), 82 and 83 (once each): with two
    // places the two most used are kept.
    std::vector<sMarkerRecord> things;
    const uint32_t models[] = {0, 1, 0, 2, 1, 0, 3};
    for (size_t i = 0; i < std::size(models); ++i) {
        things.push_back(forge::MakeThingMarker(Vector3(static_cast<float>(i) * 10, 0, 0), models[i], "box"));
    }
    // Model 400 occurs once, too rarely to win one of the two places.
    things.push_back(forge::MakeThingMarker(Vector3(0, 20, 0), 400, "far"));
    Load(things);

    // With no places nothing is created and the loading bar does not move.
    markers_.CreateCacheThings(0);
    EXPECT_EQ(cache.GetActorList().GetCount(), 0);
    EXPECT_EQ(loading.GetProgress(), 0.0f);

    markers_.CreateCacheThings(2);
    for (const cRenderedThing* thing = cache.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        EXPECT_STREQ(thing->GetKindName(), "cache thing");
    }
    EXPECT_EQ(cache.GetActorList().GetCount(), 2);
    ASSERT_GE(services_.loaded.size(), 2u);
    // Only the last two loads are compared, as the list may hold earlier ones. The most used
    // figure is loaded first.
    EXPECT_EQ(services_.loaded[services_.loaded.size() - 2], "Barrel.wsm");
    EXPECT_EQ(services_.loaded.back(), "BeerKeg.wsm");
    // Half of a 0.42 share on top of 0.5, which is 0.71.
    EXPECT_FLOAT_EQ(loading.GetProgress(), 0.5f + 0.42f * 0.5f);
    cache.GetActorList().Clear();
    game_.state.loadingScreen = nullptr;
    game_.state.cacheWorld = nullptr;
}

TEST_F(CMarkerManagerTest, CacheCreaturesAreTheMostUsedFiguresInEachTextureVariant) {
    CWorld cache;
    game_.state.cacheWorld = &cache;
    const std::pair<const char*, const char*> files[] = {
        {"baelnorn/bae", "baeidle.nab"}, {"nashar/nas", "nasidle.nab"}, {"objects/barrel", "barrel_break.nab"}};
    // Each figure needs its own figure and animation files on disk before the cache things are
    // created.
    for (const auto& [figure, clip] : files) {
        figuretest::WriteFigure(std::string(figure) + ".nat", figuretest::SegmentFigure());
        figuretest::WriteBank(std::string(figure) + ".cnb", {clip});
    }
    // Monsters 1 to 3 show figure 25 in texture variants 0, 2 and 12 (more
    // than the ten variants counted), monster 4 figure 26.
    std::vector<sMonsterRecord> monsters(4);
    const uint32_t figures[] = {25, 25, 25, 26};
    const uint32_t variants[] = {0, 2, 12, 0};
    for (uint32_t m = 0; m < 4; ++m) {
        monsters[m].monsterId = m + 1;
        monsters[m].figureType = figures[m];
        monsters[m].textureVariant = variants[m];
    }
    InstallMonsterTables(monsters, std::vector<std::vector<sNaturalAttack>>(4), {});
    // Figure 25 counts 2 + 1 + 1 (variant 0 adds to the total twice), figure
    // 26 counts 2, and the barrel item counts once among the object figures.
    Load({forge::MakeEncounterMarker({0, 0, 0}, 0, 0), forge::MakeEncounterMarker({10, 0, 0}, 1, 0),
          forge::MakeItemMarker({20, 0, 0}, MARKER_ITEM_PLAIN, 0, 0)},
         {forge::MakeEncounter("BAEL", {1, 2, 3}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 4),
          forge::MakeEncounter("NASH", {4}, {{0, 0, 0}}, 4)});

    // One place is given to creature figures and one to object figures. Figure 25 wins with 4
    // against 2 and yields a thing for variants 0 and 2; variant 12 lies outside the counted range
    // and yields none.
    markers_.CreateCacheThings(1);
    std::vector<std::pair<int32_t, int32_t>> made;
    for (cRenderedThing* thing = cache.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        EXPECT_STREQ(thing->GetKindName(), "cache thing");
        auto* creature = dynamic_cast<cAnimatingThing*>(thing);
        ASSERT_NE(creature, nullptr);
        ASSERT_NE(creature->figure, nullptr);
        // Figure numbers below 80 belong to monsters, the others to items.
        EXPECT_EQ(thing->thingType, thing->figureTypeId < 80 ? THING_TYPE_MONSTER : THING_TYPE_INTERACTIVE_ITEM);
        made.emplace_back(thing->figureTypeId, creature->figure->GetBaseTextureVariant());
    }
    // Sorted because the order in the actor list is not part of what is checked.
    std::sort(made.begin(), made.end());
    const std::vector<std::pair<int32_t, int32_t>> expected = {{25, 0}, {25, 2}, {80, 0}};
    EXPECT_EQ(made, expected);
    cache.GetActorList().Clear();
    game_.state.cacheWorld = nullptr;
    // The installed monster tables outlast the local vectors, so they are released here to keep
    // them from reaching later tests.
    ReleaseMonsterTables();
}

}  // namespace
