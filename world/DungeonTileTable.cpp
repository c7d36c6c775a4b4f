/*
 * Turns the text of the tile table into numbered records and answers which tiles exclude each
 * other and which tile a random value falls on. LoadFile empties the table and hands the file's
 * text to Parse, which builds a separate list and moves it into place only when every line has
 * passed. GetTile, Excludes and PickWeighted then work by position in that list, so the order of
 * the lines is part of the data.
 */
#include "world/DungeonTileTable.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"

namespace {

// The tile that is placed only on request, never drawn.
constexpr int32_t SPECIAL_TILE = 9;

// A word of the table: decimal, and an empty word (two spaces in a row)
// reads as 0.
bool ParseInteger(std::string_view token, int32_t& value) {
    if (token.empty()) {
        value = 0;
        return true;
    }
    const char* first = token.data();
    const char* last = first + token.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    // The check below then refuses a lone "+" and trailing characters, as in "12x".
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

// A tile name becomes part of file paths: it must be a plain name (a blank
// tile has none).
bool IsPlainName(std::string_view name) {
    // An empty name passes, since a line that starts with a space has an empty first word.
    if (name.size() > DungeonTileTable::MAX_NAME_LENGTH || name == "." || name == "..") return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// The words between single spaces; two spaces in a row leave an empty word
// between them.
std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(' ', start);
        if (end == std::string_view::npos) break;
        tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    // A single space at the end of the line adds no word: "a 5 " gives "a" and "5", while "a  5"
    // gives "a", an empty word and "5".
    if (start < line.size()) tokens.push_back(line.substr(start));
    return tokens;
}

}  // namespace

bool DungeonTileTable::LoadFile() {
    Clear();
    cFileHandle file;
    std::string text;
    if (file.Open(FILE_PATH, "rb") != 0 || !file.ReadRest(text)) {
        DebugLog("DungeonTileTable::LoadFile : (ERROR) : cannot read %s\n", FILE_PATH);
        return false;
    }
    return Parse(text);
}

// Works on local variables until the end, so each early return leaves the previous table in place.
bool DungeonTileTable::Parse(std::string_view text) {
    std::vector<sDungeonTileRecord> tiles;
    int64_t totalWeight = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size() && static_cast<int32_t>(tiles.size()) < MAX_TILES) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line feed this steps past the end of the text and ends the
        // loop; a final line feed adds no blank tile.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MAX_LINE_LENGTH) {
            DebugLog("DungeonTileTable::Parse : (ERROR) : line %d is longer than %zu characters\n", lineNumber,
                     MAX_LINE_LENGTH);
            return false;
        }
        // Comment lines are counted in lineNumber for the log but take no tile number.
        if (line.substr(0, 2) == "//") continue;
        const std::vector<std::string_view> tokens = SplitTokens(line);
        sDungeonTileRecord tile;
        if (tokens.empty()) {
            // A blank line is a tile of its own, never drawn.
            tiles.push_back(std::move(tile));
            continue;
        }
        if (!IsPlainName(tokens[0])) {
            DebugLog("DungeonTileTable::Parse : (ERROR) : line %d: bad tile name %.*s\n", lineNumber,
                     static_cast<int>(std::min<size_t>(tokens[0].size(), 64)), tokens[0].data());
            return false;
        }
        tile.name = std::string(tokens[0]);
        if (tokens.size() < 2 || !ParseInteger(tokens[1], tile.weight)) {
            DebugLog("DungeonTileTable::Parse : (ERROR) : line %d: tile %s has no weight\n", lineNumber,
                     tile.name.c_str());
            return false;
        }
        size_t side = EXCLUDED_ABOVE;
        // With "a 5 1 2 # 3 # # 4" the lists become above {1, 2}, below {3}, left empty and right
        // {4}. A fourth "#" takes side past the last list and ends the loop, so the rest of the
        // line is ignored and excluded is not indexed out of range.
        for (size_t i = 2; i < tokens.size() && side <= EXCLUDED_RIGHT; ++i) {
            if (tokens[i] == "#") {
                ++side;
                continue;
            }
            int32_t number = 0;
            if (!ParseInteger(tokens[i], number)) {
                DebugLog("DungeonTileTable::Parse : (ERROR) : line %d: bad tile number in tile %s\n", lineNumber,
                         tile.name.c_str());
                return false;
            }
            std::vector<int32_t>& list = tile.excluded[side];
            if (number >= 0 && number < MAX_TILES && list.size() < static_cast<size_t>(MAX_TILES)) {
                list.push_back(number);
            }
        }
        totalWeight += tile.weight;
        tiles.push_back(std::move(tile));
    }
    // The sum is kept in 64 bits, which 64 tiles of 32-bit weights cannot overflow, and is checked
    // before it is narrowed.
    if (totalWeight > std::numeric_limits<int32_t>::max() || totalWeight < std::numeric_limits<int32_t>::min()) {
        DebugLog("DungeonTileTable::Parse : (ERROR) : the total weight %lld is out of range\n",
                 static_cast<long long>(totalWeight));
        return false;
    }
    tiles_ = std::move(tiles);
    totalWeight_ = static_cast<int32_t>(totalWeight);
    return true;
}

void DungeonTileTable::Clear() {
    tiles_.clear();
    totalWeight_ = 0;
}

// The pointer leads into the table's own storage and lasts until the next Clear, LoadFile or
// successful Parse.
const sDungeonTileRecord* DungeonTileTable::GetTile(int32_t number) const {
    if (number < 0 || number >= GetCount()) return nullptr;
    return &tiles_[static_cast<size_t>(number)];
}

bool DungeonTileTable::Excludes(int32_t tile, Side side, int32_t other) const {
    const sDungeonTileRecord* record = GetTile(tile);
    if (record == nullptr) return false;
    for (int32_t number : record->excluded[side]) {
        if (number == other) return true;
    }
    return false;
}

int32_t DungeonTileTable::PickWeighted(int32_t value) const {
    if (tiles_.empty()) return 0;
    // Starting at -1 makes upTo the last value that belongs to a tile: with weights 3 and 2, tile
    // 0 takes 0 to 2 and tile 1 takes 3 and 4.
    int64_t runningTotal = -1;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const int64_t upTo = runningTotal + tiles_[static_cast<size_t>(i)].weight;
        if (value <= upTo) {
            if (i != SPECIAL_TILE) return i;
            // The running total is deliberately not advanced here. If tiles 0 to 8 weigh 90
            // together, tile 9 weighs 10 and tile 10 weighs 5, the value 92 falls on tile 9, and
            // tile 10 is then measured from 90 and takes it.
            continue;
        }
        runningTotal = upTo;
    }
    return GetCount() - 1;
}
