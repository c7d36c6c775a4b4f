/*
 * Reads a grid of unit names from text, reduces it to a list of distinct units and writes a
 * header, the unit file names, an index array, tile entries and texture entries. The indices tie
 * the sections together: a square's index selects its unit and, times the tiles per unit, the
 * texture entries its tiles refer to. The output is created before the source is read, but nothing
 * is written until all sections stand in memory, and the file takes its final place only at
 * Commit.
 */
#include "world/MakeWMDFile.h"

#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "world/WorldMapLayout.h"
#include "world/detail/BuilderOutputFile.h"
#include "world/detail/SourceTextReader.h"
#include "world/detail/UnitList.h"

namespace layout = world_map_layout;

namespace {

// A name must leave room for ".mcz" and the terminating zero in its record.
constexpr size_t MAX_UNIT_NAME = layout::UNIT_RECORD_SIZE - 5;
// Only the first character is compared, so "#12" marks an empty square as well.
constexpr char EMPTY_MARK = '#';

}  // namespace

bool MakeWMDFile(const char* outputPath, platform::File& source, uint8_t flag) {
    BuilderOutputFile output;
    if (!output.CreateGenerated(outputPath)) return BuilderFailure("MakeWMDFile :  Failed to create .wmd file.");
    SourceTextReader text(source);
    uint32_t width = 0;
    uint32_t height = 0;
    // The products are formed in 64 bits, so a size whose tile columns or rows would pass the
    // signed 32-bit range is refused here and the 32-bit multiplications below cannot wrap.
    if (!text.ReadUnsigned(width) || !text.ReadUnsigned(height) ||
        uint64_t{width} * layout::UNIT_TILE_COLUMNS > INT32_MAX ||
        uint64_t{height} * layout::UNIT_TILE_ROWS > INT32_MAX) {
        return BuilderFailure("ProcessWMD :  Failed to read map width and height.");
    }
    const uint64_t squares = uint64_t{width} * height;
    std::vector<std::string> names;
    // The list grows word by word rather than being sized from the header, so a large size with
    // too few names ends at the first missing word.
    for (uint64_t n = 0; n < squares; ++n) {
        std::string name;
        if (!text.ReadWord(name)) return BuilderFailure("ProcessWMD : Invalid data in input file.");
        // Tested before the empty mark, so an overlong word fails even when it begins with "#".
        if (name.size() > MAX_UNIT_NAME) return BuilderFailure("ProcessWMD : A unit name is longer than 123 characters.");
        if (name.front() == EMPTY_MARK) name.clear();
        names.push_back(std::move(name));
    }

    std::vector<int32_t> indices;
    // For the squares A, B, A the units are B, A and the indices 1, 0, 1, because A occurs last.
    const std::vector<std::string> units = ListUnitsByLastOccurrence(names, indices);

    const uint32_t unitCount = static_cast<uint32_t>(units.size());
    const uint32_t tilesAcross = width * layout::UNIT_TILE_COLUMNS;
    const uint32_t tilesDown = height * layout::UNIT_TILE_ROWS;
    ByteWriter header;
    header.U32(layout::VERSION);
    header.U32(width);
    header.U32(height);
    header.U32(tilesAcross);
    header.U32(tilesDown);
    header.I32(layout::TILE_SIZE);
    header.I32(layout::TILE_SIZE);
    header.U32(unitCount * layout::UNIT_TILES);
    header.U32(unitCount);
    header.U32(flag);

    ByteWriter unitRecords;
    for (const std::string& unit : units) {
        unitRecords.FixedString(unit + layout::UNIT_EXTENSION, layout::UNIT_RECORD_SIZE);
    }
    ByteWriter indexArray;
    for (int32_t index : indices) indexArray.I32(index);

    // Tile entries: number, texture entry twice and the unit row counted
    // from the bottom; -1 where no unit image stands.
    std::vector<int32_t> tiles(size_t{tilesAcross} * tilesDown * 4, -1);
    for (size_t t = 0; t < size_t{tilesAcross} * tilesDown; ++t) tiles[4 * t] = static_cast<int32_t>(t);
    for (size_t n = 0; n < names.size(); ++n) {
        if (indices[n] == layout::NO_UNIT) continue;
        // With a width of 0 there are no names, so this division is not reached.
        const uint32_t row = static_cast<uint32_t>(n / width);
        const uint32_t column = static_cast<uint32_t>(n % width);
        for (int32_t ty = 0; ty < layout::UNIT_TILE_ROWS; ++ty) {
            for (int32_t tx = 0; tx < layout::UNIT_TILE_COLUMNS; ++tx) {
                // Tiles are numbered row by row across the whole map, not unit by unit. If a unit
                // were 4 columns by 3 rows on a map 2 units wide, the first tile of the unit at
                // row 1, column 1 would be (1 x 3 + 0) x 8 + 4 = 28.
                const size_t tile = (size_t{row} * layout::UNIT_TILE_ROWS + ty) * tilesAcross +
                                    size_t{column} * layout::UNIT_TILE_COLUMNS + tx;
                const int32_t texture = indices[n] * layout::UNIT_TILES + ty * layout::UNIT_TILE_COLUMNS + tx;
                tiles[4 * tile + 1] = texture;
                tiles[4 * tile + 2] = texture;
                // With height 3 the top row stores 2 and the bottom row 0.
                tiles[4 * tile + 3] = static_cast<int32_t>(height - 1 - row);
            }
        }
    }
    ByteWriter tileEntries;
    for (int32_t word : tiles) tileEntries.I32(word);
    ByteWriter textureEntries;
    // Entries follow unit order and then tile order, so that entry u x UNIT_TILES + t is the one
    // the tile entries above refer to.
    for (uint32_t u = 0; u < unitCount; ++u) {
        for (int32_t t = 0; t < layout::UNIT_TILES; ++t) {
            textureEntries.U32(u * layout::UNIT_TILES + static_cast<uint32_t>(t));
            textureEntries.U32(u);
            textureEntries.I32(t);
            textureEntries.Zeros(8);
        }
    }

    if (!output.Write(header.Data().data(), header.Size())) {
        return BuilderFailure("Cannot write the header to the .wmd file.");
    }
    if (!output.Write(unitRecords.Data().data(), unitRecords.Size())) {
        return BuilderFailure("Cannot write a unit filename to the .wmd file.");
    }
    if (!output.Write(indexArray.Data().data(), indexArray.Size())) {
        return BuilderFailure("Cannot write the pUnitIndexArray array to the .wmd file.");
    }
    if (!output.Write(tileEntries.Data().data(), tileEntries.Size())) {
        return BuilderFailure("Cannot write the map tile entries to the .wmd file.");
    }
    if (!output.Write(textureEntries.Data().data(), textureEntries.Size()) || !output.Commit()) {
        return BuilderFailure("Cannot write the map texture entries to the .wmd file.");
    }
    return true;
}
