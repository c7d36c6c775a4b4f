/*
 * Builds seed inputs from units put together tile by tile in memory: one solid, one mixing kinds
 * of tile, and one whose depth parts are spoiled before BuildMcz packs them.
 */
#include "tools/forge/backdrop/MczWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

std::vector<CorpusInput> MczCorpus() {
    std::vector<CorpusInput> inputs;
    inputs.push_back({"solid", BuildMcz(MakeSolidUnit(200, 100, 50, MakeRampDepthPart(100, 3)))});
    MczUnit mixed;
    mixed.tiles.push_back({MakeSolidColourPart(1, 2, 3), MakeConstantDepthPart(7)});
    mixed.tiles.push_back({MakeColourPartOfSize(64, 128), MakeConstantDepthPart(9)});
    // An empty vector stands for the absent part: no colour here, no depth in the next tile.
    mixed.tiles.push_back({{}, MakeRampDepthPart(0, 1)});
    mixed.tiles.push_back({MakeSolidColourPart(9, 9, 9), {}});
    inputs.push_back({"mixed-tiles", BuildMcz(mixed)});
    // Depth parts the inflate must refuse: cut short, and with a wrong
    // checksum at the stream's end.
    std::vector<uint8_t> cut = MakeRampDepthPart(5, 2);
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> badSum = MakeRampDepthPart(5, 2);
    // XOR with a nonzero value changes the byte whatever it was.
    badSum.back() ^= 0x5A;
    MczUnit badDepth;
    badDepth.tiles.push_back({MakeSolidColourPart(4, 5, 6), cut});
    badDepth.tiles.push_back({MakeSolidColourPart(6, 5, 4), badSum});
    inputs.push_back({"bad-depth", BuildMcz(badDepth)});
    return inputs;
}

}  // namespace forge
