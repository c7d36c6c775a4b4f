/*
 * Builds seeds for the files of a random tile (markers, encounters and strings) and for the text
 * of a random map. The marker list is made first, some entries are then given tile roles in place,
 * and the finished list is packed together with three numbers.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/random/TileFilesWriter.h"
#include "world/RandomTileLayout.h"

namespace forge {

std::vector<CorpusInput> RandomTileCorpus() {
    namespace tile = random_tile_layout;
    std::vector<sMarkerRecord> markers = {
        MakeActorStartMarker({10, 10, 0}, 0, 3),
        MakeThingMarker({20, 10, 0}, 34, "lamp"),
        MakeThingMarker({30, 10, 0}, 82, "flame"),
        MakeItemMarker({40, 10, 0}, MARKER_ITEM_DOOR, 3, 1),
        MakeItemMarker({50, 10, 0}, MARKER_ITEM_CONTAINER, 33, 0),
        MakeItemMarker({60, 10, 0}, MARKER_ITEM_EFFECT_GENERATOR, 60, 5),
        MakeItemMarker({70, 10, 0}, MARKER_ITEM_OBSTRUCTION, 79, 0),
        MakeItemMarker({80, 10, 0}, MARKER_ITEM_TRANSPORTER, 7, 0),
        MakePathNodeMarker({90, 10, 0}, 1, {2}),
        MakePathNodeMarker({1301, 10, 0}, 2, {1}),
        MakeEncounterMarker({100, 10, 0}, 0, 100),
        MakeEncounterAreaMarker({110, 10, 0}, false, {0, 1}),
        MakeTreasureMarker({120, 10, 0}, 5),
    };
    // Roles are assigned by position: 1 is the lamp, 3 the door, 5 the generator, 6 the
    // obstruction, 9 the second path node and 10 the encounter. A marker inserted earlier in the
    // list shifts them all.
    SetTileRole(markers[1], 100, 0);
    SetTileRole(markers[3], tile::DOOR_LIST_A, 0);
    SetTileRole(markers[5], 100, 0);
    SetTileRole(markers[6], 50, 2);
    SetTileRole(markers[9], 0, tile::EDGE_RIGHT);
    SetTileRole(markers[10], 1, tile::PICK_SINGLE);
    // Creatures and positions pair up three to three; the record is packed twice below, giving a
    // file with duplicates.
    const sEncounterRecord encounter = MakeEncounter("pack", {1, 2, 3}, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 4);
    return {
        {"mixed-markers", BuildTileMarkers(markers, {100, 200, 300})},
        {"no-markers", BuildTileMarkers({}, {1, 2, 3})},
        {"encounters", BuildTileEncounters({encounter, encounter})},
        TextInput("strings", "Chest\r\nOld door\r\n\r\nA line far longer than thirty characters\r\n"),
    };
}

// A map is its width and height, then one unit name per cell: 3 3 is followed by nine names.
std::vector<CorpusInput> RandomMapCorpus() {
    return {
        TextInput("three-by-three", "3 3\ndungblak dungblak dungblak \ndungblak tile00 dungblak \n"
                                    "dungblak dungblak dungblak \n\n difficulty: 2, seed: 7"),
        TextInput("one-tile-and-a-hole", "2 1 tile00 #\n"),
        TextInput("a-unit-without-its-file", "1 1 nowhere\n"),
    };
}

}  // namespace forge
