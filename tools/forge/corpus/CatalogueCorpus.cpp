/*
 * Builds two well-formed catalogues and two copies of the first with a single word overwritten, as
 * seeds.
 */
#include "installer/CatalogueLayout.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/patch/CatalogueWriter.h"

namespace forge {

std::vector<CorpusInput> CatalogueCorpus() {
    const std::vector<uint8_t> two = BuildCatalogue({{"zrn2main", {1, 2, 3, 4}}, {"data\\ZEV.trs", {5, 6, 7}}});
    const std::vector<uint8_t> empty = BuildCatalogue({{"data\\empty.dat", {}}});
    // Skips the header and the whole first record to reach the second record's offset field, which
    // the out-of-order seed sets to 0.
    const size_t secondOffset = catalogue::HEADER_SIZE + catalogue::RECORD_SIZE + catalogue::OFFSET_FIELD;
    return {
        {"two-entries", two},
        {"one-empty-entry", empty},
        {"offsets-out-of-order", PatchedWord(two, secondOffset, 0)},
        {"count-at-the-limit", PatchedWord(two, 0, catalogue::MAX_ENTRIES)},
    };
}

}  // namespace forge
