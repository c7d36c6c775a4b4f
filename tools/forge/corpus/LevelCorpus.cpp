/*
 * Builds inputs for the harnesses that read a level's files, singly or packed together. Apart from
 * the plain texts of LevelStringsCorpus, the builders make well-formed files with the forge
 * writers and derive damaged ones by overwriting words through PatchedWord. LevelLoadCorpus also
 * joins files with level_pack::Pack, so that one input can replace several of them. LcmCorpus,
 * LevelLoadCorpus, LmmCorpus and WmdCorpus return an empty list when a fixture does not come out
 * as expected, which WriteCorpus turns into a failure.
 */
#include <algorithm>
#include <bit>
#include <iterator>

#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/corpus/LevelPack.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MapFileBuilds.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CollisionMapLayout.h"
#include "world/WorldMapLayout.h"
#include "world/markers/MarkerMapLayout.h"

namespace forge {

std::vector<CorpusInput> LcmCorpus() {
    namespace layout = collision_map_layout;
    const WmcDesc room = MakeRoomUnit();
    const std::vector<uint8_t> grid = BuildLcmBytes({{"t", room}}, "1 1 t", 1);
    const std::vector<uint8_t> list = BuildLcmBytes({{"t", room}}, "3\nt 0 0 0\n# 0 0 0\nt 480 0 0\n", 0);
    // PatchedWord returns an empty vector as it is, so without this check empty files would be
    // written under the names of the damaged maps.
    if (grid.empty() || list.empty()) return {};
    // The good map has one file name and one group before its cells.
    const size_t cells = layout::LCM_HEADER_SIZE + layout::FILE_ENTRY_SIZE + layout::GROUP_ENTRY_SIZE;
    // The wrapping case sets three neighbouring words to 2^31, 2^31 and 4. Their product is 2^64,
    // which becomes 0 in 64-bit arithmetic, so a size check on the plain product would see no
    // cells at all.
    return {
        {"grid-one-unit", grid},
        {"list-with-empty-group", list},
        {"regression-cell-beyond-partition-file", PatchedWord(grid, cells + 8, 0x00100000)},
        {"regression-cell-names-missing-group", PatchedWord(grid, cells, 7)},
        {"regression-cell-count-wraps", PatchedWord(PatchedWord(PatchedWord(grid, 556, 0x80000000), 560, 0x80000000), 564, 4)},
    };
}

std::vector<CorpusInput> LevelStringsCorpus() {
    return {
        TextInput("three-lines", "kesh\r\na door\r\na chest\r\n"),
        TextInput("blank-lines-and-bare-returns", "\r\n\r\nname\rmore\n\nlast"),
        TextInput("no-end-of-line", "one line only"),
    };
}

namespace {

// The offset of the first marker record at the position in marker map
// bytes, the size when there is none.
size_t FindPosition(const std::vector<uint8_t>& bytes, const Vector3& position) {
    uint8_t pattern[12];
    const float coordinates[3] = {position.x, position.y, position.z};
    for (size_t c = 0; c < 3; ++c) {
        // Compares bit patterns, not values: a coordinate stored as -0.0 would not match 0.0.
        const uint32_t bits = std::bit_cast<uint32_t>(coordinates[c]);
        for (size_t b = 0; b < 4; ++b) pattern[4 * c + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    // std::search gives end() when nothing matches, which makes the offset equal to the size;
    // callers must test for that before patching.
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    return static_cast<size_t>(found - bytes.begin());
}

}  // namespace

std::vector<CorpusInput> LevelLoadCorpus() {
    namespace pack = level_pack;
    LevelFilesDesc small = MakeSmallLevel(pack::LEVEL_NAME);
    // Built before the extra markers are added, so files keeps the plain level while busy, built
    // from the same description later, holds both.
    const std::vector<LevelFile> files = BuildLevelFiles(small);
    // Every kind of item, a thing and a sound beside the small level's own.
    small.markers.push_back(MakeItemMarker({120, 120, 0}, MARKER_ITEM_EFFECT_GENERATOR, 60, 5));
    small.markers.push_back(MakeItemMarker({130, 120, 0}, MARKER_ITEM_OBSTRUCTION, 79, 0));
    small.markers.push_back(MakeItemMarker({140, 120, 0}, MARKER_ITEM_TRANSPORTER, 7, 0));
    small.markers.push_back(MakeThingMarker({150, 120, 0}, 34, "lamp"));
    small.markers.push_back(MakeSoundMarker({160, 120, 0}, "drip"));
    const std::vector<LevelFile> busy = BuildLevelFiles(small);
    // The code below relies on seven files with the marker map at index 6.
    if (files.size() != 7 || busy.size() != 7) return {};
    // A start point whose x is not a number, and a path node whose height
    // lies far beyond the range of an int, written over the built map.
    std::vector<uint8_t> lostStart = files[6].bytes;
    const size_t start = FindPosition(lostStart, Vector3(100.0f, 100.0f, 0.0f));
    // Should the small level's start point move, the search fails and the whole list is given up,
    // so no unpatched map is written under a regression name.
    if (start == lostStart.size()) return {};
    // 0x7FC00000 is a quiet NaN as a 32-bit float.
    lostStart = PatchedWord(lostStart, start + marker_map_layout::MARKER_X, 0x7FC00000u);
    std::vector<uint8_t> deepNode = files[6].bytes;
    const size_t node = FindPosition(deepNode, Vector3(200.0f, 240.0f, 0.0f));
    if (node == deepNode.size()) return {};
    // Still a finite float, but far below the lowest 32-bit int, about -2.1e9.
    const float depth = -1.0e34f;
    deepNode = PatchedWord(deepNode, node + marker_map_layout::MARKER_Z, std::bit_cast<uint32_t>(depth));
    // Names the kind of each file in the order BuildLevelFiles returns them, which differs from
    // the order of the enum. The two must change together, or files are packed under the wrong
    // kind.
    const pack::FileKind order[] = {pack::LEVEL_STRINGS, pack::SCENE,      pack::UNIT_COLLISION, pack::BACKDROP_UNIT,
                                    pack::WORLD_MAP,     pack::COLLISION_MAP, pack::MARKER_MAP};
    std::vector<pack::Section> whole;
    for (size_t n = 0; n < files.size(); ++n) whole.emplace_back(order[n], files[n].bytes);
    std::vector<uint8_t> states(64, 0);
    states[1] = 3;
    states[2] = 1;
    whole.emplace_back(pack::OBJECT_STATES, states);
    // A section of length zero still counts as present, so the fixture's own file does not take
    // its place. The first input has no sections and leaves the fixture level as it is.
    return {
        {"the-fixture-level", {}},
        {"every-file-packed", pack::Pack(whole)},
        {"items-of-every-kind", pack::Pack({{pack::MARKER_MAP, busy[6].bytes}})},
        {"every-state-set", pack::Pack({{pack::OBJECT_STATES, std::vector<uint8_t>(64, 0xFF)}})},
        {"no-world-map-and-no-markers", pack::Pack({{pack::WORLD_MAP, {}}, {pack::MARKER_MAP, {}}})},
        {"regression-path-node-far-below-the-floor", pack::Pack({{pack::MARKER_MAP, deepNode}})},
        {"regression-start-point-not-a-number", pack::Pack({{pack::MARKER_MAP, lostStart}})},
    };
}

std::vector<CorpusInput> LmmCorpus() {
    namespace layout = marker_map_layout;
    // The two path nodes link to each other, and the door stands halfway between them, at x 200
    // between 100 and 300.
    const std::vector<sMarkerRecord> markers = {
        MakeActorStartMarker({10, 10, 10}, 90, 1),
        MakePathNodeMarker({100, 50, 0}, 1, {2}),
        MakePathNodeMarker({300, 50, 0}, 2, {1}),
        MakeDoorMarker({200, 50, 0}, "2ZZ    4", 1, 2, true),
        MakeEncounterMarker({450, 100, 0}, 0, 100),
    };
    const std::vector<uint8_t> level =
        BuildLmmBytes(markers, {MakeEncounter("pair", {5, 6}, {{440, 90, 0}, {460, 110, 0}}, 8)}, {0, 0, 500});
    if (level.empty()) return {};
    // Two partitions of markers; the encounter's header follows its directory.
    const size_t encounterDirectory = layout::HEADER_SIZE + 2 * layout::DIRECTORY_ENTRY_SIZE +
                                      markers.size() * layout::MARKER_RECORD_SIZE;
    // Both offsets assume exactly two marker directory entries. A marker that falls into another
    // partition would add an entry and shift them, while more markers in the same partitions are
    // covered by markers.size().
    const size_t encounter = encounterDirectory + layout::DIRECTORY_ENTRY_SIZE;
    // The encounter is built with two members and then claims 13. The offset 0xFFFFFFF0 lies 16
    // below 2^32, so adding 16 or more to it in 32 bits wraps to a small number.
    return {
        {"five-markers-one-encounter", level},
        {"regression-thirteen-members", PatchedWord(level, encounter + layout::ENCOUNTER_MEMBER_COUNT, 13)},
        {"regression-markers-beyond-the-file", PatchedWord(level, layout::HEADER_SIZE + 4, 0x01000000)},
        {"regression-encounter-beyond-the-file", PatchedWord(level, encounterDirectory, 0xFFFFFFF0)},
    };
}

std::vector<CorpusInput> WmcCorpus() {
    WmcDesc cube;
    // The floor begins at -200, 40 above this origin, so it does not start below the grid.
    cube.origin = Vector3(-240.0f, -240.0f, -240.0f);
    cube.counts[0] = cube.counts[1] = cube.counts[2] = 2;
    AddFloor(cube, -200.0f, -200.0f, 200.0f, 200.0f, 0.0f);
    AddWallX(cube, 10.0f, -200.0f, 200.0f, -100.0f, 100.0f);
    const std::vector<uint8_t> room = BuildWmc(MakeRoomUnit());
    // The wrapping counts are 2^25, 2^25 and 2^24. Their product, 2^74, is a multiple of 2^64 and
    // leaves 0 in 64 bits.
    return {
        {"room", room},
        {"cube", BuildWmc(cube)},
        {"regression-partition-count", PatchedWord(room, 556, 0x40000000)},
        {"regression-partition-count-wraps",
         PatchedWord(PatchedWord(PatchedWord(room, 556, 0x02000000), 560, 0x02000000), 564, 0x01000000)},
    };
}

std::vector<CorpusInput> WmdCorpus() {
    namespace layout = world_map_layout;
    const std::vector<uint8_t> one = BuildWmdBytes("1 1 t", 1);
    // Three squares name two distinct units, so the file has two unit records, and the first
    // square's index follows them. The index 9 patched in there is past both units.
    const std::vector<uint8_t> three = BuildWmdBytes("3 1 a b a", 0);
    if (one.empty() || three.empty()) return {};
    return {
        {"one-unit", one},
        {"three-squares-two-units", three},
        {"regression-index-beyond-units", PatchedWord(three, layout::HEADER_SIZE + 2 * layout::UNIT_RECORD_SIZE, 9)},
        {"regression-unit-count", PatchedWord(one, 32, 0x40000000)},
    };
}

}  // namespace forge
