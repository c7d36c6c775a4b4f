#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/CRandomStream.h"

class DungeonTileTable;
class sEncounterRecord;
struct sRandomDungeonState;

// The random dungeon generator: lays out a grid of tiles, a frame of border
// tiles around an interior drawn by weight, from a layout seed, and holds the
// stream of random values filled from a stream seed. Grid cells are
// addressed (column, row), row 0 at the top.
//
// It also keeps the multiplayer campaign: sixteen dungeon sites derived from
// one world seed (the global spRandomWorld).
class CRandomDungeon : public CRandomStream {
public:
    // Tile numbers with a fixed role.
    static constexpr int32_t TILE_SPECIAL = 9;
    static constexpr int32_t TILE_BOTTOM = 33;
    static constexpr int32_t TILE_LEFT = 34;
    static constexpr int32_t TILE_RIGHT = 35;
    static constexpr int32_t TILE_TOP = 36;
    static constexpr int32_t TILE_CORNER = 37;
    // Grids run from 3 x 3 to 6 x 6 cells.
    static constexpr int32_t MIN_GRID_SIZE = 3;
    static constexpr int32_t MAX_GRID_SIZE = 6;
    // Draws for one cell before the layout gives up.
    static constexpr int32_t MAX_CANDIDATE_DRAWS = 10001;

    // Loads the tile table, seeds the process-wide generator with the stream
    // seed and fills the stream, then lays out the grid, seeding again with
    // the layout seed. A layout that fails (grid outside 3 x 3 .. 6 x 6, no
    // tile table or a total weight of 0, a cell where no tile fits) is logged
    // and leaves IsLaidOut false.
    CRandomDungeon(int32_t width, int32_t height, int32_t difficulty, uint32_t layoutSeed, uint32_t streamSeed,
                   bool specialTile);
    ~CRandomDungeon() override;
    CRandomDungeon(const CRandomDungeon&) = delete;
    CRandomDungeon& operator=(const CRandomDungeon&) = delete;

    // Replaces the campaign state with a new one derived from the seed; the
    // process-wide generator is seeded with it and drawn 3n + 1 times for a
    // site of n levels, sites in order. True.
    static bool CreateCampaignState(uint32_t worldSeed);
    // Frees the campaign state and clears the global reference; false when
    // there was none.
    static bool FreeCampaignState();

    // The cell that holds the special tile, the last one scanning rows from
    // the top and each row from the left; (-1, -1) when none does.
    void FindStartTile(int32_t& column, int32_t& row) const;
    // Writes the level's files: the grid as "Data\Rand\randmap.txt", the
    // world-map data and collision map built from it, then the strings and
    // marker map composed from the tiles' files (BuildLevelFiles). Every
    // file goes to the generated-files folder. The enter and exit cells
    // (-1 for none) fix the start points and transporters; the level and
    // start point numbers of the ways up and down are written into the
    // transporters. True when every file was written; false, logged, when
    // the layout failed or any file could not be read or written.
    bool Generate(const char* levelName, int32_t enterColumn, int32_t enterRow, int32_t exitColumn, int32_t exitRow,
                  int32_t levelUp, int32_t spawnUp, int32_t levelDown, int32_t spawnDown);
    // Fills an encounter's members with creatures from the stream at its
    // difficulty: a leader picked by its member's monster class, companions
    // picked by the leader's weights, some placed dead, hit points rolled,
    // and the treasure. False, the record untouched, when the monster
    // database is not loaded or the record has no members (or more than 12).
    static bool FillEncounter(CRandomStream& stream, sEncounterRecord& encounter);
    // A treasure id for the difficulty from the stream: a fixed treasure of
    // the difficulty's band, a treasure-table record of its class, or a
    // generic treasure of the stream's level.
    static uint16_t PickTreasure(CRandomStream& stream, int32_t difficulty);
    // Frees the grid and the tile table.
    void Free();

    bool IsLaidOut() const { return laidOut_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    // The tile number of a cell; -1 outside the grid or when the grid is not
    // laid out.
    int32_t GetTile(int32_t column, int32_t row) const;
    const DungeonTileTable* GetTileTable() const { return tiles_.get(); }
    uint32_t GetLayoutSeed() const { return layoutSeed_; }
    const std::string& GetLevelName() const { return levelName_; }
    // The level encounter that holds the guardian of the last level built,
    // -1 none.
    int32_t GetGuardianEncounter() const { return guardianEncounter_; }
    void SetGuardianEncounter(int32_t number) { guardianEncounter_ = number; }

private:
    bool LayOut();
    bool WriteGrid() const;
    bool BuildLevelFiles(int32_t enterColumn, int32_t enterRow, int32_t exitColumn, int32_t exitRow, int32_t levelUp,
                         int32_t spawnUp, int32_t levelDown, int32_t spawnDown);
    int32_t& Cell(int32_t column, int32_t row);
    int32_t DrawFittingTile(int32_t column, int32_t row);

    int32_t width_;
    int32_t height_;
    uint32_t layoutSeed_;
    uint32_t streamSeed_;
    bool specialTile_;
    std::string levelName_;
    int32_t guardianEncounter_ = -1;
    bool laidOut_ = false;
    std::unique_ptr<DungeonTileTable> tiles_;
    // Column after column, each of height tile numbers.
    std::vector<int32_t> grid_;
};

// The campaign state of the random dungeon, null when no campaign runs.
extern std::unique_ptr<sRandomDungeonState> spRandomWorld;
