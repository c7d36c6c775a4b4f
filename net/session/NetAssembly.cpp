/*
 * Puts transfers that arrive in pieces back together. Accept checks a piece, finds or opens the
 * assembly for its source and transfer id, copies the bytes to their place and hands the packet
 * out once no piece is lacking. MakeRoom limits how many assemblies are open, per sender and in
 * total, and DropStale clears those whose pieces stopped coming. Accept and DropStale must be
 * given times from the same clock.
 */
#include "net/session/NetAssembly.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"

bool IsValidPiece(const sNetPacketHeader& header) {
    const int32_t count = header.pieceCount;
    const int32_t index = header.pieceIndex;
    const int32_t bytes = header.byteCount;
    if (count < 0 || count > static_cast<int32_t>(NET_MAX_PIECES)) return false;
    // A transfer without data is one header with all three values 0; Accept completes it at once,
    // as there is no piece to wait for.
    if (count == 0) return index == 0 && bytes == 0;
    if (index < 0 || index >= count) return false;
    // Every piece but the last must be full, which is what lets Accept place a piece by its index
    // alone. Of 3 pieces, 0 and 1 are full and piece 2 holds from 1 byte up to a full piece.
    if (index < count - 1) return bytes == static_cast<int32_t>(NET_PIECE_SIZE);
    return bytes > 0 && bytes <= static_cast<int32_t>(NET_PIECE_SIZE);
}

size_t cNetAssemblies::CountOf(int32_t sender) const {
    return static_cast<size_t>(std::count_if(assemblies_.begin(), assemblies_.end(),
                                             [sender](const auto& assembly) { return assembly->sender == sender; }));
}

// A sender at its own limit loses its oldest transfer to the new one. When only the total is
// reached the new piece is refused instead, so one sender never pushes out another's transfer.
bool cNetAssemblies::MakeRoom(int32_t sender, int32_t transferId) {
    if (CountOf(sender) >= MAX_ASSEMBLIES_PER_SENDER) {
        auto oldest = assemblies_.end();
        for (auto entry = assemblies_.begin(); entry != assemblies_.end(); ++entry) {
            if ((*entry)->sender != sender) continue;
            // Oldest means the longest without an accepted piece, since Accept renews arrivalTime
            // with each one. The search finds an entry as long as the limit per sender is above 0.
            if (oldest == assemblies_.end() || (*entry)->arrivalTime < (*oldest)->arrivalTime) oldest = entry;
        }
        DebugLog("NETWORK: gave up transfer %d of player %d for its transfer %d: a machine has %zu transfers put "
                 "together at once.\n",
                 static_cast<int>((*oldest)->transferId), static_cast<int>(sender), static_cast<int>(transferId),
                 MAX_ASSEMBLIES_PER_SENDER);
        assemblies_.erase(oldest);
    }
    if (assemblies_.size() < MAX_ASSEMBLIES) return true;
    DebugLog("NETWORK: dropped a piece of transfer %d of player %d: %zu transfers are being received.\n",
             static_cast<int>(transferId), static_cast<int>(sender), assemblies_.size());
    return false;
}

cNetAssemblies::eResult cNetAssemblies::Accept(uint32_t source, int32_t sender, const sNetPacketHeader& header,
                                               std::span<const uint8_t> data, uint32_t now, sNetPacket& out) {
    // The header may claim more bytes than came with it; the copy below relies on data holding at
    // least byteCount.
    if (!IsValidPiece(header) || data.size() < static_cast<size_t>(header.byteCount)) {
        DebugLog("NETWORK: dropped piece %d of %d (%d bytes) of transfer %d from object %u: it does not fit a "
                 "transfer.\n",
                 static_cast<int>(header.pieceIndex), static_cast<int>(header.pieceCount),
                 static_cast<int>(header.byteCount), static_cast<int>(header.transferId), source);
        return PIECE_REFUSED;
    }
    // Source and transfer id identify a transfer; sender serves only for the limits.
    auto found = std::find_if(assemblies_.begin(), assemblies_.end(), [&](const auto& assembly) {
        return assembly->source == source && assembly->transferId == header.transferId;
    });
    if (found == assemblies_.end()) {
        if (!MakeRoom(sender, header.transferId)) return PIECE_REFUSED;
        auto assembly = std::make_unique<sNetAssembly>();
        assembly->source = source;
        assembly->sender = sender;
        assembly->transferId = header.transferId;
        assembly->kind = header.kind;
        assembly->pieceCount = header.pieceCount;
        assemblies_.push_back(std::move(assembly));
        // Set anew because MakeRoom and push_back may have moved the vector's entries.
        found = assemblies_.end() - 1;
    }
    sNetAssembly& assembly = **found;
    // The first piece to arrive, whichever index it has, fixed kind and count. A piece that
    // disagrees is refused before it can renew the arrival time.
    if (assembly.kind != header.kind || assembly.pieceCount != header.pieceCount) {
        DebugLog("NETWORK: dropped a piece of transfer %d from object %u: kind %d of %d pieces, not kind %d of %d.\n",
                 static_cast<int>(header.transferId), source, static_cast<int>(header.kind),
                 static_cast<int>(header.pieceCount), static_cast<int>(assembly.kind),
                 static_cast<int>(assembly.pieceCount));
        return PIECE_REFUSED;
    }
    assembly.arrivalTime = now;
    const auto index = static_cast<size_t>(header.pieceIndex);
    const auto bytes = static_cast<size_t>(header.byteCount);
    if (bytes > 0) std::memcpy(assembly.data.data() + index * NET_PIECE_SIZE, data.data(), bytes);
    // A repeated piece is copied again but counted once, so bytesReceived stays the true length of
    // the data.
    if (assembly.received[index] == 0) {
        assembly.bytesReceived += static_cast<uint32_t>(bytes);
        assembly.received[index] = 1;
    }
    for (int32_t piece = 0; piece < assembly.pieceCount; ++piece) {
        if (assembly.received[static_cast<size_t>(piece)] == 0) return PIECE_TAKEN;
    }
    // The header is that of the piece that completed the transfer, so pieceIndex may be any index;
    // only byteCount is changed to the total. Two full pieces and a last one of 10 bytes give 2 *
    // NET_PIECE_SIZE + 10.
    sNetPacketHeader whole = header;
    whole.byteCount = static_cast<int32_t>(assembly.bytesReceived);
    out.Assign(whole, assembly.data.data());
    // Comes after Assign because assembly refers into the entry that this destroys.
    assemblies_.erase(found);
    return TRANSFER_COMPLETE;
}

size_t cNetAssemblies::DropStale(uint32_t now) {
    const size_t before = assemblies_.size();
    std::erase_if(assemblies_, [now](const auto& assembly) {
        // Unsigned subtraction stays right when the clock wraps: an arrival at 0xFFFFFFFB and a
        // now of 5 give an age of 10 ms.
        return now - assembly->arrivalTime > NET_STALE_ASSEMBLY_MS;
    });
    return before - assemblies_.size();
}
