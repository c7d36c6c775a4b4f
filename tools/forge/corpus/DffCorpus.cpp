#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/font/FontWriter.h"

namespace forge {

std::vector<CorpusInput> DffCorpus() {
    ForgedFont outside = BuildBlockFont("ab", 10, 13);
    outside.glyphs[1].right = 4096;
    ForgedFont pastGlyphs = BuildBlockFont("ab", 10, 13);
    pastGlyphs.map[1].second = 2;
    ForgedFont duplicates = BuildBlockFont("aa", 10, 13);
    return {
        {"block-glyphs", BuildDff(BuildBlockFont("Aa b", 10, 13))},
        {"text-face", BuildDff(BuildTextFont(1))},
        {"duplicate-keys", BuildDff(duplicates)},
        {"signed-codes", BuildDff(BuildBlockFont("\xE9\x80\x7F", 6, 8))},
        // A glyph rectangle off the sheet and a map value past the glyphs:
        // the reader once copied from both unchecked.
        {"regression-glyph-outside-sheet", BuildDff(outside)},
        {"regression-map-value-past-glyphs", BuildDff(pastGlyphs)},
    };
}

}  // namespace forge
