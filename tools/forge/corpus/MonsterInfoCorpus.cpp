/*
 * Supplies two text seeds, one generated from rows and one typed out with irregular lines.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/random/MonsterInfoWriter.h"

namespace forge {

std::vector<CorpusInput> MonsterInfoCorpus() {
    const std::vector<MonsterInfoRow> rows = {
        {"goblin", 12, 0, 0, 20, {0, 5, 3}},
        {"ogre", 13, 1, 10, 40, {-1, 4}},
        {"troll", 14, 0, 5, 385, std::vector<int32_t>(110, 2)},
    };
    // The last number typed out is too large for a signed 64-bit integer.
    return {
        TextInput("three-creatures", BuildMonsterInfo(rows)),
        TextInput("odd-lines", "//\n\nname\nx 1 0\ny 2 0 1 2 3 4 -9 5\r\nz +3 0 1 2 99999999999999999999\n"),
    };
}

}  // namespace forge
