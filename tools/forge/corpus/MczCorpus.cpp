#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

std::vector<CorpusInput> MczCorpus() {
    std::vector<CorpusInput> inputs;
    inputs.push_back({"solid", BuildMcz(MakeSolidUnit(200, 100, 50, MakeRampDepthPart(100, 3)))});
    MczUnit mixed;
    mixed.tiles.push_back({MakeSolidColourPart(1, 2, 3), MakeConstantDepthPart(7)});
    mixed.tiles.push_back({MakeColourPartOfSize(64, 128), MakeConstantDepthPart(9)});
    mixed.tiles.push_back({{}, MakeRampDepthPart(0, 1)});
    mixed.tiles.push_back({MakeSolidColourPart(9, 9, 9), {}});
    inputs.push_back({"mixed-tiles", BuildMcz(mixed)});
    return inputs;
}

}  // namespace forge
