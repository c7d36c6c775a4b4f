#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/session/NetPacket.h"

// An incoming transfer being put together from its pieces.
struct sNetAssembly {
    // The engine object whose updates carry the sender's pieces, and the
    // sender's transfer id: together they name the transfer.
    uint32_t source = 0;
    int32_t transferId = 0;
    int32_t kind = 0;
    int32_t pieceCount = 0;
    uint32_t bytesReceived = 0;
    // System time of the latest piece.
    uint32_t arrivalTime = 0;
    std::array<uint8_t, NET_MAX_PIECES> received{};
    std::array<uint8_t, NET_MAX_PAYLOAD> data{};
};

// The transfers being reassembled. A piece is taken only when it fits its
// transfer: piece count 0 .. NET_MAX_PIECES, index below the count (0 for a
// transfer of no bytes), every piece but the last exactly NET_PIECE_SIZE
// bytes and the last 1 .. NET_PIECE_SIZE, the same kind and count as the
// transfer's first piece. Pieces may come in any order; a repeated piece
// overwrites its bytes and counts once.
class cNetAssemblies {
public:
    static constexpr size_t MAX_ASSEMBLIES = 32;

    enum eResult { PIECE_REFUSED, PIECE_TAKEN, TRANSFER_COMPLETE };

    // The piece whose header and data arrived from source at system time
    // now; when it completes its transfer, out holds the whole packet (the
    // piece's header with the payload's byte count) and the transfer is
    // gone. A refused piece is logged.
    eResult Accept(uint32_t source, const sNetPacketHeader& header, std::span<const uint8_t> data, uint32_t now,
                   sNetPacket& out);
    // Drops every transfer whose latest piece came more than
    // NET_STALE_ASSEMBLY_MS before now; the number dropped.
    size_t DropStale(uint32_t now);
    size_t Count() const { return assemblies_.size(); }
    void Clear() { assemblies_.clear(); }

private:
    std::vector<std::unique_ptr<sNetAssembly>> assemblies_;
};

// Whether the header describes a piece of a transfer that a correct sender
// builds (see cNetAssemblies).
bool IsValidPiece(const sNetPacketHeader& header);
