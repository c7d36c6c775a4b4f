/*
 * Builds string tables of plain text, an empty string between two others, and characters outside
 * ASCII in UTF-16.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace forge {

std::vector<CorpusInput> StringTableCorpus() {
    return {
        {"three-strings", BuildStringTable({u"Zarnholt", u"", u"Cannot run multiple instances of the game.\n"})},
        {"wide-characters", BuildStringTable({u"\u00e9t\u00e9", u"\u4e16\u754c"})},
    };
}

}  // namespace forge
