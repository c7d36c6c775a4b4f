#include <initializer_list>
#include <vector>

#include "core/ByteWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

// A list of state blocks as saved games hold them: the block count, then per
// block its byte count and its states.
void AddBlocks(ByteWriter& writer, std::initializer_list<std::vector<uint8_t>> blocks) {
    writer.U32(static_cast<uint32_t>(blocks.size()));
    for (const std::vector<uint8_t>& block : blocks) {
        writer.U32(static_cast<uint32_t>(block.size()));
        writer.Bytes(block.data(), block.size());
    }
}

}  // namespace

std::vector<CorpusInput> MarkerStatesCorpus() {
    ByteWriter level;
    AddBlocks(level, {{1, 0}, {}, {1}});
    ByteWriter storage;
    for (int entry = 0; entry < 46; ++entry) {
        if (entry == 4) {
            AddBlocks(storage, {{1, 1, 0}, {}, {1}});
        } else {
            AddBlocks(storage, {});
        }
    }
    std::vector<uint8_t> levelBytes = level.Take();
    return {
        {"level-three-partitions", levelBytes},
        {"storage-one-level", storage.Take()},
        {"regression-partition-count-beyond-the-file", PatchedWord(levelBytes, 0, 0xFFFFFFFF)},
        {"regression-states-beyond-the-file", PatchedWord(levelBytes, 4, 0x7FFFFFFF)},
    };
}

}  // namespace forge
