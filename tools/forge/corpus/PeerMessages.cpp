/*
 * Writes a role byte and then the messages one after another, with no count or separator between
 * them.
 */
#include "tools/forge/corpus/PeerMessages.h"

#include "core/ByteWriter.h"

namespace forge::peer_messages {

std::vector<uint8_t> Pack(uint8_t role, const std::vector<PeerMessage>& messages) {
    ByteWriter writer;
    writer.U8(role);
    // Four bytes, a two-byte mask and ten four-byte values make RECORD_SIZE, 46; two messages
    // therefore pack to 93 bytes.
    for (const PeerMessage& message : messages) {
        writer.U8(message.recipient);
        writer.U8(message.code);
        writer.U8(message.sender);
        writer.U8(message.owner);
        writer.U16(message.thingMask);
        writer.I32(message.senderId);
        for (int32_t word : message.words) writer.I32(word);
    }
    return writer.Data();
}

}  // namespace forge::peer_messages
