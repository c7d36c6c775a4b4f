/*
 * Supplies two key map texts of tab-separated pairs, the second with unknown and empty names.
 */
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

std::vector<CorpusInput> KeyMapCorpus() {
    return {
        TextInput("bindings", "F1\tSHOW_HELP\r\nA\tGROUP\r\nSPACE\tDIALOG_CONTINUE\nNUMPAD1\tPC1\r\n"),
        TextInput("unknown-names", "F99\tGROUP\r\nA\tJUMP\r\n\tABORT\r\nB\t\r\n"),
    };
}

}  // namespace forge
