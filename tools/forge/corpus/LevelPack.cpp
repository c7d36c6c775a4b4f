/*
 * Converts between a list of level file sections and one flat input, with Unpack accepting
 * arbitrary bytes as well as those Pack wrote.
 */
#include "tools/forge/corpus/LevelPack.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

namespace forge::level_pack {

std::vector<uint8_t> Pack(const std::vector<Section>& sections) {
    ByteWriter writer;
    for (const Section& section : sections) {
        writer.U8(section.first);
        writer.U32(static_cast<uint32_t>(section.second.size()));
        writer.Bytes(section.second.data(), section.second.size());
    }
    return writer.Data();
}

// The spans point into the input, so its bytes must outlive the result.
std::vector<std::pair<uint8_t, std::span<const uint8_t>>> Unpack(std::span<const uint8_t> input) {
    std::vector<std::pair<uint8_t, std::span<const uint8_t>>> sections;
    ByteReader reader(input);
    while (reader.Has(1)) {
        const uint8_t kind = reader.U8();
        const uint32_t length = reader.U32();
        const std::span<const uint8_t> rest = reader.Rest();
        // Cuts a length past the end down to what is left: 100 with 10 bytes remaining takes 10.
        const size_t taken = length < rest.size() ? length : rest.size();
        sections.emplace_back(kind, rest.first(taken));
        reader.Skip(taken);
        if (!reader.Ok()) break;
    }
    return sections;
}

}  // namespace forge::level_pack
