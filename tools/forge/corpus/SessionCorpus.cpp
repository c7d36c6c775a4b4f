#include <cstdint>
#include <string>
#include <vector>

#include "net/session/NetCompressed.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/NetSaveSection.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

// One data update of the netsession input: length, source, bytes.
void AddUpdate(Bytes& input, uint8_t source, const Bytes& update) {
    input.push_back(static_cast<uint8_t>(update.size()));
    input.push_back(source);
    input.insert(input.end(), update.begin(), update.end());
}

Bytes Piece(int32_t kind, int32_t bytes, int32_t transfer, int32_t index, int32_t count, uint8_t fill = 0x41) {
    sNetPacketHeader header;
    header.kind = kind;
    header.sender = 2;
    header.byteCount = bytes;
    header.transferId = transfer;
    header.pieceIndex = index;
    header.pieceCount = count;
    Bytes update(NET_HEADER_SIZE + static_cast<size_t>(bytes < 0 ? 0 : bytes > 192 ? 192 : bytes), fill);
    header.Write(update);
    return update;
}

// The pieces of a transfer of size bytes, in order.
std::vector<Bytes> Transfer(int32_t kind, uint32_t size, int32_t transfer) {
    std::vector<Bytes> pieces;
    const int32_t count = PieceCountOf(size);
    for (int32_t index = 0; index < count; ++index) {
        const uint32_t left = size - static_cast<uint32_t>(index) * NET_PIECE_SIZE;
        const auto bytes = static_cast<int32_t>(left < NET_PIECE_SIZE ? left : NET_PIECE_SIZE);
        pieces.push_back(Piece(kind, bytes, transfer, index, count, static_cast<uint8_t>(index)));
    }
    return pieces;
}

Bytes GameMessage(int32_t code, int32_t senderType, int32_t owner) {
    sGameMessage message;
    message.senderType = senderType;
    message.senderId = 200000002;
    message.recipientType = 6;
    message.code = code;
    message.p1 = 7;
    const auto bytes = EncodeGameMessage(message, owner);
    return Bytes(bytes.begin(), bytes.end());
}

CorpusInput Updates(std::string name, const std::vector<std::pair<uint8_t, Bytes>>& updates) {
    Bytes input;
    for (const auto& [source, update] : updates) AddUpdate(input, source, update);
    return {std::move(name), std::move(input)};
}

Bytes Chat(const std::string& text) {
    Bytes update = Piece(NETPACKET_CHAT, static_cast<int32_t>(text.size()), NET_SINGLE_PIECE, 0, 0);
    std::copy(text.begin(), text.end(), update.begin() + NET_HEADER_SIZE);
    return update;
}

Bytes ActorState(const std::string& text) {
    Bytes update = Piece(NETPACKET_ACTOR_STATE, static_cast<int32_t>(text.size()), NET_SINGLE_PIECE, 0, 0);
    std::copy(text.begin(), text.end(), update.begin() + NET_HEADER_SIZE);
    return update;
}

Bytes Section(int32_t dungeon, int32_t level) {
    sNetSaveSection section;
    section.campaignSeed = 1234;
    section.currentDungeon = dungeon;
    section.currentLevel = level;
    section.difficulty = 30;
    section.encounterSeed = 99;
    section.deepestLevel[2] = -56;
    section.guardian[2] = -1;
    const auto bytes = section.Write();
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<CorpusInput> NetSessionCorpus() {
    std::vector<std::pair<uint8_t, Bytes>> inOrder;
    for (const Bytes& piece : Transfer(NETPACKET_SAVE_GAME, 400, 5000)) inOrder.emplace_back(50, piece);
    std::vector<std::pair<uint8_t, Bytes>> reversed(inOrder.rbegin(), inOrder.rend());
    std::vector<std::pair<uint8_t, Bytes>> twoSenders;
    for (const Bytes& piece : Transfer(NETPACKET_CHARACTER_UPLOAD, 320, 77)) {
        twoSenders.emplace_back(50, piece);
        twoSenders.emplace_back(51, piece);
    }
    Bytes shortMessage = GameMessage(45, 2, 2);
    shortMessage.pop_back();
    std::vector<std::pair<uint8_t, Bytes>> repeated = inOrder;
    repeated.insert(repeated.begin() + 1, inOrder[0]);
    return {
        Updates("chat", {{50, Chat("Aldo: hello")}}),
        Updates("actor-state", {{50, ActorState("200000002 1234 -500 200 4 -1 0")}}),
        Updates("transfer", inOrder),
        Updates("transfer-reversed", reversed),
        Updates("transfer-repeated-piece", repeated),
        Updates("two-senders-one-id", twoSenders),
        Updates("empty-transfer", {{50, Piece(NETPACKET_HEARTBEAT, 0, 9, 0, 0)}}),
        Updates("game-message", {{50, GameMessage(45, 2, 2)}, {50, GameMessage(20, 2, 3)}}),
        Updates("regression-short-game-message", {{50, shortMessage}}),
        Updates("regression-message-as-host", {{50, GameMessage(45, 2, 0)}}),
        Updates("regression-byte-count-beyond-update", {{50, PatchedWord(Chat("hi"), 12, 200)}}),
        Updates("regression-negative-byte-count", {{50, PatchedWord(Chat("hi"), 12, 0xFFFFFFF0u)}}),
        Updates("regression-piece-205", {{50, Piece(NETPACKET_SAVE_GAME, 150, 1, 205, 205)}}),
        Updates("regression-end-beyond-payload", {{50, Piece(NETPACKET_SAVE_GAME, 192, 1, 204, 205)}}),
        Updates("regression-negative-index", {{50, Piece(NETPACKET_SAVE_GAME, 150, 1, -1, 3)}}),
        Updates("regression-count-changes", {{50, Piece(NETPACKET_SAVE_GAME, 150, 1, 0, 3)},
                                             {50, Piece(NETPACKET_SAVE_GAME, 150, 1, 1, 2)}}),
        Updates("regression-unknown-kind", {{50, Piece(200, 4, NET_SINGLE_PIECE, 0, 0)}}),
        Updates("regression-cut-header", {{50, Bytes{27, 0, 0, 0, 2, 0, 0, 0, 1, 0}}}),
    };
}

std::vector<CorpusInput> NetPayloadCorpus() {
    Bytes character(3000);
    for (size_t index = 0; index < character.size(); ++index) character[index] = static_cast<uint8_t>(index % 17);
    Bytes packed;
    PackPayload(NET_CHARACTER_NAME, character, packed);
    Bytes save;
    PackPayload("tqs_12.sav", Bytes(500, 3), save);
    Bytes wrongSize = packed;
    const std::string head = "vrel 2999 " + std::to_string(packed.size() - NET_COMPRESSED_HEAD);
    std::fill(wrongSize.begin(), wrongSize.begin() + NET_COMPRESSED_HEAD, 0);
    std::copy(head.begin(), head.end(), wrongSize.begin());
    Bytes huge = packed;
    const std::string hugeHead = "vrel 4294967295 " + std::to_string(packed.size() - NET_COMPRESSED_HEAD);
    std::fill(huge.begin(), huge.begin() + NET_COMPRESSED_HEAD, 0);
    std::copy(hugeHead.begin(), hugeHead.end(), huge.begin());
    return {
        {"character", packed},
        {"save", save},
        {"regression-cut-stream", Bytes(packed.begin(), packed.end() - 10)},
        {"regression-wrong-unpacked-size", wrongSize},
        {"regression-huge-unpacked-size", huge},
        {"regression-unterminated-head", Bytes(64, 'v')},
        TextInput("regression-short", "vrel 1 1"),
    };
}

std::vector<CorpusInput> KickFileCorpus() {
    return {
        TextInput("three", "10.0.0.1\n10.0.0.2\n10.0.0.3\n"),
        TextInput("crlf-and-repeat", "10.0.0.1\r\n10.0.0.1\r\n192.168.100.200\r\n"),
        TextInput("regression-long-line", "10.0.0.1\n10.0.0.255.255.255.2\n10.0.0.3\n"),
        TextInput("regression-no-final-line-end", "10.0.0.1\n\n\n10.0.0.4"),
        {"regression-zero-bytes", Bytes{'1', 0, '2', '\n', 0, '\n'}},
    };
}

std::vector<CorpusInput> NetSaveCorpus() {
    const Bytes inside = Section(2, 0);
    return {
        {"outside-a-dungeon", Section(-1, -1)},
        {"inside-a-dungeon", inside},
        {"regression-dungeon-16", Section(16, 0)},
        {"regression-dungeon-minus-2", Section(-2, 0)},
        {"regression-level-beyond", Section(2, 9)},
        {"regression-cut", Bytes(inside.begin(), inside.begin() + 30)},
    };
}

}  // namespace forge
