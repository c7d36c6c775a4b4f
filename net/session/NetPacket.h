#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Game packets: what the machines of a session send each other as the data
// of their data objects' updates. Every packet and every piece of a larger
// transfer starts with a header of seven little-endian 32-bit words; a
// forwarded game message (kind 0) has a layout of its own.

enum eNetPacketKind : int32_t {
    NETPACKET_GAME_MESSAGE = 0,
    NETPACKET_CHAT = 2,
    NETPACKET_JOIN_ANSWER = 3,
    NETPACKET_LATE_JOIN_ANSWER = 4,
    NETPACKET_JOIN_REQUEST = 5,
    NETPACKET_LATE_JOIN_REQUEST = 6,
    NETPACKET_PASSWORD = 7,
    NETPACKET_PASSWORD_ANSWER = 8,
    NETPACKET_COMBAT_SPEED = 9,
    NETPACKET_KICKED = 10,
    NETPACKET_CHARACTER = 12,
    NETPACKET_ACTOR_CONTROL = 14,
    NETPACKET_CHARACTER_UPLOAD = 15,
    NETPACKET_UPLOAD_REQUEST = 16,
    NETPACKET_NEW_GAME = 17,
    NETPACKET_SESSION_START = 18,
    NETPACKET_READY = 19,
    NETPACKET_SESSION_END = 20,
    NETPACKET_SAVE_GAME = 21,
    NETPACKET_HEARTBEAT = 23,
    NETPACKET_LOBBY_SLOTS = 24,
    NETPACKET_CAMPAIGN_SEED = 25,
    NETPACKET_LOBBY_REFRESH = 26,
    NETPACKET_SAVE_CHARACTERS = 27,
    NETPACKET_WORLD_SEED = 28,
    NETPACKET_ACTOR_STATE = 29,
    NETPACKET_HOST_BUSY = 31,
    NETPACKET_ACTOR_BUSY = 32,
    NETPACKET_EXPERIENCE = 33,
    NETPACKET_SESSION_NAME = 34,
    NETPACKET_ENCOUNTERS = 35,
    NETPACKET_MARKER_PLAYER = 36,
};

constexpr int32_t NET_PACKET_MAGIC = 27;
// The kinds a packet with a header may carry.
constexpr int32_t NET_FIRST_KIND = 2;
constexpr int32_t NET_LAST_KIND = NETPACKET_MARKER_PLAYER;
constexpr uint32_t NET_HEADER_SIZE = 28;
// The most an engine data update carries.
constexpr uint32_t NET_MAX_UPDATE = 220;
// The most data bytes of a packet that leaves as one piece.
constexpr uint32_t NET_MAX_SINGLE = NET_MAX_UPDATE - NET_HEADER_SIZE;
// Data bytes of each piece of a transfer but the last.
constexpr uint32_t NET_PIECE_SIZE = 150;
constexpr uint32_t NET_MAX_PIECES = 205;
// The largest payload of a packet or transfer.
constexpr uint32_t NET_MAX_PAYLOAD = NET_PIECE_SIZE * NET_MAX_PIECES;
// Bytes handed to the engine per frame.
constexpr uint32_t NET_FRAME_BUDGET = 1500;
// A transfer whose pieces stop coming is dropped this long after its
// latest piece.
constexpr uint32_t NET_STALE_ASSEMBLY_MS = 10000;
// The transfer id of a packet of one piece.
constexpr int32_t NET_SINGLE_PIECE = -1;

struct sNetPacketHeader {
    int32_t magic = NET_PACKET_MAGIC;
    int32_t kind = 0;
    // The sending machine's local player id (0 while it has none).
    int32_t sender = 0;
    // Data bytes behind the header in this packet or piece.
    int32_t byteCount = 0;
    int32_t transferId = NET_SINGLE_PIECE;
    int32_t pieceIndex = 0;
    int32_t pieceCount = 0;

    // Writes the seven words into the first NET_HEADER_SIZE bytes.
    void Write(std::span<uint8_t> bytes) const;
    // False (nothing read) when fewer than NET_HEADER_SIZE bytes are given.
    bool Read(std::span<const uint8_t> bytes);
};

// Pieces of a transfer of the byte count: ceil(bytes / NET_PIECE_SIZE).
constexpr int32_t PieceCountOf(uint32_t bytes) {
    return static_cast<int32_t>((bytes + NET_PIECE_SIZE - 1) / NET_PIECE_SIZE);
}

// A received packet: its header (for a reassembled transfer the byte count
// is the whole payload's, the other fields the last piece's) and its data,
// followed by at least one zero byte once popped.
struct sNetPacket {
    sNetPacketHeader header;
    std::array<uint8_t, NET_MAX_PAYLOAD + 1> data{};

    // Copies the header and its byte count of data (cut to NET_MAX_PAYLOAD).
    void Assign(const sNetPacketHeader& from, const uint8_t* bytes);
    // The data bytes the header counts.
    std::span<const uint8_t> Data() const;
};
