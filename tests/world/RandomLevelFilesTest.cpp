// The random level's files: the grid, the world-map data and collision map
// built from it, and the strings and marker map composed from the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/LevelInfo.h"
#include "core/cFileHandle.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/config/Config.h"
#include "platform/fs/PathResolver.h"
#include "platform/rand/Random.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Process.h"
#include "tests/support/RandomDungeonData.h"
#include "tests/support/WorldDisplay.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/CCollisionMap.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/MakeLCMFile.h"
#include "world/RandomTileLayout.h"
#include "world/detail/RandomLevelComposer.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerMapFile.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/sRandomDungeonState.h"

namespace {

namespace layout = marker_map_layout;
namespace tile = random_tile_layout;

// Model numbers of things and items the composition tells apart.
constexpr uint32_t LAMP = 34;         // figure 114
// A thing's figure number is its model number plus 80: 82 + 80 = 162 here and 5 + 80 = 85 below.
constexpr uint32_t FLAME = 82;        // figure 162
constexpr uint32_t PLAIN_THING = 5;   // figure 85
constexpr uint32_t PORTAL = 7;

// A generated level read back into plain lists, so that tests can search it without walking
// partitions.
struct Level {
    std::vector<sMarkerRecord> markers;
    std::vector<sEncounterRecord> encounters;
    std::string strings;
    Vector3 camera;
};

// Reads the files of the level generated last. Markers are listed partition by partition and not
// in the order of the tile, so tests find them by type or position. The checks inside are of the
// kind that carries on, because the fatal kind needs a function that returns void.
Level ReadLevel(const testsupport::RandomDungeonData& data) {
    Level level;
    const std::string bytes = data.ReadGenerated("Data/LMM/rand.lmm");
    CMarkerMapFile map;
    EXPECT_TRUE(map.Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    for (uint32_t p = 0; p < map.GetPartitionCount(); ++p) {
        for (uint32_t m = 0; m < map.GetMarkerCount(p); ++m) {
            sMarkerRecord marker;
            map.GetMarker(p, m, marker);
            level.markers.push_back(marker);
        }
    }
    for (uint32_t e = 0; e < map.GetEncounterCount(); ++e) {
        sEncounterRecord encounter;
        map.GetEncounter(e, encounter);
        level.encounters.push_back(encounter);
    }
    level.strings = data.ReadGenerated("Data/STR/rand.str");
    level.camera = map.GetCameraPosition();
    return level;
}

// Returns copies in the order of the level's list, so the result does not depend on the level
// staying alive.
std::vector<sMarkerRecord> OfType(const Level& level, uint8_t type) {
    std::vector<sMarkerRecord> found;
    for (const sMarkerRecord& marker : level.markers) {
        if (marker.GetType() == type) found.push_back(marker);
    }
    return found;
}

std::vector<sMarkerRecord> Items(const Level& level, uint8_t kind) {
    std::vector<sMarkerRecord> found;
    for (const sMarkerRecord& marker : OfType(level, MARKER_TYPE_ITEM)) {
        if (marker.GetItemKind() == kind) found.push_back(marker);
    }
    return found;
}

// Works on its own copy of the marker. What the role means depends on the marker: a tag on start
// points and transporters, a chance in percent on things, a placement on doors and a kind on
// encounters. The helpers below each fix one of these readings.
sMarkerRecord WithRole(sMarkerRecord marker, uint8_t role, uint8_t group = 0) {
    forge::SetTileRole(marker, role, group);
    return marker;
}

sMarkerRecord Start(const Vector3& position, uint8_t tag) {
    // Start number 5 is a filler: the composition writes its own number, and the tests expect 0 or
    // 1.
    return WithRole(forge::MakeActorStartMarker(position, 0, 5), tag);
}

sMarkerRecord Transporter(const Vector3& position, uint8_t tag) {
    return WithRole(forge::MakeItemMarker(position, MARKER_ITEM_TRANSPORTER, PORTAL, 0), tag);
}

sMarkerRecord Thing(const Vector3& position, uint32_t model, uint8_t chance, uint8_t group = 0) {
    return WithRole(forge::MakeThingMarker(position, model, "thing"), chance, group);
}

sMarkerRecord Door(const Vector3& position, uint8_t placement) {
    // Model 3 is what the tile asks for; the golden level shows that the composition may give a
    // standing door another model.
    return WithRole(forge::MakeItemMarker(position, MARKER_ITEM_DOOR, 3, 0), placement);
}

sMarkerRecord EdgeNode(const Vector3& position, uint32_t id, uint8_t edge) {
    // The edge goes into the group place, and the node is made without links, so a link found
    // later was made by the composition.
    return WithRole(forge::MakePathNodeMarker(position, id, {}), 0, edge);
}

sMarkerRecord EncounterMarker(const Vector3& position, uint32_t encounter, uint8_t kind, uint8_t pick) {
    // The encounter number is the id inside the tile and not an index; it must match the id of one
    // of the tile's encounter records.
    return WithRole(forge::MakeEncounterMarker(position, encounter, 100), kind, pick);
}

// A tile encounter of the id with one member per monster, thinned between
// the minimum and maximum (0 and 0: all stay).
sEncounterRecord TileEncounter(uint32_t id, uint32_t members, uint8_t minimum, uint8_t maximum) {
    std::vector<uint32_t> monsters;
    std::vector<Vector3> positions;
    for (uint32_t m = 0; m < members; ++m) {
        // Each member gets a monster number of its own, from 100 up, so that a member chosen twice
        // can be noticed after thinning.
        monsters.push_back(100 + m);
        positions.emplace_back(10.0f * static_cast<float>(m), 20.0f, 0.0f);
    }
    sEncounterRecord encounter = forge::MakeEncounter("", monsters, positions, 9);
    encounter.SetU32(layout::ENCOUNTER_ID, id);
    encounter.SetU8(layout::ENCOUNTER_MINIMUM, minimum);
    encounter.SetU8(layout::ENCOUNTER_MAXIMUM, maximum);
    return encounter;
}

// Generates the level "rand" with the switch on; the cells and links as
// given.
bool Generate(int32_t width, int32_t height, int32_t difficulty, uint32_t layoutSeed, uint32_t streamSeed,
              bool special, const std::vector<int32_t>& cells = {-1, -1, -1, -1},
              const std::vector<int32_t>& links = {-1, -1, -1, -1}) {
    // The four cells are the column and row of the enter tile and then of the exit tile. The four
    // links are the level and start number for the way up and then for the way down. Both lists
    // must hold four values, as they are indexed without a check; -1 throughout leaves the level
    // without a given entrance or exit.
    CRandomDungeon dungeon(width, height, difficulty, layoutSeed, streamSeed, special);
    return dungeon.Generate("rand", cells[0], cells[1], cells[2], cells[3], links[0], links[1], links[2], links[3]);
}

class RandomLevelFilesTest : public testing::Test {
protected:
    // The campaign state is shared by the whole process, so it is freed after each test, whether
    // or not the test created one.
    void TearDown() override { CRandomDungeon::FreeCampaignState(); }

    testsupport::RandomDungeonData data;
};

TEST_F(RandomLevelFilesTest, TheSpecialTileOfAThreeByThreeGridIsEnterExitAndGuardian) {
    // The table gives weight to tile 0, while the special tile, tile09, is placed because the last
    // argument of the generator is true.
    data.WriteTableOf({0});
    forge::TileFiles special;
    special.lines = {"Portal", "Guard room"};
    // Two start points per tag leave a choice, so the test accepts either x. Three transporters
    // compete for two ways: the one tagged as special must win over the one tagged as exit for the
    // way down. Each marker has its own x, which serves as its name in the checks.
    special.markers = {
        Start({10, 10, 0}, tile::TAG_ENTER),       Start({20, 10, 0}, tile::TAG_ENTER),
        Start({30, 10, 0}, tile::TAG_EXIT),        Start({40, 10, 0}, tile::TAG_EXIT),
        Transporter({50, 10, 0}, tile::TAG_ENTER), Transporter({60, 10, 0}, tile::TAG_SPECIAL),
        Transporter({70, 10, 0}, tile::TAG_EXIT),  EncounterMarker({80, 10, 0}, 7, 1, tile::PICK_SINGLE),
    };
    special.encounters = {TileEncounter(7, 2, 0, 0)};
    special.camera = Vector3(1, 2, 3);
    data.WriteTile("tile09", special);
    // Created before generating, because the generator notes the guardian in the current site; the
    // fixture's teardown frees it.
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(11));
    spRandomWorld->currentSite = 2;
    spRandomWorld->sites[2].currentLevel = 0;

    CRandomDungeon dungeon(3, 3, 20, 5, 6, true);
    // A 3 x 3 grid has one inner cell, (1, 1), inside the border of wall tiles, so the same cell
    // is entered and left. Up leads to level 3 at start 1, down to level 42 at start 12.
    ASSERT_TRUE(dungeon.Generate("rand", 1, 1, 1, 1, 3, 1, 42, 12));
    const Level level = ReadLevel(data);

    const std::vector<sMarkerRecord> starts = OfType(level, MARKER_TYPE_ACTOR_START);
    ASSERT_EQ(starts.size(), 2u);
    std::map<int32_t, float> startAt;
    for (const sMarkerRecord& start : starts) {
        // Taking off one tile width turns the level's x back into the tile's x, since the tile
        // stands in column 1.
        startAt[start.GetStartNumber()] = start.GetPosition().x - RANDOM_TILE_WIDTH;
    }
    // The map is keyed by start number, so two start points with the same number would leave a
    // single entry.
    ASSERT_EQ(startAt.size(), 2u);
    EXPECT_TRUE(startAt[0] == 10.0f || startAt[0] == 20.0f) << startAt[0];
    EXPECT_TRUE(startAt[1] == 30.0f || startAt[1] == 40.0f) << startAt[1];

    const std::vector<sMarkerRecord> transporters = Items(level, MARKER_ITEM_TRANSPORTER);
    ASSERT_EQ(transporters.size(), 2u);
    for (const sMarkerRecord& transporter : transporters) {
        const float x = transporter.GetPosition().x - RANDOM_TILE_WIDTH;
        if (x == 50.0f) {
            EXPECT_EQ(transporter.U8(layout::TRANSPORTER_LEVEL), 3);
            EXPECT_EQ(transporter.GetTransporterStart(), 1);
        } else {
            EXPECT_EQ(x, 60.0f);
            EXPECT_EQ(transporter.U8(layout::TRANSPORTER_LEVEL), 42);
            EXPECT_EQ(transporter.GetTransporterStart(), 12);
        }
    }
    // The guardian: the tile's one encounter, noted by the generator and the
    // campaign's current site.
    ASSERT_EQ(level.encounters.size(), 1u);
    EXPECT_EQ(level.encounters[0].GetMemberCount(), 2u);
    EXPECT_EQ(dungeon.GetGuardianEncounter(), 0);
    EXPECT_EQ(spRandomWorld->sites[2].guardianEncounter, 0);
    const std::vector<sMarkerRecord> encounterMarkers = OfType(level, MARKER_TYPE_ENCOUNTER);
    ASSERT_EQ(encounterMarkers.size(), 1u);
    EXPECT_EQ(encounterMarkers[0].GetEncounterIndex(), 0u);
    EXPECT_EQ(encounterMarkers[0].GetRadius(), 1080u);
    // Items take the tile's strings, the last one ended by a zero byte.
    EXPECT_EQ(level.strings, std::string("Portal\0", 7));
    EXPECT_EQ(level.camera.z, 3.0f);

    // The grid's source and the maps built from it.
    const std::string grid = data.ReadGenerated("Data/Rand/randmap.txt");
    // Compares the grid up to the difficulty line; a few of the values after it are searched for
    // separately.
    EXPECT_EQ(grid.substr(0, grid.find("\n difficulty")),
              "3 3 \ndungblak dungtop1 dungblak \ndunglft1 tile09 dungrgt1 \ndungblak dungbtm1 dungblak \n");
    EXPECT_NE(grid.find("\n enter tile: <1,1>, exit tile: <1,1>\n level up: 3, spawn 1; level down: 42, spawn 12"),
              std::string::npos);
    // Nothing is written among the data files, which may be read-only.
    for (const char* folder : {"/Data/LMM", "/Data/STR", "/Data/WMD", "/Data/LCM", "/Data/Rand/randmap.txt"}) {
        EXPECT_FALSE(platform::PathExists(data.Path() + folder)) << folder;
    }
    // The level's readers open them by name through the file layer, which
    // finds them in the generated-files folder.
    CWorldMapData worldMap;
    EXPECT_TRUE(worldMap.Load("rand.wmd"));
    CCollisionMap collision;
    EXPECT_TRUE(collision.LoadFile("rand.lcm"));
    CMarkerMapFile markerMap;
    EXPECT_TRUE(markerMap.Load("rand.lmm"));
    cFileHandle strings;
    // Open returns 0 on success, unlike the loads above, which return true.
    ASSERT_EQ(strings.Open("rand.str", "rb"), 0);
    std::string text;
    EXPECT_TRUE(strings.ReadRest(text));
    EXPECT_EQ(text, level.strings);
}

TEST_F(RandomLevelFilesTest, EncountersAreThinnedWithinTheirMemberRange) {
    struct Case {
        const char* name;
        int32_t difficulty;
        bool specialTile;
        std::vector<uint32_t> counts;
    };
    // Minimum 2, maximum 5, 3 members: the maximum is cut to the members;
    // below difficulty 12 an ordinary tile keeps the minimum.
    const Case cases[] = {
        {"difficulty 20", 20, false, {2, 3}},
        {"difficulty 10", 10, false, {2}},
        {"difficulty 10 on the special tile", 10, true, {2, 3}},
    };
    // The same tile is written as ordinary tile 0 and as the special tile, so the cases differ in
    // difficulty and in the special switch and not in what the tile holds.
    forge::TileFiles tileFiles;
    tileFiles.markers = {EncounterMarker({10, 10, 0}, 4, 1, tile::PICK_SINGLE)};
    tileFiles.encounters = {TileEncounter(4, 3, 2, 5)};
    data.WriteTile("tile00", tileFiles);
    data.WriteTile("tile09", tileFiles);
    data.WriteTableOf({0});
    for (const Case& c : cases) {
        std::vector<uint32_t> seen;
        // The layout seed stays 1 while the stream seed runs, and the member count changes with
        // it. The distinct counts are gathered over 60 levels and compared as a set.
        for (uint32_t seed = 0; seed < 60; ++seed) {
            ASSERT_TRUE(Generate(3, 3, c.difficulty, 1, seed, c.specialTile)) << c.name;
            const Level level = ReadLevel(data);
            // A single encounter is not placed in every level, and such a level has no member
            // count to add.
            if (level.encounters.empty()) continue;
            const sEncounterRecord& encounter = level.encounters[0];
            const uint32_t count = encounter.GetMemberCount();
            if (std::find(seen.begin(), seen.end(), count) == seen.end()) seen.push_back(count);
            // Chosen members are different ones, marked as chosen.
            std::vector<uint32_t> monsters;
            for (uint32_t m = 0; m < count; ++m) {
                monsters.push_back(encounter.GetMemberMonsterId(m));
                EXPECT_EQ(encounter.I32(sEncounterRecord::MemberOffset(m) + layout::MEMBER_MARK), 0);
            }
            // Sorted first because std::unique finds neighbouring duplicates and no others; an end
            // that has not moved means that the members are all different.
            std::sort(monsters.begin(), monsters.end());
            EXPECT_EQ(std::unique(monsters.begin(), monsters.end()), monsters.end()) << c.name;
            // A thinned encounter carries 0 for both limits, which stands for "all stay", so its
            // member list is final.
            EXPECT_EQ(encounter.GetMinimumMembers(), 0);
            EXPECT_EQ(encounter.GetMaximumMembers(), 0);
            EXPECT_EQ(encounter.GetFlags(), 1);
        }
        std::sort(seen.begin(), seen.end());
        // An exact match of the sets: a count outside the range fails just as a count that did not
        // turn up.
        EXPECT_EQ(seen, c.counts) << c.name;
    }
}

TEST_F(RandomLevelFilesTest, ALampClaimsTheNextThreeMarkers) {
    data.WriteTableOf({0});
    struct Case {
        const char* name;
        uint8_t lampChance;
        size_t flames;
        size_t sounds;
    };
    // With chance 0 the lamp takes its three claimed markers with it: the second lamp, the flame
    // and the sound go, although the two things among them have a chance of 100. The light is the
    // fourth marker after the lamp and stays in both cases.
    const Case cases[] = {{"lamp stands", 100, 1, 1}, {"lamp left out", 0, 0, 0}};
    for (const Case& c : cases) {
        forge::TileFiles tileFiles;
        // The second lamp is one of the first lamp's three and is neither a
        // flame, a sound nor a light: it is left out; the light after the
        // three stands on its own.
        tileFiles.markers = {Thing({0, 0, 0}, LAMP, c.lampChance), Thing({1, 0, 0}, LAMP, 100),
                             Thing({2, 0, 0}, FLAME, 100), forge::MakeSoundMarker({3, 0, 0}, "drip.wav"),
                             forge::MakeLightMarker({4, 0, 0}, 1, 10.0f, 0xFFFFFFFFu)};
        data.WriteTile("tile00", tileFiles);
        ASSERT_TRUE(Generate(3, 3, 20, 1, 1, false)) << c.name;
        const Level level = ReadLevel(data);
        size_t lamps = 0;
        size_t flames = 0;
        for (const sMarkerRecord& thing : OfType(level, MARKER_TYPE_THING)) {
            const bool lamp = thing.U32(layout::THING_MODEL_NUMBER) == LAMP;
            lamps += lamp ? 1 : 0;
            flames += thing.U32(layout::THING_MODEL_NUMBER) == FLAME ? 1 : 0;
            // Things are lit by the level's lights; a lamp's three come as
            // they are.
            EXPECT_EQ(thing.U8(layout::THING_LIGHTING_MODE), lamp ? 3 : 0);
        }
        // One lamp and not two, even when the first stands, because the second was claimed by it.
        EXPECT_EQ(lamps, c.lampChance == 100 ? 1u : 0u) << c.name;
        EXPECT_EQ(flames, c.flames) << c.name;
        EXPECT_EQ(OfType(level, MARKER_TYPE_SOUND).size(), c.sounds) << c.name;
        EXPECT_EQ(OfType(level, MARKER_TYPE_LIGHT).size(), 1u) << c.name;
    }
}

TEST_F(RandomLevelFilesTest, DoorListsKeepOneDoorAndTurnOthersIntoWallsByChance) {
    data.WriteTableOf({0});
    forge::TileFiles tileFiles;
    // The doors stand at x 0, 100 and 200, so the door a marker came from can be read off its
    // position even after it has become a wall.
    tileFiles.markers = {Door({0, 0, 0}, tile::DOOR_LIST_A), Door({100, 0, 0}, tile::DOOR_LIST_A),
                         Door({200, 0, 0}, tile::DOOR_LIST_A)};
    data.WriteTile("tile00", tileFiles);
    // Door k is drawn from the three and stays a door; then door j (j from
    // 0, skipping k) stays a door when rand() mod (3 - j) is 0. So door 0
    // stays with 1/3 + 2/3 x 1/3 = 5/9, door 1 with 1/3 + 2/3 x 1/2 = 2/3 and
    // door 2 always.
    constexpr int LEVELS = 450;
    // Here the layout seed runs and the stream seed stays 1, the other way round from the
    // encounter test: the choice of doors follows the layout seed.
    int stayed[3] = {};
    for (uint32_t seed = 0; seed < LEVELS; ++seed) {
        ASSERT_TRUE(Generate(3, 3, 20, seed, 1, false));
        const Level level = ReadLevel(data);
        int emitted = 0;
        for (const sMarkerRecord& marker : level.markers) {
            // Adding 0.5 before the cut rounds to the nearest door, so a position that comes out
            // as 199.99 still gives 2 and not 1.
            const int j = static_cast<int>((marker.GetPosition().x - RANDOM_TILE_WIDTH) / 100.0f + 0.5f);
            ASSERT_TRUE(j >= 0 && j < 3);
            ++emitted;
            if (marker.GetType() == MARKER_TYPE_ITEM) {
                ++stayed[j];
            } else {
                // A door that did not stay is replaced in place by a thing with a door's model, so
                // the marker count stays at three in each level.
                ASSERT_EQ(marker.GetType(), MARKER_TYPE_THING);
                EXPECT_EQ(marker.GetThingModelName(), "door1");
                EXPECT_EQ(marker.GetFigureId(), 67);
            }
        }
        ASSERT_EQ(emitted, 3) << seed;
    }
    // With 450 levels the share of 5/9 has a standard deviation of about 0.023, so 0.07 allows for
    // three of them. The seeds are fixed, so the result is the same in each run.
    EXPECT_NEAR(stayed[0] / double{LEVELS}, 5.0 / 9.0, 0.07);
    EXPECT_NEAR(stayed[1] / double{LEVELS}, 2.0 / 3.0, 0.07);
    // For door 2 the divisor is 3 - 2 = 1, and anything modulo 1 is 0, hence the exact count.
    EXPECT_EQ(stayed[2], LEVELS);
}

TEST_F(RandomLevelFilesTest, PathNodesOfNeighbouringCellsJoinBelowOneHundredUnits) {
    data.WriteTableOf({0});
    struct Case {
        float apart;
        bool joined;
    };
    // The right node of one cell and the left node of the next share x and y, as the first lies a
    // full tile width from its cell's corner. Their distance is therefore the difference in z
    // alone: 99.9 joins and exactly 100 does not.
    for (const Case& c : {Case{99.9f, true}, Case{100.0f, false}}) {
        forge::TileFiles tileFiles;
        tileFiles.markers = {EdgeNode({0, 500, 0}, 1, tile::EDGE_LEFT),
                             EdgeNode({RANDOM_TILE_WIDTH, 500, c.apart}, 2, tile::EDGE_RIGHT)};
        data.WriteTile("tile00", tileFiles);
        // Four columns leave two inner cells side by side, (1, 1) and (2, 1), each with two nodes.
        ASSERT_TRUE(Generate(4, 3, 20, 1, 1, false));
        const Level level = ReadLevel(data);
        const std::vector<sMarkerRecord> nodes = OfType(level, MARKER_TYPE_PATH_NODE);
        ASSERT_EQ(nodes.size(), 4u);
        // Cell (1, 1)'s right node and cell (2, 1)'s left node.
        const uint32_t right = 2 + (1u * 256u + 1u) * 65536u + 1023u;
        const uint32_t left = 1 + (2u * 256u + 1u) * 65536u + 1023u;
        for (const sMarkerRecord& node : nodes) {
            const uint32_t id = node.GetNodeId();
            // The link has to run both ways. The outer nodes, left of cell 1 and right of cell 2,
            // have no inner neighbour and stay without a link in both cases.
            const uint32_t expected = !c.joined ? 0xFFFFFFFFu : id == right ? left : id == left ? right : 0xFFFFFFFFu;
            EXPECT_EQ(node.GetNodeLink(0), expected) << c.apart << " node " << id;
        }
    }
}

// A tile holding one of nearly everything the composition treats.
forge::TileFiles MixedTile() {
    // Several tests share this tile and the golden level spells out what becomes of it, so a
    // marker added or moved here changes the expected text there.
    forge::TileFiles tileFiles;
    tileFiles.lines = {"Old chest", "Brazier", "Portal", "Rubble"};
    sMarkerRecord container = WithRole(forge::MakeItemMarker({300, 300, 0}, MARKER_ITEM_CONTAINER, 33, 0), 100);
    sMarkerRecord generator = WithRole(forge::MakeItemMarker({400, 300, 0}, MARKER_ITEM_EFFECT_GENERATOR, 60, 1), 100);
    sMarkerRecord screen = WithRole(forge::MakeItemMarker({500, 300, 0}, MARKER_ITEM_OBSTRUCTION, 79, 3), 50, 7);
    // These are path node ids of the tile, and they are moved to the level's numbering like the
    // nodes themselves: in cell (1, 1) the ids 1 and 2 become 0x01010400 and 0x01010401.
    screen.SetU32(layout::DOOR_NODES, 1);
    screen.SetU32(layout::DOOR_NODES + 4, 2);
    // The two edge nodes have the same y, so wherever two such tiles stand side by side the nodes
    // lie on the same spot and are joined.
    tileFiles.markers = {
        Start({10, 10, 0}, tile::TAG_ENTER),
        Start({20, 10, 0}, tile::TAG_EXIT),
        Transporter({30, 10, 0}, tile::TAG_ENTER),
        Transporter({40, 10, 0}, tile::TAG_EXIT),
        Thing({100, 100, 0}, PLAIN_THING, 50, 3),
        Thing({110, 100, 0}, PLAIN_THING, 50, 3),
        Thing({120, 100, 0}, 8, 70),  // a bookcase
        Door({200, 100, 0}, tile::DOOR_WALL_OR_RANDOM),
        Door({210, 100, 0}, tile::DOOR_SHARED),
        Door({220, 100, 0}, tile::DOOR_LIST_B),
        Door({230, 100, 0}, tile::DOOR_LIST_B),
        container,
        generator,
        screen,
        WithRole(forge::MakeItemMarker({600, 300, 0}, MARKER_ITEM_PLAIN, 7, 3), 80),
        EdgeNode({0, 1000, 0}, 1, tile::EDGE_LEFT),
        EdgeNode({RANDOM_TILE_WIDTH, 1000, 0}, 2, tile::EDGE_RIGHT),
        forge::MakeTreasureMarker({700, 700, 0}, 1),
        EncounterMarker({800, 800, 0}, 1, 2, tile::PICK_PAIR),
        EncounterMarker({820, 800, 0}, 2, 4, tile::PICK_PAIR),
        EncounterMarker({840, 800, 0}, 3, 1, tile::PICK_SINGLE),
        forge::MakeEncounterAreaMarker({900, 900, 0}, false, {5, 1, 3}),
        forge::MakeLightMarker({950, 950, 50}, 1, 10.0f, 0xFF808080u),
    };
    // The ids 1, 2 and 3 are those named by the encounter markers and, in part, by the encounter
    // area above. The second may be thinned to between one and three members.
    tileFiles.encounters = {TileEncounter(1, 2, 0, 0), TileEncounter(2, 3, 1, 3), TileEncounter(3, 1, 0, 0)};
    tileFiles.camera = Vector3(650, 1000, 900);
    return tileFiles;
}

// One line per marker of the level, in the order of the file's partitions:
// its type, its place relative to its cell and what the composition set.
std::string Transcript(const Level& level) {
    std::string text;
    char line[256];
    for (const sMarkerRecord& marker : level.markers) {
        const Vector3 p = marker.GetPosition();
        // The column comes from the position alone, by cutting off the fraction. A node on the
        // right edge of cell 2 has an x of exactly three tile widths and is therefore listed as
        // cell 3 at 0, although its id belongs to column 2.
        const int column = static_cast<int>(p.x / RANDOM_TILE_WIDTH);
        // One tile depth is taken from y, which gives the place within the cell for row 1 of a
        // grid three cells high. A taller grid would need the row worked out as well.
        std::snprintf(line, sizeof line, "type %u cell %d at %.0f %.0f %.0f:", marker.GetType(), column,
                      p.x - static_cast<float>(column) * RANDOM_TILE_WIDTH, p.y - RANDOM_TILE_DEPTH, p.z);
        text += line;
        switch (marker.GetType()) {
            case MARKER_TYPE_ACTOR_START:
                // Printed in quotes as text, since the field holds a character and not a number.
                text += " start \"" + marker.Text(layout::START_NUMBER, 4) + "\"";
                break;
            case MARKER_TYPE_THING:
                std::snprintf(line, sizeof line, " figure %d tag %u", marker.GetFigureId(),
                              marker.U32(layout::THING_TAG));
                text += line;
                break;
            case MARKER_TYPE_ITEM:
                // The same fields are printed for each kind of item, whether or not that kind uses
                // them, so the last number is a level just for a transporter; on other kinds it
                // shows the raw byte.
                std::snprintf(line, sizeof line, " kind %u model %u text %u tag %s hp %d nodes %08x %08x byte90 %u",
                              marker.GetItemKind(), marker.U32(layout::ITEM_MODEL_NUMBER),
                              marker.U16(layout::ITEM_NAME_LINE), marker.GetItemTag().c_str(),
                              marker.I16(layout::ITEM_HIT_POINTS), marker.GetDoorNode(0), marker.GetDoorNode(1),
                              marker.U8(layout::TRANSPORTER_LEVEL));
                text += line;
                break;
            case MARKER_TYPE_PATH_NODE:
                std::snprintf(line, sizeof line, " node %08x link %08x", marker.GetNodeId(), marker.GetNodeLink(0));
                text += line;
                break;
            case MARKER_TYPE_ENCOUNTER:
                std::snprintf(line, sizeof line, " encounter %u", marker.GetEncounterIndex());
                text += line;
                break;
            case MARKER_TYPE_TREASURE:
                std::snprintf(line, sizeof line, " treasure %u", marker.U16(layout::TREASURE_ID));
                text += line;
                break;
            // Shows the first three places of the first list, which is as many as the mixed tile
            // fills.
            case MARKER_TYPE_ENCOUNTER_AREA:
                std::snprintf(line, sizeof line, " list %d %d %d value %u", marker.GetAreaEncounter(0, 0),
                              marker.GetAreaEncounter(0, 1), marker.GetAreaEncounter(0, 2),
                              marker.U32(layout::AREA_VALUE));
                text += line;
                break;
            // Other types, such as lights, are shown by type and place alone.
            default:
                break;
        }
        text += "\n";
    }
    // Encounters follow in the order of the file, so an index printed by an encounter marker can
    // be looked up by counting these lines from 0.
    for (const sEncounterRecord& encounter : level.encounters) {
        std::snprintf(line, sizeof line, "encounter %s id %u members %u treasure %u\n", encounter.GetName().c_str(),
                      encounter.GetId(), encounter.GetMemberCount(), encounter.GetTreasureId());
        text += line;
    }
    return text;
}

TEST_F(RandomLevelFilesTest, GoldenLevelOfTwoMixedTiles) {
    data.WriteTableOf({0});
    data.WriteTile("tile00", MixedTile());
    // Enters at cell (1, 1) and leaves at (2, 1); the way up goes to level 42 at start 3 and the
    // way down to level 3 at start 0. The text below holds for the seeds 2024 and 7. A change that
    // draws one random number more, or draws in another order, can alter lines that have nothing
    // to do with the change itself.
    ASSERT_TRUE(Generate(4, 3, 30, 2024, 7, false, {1, 1, 2, 1}, {42, 3, 3, 0}));
    const Level level = ReadLevel(data);
    // Reviewed: cell 1 is entered (start "0", the way up to level 42), cell 2
    // is left (start "1", the way down to level 3); their path nodes meet;
    // the groups of the two plain things stand together; list B keeps one
    // door; the walls are numbered from 1 for the level; the single
    // encounter of cell 1 is named in the area that named it; cell 2 places
    // a complementary pair (kinds 4 and 2), the area naming neither stands
    // as it was since its presence flag is 0.
    EXPECT_EQ(Transcript(level),
        "type 2 cell 1 at 30 10 0: kind 5 model 7 text 0 tag 1ZZ    0 hp 0 nodes 00000000 00000000 byte90 42\n"
        "type 0 cell 1 at 10 10 0: start \"0\"\n"
        "type 1 cell 1 at 120 100 0: figure 88 tag 9\n"
        "type 1 cell 1 at 110 100 0: figure 85 tag 0\n"
        "type 1 cell 1 at 100 100 0: figure 85 tag 0\n"
        "type 3 cell 1 at 0 1000 0: node 01010400 link ffffffff\n"
        "type 2 cell 1 at 230 100 0: kind 1 model 6 text 0 tag 1ZZ    5 hp 0 nodes 010103ff 010103ff byte90 0\n"
        "type 2 cell 1 at 220 100 0: kind 1 model 4 text 0 tag 1ZZ    4 hp 0 nodes 010103ff 010103ff byte90 0\n"
        "type 2 cell 1 at 210 100 0: kind 1 model 6 text 0 tag 1ZZ    3 hp 0 nodes 010103ff 010103ff byte90 0\n"
        "type 2 cell 1 at 200 100 0: kind 1 model 3 text 0 tag 1ZZ    2 hp 0 nodes 010103ff 010103ff byte90 0\n"
        "type 2 cell 1 at 500 300 0: kind 6 model 79 text 2 tag 1ZZ    8 hp 1 nodes 01010400 01010401 byte90 0\n"
        "type 5 cell 1 at 840 800 0: encounter 0\n"
        "type 9 cell 1 at 900 900 0: list -1 -1 0 value 1\n"
        "type 9 cell 1 at 900 900 0: list -1 -1 0 value 1\n"
        "type 10 cell 1 at 950 950 50:\n"
        "type 0 cell 2 at 20 10 0: start \"1\"\n"
        "type 3 cell 2 at 0 1000 0: node 02010400 link 01010401\n"
        "type 3 cell 2 at 0 1000 0: node 01010401 link 02010400\n"
        "type 1 cell 2 at 220 100 0: figure 67 tag 2\n"
        "type 2 cell 2 at 230 100 0: kind 1 model 2 text 0 tag 1ZZ   15 hp 0 nodes 020103ff 020103ff byte90 0\n"
        "type 2 cell 2 at 40 10 0: kind 5 model 7 text 0 tag 1ZZ   11 hp 0 nodes 00000000 00000000 byte90 3\n"
        "type 2 cell 2 at 210 100 0: kind 1 model 8 text 0 tag 1ZZ   13 hp 0 nodes 020103ff 020103ff byte90 0\n"
        "type 1 cell 2 at 200 100 0: figure 67 tag 1\n"
        "type 1 cell 2 at 110 100 0: figure 85 tag 0\n"
        "type 1 cell 2 at 100 100 0: figure 85 tag 0\n"
        "type 2 cell 2 at 500 300 0: kind 6 model 79 text 2 tag 1ZZ   18 hp 1 nodes 02010400 02010401 byte90 0\n"
        "type 2 cell 2 at 300 300 0: kind 3 model 32 text 3 tag 1ZZ   16 hp 3 nodes ffffffff 00000000 byte90 28\n"
        "type 2 cell 2 at 600 300 0: kind 0 model 25 text 4 tag 1ZZ   19 hp 3 nodes 00000000 00000000 byte90 0\n"
        "type 5 cell 2 at 800 800 0: encounter 2\n"
        "type 5 cell 2 at 820 800 0: encounter 1\n"
        "type 9 cell 2 at 900 900 0: list 5 1 3 value 0\n"
        "type 10 cell 2 at 950 950 50:\n"
        "type 3 cell 3 at 0 1000 0: node 02010401 link ffffffff\n"
        "encounter 2 id 3 members 1 treasure 0\n"
        "encounter 4 id 2 members 1 treasure 0\n"
        "encounter 3 id 1 members 2 treasure 0\n");
    EXPECT_EQ(level.strings, std::string("Old chest\nBrazier\nRubble\nText 1080\nText 1084\0", 45));
    // The camera keeps the x that the tile gives, 650, without the offset of a cell.
    EXPECT_EQ(level.camera.x, 650.0f);
}

TEST_F(RandomLevelFilesTest, TheSameSeedsGiveTheSameBytes) {
    data.WriteTableOf({0, 1});
    data.WriteTile("tile00", MixedTile());
    data.WriteTile("tile01", MixedTile());
    data.WriteTile("tile09", MixedTile());
    // The order matters to the last check, which reads the third entry, the marker map.
    const char* files[] = {"Data/WMD/rand.wmd", "Data/LCM/rand.lcm", "Data/LMM/rand.lmm", "Data/STR/rand.str"};
    std::vector<std::string> first;
    ASSERT_TRUE(Generate(6, 6, 40, 77, 88, true, {1, 2, 4, 3}, {42, 3, 3, 0}));
    for (const char* file : files) first.push_back(data.ReadGenerated(file));
    // Whatever drew from the generator in between.
    platform::SeedRandom(12345);
    for (int i = 0; i < 77; ++i) platform::Random();
    ASSERT_TRUE(Generate(6, 6, 40, 77, 88, true, {1, 2, 4, 3}, {42, 3, 3, 0}));
    for (size_t i = 0; i < first.size(); ++i) {
        // Two missing or empty files would also be equal, so each is first checked to hold
        // something.
        EXPECT_FALSE(first[i].empty()) << files[i];
        EXPECT_EQ(data.ReadGenerated(files[i]), first[i]) << files[i];
    }
    // Another layout seed makes another level.
    ASSERT_TRUE(Generate(6, 6, 40, 78, 88, true, {1, 2, 4, 3}, {42, 3, 3, 0}));
    EXPECT_NE(data.ReadGenerated(files[2]), first[2]);
}

// Run only by the next test, in a process of its own: generates the level
// of the mixed tiles in the working folder.
TEST(RandomLevelFilesProcess, DISABLED_GeneratesInTheWorkingFolder) {
    // A relative folder, so the files land below the working folder that the parent test chose for
    // this process.
    platform::SetGeneratedFolder("gen");
    // The fixture is not used here, so the texts it would supply have to be loaded by hand before
    // generating.
    ASSERT_TRUE(testsupport::LoadRandomDungeonTexts());
    // A starting state unlike the parent's, which must make no difference to the files.
    platform::SeedRandom(999);
    // The seeds, sizes, cells and links must stay equal to those of the next test, which compares
    // the results.
    CRandomDungeon dungeon(6, 6, 40, 77, 88, true);
    EXPECT_TRUE(dungeon.Generate("rand", 1, 2, 4, 3, 42, 3, 3, 0));
    platform::SetGeneratedFolder("");
}

TEST_F(RandomLevelFilesTest, TwoProcessesGiveTheSameBytes) {
    data.WriteTableOf({0, 1});
    data.WriteTile("tile00", MixedTile());
    data.WriteTile("tile01", MixedTile());
    data.WriteTile("tile09", MixedTile());
    ASSERT_TRUE(Generate(6, 6, 40, 77, 88, true, {1, 2, 4, 3}, {42, 3, 3, 0}));
    // The path of the running test program, so the child is the very same build. The link exists
    // on Linux.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string other = data.Path() + "/other";
    ASSERT_TRUE(platform::MakeDirectory(other));
    // Copies the input files alone; the generated ones live in another folder, so the child cannot
    // pass by handing back files made by its parent.
    std::filesystem::copy(data.Path() + "/Data", other + "/Data", std::filesystem::copy_options::recursive);
    // Exit code 0 means that the child's checks held. A filter that matches no test can also end
    // with 0, and in that case the reads below fail because no files were written.
    ASSERT_EQ(testsupport::RunProcess({self, "--gtest_also_run_disabled_tests",
                                       "--gtest_filter=RandomLevelFilesProcess.DISABLED_GeneratesInTheWorkingFolder"},
                                      other),
              0);
    for (const char* file : {"Data/WMD/rand.wmd", "Data/LCM/rand.lcm", "Data/LMM/rand.lmm", "Data/STR/rand.str"}) {
        std::string theirs;
        ASSERT_TRUE(platform::ReadWholeFile(other + "/gen/" + file, theirs)) << file;
        EXPECT_EQ(theirs, data.ReadGenerated(file)) << file;
    }
}

TEST_F(RandomLevelFilesTest, AMissingOrBrokenTileFileFailsTheLevel) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    forge::TileFiles good = MixedTile();
    std::vector<uint8_t> markers = forge::BuildTileMarkers(good.markers, good.camera);
    std::vector<uint8_t> encounters = forge::BuildTileEncounters(good.encounters);
    std::vector<uint8_t> manyMembers = encounters;
    // Changes the member count of the first encounter and nothing else; 13 is one above the limit
    // of 12.
    manyMembers[layout::ENCOUNTER_MEMBER_COUNT] = 13;
    // An entry without bytes stands for a file that is removed. The cut files end one byte early,
    // so their last record is incomplete; 19 bytes are too few for the header that holds the
    // camera position.
    const Case cases[] = {
        {"no encounter file", "ENC/tile00.enc", {}, "tile00.enc"},
        {"no string file", "STR/tile00.str", {}, "tile00.str"},
        {"no marker file", "MRK/tile00.mrk", {}, "tile00.mrk"},
        {"marker header cut", "MRK/tile00.mrk", std::vector<uint8_t>(markers.begin(), markers.begin() + 19),
         "RANDUNG: ERROR: Failed to read the initial camera position from the marker file."},
        {"markers cut", "MRK/tile00.mrk", std::vector<uint8_t>(markers.begin(), markers.end() - 1), "tile00.mrk"},
        {"encounter cut", "ENC/tile00.enc", std::vector<uint8_t>(encounters.begin(), encounters.end() - 1),
         "tile00.enc"},
        {"thirteen members", "ENC/tile00.enc", manyMembers, "tile00.enc"},
    };
    data.WriteTableOf({0});
    for (const Case& c : cases) {
        // Writes the good tile again for each case, so the file named by the case is the one thing
        // wrong with it.
        data.WriteTile("tile00", good);
        const std::string path = data.Path() + "/Data/Rand/" + c.file;
        if (c.bytes.empty()) {
            ASSERT_TRUE(platform::RemoveFile(path)) << c.name;
        } else {
            ASSERT_TRUE(platform::WriteWholeFile(path, std::string(c.bytes.begin(), c.bytes.end()))) << c.name;
        }
        // Files of an earlier level would make the checks at the end meaningless, so they are
        // removed first. The results are ignored because the files need not exist.
        platform::RemoveFile(data.Generated("Data/LMM/rand.lmm"));
        platform::RemoveFile(data.Generated("Data/STR/rand.str"));
        testsupport::LogCapture log;
        // A tile that cannot be read in full fails the level as a whole: neither the marker map
        // nor the strings are left behind, not even for cells that were read before.
        EXPECT_FALSE(Generate(4, 4, 20, 1, 1, false)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_FALSE(platform::PathExists(data.Generated("Data/LMM/rand.lmm"))) << c.name;
        EXPECT_FALSE(platform::PathExists(data.Generated("Data/STR/rand.str"))) << c.name;
    }
}

TEST_F(RandomLevelFilesTest, AGridThatWasNotLaidOutWritesNothing) {
    data.WriteTile("tile00", MixedTile());
    struct Case {
        const char* name;
        std::vector<int> weighted;
        int32_t width;
    };
    // An empty list gives no tile a weight, so there is nothing to draw from. The width of seven
    // is refused, while other tests lay out grids six wide.
    for (const Case& c : {Case{"zero weights", {}, 4}, Case{"seven wide", {0}, 7}}) {
        data.WriteTableOf(c.weighted);
        testsupport::LogCapture log;
        EXPECT_FALSE(Generate(c.width, 4, 20, 1, 1, false)) << c.name;
        EXPECT_TRUE(log.Contains("the grid is not laid out")) << c.name;
        // Holds for both cases in turn, since a file written by the first would still be there for
        // the second.
        EXPECT_FALSE(platform::PathExists(data.Generated("Data/Rand/randmap.txt"))) << c.name;
    }
}

TEST_F(RandomLevelFilesTest, ARevisitedSiteGetsNoEncountersNorTreasure) {
    data.WriteTableOf({0});
    data.WriteTile("tile00", MixedTile());
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(5));
    spRandomWorld->currentSite = 1;
    sRandomDungeonSite& site = spRandomWorld->sites[1];
    // Level 0 lies above the deepest level reached, 1, and this is what makes the visit a return.
    // The campaign state has to be set up before generating, as it is read during the composition.
    site.currentLevel = 0;
    site.deepestLevel = 1;
    ASSERT_TRUE(Generate(3, 3, 20, 1, 1, false));
    const Level level = ReadLevel(data);
    EXPECT_TRUE(level.encounters.empty());
    EXPECT_TRUE(OfType(level, MARKER_TYPE_ENCOUNTER).empty());
    EXPECT_TRUE(OfType(level, MARKER_TYPE_TREASURE).empty());
    // The area points at no encounter; with presence 0 it is written twice.
    const std::vector<sMarkerRecord> areas = OfType(level, MARKER_TYPE_ENCOUNTER_AREA);
    ASSERT_EQ(areas.size(), 2u);
    for (const sMarkerRecord& area : areas) {
        // The places that named an encounter, three in the mixed tile, now hold -2, while a place
        // that was empty keeps -1. The two values tell an encounter that was taken away from one
        // that was not given.
        EXPECT_EQ(area.GetAreaEncounter(0, 0), -2);
        EXPECT_EQ(area.GetAreaEncounter(0, 2), -2);
        EXPECT_EQ(area.GetAreaEncounter(0, 3), -1);
        EXPECT_LT(area.U32(layout::AREA_VALUE), 4u);
    }
}

TEST_F(RandomLevelFilesTest, EncounterAreasPointAtThePlacedEncounter) {
    data.WriteTableOf({0});
    forge::TileFiles tileFiles;
    // The first area names encounter 6 in its second place among two ids that the tile lacks; the
    // second area names none that exists. Their presence flags differ, which is how the loop below
    // tells them apart.
    tileFiles.markers = {EncounterMarker({10, 10, 0}, 6, 1, tile::PICK_SINGLE),
                         forge::MakeEncounterAreaMarker({20, 20, 0}, true, {9, 6, 4}),
                         forge::MakeEncounterAreaMarker({30, 30, 0}, false, {9})};
    tileFiles.encounters = {TileEncounter(6, 1, 0, 0)};
    data.WriteTile("tile00", tileFiles);
    bool placedOnce = false;
    // Whether the encounter is placed depends on the stream seed, so several seeds are tried and
    // both outcomes are checked.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        ASSERT_TRUE(Generate(3, 3, 20, 1, seed, false));
        const Level level = ReadLevel(data);
        const std::vector<sMarkerRecord> areas = OfType(level, MARKER_TYPE_ENCOUNTER_AREA);
        if (level.encounters.empty()) {
            // Without a placed encounter the areas are dropped as well, the one with presence flag
            // 0 included.
            EXPECT_TRUE(areas.empty()) << seed;
            continue;
        }
        placedOnce = true;
        // The area naming encounter 6 now names level encounter 0 in that
        // slot and nothing else; the other, without a match, stands as it
        // was since its presence flag is 0.
        ASSERT_EQ(areas.size(), 2u) << seed;
        for (const sMarkerRecord& area : areas) {
            if (area.U8(layout::AREA_PRESENCE) != 0) {
                EXPECT_EQ(area.GetAreaEncounter(0, 0), -1);
                // The value is the index in the level's own list, 0, and not the tile's id, 6; its
                // place in the area's list stays the same.
                EXPECT_EQ(area.GetAreaEncounter(0, 1), 0);
                EXPECT_EQ(area.GetAreaEncounter(0, 2), -1);
                EXPECT_LT(area.U32(layout::AREA_VALUE), 4u);
            } else {
                EXPECT_EQ(area.GetAreaEncounter(0, 0), 9);
            }
        }
    }
    // Without this the test would pass even if no seed placed the encounter and the checks on the
    // areas did not run.
    EXPECT_TRUE(placedOnce);
}

TEST_F(RandomLevelFilesTest, EffectLevelsRiseOnlyAtDifficulty192) {
    data.WriteTableOf({0});
    forge::TileFiles tileFiles;
    // Twelve generators in one tile give twelve draws per level, so that more of the effects in
    // the table are met.
    for (int i = 0; i < 12; ++i) {
        tileFiles.markers.push_back(WithRole(
            forge::MakeItemMarker({100.0f * static_cast<float>(i), 0, 0}, MARKER_ITEM_EFFECT_GENERATOR, 61, 0), 100));
    }
    tileFiles.lines = {"Font"};
    data.WriteTile("tile00", tileFiles);
    // Effect number -> base level and step.
    const std::map<uint16_t, std::pair<int, int>> effects = {
        {5, {3, 17}},  {17, {5, 15}}, {22, {5, 15}}, {23, {5, 15}}, {31, {7, 13}}, {42, {9, 11}}, {7, {3, 17}},
        {15, {5, 15}}, {25, {5, 15}}, {29, {7, 13}}, {37, {9, 11}}, {40, {9, 11}}, {44, {11, 9}}, {47, {11, 9}},
        {49, {13, 17}}};
    // At difficulty 0 an effect generator's hit points cannot be drawn below
    // it: they are 0.
    ASSERT_TRUE(Generate(3, 3, 0, 3, 1, false));
    // Items hands back copies, so the loop does not depend on the temporary level, which is gone
    // before the first pass.
    for (const sMarkerRecord& generator : Items(ReadLevel(data), MARKER_ITEM_EFFECT_GENERATOR)) {
        EXPECT_EQ(generator.U16(layout::ITEM_HIT_POINTS), 0);
    }
    // The two sides of the threshold, with the same seeds: 191 still gives the base level and 192
    // the raised one.
    for (int32_t difficulty : {191, 192}) {
        ASSERT_TRUE(Generate(3, 3, difficulty, 3, 1, false));
        const Level level = ReadLevel(data);
        const std::vector<sMarkerRecord> generators = Items(level, MARKER_ITEM_EFFECT_GENERATOR);
        // Guards the loop below, which would pass without checking a thing if the level held no
        // generators.
        ASSERT_FALSE(generators.empty());
        for (const sMarkerRecord& generator : generators) {
            const auto effect = effects.find(generator.U16(layout::EFFECT_NUMBER));
            ASSERT_NE(effect, effects.end());
            const int expected = effect->second.first + (difficulty == 192 ? effect->second.second : 0);
            EXPECT_EQ(generator.U8(layout::EFFECT_LEVEL), expected) << difficulty;
            EXPECT_EQ(generator.U16(layout::EFFECT_VALUE), difficulty);
            EXPECT_EQ(generator.U8(layout::ITEM_STATE_CODE), 5);
            EXPECT_LE(generator.U16(layout::ITEM_HIT_POINTS), 50);
            // The name text of models 60 and 61 followed by the effect's text.
            const uint16_t line = generator.U16(layout::ITEM_NAME_LINE);
            // The effect's text follows the name with nothing between them, so the search takes in
            // the end of one and the start of the other.
            EXPECT_NE(level.strings.find("Text 1091Text 1"), std::string::npos) << line;
        }
    }
}

TEST_F(RandomLevelFilesTest, CollectionStopsAtEachLimit) {
    data.WriteTableOf({0});
    forge::TileFiles tileFiles;
    // Ten enter start points (eight are kept), and sounds enough to fill
    // the level's 30,000 markers from sixteen cells.
    for (int i = 0; i < 10; ++i) tileFiles.markers.push_back(Start({10.0f * static_cast<float>(i), 0, 0}, 0));
    // A grid of 6 x 6 has 4 x 4 = 16 inner cells, and 16 x 1900 = 30,400 sounds exceed the limit
    // of 30,000 before the start points are counted.
    for (int i = 0; i < 1900; ++i) tileFiles.markers.push_back(forge::MakeSoundMarker({5, 5, 5}, "drip.wav"));
    data.WriteTile("tile00", tileFiles);
    for (uint32_t seed = 0; seed < 6; ++seed) {
        testsupport::LogCapture log;
        // Generating succeeds although markers had to be dropped: reaching the limit is logged and
        // is not an error.
        ASSERT_TRUE(Generate(6, 6, 20, seed, 1, false, {1, 1, -2, -2}));
        const Level level = ReadLevel(data);
        EXPECT_EQ(level.markers.size(), RandomLevelComposer::MAX_LEVEL_MARKERS);
        EXPECT_TRUE(log.Contains("the level holds 30000 markers"));
        const std::vector<sMarkerRecord> starts = OfType(level, MARKER_TYPE_ACTOR_START);
        ASSERT_EQ(starts.size(), 1u);
        // The start points stand 10 apart, so the eight that are kept lie at 0 to 70 and the two
        // beyond at 80 and 90. The bound of 75 separates them, and several seeds are tried because
        // the start point is drawn.
        EXPECT_LT(starts[0].GetPosition().x - RANDOM_TILE_WIDTH, 75.0f) << seed;
    }
}

TEST_F(RandomLevelFilesTest, TheDevelopersLevelStartsAtTheFirstTileWithStartPoints) {
    data.WriteTableOf({0});
    forge::TileFiles tileFiles;
    tileFiles.markers = {Start({10, 10, 0}, tile::TAG_ENTER), Start({20, 10, 0}, tile::TAG_EXIT),
                         Transporter({30, 10, 0}, tile::TAG_ENTER)};
    data.WriteTile("tile00", tileFiles);
    // No enter or exit cell is given, so the cells and links are all -1.
    ASSERT_TRUE(Generate(5, 5, 20, 1, 1, false));
    const Level level = ReadLevel(data);
    const std::vector<sMarkerRecord> starts = OfType(level, MARKER_TYPE_ACTOR_START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].GetStartNumber(), 0);
    // The stored byte is 0 and not the character "0" that a level with a given entrance holds; the
    // number read from it is 0 in both cases.
    EXPECT_EQ(starts[0].U8(layout::START_NUMBER), 0);
    // The first cell, (1, 1): its tile's row offset puts it three tile
    // depths up.
    EXPECT_EQ(starts[0].GetPosition().y, 10.0f + 3.0f * RANDOM_TILE_DEPTH);
    // With no levels to lead to, the tile's transporter is left out even though its tag is that of
    // the entrance.
    EXPECT_TRUE(Items(level, MARKER_ITEM_TRANSPORTER).empty());
}

TEST_F(RandomLevelFilesTest, AGeneratedLevelLoadsThroughTheLevelsLoadPath) {
    data.WriteTableOf({0});
    forge::TileFiles special;
    special.lines = {"Portal"};
    special.markers = {Start({10, 10, 0}, tile::TAG_ENTER), Start({30, 10, 0}, tile::TAG_EXIT)};
    special.camera = Vector3(1, 2, 3);
    data.WriteTile("tile09", special);
    // The rules tables and the scene every level shares.
    ASSERT_TRUE(forge::WriteDemoWorld(data.Path()));
    CRandomDungeon dungeon(3, 3, 20, 5, 6, true);
    ASSERT_TRUE(dungeon.Generate("rand", 1, 1, 1, 1, 3, 1, 42, 12));

    testsupport::WorldDisplay display;
    testsupport::GameStateScope game;
    CMarkerPartitionManager partitions;
    ASSERT_TRUE(partitions.Create(600));
    // The world reaches the manager through this pointer, so it is set before the world is
    // initialised and the level is loaded.
    display.services.markerPartitionManager = &partitions;
    platform::GetConfig().SetValue("platform", "cachethings", "0");
    // Declared last and so destroyed first, while the partitions, the game state and the display
    // it works with still exist.
    CWorld world;
    game.state.world = &world;
    ASSERT_TRUE(world.Init());
    // The random dungeon is level 3, its files "rand".
    EXPECT_TRUE(world.LoadLevel(RANDOM_LEVEL, 0));
    EXPECT_EQ(world.GetLevelId(), RANDOM_LEVEL);
    Vector3 start(0, 0, 0);
    // Finding a start point shows that the generated markers reached the marker manager and were
    // not merely read from the file.
    EXPECT_NE(world.GetMarkerManager()->FindMarkerOfType(MARKER_TYPE_ACTOR_START, start, false, -1), nullptr);
    EXPECT_NE(world.GetCollisionMap(), nullptr);
    world.Release();
    // The setting belongs to the whole process, so it is cleared for the tests that follow.
    platform::GetConfig().SetValue("platform", "cachethings", "");
}

}  // namespace
