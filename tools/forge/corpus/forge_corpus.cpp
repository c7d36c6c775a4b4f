// Writes the fuzz harnesses' seed and regression inputs:
//   forge_corpus <folder> [harness...]
// Each harness's inputs go to <folder>/<harness>/; without names, every
// harness's.
#include <iostream>
#include <string>
#include <vector>

#include "tools/forge/corpus/FuzzCorpus.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: forge_corpus <folder> [harness...]\n";
        return 2;
    }
    std::vector<std::string> harnesses(argv + 2, argv + argc);
    if (harnesses.empty()) {
        for (const forge::CorpusBuilder& builder : forge::CorpusBuilders()) harnesses.emplace_back(builder.harness);
    }
    for (const std::string& harness : harnesses) {
        if (!forge::WriteCorpus(argv[1], harness)) {
            std::cerr << "forge_corpus: cannot write the inputs of " << harness << " into " << argv[1] << "\n";
            return 1;
        }
    }
    return 0;
}
