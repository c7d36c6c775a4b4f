/*
 * Packs named images into one bank, with a table of names and offsets ahead of the image bytes.
 */
#include "tools/forge/textures/CnkWriter.h"

#include "core/ByteWriter.h"
#include "engine/textures/TextureFileLayout.h"
#include "tools/forge/ForgeFile.h"

namespace forge {

std::vector<uint8_t> BuildCnk(const std::vector<CnkEntry>& entries, int64_t countField) {
    ByteWriter out;
    out.U32(countField < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(countField));
    out.U32(0);
    // The table precedes the images but depends on their sizes, so the built images wait here
    // until it is complete.
    std::vector<std::vector<uint8_t>> images;
    // Offsets count from the start of the bank and use the real number of entries, even when
    // countField forces another count. If the first image has 100 bytes, the second offset is 100
    // higher.
    uint32_t offset = static_cast<uint32_t>(CNK_HEADER_SIZE + CNK_ENTRY_SIZE * entries.size());
    for (const CnkEntry& entry : entries) {
        images.push_back(BuildInk(entry.image));
        out.FixedString(entry.name, CNK_NAME_SIZE);
        out.U32(offset);
        offset += static_cast<uint32_t>(images.back().size());
    }
    for (const std::vector<uint8_t>& image : images) out.Bytes(image.data(), image.size());
    return out.Take();
}

bool WriteCnk(std::string_view path, const std::vector<CnkEntry>& entries, int64_t countField) {
    return WriteFile(path, BuildCnk(entries, countField));
}

}  // namespace forge
