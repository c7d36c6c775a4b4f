#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forge {

// One tile of the random dungeon's tile table "unit.nfo": its name, weight
// and the tiles excluded above, below, left and right of it.
struct UnitTableRow {
    std::string name;
    int32_t weight = 0;
    std::vector<int32_t> above;
    std::vector<int32_t> below;
    std::vector<int32_t> left;
    std::vector<int32_t> right;
};

// The text of a tile table, a comment line first, lines ended by CR LF as
// the game's tools write them: per tile "name weight above # below # left #
// right #".
std::string BuildUnitTable(const std::vector<UnitTableRow>& rows);
// A table of count tiles named "tileNN" (two digits), every one of the given
// weight, none excluding another.
std::vector<UnitTableRow> UniformUnitTable(int32_t count, int32_t weight);
// Writes the table to "Data/Rand/unit.nfo" under the folder.
bool WriteUnitTable(std::string_view folder, const std::vector<UnitTableRow>& rows);

}  // namespace forge
