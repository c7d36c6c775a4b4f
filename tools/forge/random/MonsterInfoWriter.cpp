/*
 * Formats the random dungeon's creature list as text, one line per creature with its values
 * separated by spaces, and writes it under the given folder.
 */
#include "tools/forge/random/MonsterInfoWriter.h"

#include "tools/forge/ForgeFile.h"

namespace forge {

namespace {

constexpr size_t FULL_LIST = 110;

}  // namespace

std::string BuildMonsterInfo(const std::vector<MonsterInfoRow>& rows) {
    std::string text = "// name id guardian min max companion weights\r\n";
    for (const MonsterInfoRow& row : rows) {
        text += row.name + " " + std::to_string(row.monsterId) + " " + std::to_string(row.guardian) + " " +
                std::to_string(row.minimumDifficulty) + " " + std::to_string(row.maximumDifficulty);
        for (int32_t weight : row.weights) text += " " + std::to_string(weight);
        // Weights {5, 10} end as "5 10 -1"; a list of 110 or more gets no end mark.
        if (row.weights.size() < FULL_LIST) text += " -1";
        text += "\r\n";
    }
    return text;
}

bool WriteMonsterInfo(std::string_view folder, const std::vector<MonsterInfoRow>& rows) {
    return WriteTextFile(std::string(folder) + "/Data/Rand/monsinfo.nfo", BuildMonsterInfo(rows));
}

}  // namespace forge
