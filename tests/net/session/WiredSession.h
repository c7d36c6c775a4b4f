#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "net/session/NetPacket.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"

namespace nettest {

// A piece a session handed to the engine, with the engine objects it was
// directed at.
struct HandedPiece {
    std::vector<uint32_t> recipients;
    std::vector<uint8_t> bytes;

    sNetPacketHeader Header() const {
        sNetPacketHeader header;
        header.Read(bytes);
        return header;
    }
};

// A host or joiner whose engine is replaced by a record of the pieces it
// hands over; connected, with its player id.
template <class Side>
class Wired : public Side {
public:
    template <class... Arguments>
    explicit Wired(int32_t playerId, Arguments... arguments) : Side(cNetworkObject::WITHOUT_ENGINE, arguments...) {
        this->SetConnected(true);
        this->SetLocalPlayerId(playerId);
    }

    // The send step of a new frame: the budget starts again, pending pieces
    // and transfer pieces leave.
    void SendFrame() {
        NetBytesSent() = 0;
        this->SendQueued();
    }
    using Side::DeliverArrivedMessages;
    using Side::OnServerDrop;
    using Side::DropStaleAssemblies;

    std::vector<HandedPiece> handed;
    bool refuse = false;

protected:
    // No engine runs: the frame goes on as after a good engine tick.
    bool TickEngine() override { return true; }
    bool HandToEngine(std::span<const uint32_t> recipients, std::span<const uint8_t> piece) override {
        if (refuse) return false;
        handed.push_back({{recipients.begin(), recipients.end()}, {piece.begin(), piece.end()}});
        return true;
    }
};

using WiredHost = Wired<cServerObject>;

// A joiner the host has admitted: its player object is known and its record
// is in the player table (IP text 10.0.0.<player id>).
inline void Admit(cServerObject& host, uint32_t object, int32_t player) {
    host.AddConnection(object, player);
    sNetPlayer record;
    std::snprintf(record.ip, sizeof record.ip, "10.0.0.%d", static_cast<int>(player));
    std::snprintf(record.name, sizeof record.name, "P%d", static_cast<int>(player));
    record.playerId = static_cast<uint32_t>(player);
    host.AddPlayer(record);
}
using WiredJoiner = Wired<cClientObject>;

// A packet of one piece as a joiner of the player id sends it, carrying the
// text.
inline std::vector<uint8_t> SinglePacket(int32_t kind, int32_t sender, std::string_view text) {
    sNetPacketHeader header;
    header.kind = kind;
    header.sender = sender;
    header.byteCount = static_cast<int32_t>(text.size());
    std::vector<uint8_t> bytes(NET_HEADER_SIZE + text.size());
    header.Write(bytes);
    std::copy(text.begin(), text.end(), bytes.begin() + NET_HEADER_SIZE);
    return bytes;
}

// A packet as the player of the id sends it: one piece, or the pieces of a
// transfer when it is too large for one.
inline std::vector<std::vector<uint8_t>> Pieces(int32_t kind, int32_t sender, std::span<const uint8_t> data,
                                                int32_t transferId) {
    const bool single = data.size() <= NET_MAX_SINGLE;
    const int32_t count = single ? 1 : PieceCountOf(static_cast<uint32_t>(data.size()));
    std::vector<std::vector<uint8_t>> pieces;
    for (int32_t index = 0; index < count; ++index) {
        const size_t from = single ? 0 : static_cast<size_t>(index) * NET_PIECE_SIZE;
        const size_t length = single ? data.size() : std::min<size_t>(NET_PIECE_SIZE, data.size() - from);
        sNetPacketHeader header;
        header.kind = kind;
        header.sender = sender;
        header.byteCount = static_cast<int32_t>(length);
        header.transferId = single ? -1 : transferId;
        header.pieceIndex = single ? 0 : index;
        header.pieceCount = single ? 0 : count;
        std::vector<uint8_t> bytes(NET_HEADER_SIZE + length);
        header.Write(bytes);
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(from),
                  data.begin() + static_cast<std::ptrdiff_t>(from + length), bytes.begin() + NET_HEADER_SIZE);
        pieces.push_back(std::move(bytes));
    }
    return pieces;
}

inline WiredHost MakeHost() { return WiredHost(cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true); }

}  // namespace nettest
