#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One tile of the random dungeon: the base name of its files, the tiles that
// may not lie next to it on each side, and its weight in the random pick.
struct sDungeonTileRecord {
    std::string name;
    // Tile numbers excluded directly above, below, left and right of it, in
    // the order of DungeonTileTable::Side.
    std::array<std::vector<int32_t>, 4> excluded;
    int32_t weight = 0;
};

// The random dungeon's tile table, read from the text file
// "Data\Rand\unit.nfo". A tile number is a position in the table. Each line
// not starting with "//" is one tile: its name, its weight, then the tiles
// excluded above, "#", those excluded below, "#", left, "#", right, "#".
class DungeonTileTable {
public:
    enum Side { EXCLUDED_ABOVE = 0, EXCLUDED_BELOW = 1, EXCLUDED_LEFT = 2, EXCLUDED_RIGHT = 3 };

    static constexpr int32_t MAX_TILES = 64;
    static constexpr size_t MAX_NAME_LENGTH = 15;
    static constexpr size_t MAX_LINE_LENGTH = 1023;
    static constexpr const char* FILE_PATH = "Data\\Rand\\unit.nfo";

    // Reads the table from its file. False with one log line when the file
    // cannot be read or is refused by Parse; the table is then empty.
    bool LoadFile();
    // Reads the table from the file's text, lines ended by LF or CR LF. At
    // most 64 tiles are read. Every line not starting with "//" is a tile,
    // a blank one too (a tile without name or weight), so that tile numbers
    // stay where the file puts them. A line is split at every single space:
    // an empty word reads as 0. Tile numbers outside the table's 0..63 are
    // left out of the lists. False with one log line, the table unchanged,
    // for a line longer than 1,023 characters, a name longer than 15
    // characters or one that is not a plain file name, a named tile without
    // a weight, or a weight or tile number that is not a decimal integer.
    bool Parse(std::string_view text);
    void Clear();

    int32_t GetCount() const { return static_cast<int32_t>(tiles_.size()); }
    // The sum of every tile's weight.
    int32_t GetTotalWeight() const { return totalWeight_; }
    // The tile of that number; null outside the table.
    const sDungeonTileRecord* GetTile(int32_t number) const;
    // True when the tile's list for the side holds the other tile; false for
    // a tile number outside the table.
    bool Excludes(int32_t tile, Side side, int32_t other) const;
    // The tile a value 0..total weight - 1 falls on, walking the tiles in
    // order. The special tile 9 is never picked: a value falling on it goes
    // to the tiles from 10 on as if their weights began where tile 9's does.
    // A value beyond the last tile gives the last tile; an empty table 0.
    int32_t PickWeighted(int32_t value) const;

private:
    std::vector<sDungeonTileRecord> tiles_;
    int32_t totalWeight_ = 0;
};
