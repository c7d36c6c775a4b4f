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
    // The machine that sends it, whose share the transfer takes.
    int32_t sender = 0;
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
//
// Every sending machine has a share of its own: at most
// MAX_ASSEMBLIES_PER_SENDER of its transfers are put together at once (a
// machine sends its transfers one after another, so an honest one needs one),
// and a new transfer beyond the share takes the place of that machine's
// transfer whose latest piece is the oldest. No machine's unfinished
// transfers keep another's out: the shares of every machine a session holds
// fit within MAX_ASSEMBLIES.
class cNetAssemblies {
public:
    static constexpr size_t MAX_ASSEMBLIES_PER_SENDER = 4;
    static constexpr size_t MAX_ASSEMBLIES = 32;

    enum eResult { PIECE_REFUSED, PIECE_TAKEN, TRANSFER_COMPLETE };

    // The piece whose header and data arrived from source, an engine object
    // of the machine sender, at system time now; when it completes its transfer, out holds the whole packet (the
    // piece's header with the payload's byte count) and the transfer is
    // gone. A refused piece is logged.
    eResult Accept(uint32_t source, int32_t sender, const sNetPacketHeader& header, std::span<const uint8_t> data,
                   uint32_t now, sNetPacket& out);
    // Drops every transfer whose latest piece came more than
    // NET_STALE_ASSEMBLY_MS before now; the number dropped.
    size_t DropStale(uint32_t now);
    size_t Count() const { return assemblies_.size(); }
    // The transfers of one machine being put together.
    size_t CountOf(int32_t sender) const;
    void Clear() { assemblies_.clear(); }

private:
    // Makes room for a new transfer of the sender: false when there is none.
    bool MakeRoom(int32_t sender, int32_t transferId);

    std::vector<std::unique_ptr<sNetAssembly>> assemblies_;
};

// Whether the header describes a piece of a transfer that a correct sender
// builds (see cNetAssemblies).
bool IsValidPiece(const sNetPacketHeader& header);
