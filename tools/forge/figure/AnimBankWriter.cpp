/*
 * Lays out a clip bank in two passes over the clips, the first for the index and the second for
 * the images.
 */
#include "tools/forge/figure/AnimBankWriter.h"

#include "core/ByteWriter.h"
#include "engine/figure/AnimBankFormat.h"

namespace forge {

std::vector<uint8_t> WriteAnimBank(const std::vector<AnimBankClip>& clips, uint32_t secondWord) {
    ByteWriter out;
    out.U32(static_cast<uint32_t>(clips.size()));
    out.U32(secondWord);
    // The first image follows the header and the whole index. If it is 100 bytes long, the second
    // entry's offset is 100 higher.
    uint32_t offset = ANIM_BANK_HEADER_SIZE + ANIM_BANK_ENTRY_SIZE * static_cast<uint32_t>(clips.size());
    for (const AnimBankClip& clip : clips) {
        const std::string name = clip.name.substr(0, ANIM_BANK_NAME_SIZE - 1);
        out.FixedString(name, ANIM_BANK_NAME_SIZE);
        out.U32(offset);
        offset += static_cast<uint32_t>(clip.image.size());
    }
    for (const AnimBankClip& clip : clips) out.Bytes(clip.image.data(), clip.image.size());
    return out.Take();
}

}  // namespace forge
