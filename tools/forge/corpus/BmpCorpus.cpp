/*
 * Builds two bitmap seeds that between them cover both pixel depths and both row orders, the
 * 24-bit one with 9-byte rows that need padding.
 */
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

std::vector<CorpusInput> BmpCorpus() {
    return {
        {"palette-bottom-up", BuildBmp8(4, 3, {0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 1, 2, 0, 2, 0, 1, 0, 0, 3})},
        {"true-colour-top-down", BuildBmp24(3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000}, true)},
    };
}

}  // namespace forge
