#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/math/Vector3.h"
#include "world/RandomTileFiles.h"
#include "world/detail/RandomLevelStrings.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

class CRandomDungeon;

// Composes a random level's markers, encounters and strings from the files
// of the tiles its grid names: each interior cell contributes its tile's
// markers moved to the cell's place, thinned and varied by the process-wide
// generator (seeded with the layout seed) and the dungeon's stream; start
// points and transporters are fixed to the enter and exit cells, encounters
// are filled with creatures and treasure, and the path networks of
// neighbouring cells are joined.
class RandomLevelComposer {
public:
    // Where the level is entered and left, and where its ways up and down
    // lead (level id and start point number).
    struct Links {
        int32_t enterColumn = -1;
        int32_t enterRow = -1;
        int32_t exitColumn = -1;
        int32_t exitRow = -1;
        int32_t levelUp = -1;
        int32_t spawnUp = -1;
        int32_t levelDown = -1;
        int32_t spawnDown = -1;
    };

    // Limits of the level and of one tile; collection stops at each.
    static constexpr size_t MAX_LEVEL_MARKERS = 30000;
    static constexpr size_t MAX_LEVEL_ENCOUNTERS = 200;
    static constexpr size_t MAX_ENCOUNTER_MARKERS = 8;
    static constexpr size_t MAX_START_POINTS = 8;
    static constexpr size_t MAX_TRANSPORTERS = 8;
    static constexpr size_t MAX_LISTED_DOORS = 8;
    static constexpr size_t MAX_AREA_MARKERS = 32;
    static constexpr size_t MAX_DROPPED_SCREENS = 128;
    static constexpr size_t MAX_PATH_NODES = 1024;
    static constexpr size_t MAX_EDGE_NODES = 10;
    // Path nodes of neighbouring cells closer than this are joined.
    static constexpr float JOIN_DISTANCE = 100.0f;

    RandomLevelComposer(CRandomDungeon& dungeon, const Links& links);

    // Composes every interior cell, row by row from the top, and joins the
    // cells' path networks. False when a tile's encounter, string or marker
    // file is missing or malformed (logged); nothing is kept then.
    bool Compose();
    // Writes the strings and the marker map to the two paths; false when
    // either cannot be written (logged).
    bool WriteFiles(const std::string& stringsPath, const std::string& markersPath) const;

    const std::vector<sMarkerRecord>& GetMarkers() const { return markers_; }
    const std::vector<sEncounterRecord>& GetEncounters() const { return encounters_; }
    const RandomLevelStrings& GetStrings() const { return strings_; }
    const Vector3& GetCamera() const { return camera_; }

private:
    struct EdgeNode {
        uint32_t id = 0;
        size_t marker = 0;
    };
    struct CellState {
        std::array<int32_t, 2> encounterKinds{-1, -1};
        // Top, right, bottom, left.
        std::array<std::vector<EdgeNode>, 4> edges;
    };
    // An encounter placed in a cell: the tile encounter's id and the level
    // encounter's number.
    struct Placement {
        bool placed = false;
        int32_t id = -1;
        int32_t number = -1;
    };
    struct DroppedScreen {
        uint32_t nodes[2] = {0, 0};
    };
    // What one tile brings while its cell is composed.
    struct Tile {
        int32_t number = -1;
        RandomTileFiles files;
        std::vector<sMarkerRecord> enterStarts, exitStarts, upTransporters, downTransporters;
        std::vector<sMarkerRecord> doorListA, doorListB;
        std::vector<sMarkerRecord> encounterMarkers, areaMarkers, pathNodes;
        std::vector<DroppedScreen> droppedScreens;
        // Per group: 0 undecided, 1 accepted, -1 rejected.
        std::array<int8_t, 256> groups{};
        std::array<int32_t, 3> sharedDoorModels{};
    };

    bool ComposeCell(int32_t column, int32_t row);
    bool ReadTile(Tile& tile);
    void ThinEncounter(const Tile& tile, sEncounterRecord& encounter);
    void PassMarkers(Tile& tile);
    bool PassThing(Tile& tile, sMarkerRecord& marker);
    void PassItem(Tile& tile, sMarkerRecord& marker);
    void PassDoor(Tile& tile, sMarkerRecord& marker);
    void PassEncounterMarker(Tile& tile, sMarkerRecord& marker);
    bool GroupTest(Tile& tile, const sMarkerRecord& marker);
    void FinishPathNodes(Tile& tile);
    void PlaceStartsAndTransporters(Tile& tile);
    void PlaceDoorList(std::vector<sMarkerRecord>& doors, bool freshModel);
    Placement PlaceEncounters(Tile& tile);
    bool PlaceEncounter(Tile& tile, size_t markerIndex, int kindSlot, bool clearMarks);
    void PlaceEncounterAreas(Tile& tile, const Placement& placement);
    void JoinCells();

    void Emit(const sMarkerRecord& marker);
    bool CampaignConditionHolds() const;
    bool CellKindIs(int32_t column, int32_t row, std::initializer_list<int32_t> kinds) const;
    CellState& Cell(int32_t column, int32_t row);
    const CellState& Cell(int32_t column, int32_t row) const;

    CRandomDungeon& dungeon_;
    Links links_;
    int32_t column_ = 0;
    int32_t row_ = 0;
    Vector3 offset_;
    uint32_t cellKey_ = 0;
    std::vector<CellState> cells_;
    std::vector<sMarkerRecord> markers_;
    std::vector<sEncounterRecord> encounters_;
    RandomLevelStrings strings_;
    Vector3 camera_;
    int32_t encounterNames_ = 0;
    int32_t itemNumber_ = 0;
    uint32_t wallSerial_ = 0;
    bool markersFull_ = false;
};
