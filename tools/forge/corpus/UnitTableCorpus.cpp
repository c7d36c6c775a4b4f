/*
 * Supplies one table made by the writer and two written by hand as text, which can hold lines the
 * writer's rows would not express.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/random/UnitTableWriter.h"

namespace forge {

std::vector<CorpusInput> UnitTableCorpus() {
    // Four rows get neighbour lists, one per side.
    std::vector<UnitTableRow> rows = UniformUnitTable(38, 10);
    rows[0].right = {1, 2};
    rows[1].above = {0};
    rows[2].left = {34};
    rows[3].below = {4, 5};
    return {
        TextInput("ruled-table", BuildUnitTable(rows)),
        TextInput("odd-lines", "// comment\n\nx 3 70 -1 # # # # extra\ny\t4 1 2\r\nz 0\n"),
        TextInput("no-tile-fits", "a 1 # # 34 # #\nb 1 # # 34 # #\n"),
    };
}

}  // namespace forge
