/*
 * Provides two text seeds, one naming two textures with mixed durations and one whose durations
 * are all zero.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/textures/AnmWriter.h"

namespace forge {

std::vector<CorpusInput> AnmCorpus() {
    return {
        TextInput("two-textures", BuildAnm({"fire01", "fire02"}, {{"a", 0, 100}, {"b", 1, 150}, {"c", 0, 0}})),
        TextInput("zero-durations", BuildAnm({"water"}, {{"still", 0, 0}, {"again", 0, 0}})),
    };
}

}  // namespace forge
