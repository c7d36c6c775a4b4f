/*
 * Copies a player record to and from its fixed wire form field by field, so the struct's memory
 * layout never reaches the network.
 */
#include "net/session/sNetPlayer.h"

#include <cstring>

#include "core/ByteReader.h"

void sNetPlayer::Write(std::span<uint8_t, WIRE_SIZE> bytes) const {
    uint8_t* at = bytes.data();
    std::memcpy(at, name, TEXT_SIZE);
    std::memcpy(at + TEXT_SIZE, ip, TEXT_SIZE);
    // Low byte first on any host: id 0x01020304 goes out as 04 03 02 01 at offsets 32 to 35.
    for (size_t index = 0; index < 4; ++index) at[32 + index] = static_cast<uint8_t>(playerId >> (8 * index));
    at[36] = ready;
    at[37] = lateJoin;
}

bool sNetPlayer::Read(std::span<const uint8_t> bytes) {
    if (bytes.size() < WIRE_SIZE) return false;
    ByteReader reader(bytes.first(WIRE_SIZE));
    reader.Bytes(name, TEXT_SIZE);
    reader.Bytes(ip, TEXT_SIZE);
    name[TEXT_SIZE - 1] = '\0';
    ip[TEXT_SIZE - 1] = '\0';
    playerId = reader.U32();
    ready = reader.U8();
    lateJoin = reader.U8();
    return reader.Ok();
}
