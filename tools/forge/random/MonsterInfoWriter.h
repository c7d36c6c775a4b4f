#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forge {

// One creature line of the random dungeon's creature list "monsinfo.nfo".
struct MonsterInfoRow {
    std::string name;
    int32_t monsterId = 0;
    int32_t guardian = 0;
    int32_t minimumDifficulty = 0;
    int32_t maximumDifficulty = 0;
    // Companion weights for entries 0, 1, 2 ...; the line ends them with -1
    // when fewer than 110 are given.
    std::vector<int32_t> weights;
};

// The text of a creature list, a comment line first, lines ended by CR LF:
// per creature "name id guardian minimum maximum weights... -1".
std::string BuildMonsterInfo(const std::vector<MonsterInfoRow>& rows);
// Writes the list to "Data/Rand/monsinfo.nfo" under the folder.
bool WriteMonsterInfo(std::string_view folder, const std::vector<MonsterInfoRow>& rows);

}  // namespace forge
