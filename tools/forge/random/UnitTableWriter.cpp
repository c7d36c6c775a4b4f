/*
 * Renders rows of tiles as the text of the tile table and saves it. Rows may come from the caller
 * or from UniformUnitTable; WriteUnitTable passes them through BuildUnitTable and hands over the
 * finished text in one piece.
 */
#include "tools/forge/random/UnitTableWriter.h"

#include <cstdio>

#include "tools/forge/ForgeFile.h"

namespace forge {
namespace {

// The closing mark is added even for an empty list, so the columns stay countable: {3, 7} gives "
// 3 7 #" and {} gives " #".
void AppendList(std::string& line, const std::vector<int32_t>& tiles) {
    for (int32_t tile : tiles) line += " " + std::to_string(tile);
    line += " #";
}

}  // namespace

std::string BuildUnitTable(const std::vector<UnitTableRow>& rows) {
    std::string text = "// name weight above # below # left # right #\r\n";
    for (const UnitTableRow& row : rows) {
        std::string line = row.name + " " + std::to_string(row.weight);
        // The lists carry no labels, so their order alone tells the sides apart and has to match
        // the heading line.
        AppendList(line, row.above);
        AppendList(line, row.below);
        AppendList(line, row.left);
        AppendList(line, row.right);
        text += line + "\r\n";
    }
    return text;
}

std::vector<UnitTableRow> UniformUnitTable(int32_t count, int32_t weight) {
    std::vector<UnitTableRow> rows;
    for (int32_t i = 0; i < count; ++i) {
        char name[16];
        // Two digits are a minimum: 7 gives "tile07", 100 gives "tile100". The longest int32_t
        // count still fits, with four letters, ten digits and the terminator in 16 bytes.
        std::snprintf(name, sizeof name, "tile%02d", static_cast<int>(i));
        rows.push_back({name, weight, {}, {}, {}, {}});
    }
    return rows;
}

bool WriteUnitTable(std::string_view folder, const std::vector<UnitTableRow>& rows) {
    return WriteTextFile(std::string(folder) + "/Data/Rand/unit.nfo", BuildUnitTable(rows));
}

}  // namespace forge
