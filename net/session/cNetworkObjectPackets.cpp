/*
 * Moves packets and game messages between the machines of a session through data objects of the
 * engine. Outgoing data enters at Send(), which builds one piece at once or queues a transfer;
 * SendPiece() picks the recipients and holds back what exceeds the byte budget, and SendQueued()
 * later empties both queues, held pieces first. Incoming data goes from OnNetPacket() to
 * ReceiveUpdate(), which sorts it into packets and game messages under the session mutex. Game
 * messages wait until DeliverArrivedMessages() takes them out, and PostArrivedMessage() checks
 * them before they reach the message queue.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/engine/RtObject.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtTime.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetMessageRules.h"
#include "net/session/NetQueues.h"
#include "net/session/cNetworkObject.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

// True does not mean that the data has left: it is also the answer without a connection, for a
// piece that waits for budget and for a queued transfer. On the host a targetPlayer of 0 or more
// names one recipient and excludedPlayer is ignored; -1 means a broadcast.
bool cNetworkObject::Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data, uint32_t size) {
    if (kind < NET_FIRST_KIND) return false;
    if (size > NET_MAX_PAYLOAD || (size > 0 && data == nullptr)) {
        DebugLog("NETWORK: Send(): a packet of kind %d with %u bytes is more than a transfer carries; not sent.\n",
                 static_cast<int>(kind), size);
        return false;
    }
    if (!connected_) return true;
    if (!IsServer() && localPlayerId_ == 0) return true;
    // While a transfer is running even a small packet joins the queue, so that it cannot overtake
    // data sent before it. NET_MAX_SINGLE plus NET_HEADER_SIZE has to fit into the buffer of
    // NET_MAX_UPDATE bytes.
    if (size <= NET_MAX_SINGLE && sessionState_ != NETSTATE_TRANSFER) {
        uint8_t buffer[NET_MAX_UPDATE] = {};
        sNetPacketHeader header;
        header.kind = kind;
        header.sender = localPlayerId_;
        header.byteCount = static_cast<int32_t>(size);
        header.Write(buffer);
        if (size > 0) std::memcpy(buffer + NET_HEADER_SIZE, data, size);
        return SendPiece(buffer, size + NET_HEADER_SIZE, targetPlayer, excludedPlayer) == 0;
    }
    sNetTransfer transfer;
    const auto* bytes = static_cast<const uint8_t*>(data);
    transfer.data.assign(bytes, bytes + size);
    transfer.transferId = static_cast<int32_t>(GetSystemTime());
    transfer.kind = kind;
    transfer.excludedPlayer = excludedPlayer;
    transfer.targetPlayer = targetPlayer;
    transfer.pieceCount = PieceCountOf(size);
    transfers_.push_back(std::move(transfer));
    // The state is saved only on entry. A second transfer queued during the first would otherwise
    // store the transfer state itself as the one to return to.
    if (sessionState_ != NETSTATE_TRANSFER) {
        followingState = sessionState_;
        sessionState_ = NETSTATE_TRANSFER;
    }
    return true;
}

int32_t cNetworkObject::SendPiece(const uint8_t* buffer, uint32_t length, int32_t targetPlayer, int32_t excludedPlayer) {
    if (!connected_ || buffer == nullptr) return 0;
    // The piece is copied because the caller's buffer ends with the call. With a budget of 1000
    // and 950 bytes sent, a piece of 50 still goes out and one of 60 is held.
    if (NetBytesSent() + length > NET_FRAME_BUDGET) {
        sNetPendingRecord record;
        record.data.assign(buffer, buffer + length);
        record.targetPlayer = targetPlayer;
        record.excludedPlayer = excludedPlayer;
        NetPendingQueue().push_back(std::move(record));
        return 0;
    }
    if (length > NET_MAX_UPDATE) {
        lastSendTime_ = static_cast<uint16_t>(rt_GetNetTime());
        return 0;
    }
    uint32_t ids[OBJ_MAX_LIST] = {};
    uint8_t count = 0;
    // The host addresses one data object per chosen connection. A broadcast leaves out the host
    // itself, excludedPlayer and connections whose player was not admitted.
    if (IsServer()) {
        for (const auto& [object, player] : connections_) {
            if (count == OBJ_MAX_LIST) break;
            const bool chosen =
                targetPlayer >= 0 ? player == targetPlayer
                                  : player != HOST_PLAYER_ID && player != excludedPlayer && IsBroadcastRecipient(player);
            if (chosen) ids[count++] = object;
        }
        if (count == 0) {
            lastSendTime_ = static_cast<uint16_t>(rt_GetNetTime());
            return 0;
        }
    } else {
        // A joiner sends to the host alone, whatever target it was given; passing data on to other
        // players is the host's work.
        const auto host = std::find_if(connections_.begin(), connections_.end(),
                                       [](const auto& entry) { return entry.second == HOST_PLAYER_ID; });
        if (host == connections_.end()) return 0;
        ids[count++] = host->first;
    }
    if (!HandToEngine(std::span<const uint32_t>(ids, count), std::span<const uint8_t>(buffer, length))) return 1;
    // Counted only after the engine took the piece, so a refused one uses up no budget.
    NetBytesSent() += length;
    lastSendTime_ = static_cast<uint16_t>(rt_GetNetTime());
    return 0;
}

// The list must be set first, since the update call names no recipients. Both sizes are narrowed
// to a byte; SendPiece() bounds them before the call.
bool cNetworkObject::HandToEngine(std::span<const uint32_t> recipients, std::span<const uint8_t> piece) {
    if (rt_SetDirectedObjectList(dataObject_, static_cast<uint8_t>(recipients.size()), recipients.data()) != 1) {
        DebugLog("NETWORK: SendPiece(): the engine refused the list of %zu recipients; the piece is not sent.\n",
                 recipients.size());
        return false;
    }
    return rt_DataObjectUpdate(dataObject_, static_cast<uint8_t>(piece.size()), piece.data()) == 1;
}

bool cNetworkObject::SendText(const char* text, int32_t excludedPlayer) {
    if (text == nullptr) return false;
    ShowNetLine(text);
    // Cutting the text here keeps an overlong one from failing the size check in Send(). The
    // terminator is not sent, as the header carries the length.
    const size_t length = strnlen(text, NET_MAX_PAYLOAD);
    return Send(NETPACKET_CHAT, excludedPlayer, -1, text, static_cast<uint32_t>(length));
}

void cNetworkObject::SendQueued() {
    std::vector<sNetPendingRecord>& pending = NetPendingQueue();
    while (!pending.empty()) {
        // A copy, because the erase below destroys the record and SendPiece() needs its bytes
        // afterwards.
        const sNetPendingRecord oldest = pending.front();
        // A record is released only if the sum stays below the budget, so SendPiece() cannot hold
        // it again and put it behind younger ones.
        if (NetBytesSent() + oldest.data.size() >= NET_FRAME_BUDGET) break;
        pending.erase(pending.begin());
        SendPiece(oldest.data.data(), static_cast<uint32_t>(oldest.data.size()), oldest.targetPlayer,
                  oldest.excludedPlayer);
    }
    while (!transfers_.empty() && pending.empty()) SendTransferPiece();
}

// Needs at least one queued transfer, which SendQueued() checks. The caller's loop ends when a
// piece lands in the pending queue, which keeps the pieces in order.
bool cNetworkObject::SendTransferPiece() {
    sNetTransfer& transfer = transfers_.front();
    const auto total = static_cast<uint32_t>(transfer.data.size());
    // If NET_PIECE_SIZE were 200, 450 bytes would go out as 200, 200 and 50. An empty transfer
    // sends one piece that is only a header.
    const uint32_t piece = std::min(total - transfer.bytesSent, NET_PIECE_SIZE);
    uint8_t buffer[NET_HEADER_SIZE + NET_PIECE_SIZE] = {};
    sNetPacketHeader header;
    header.kind = transfer.kind;
    header.sender = localPlayerId_;
    header.byteCount = static_cast<int32_t>(piece);
    header.transferId = transfer.transferId;
    header.pieceIndex = transfer.nextPiece++;
    header.pieceCount = transfer.pieceCount;
    header.Write(buffer);
    if (piece > 0) std::memcpy(buffer + NET_HEADER_SIZE, transfer.data.data() + transfer.bytesSent, piece);
    const int32_t result = SendPiece(buffer, piece + NET_HEADER_SIZE, transfer.targetPlayer, transfer.excludedPlayer);
    transfer.bytesSent += piece;
    if (transfer.bytesSent >= total) {
        // The reference to the transfer is dead after this erase. The saved state returns only
        // when no transfer is left and nobody has changed the state meanwhile.
        transfers_.erase(transfers_.begin());
        if (transfers_.empty() && sessionState_ == NETSTATE_TRANSFER) sessionState_ = followingState;
    }
    return result == 0;
}

int32_t cNetworkObject::OnNetPacket(uint32_t id, uint8_t objectClass, sRtObject* record, uint32_t user) {
    static_cast<void>(user);
    if (record == nullptr || objectClass != OBJ_CLASS_DATA) return 0;
    cNetworkObject* object = GetCurrentNetworkObject();
    if (object == nullptr) return 0;
    // The stated length is clamped, so that the span cannot reach past the record's data area.
    const size_t length = std::min<size_t>(record->area.data.dataLength, OBJ_MAX_DATA);
    object->ReceiveUpdate(id, std::span<const uint8_t>(record->area.data.data, length));
    return 0;
}

void cNetworkObject::ReceiveUpdate(uint32_t source, std::span<const uint8_t> bytes) {
    if (bytes.size() < 2 * sizeof(int32_t)) return;
    // Game messages and packets share these first two words; the kind decides how the rest is
    // read.
    ByteReader words(bytes.first(2 * sizeof(int32_t)));
    const int32_t magic = words.I32();
    const int32_t kind = words.I32();
    if (magic != NET_PACKET_MAGIC) return;
    if (kind == NETPACKET_GAME_MESSAGE) {
        sGameMessage message;
        if (!DecodeGameMessage(bytes, message)) {
            DebugLog("NETWORK: dropped a game message of %zu bytes from object %u.\n", bytes.size(), source);
            return;
        }
        const std::lock_guard<std::mutex> lock(NetSessionMutex());
        arrivedMessages_.push_back({message, source});
        return;
    }
    if (kind == 1) return;
    sNetPacketHeader header;
    // A negative byteCount is ruled out before the cast would make it huge. The inner minimum
    // keeps the subtraction from wrapping: an update shorter than the header leaves 0 data bytes.
    if (!header.Read(bytes) || kind < NET_FIRST_KIND || kind > NET_LAST_KIND || header.byteCount < 0 ||
        header.byteCount > static_cast<int32_t>(NET_MAX_UPDATE) ||
        static_cast<size_t>(header.byteCount) > bytes.size() - std::min(bytes.size(), size_t{NET_HEADER_SIZE})) {
        DebugLog("Got a corrupted packet....ignoring\n");
        return;
    }
    // The sender is the machine that owns the data object, not the word the
    // packet claims; a packet from no player of the session is dropped.
    const int32_t known = SenderOfDataObject(source);
    if (known == 0) {
        DebugLog("NETWORK: dropped a packet of kind %d from object %u, which no player of the session owns.\n",
                 static_cast<int>(kind), source);
        return;
    }
    // A negative answer means that the owner cannot be told here, so the header's sender stays.
    if (known > 0) header.sender = known;
    const std::span<const uint8_t> data = bytes.subspan(NET_HEADER_SIZE, static_cast<size_t>(header.byteCount));
    auto packet = std::make_unique<sNetPacket>();
    // Guards the assemblies and the received packets together. std::mutex is not recursive, so
    // nothing called below may lock it again.
    const std::lock_guard<std::mutex> lock(NetSessionMutex());
    if (header.transferId == NET_SINGLE_PIECE) {
        packet->Assign(header, data.data());
        PushReceivedPacket(*packet);
        return;
    }
    if (assemblies_.Accept(source, header.sender, header, data, GetSystemTime(), *packet) == cNetAssemblies::TRANSFER_COMPLETE) {
        PushReceivedPacket(*packet);
    }
}

size_t cNetworkObject::GetAssemblyCount() const {
    const std::lock_guard<std::mutex> lock(NetSessionMutex());
    return assemblies_.Count();
}

void cNetworkObject::DropStaleAssemblies() {
    const std::lock_guard<std::mutex> lock(NetSessionMutex());
    const size_t dropped = assemblies_.DropStale(GetSystemTime());
    if (dropped > 0) DebugLog("NETWORK: dropped %zu transfers whose pieces stopped coming.\n", dropped);
}

// The general answer is "unknown", which lets a message pass the host check in
// PostArrivedMessage(). The host has its own version, which looks the owner up.
int32_t cNetworkObject::SenderOfDataObject(uint32_t source) const {
    static_cast<void>(source);
    return -1;
}

void cNetworkObject::DeliverArrivedMessages() {
    std::vector<sArrivedMessage> arrived;
    {
        // The lock covers just the swap. Checking and posting run without it, and messages that
        // arrive meanwhile wait for the next call.
        const std::lock_guard<std::mutex> lock(NetSessionMutex());
        arrived.swap(arrivedMessages_);
    }
    for (const sArrivedMessage& entry : arrived) PostArrivedMessage(entry.message, entry.source);
}

void cNetworkObject::PostArrivedMessage(const sGameMessage& message, uint32_t source) {
    int32_t owner = message.owner;
    if (!IsServer() && SenderOfDataObject(source) == 0) {
        DropArrivedMessage(message, owner, "it is not the host's");
        return;
    }
    if (IsServer()) {
        const int32_t known = SenderOfDataObject(source);
        // The owner found through the connection replaces the one written in the message; the
        // checks below and the posted copy use it.
        if (known >= 0) owner = known;
        const bool joined = owner != HOST_PLAYER_ID && IsBroadcastRecipient(owner) &&
                            std::any_of(connections_.begin(), connections_.end(),
                                        [owner](const auto& entry) { return entry.second == owner; });
        const int32_t state = GetSettledState();
        if (!joined) {
            DropArrivedMessage(message, owner, "no such joiner");
            return;
        }
        if (!JoinerShouldForward(state, message, true)) {
            DropArrivedMessage(message, owner, "a joiner does not send it now");
            return;
        }
    }
    sMessageJudge judge;
    // Captures the owner by value, so it has to be made after the correction above.
    judge.controls = [this, owner](int32_t character) { return GetActorController(character) == owner; };
    const sGameState* game = GetGameState();
    if (game != nullptr && game->world != nullptr) judge.leaderId = game->world->GetGroup().GetLeaderId();
    const eMessageVerdict verdict = JudgeMessage(message, !IsServer(), judge);
    if (verdict != MESSAGE_ALLOWED) {
        DropArrivedMessage(message, owner, VerdictText(verdict));
        return;
    }
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage arrived = message;
    arrived.owner = owner;
    if (queue->GetArrivedCount(owner) >= cMessageManager::MAX_ARRIVED_PER_MACHINE) {
        DropArrivedMessage(message, owner, "its machine has too many messages waiting");
        return;
    }
    DebugLog("NETWORK: game message %d from player %d\n", static_cast<int>(message.code), static_cast<int>(owner));
    queue->PostArrived(arrived, IsServer());
}

// Only logs; the caller drops the message by returning. When lines were held back, their number is
// reported before the next one.
void cNetworkObject::DropArrivedMessage(const sGameMessage& message, int32_t owner, const char* why) {
    uint32_t held = 0;
    if (!dropLog_.MayLog(GetSystemTime(), held)) return;
    if (held > 0) DebugLog("NETWORK: %u more game messages were dropped.\n", held);
    DebugLog("NETWORK: dropped game message %d from (%d, %d) to (%d, %d) of player %d: %s.\n",
             static_cast<int>(message.code), static_cast<int>(message.senderType), static_cast<int>(message.senderId),
             static_cast<int>(message.recipientType), static_cast<int>(message.recipientId), static_cast<int>(owner),
             why);
}
