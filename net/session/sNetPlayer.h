#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One player of a session as the host keeps it, 38 bytes on the wire (the
// payload of join requests): name, IP text, player id, ready and late-join
// bytes. Machines are told apart by the IP text, players by the name.
struct sNetPlayer {
    static constexpr size_t TEXT_SIZE = 16;
    static constexpr size_t WIRE_SIZE = 38;

    // Zero-terminated inside the field.
    char name[TEXT_SIZE] = {};
    char ip[TEXT_SIZE] = {};
    uint32_t playerId = 0;
    uint8_t ready = 0;
    uint8_t lateJoin = 0;

    // Field by field into exactly WIRE_SIZE bytes.
    void Write(std::span<uint8_t, WIRE_SIZE> bytes) const;
    // From at least WIRE_SIZE bytes; texts are cut to end inside their
    // fields. False (nothing changed) when fewer bytes are given.
    bool Read(std::span<const uint8_t> bytes);
};
