/*
 * Turns packet headers into bytes and back, and copies payloads into fixed packet buffers. Write
 * and Read walk the seven words in the same order, so a change to one has to be made in the other.
 * Assign bounds the byte count before it copies, and Data bounds it again because the header's
 * field stays public.
 */
#include "net/session/NetPacket.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"

namespace {

// Shifting the unsigned word puts the low byte first whatever the machine's byte order: 300
// becomes 44, 1, 0, 0.
void PutWord(uint8_t* at, int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (int index = 0; index < 4; ++index) at[index] = static_cast<uint8_t>(word >> (8 * index));
}

}  // namespace

void sNetPacketHeader::Write(std::span<uint8_t> bytes) const {
    if (bytes.size() < NET_HEADER_SIZE) return;
    const int32_t words[] = {magic, kind, sender, byteCount, transferId, pieceIndex, pieceCount};
    for (size_t index = 0; index < std::size(words); ++index) PutWord(bytes.data() + 4 * index, words[index]);
}

bool sNetPacketHeader::Read(std::span<const uint8_t> bytes) {
    if (bytes.size() < NET_HEADER_SIZE) return false;
    ByteReader reader(bytes.first(NET_HEADER_SIZE));
    magic = reader.I32();
    kind = reader.I32();
    sender = reader.I32();
    byteCount = reader.I32();
    transferId = reader.I32();
    pieceIndex = reader.I32();
    pieceCount = reader.I32();
    return reader.Ok();
}

void sNetPacket::Assign(const sNetPacketHeader& from, const uint8_t* bytes) {
    header = from;
    const auto count = static_cast<uint32_t>(std::clamp<int32_t>(from.byteCount, 0, NET_MAX_PAYLOAD));
    header.byteCount = static_cast<int32_t>(count);
    if (count > 0 && bytes != nullptr) std::memcpy(data.data(), bytes, count);
    // The array has one byte beyond NET_MAX_PAYLOAD, so this fits even behind a full payload.
    data[count] = 0;
}

std::span<const uint8_t> sNetPacket::Data() const {
    const auto count = static_cast<size_t>(std::clamp<int32_t>(header.byteCount, 0, NET_MAX_PAYLOAD));
    return {data.data(), count};
}
