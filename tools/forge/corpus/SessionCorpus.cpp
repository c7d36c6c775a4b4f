/*
 * Builds starting inputs for the session packets, the host's and joiner's sides, packed payloads,
 * the kick file and the network save section. Piece makes one packet of header and filler, the
 * helpers above it lay text or payload over that filler, and the message helpers encode game
 * messages instead. Updates joins the results into one stream, in the order given, and States puts
 * two state bytes ahead of it. The session and sides functions walk the tables in order, so a new
 * case is mostly a new row. The helpers do not check sizes; the callers keep them.
 */
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/session/NetCompressed.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/NetSaveSection.h"
#include "net/session/sNetPlayer.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

// One data update of the netsession input: length, source, bytes.
void AddUpdate(Bytes& input, uint8_t source, const Bytes& update) {
    // The length takes one byte, so an update can hold at most 255 bytes. One of 256 would be
    // written with length 0, and the stream would no longer line up with its lengths.
    input.push_back(static_cast<uint8_t>(update.size()));
    input.push_back(source);
    input.insert(input.end(), update.begin(), update.end());
}

// The header keeps bytes as given, while the payload is held between 0 and 192 bytes. A value of
// 150 gives 150 filler bytes, but -5 gives a bare header that says -5, and 300 gives 192 bytes
// under a header that says 300. Text or payload copied over the filler must therefore fit in 192
// bytes.
Bytes Piece(int32_t kind, int32_t bytes, int32_t transfer, int32_t index, int32_t count, uint8_t fill = 0x41) {
    sNetPacketHeader header;
    header.kind = kind;
    header.sender = 2;
    header.byteCount = bytes;
    header.transferId = transfer;
    header.pieceIndex = index;
    header.pieceCount = count;
    Bytes update(NET_HEADER_SIZE + static_cast<size_t>(bytes < 0 ? 0 : bytes > 192 ? 192 : bytes), fill);
    // Goes in after the vector is made, because the fill value covers the header's bytes too.
    header.Write(update);
    return update;
}

// The pieces of a transfer of size bytes, in order.
std::vector<Bytes> Transfer(int32_t kind, uint32_t size, int32_t transfer) {
    std::vector<Bytes> pieces;
    const int32_t count = PieceCountOf(size);
    for (int32_t index = 0; index < count; ++index) {
        // The subtraction is unsigned, so it relies on PieceCountOf counting no piece that would
        // start past size; otherwise left would wrap to a huge number and give a full piece.
        const uint32_t left = size - static_cast<uint32_t>(index) * NET_PIECE_SIZE;
        const auto bytes = static_cast<int32_t>(left < NET_PIECE_SIZE ? left : NET_PIECE_SIZE);
        // Piece 0 is filled with zeros, piece 1 with ones and so on, so the joined payload shows
        // which piece landed where.
        pieces.push_back(Piece(kind, bytes, transfer, index, count, static_cast<uint8_t>(index)));
    }
    return pieces;
}

// The pieces of a transfer that carries the payload, from the sender.
std::vector<Bytes> PayloadTransfer(int32_t kind, const Bytes& payload, int32_t transfer, int32_t sender) {
    std::vector<Bytes> pieces;
    const int32_t count = PieceCountOf(static_cast<uint32_t>(payload.size()));
    for (int32_t index = 0; index < count; ++index) {
        const size_t from = static_cast<size_t>(index) * NET_PIECE_SIZE;
        const size_t length = std::min<size_t>(NET_PIECE_SIZE, payload.size() - from);
        // Piece writes sender 2 into each header, so the word at offset 8 is replaced to name
        // another sender. The filler it leaves is overwritten by the copy below.
        Bytes piece = PatchedWord(Piece(kind, static_cast<int32_t>(length), transfer, index, count), 8,
                                  static_cast<uint32_t>(sender));
        std::copy(payload.begin() + static_cast<std::ptrdiff_t>(from),
                  payload.begin() + static_cast<std::ptrdiff_t>(from + length), piece.begin() + NET_HEADER_SIZE);
        pieces.push_back(piece);
    }
    return pieces;
}

// The encoded message is the whole update; no header from Piece goes ahead of it. The owner is
// passed beside the message, so it can name a player other than the one the fixed sender id
// suggests.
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

// A game message of the code from a thing to a thing, as player 2 sends it,
// with its first and fourth words and its delay.
Bytes ThingMessage(int32_t code, int32_t p1, int32_t p4, uint32_t delay) {
    sGameMessage message;
    message.senderType = 2;
    message.senderId = 200000002;
    message.recipientType = 2;
    message.recipientId = 200000001;
    message.code = code;
    message.p1 = p1;
    message.p4 = p4;
    message.delay = delay;
    // The owner is fixed at 2, so the cases differ in their words and not in who sends them.
    const auto bytes = EncodeGameMessage(message, 2);
    return Bytes(bytes.begin(), bytes.end());
}

// Updates may come from different sources within one input, and their order is part of the case:
// the reordered and repeated transfers differ from the plain one only in this list.
CorpusInput Updates(std::string name, const std::vector<std::pair<uint8_t, Bytes>>& updates) {
    Bytes input;
    for (const auto& [source, update] : updates) AddUpdate(input, source, update);
    return {std::move(name), std::move(input)};
}

// The packet stands alone, so its index and count are both 0 and NET_SINGLE_PIECE takes the place
// of a transfer id. Piece sizes the update to the text, which leaves no filler behind after the
// copy.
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

// Everything but the dungeon and level is constant, so two sections differ only in those fields.
// The negative entries at index 2 put signed values into each of the two arrays.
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

namespace {

// Single pieces from source 50, each built from its header's fields.
struct PieceRow {
    int32_t kind;
    // Goes into the header and also sets how much payload follows, up to 192 bytes.
    int32_t bytes;
    int32_t transfer;
    int32_t index;
    int32_t count;
};
struct PiecesInput {
    const char* name;
    // Only points at the rows, so they must outlive the table; the constexpr arrays at namespace
    // scope do. The span carries the length, which lets inputs have different numbers of pieces.
    std::span<const PieceRow> pieces;
};
// A transfer id that is not the single-piece mark, yet with no bytes and a count of zero pieces.
constexpr PieceRow EMPTY_TRANSFER[] = {{NETPACKET_HEARTBEAT, 0, 9, 0, 0}};
// Indexes start at 0, so the last of 205 pieces is 204 and this one is just past it.
constexpr PieceRow PIECE_205[] = {{NETPACKET_SAVE_GAME, 150, 1, 205, 205}};
// The index is the last valid one, so comparing it with the count finds nothing wrong; only the
// piece's 192 bytes decide where it ends.
constexpr PieceRow END_BEYOND_PAYLOAD[] = {{NETPACKET_SAVE_GAME, 192, 1, 204, 205}};
// A signed comparison with the count alone lets -1 through, since -1 is less than 3.
constexpr PieceRow NEGATIVE_INDEX[] = {{NETPACKET_SAVE_GAME, 150, 1, -1, 3}};
// Both pieces belong to transfer 1, which is announced with three pieces and then with two. Index
// 1 fits either count, so only the change itself stands out.
constexpr PieceRow COUNT_CHANGES[] = {{NETPACKET_SAVE_GAME, 150, 1, 0, 3}, {NETPACKET_SAVE_GAME, 150, 1, 1, 2}};
constexpr PieceRow UNKNOWN_KIND[] = {{200, 4, NET_SINGLE_PIECE, 0, 0}};
constexpr PiecesInput PIECES_INPUTS[] = {
    {"empty-transfer", EMPTY_TRANSFER},
    {"regression-piece-205", PIECE_205},
    {"regression-end-beyond-payload", END_BEYOND_PAYLOAD},
    {"regression-negative-index", NEGATIVE_INDEX},
    {"regression-count-changes", COUNT_CHANGES},
    {"regression-unknown-kind", UNKNOWN_KIND},
};

// Game messages from source 50: code, sender type and owning player.
struct MessageRow {
    int32_t code;
    int32_t senderType;
    int32_t owner;
};
struct MessagesInput {
    const char* name;
    std::span<const MessageRow> messages;
};
// Two messages in one input, with different codes and with owners 2 and 3, both arriving from
// source 50.
constexpr MessageRow TWO_MESSAGES[] = {{45, 2, 2}, {20, 2, 3}};
// The same as the first message above except for owner 0, while the source stays 50.
constexpr MessageRow MESSAGE_AS_HOST[] = {{45, 2, 0}};
constexpr MessagesInput MESSAGES_INPUTS[] = {{"game-message", TWO_MESSAGES},
                                             {"regression-message-as-host", MESSAGE_AS_HOST}};

// Game messages from player 2's character to the host's, which only the
// host may send or whose words are out of range: code, p1, p4 and delay.
struct ThingMessageRow {
    int32_t code;
    int32_t p1;
    int32_t p4;
    uint32_t delay;
};
// The last row's delay is 4294967280, which is -16 when read as a signed 32-bit word.
constexpr ThingMessageRow WORDS_OF_THE_HOST[] = {
    {39, 782777, 0, 0}, {53, -2, 0, 0}, {54, 2999, 0, 0}, {57, 1, -5, 0}, {38, 7, 0, 0xFFFFFFF0u}};

// One chat line from source 50, its header's byte count forged when given.
struct ChatInput {
    const char* name;
    const char* text;
    bool forged;
    // Read only when forged is set; the plain row's 0 never reaches the header.
    uint32_t byteCount;
};
constexpr ChatInput CHAT_INPUTS[] = {
    {"chat", "Aldo: hello", false, 0},
    {"regression-byte-count-beyond-update", "hi", true, 200},
    {"regression-negative-byte-count", "hi", true, 0xFFFFFFF0u},
};
// The header's byte count: after kind, sender and transfer id.
constexpr size_t BYTE_COUNT_OFFSET = 12;

}  // namespace

std::vector<CorpusInput> NetSessionCorpus() {
    std::vector<CorpusInput> inputs;
    for (const ChatInput& chat : CHAT_INPUTS) {
        const Bytes update = Chat(chat.text);
        // The count is patched after the update is built, because Piece would size the payload by
        // it. The text "hi" keeps its two bytes while the header claims 200, or -16 when the word
        // is read as signed.
        inputs.push_back(Updates(chat.name, {{50, chat.forged ? PatchedWord(update, BYTE_COUNT_OFFSET, chat.byteCount)
                                                              : update}}));
    }
    inputs.push_back(Updates("actor-state", {{50, ActorState("200000002 1234 -500 200 4 -1 0")}}));
    std::vector<std::pair<uint8_t, Bytes>> inOrder;
    for (const Bytes& piece : Transfer(NETPACKET_SAVE_GAME, 400, 5000)) inOrder.emplace_back(50, piece);
    std::vector<std::pair<uint8_t, Bytes>> reversed(inOrder.rbegin(), inOrder.rend());
    std::vector<std::pair<uint8_t, Bytes>> repeated = inOrder;
    // Gives the order 0, 0, 1 and onward, so the copy arrives right after its original and before
    // the transfer can go on.
    repeated.insert(repeated.begin() + 1, inOrder[0]);
    std::vector<std::pair<uint8_t, Bytes>> twoSenders;
    for (const Bytes& piece : Transfer(NETPACKET_CHARACTER_UPLOAD, 320, 77)) {
        // Both sources send identical bytes, with the same transfer id and the same sender in the
        // header. Only the source byte tells the two transfers apart, and their pieces alternate.
        twoSenders.emplace_back(50, piece);
        twoSenders.emplace_back(51, piece);
    }
    inputs.push_back(Updates("transfer", inOrder));
    inputs.push_back(Updates("transfer-reversed", reversed));
    inputs.push_back(Updates("transfer-repeated-piece", repeated));
    inputs.push_back(Updates("two-senders-one-id", twoSenders));
    for (const PiecesInput& row : PIECES_INPUTS) {
        std::vector<std::pair<uint8_t, Bytes>> updates;
        for (const PieceRow& piece : row.pieces) {
            updates.emplace_back(50, Piece(piece.kind, piece.bytes, piece.transfer, piece.index, piece.count));
        }
        inputs.push_back(Updates(row.name, updates));
    }
    for (const MessagesInput& row : MESSAGES_INPUTS) {
        std::vector<std::pair<uint8_t, Bytes>> updates;
        for (const MessageRow& message : row.messages) {
            updates.emplace_back(50, GameMessage(message.code, message.senderType, message.owner));
        }
        inputs.push_back(Updates(row.name, updates));
    }
    Bytes shortMessage = GameMessage(45, 2, 2);
    // Drops just the last byte, so everything before it still reads as a proper message.
    shortMessage.pop_back();
    inputs.push_back(Updates("regression-short-game-message", {{50, shortMessage}}));
    // Ten bytes end halfway through the third word, before the byte count at offset 12.
    inputs.push_back(Updates("regression-cut-header", {{50, Bytes{27, 0, 0, 0, 2, 0, 0, 0, 1, 0}}}));
    std::vector<std::pair<uint8_t, Bytes>> hostsWords;
    for (const ThingMessageRow& row : WORDS_OF_THE_HOST) {
        hostsWords.emplace_back(50, ThingMessage(row.code, row.p1, row.p4, row.delay));
    }
    inputs.push_back(Updates("regression-words-of-the-host", hostsWords));
    // One sender starts forty transfers; another's long chat line follows.
    std::vector<std::pair<uint8_t, Bytes>> manyTransfers;
    for (int32_t transfer = 0; transfer < 40; ++transfer) {
        // Sends the first of two pieces and never the second, so none of the forty transfers can
        // complete.
        manyTransfers.emplace_back(50, Piece(NETPACKET_SAVE_GAME, 150, transfer, 0, 2));
    }
    // Chat makes a single piece, so this line goes through Transfer. Its payload is therefore
    // piece indexes and not letters. It comes from source 51, apart from the unfinished transfers.
    for (const Bytes& piece : Transfer(NETPACKET_CHAT, 300, 9000)) manyTransfers.emplace_back(51, piece);
    inputs.push_back(Updates("regression-one-sender-holds-many-transfers", manyTransfers));
    return inputs;
}

namespace {

// A text update of the sides' input: a packet of the kind from the sender
// whose payload is the words after repeat copies of the repeated letter.
struct TextUpdate {
    // The source is written ahead of the update, while the sender below is written in its header,
    // so the two can disagree.
    uint8_t source;
    int32_t kind;
    const char* words;
    int32_t sender = 2;
    // Lets a row hold a long run of one letter: 150 and 'p' with empty words give a password of
    // 150 letters. Together with words it must stay within the 192 bytes Piece makes room for.
    size_t repeat = 0;
    char repeated = 0;
};
// The sides' states (the host's and the joiner's) and the text updates.
struct SidesInput {
    const char* name;
    uint8_t host;
    uint8_t joiner;
    std::span<const TextUpdate> updates;
};
constexpr TextUpdate ANSWERS[] = {{50, NETPACKET_PASSWORD_ANSWER, "0", 1}, {50, NETPACKET_JOIN_ANSWER, "1", 1}};
constexpr TextUpdate UPLOAD[] = {{50, NETPACKET_UPLOAD_REQUEST, "200000001 0 0\n"},
                                 {50, NETPACKET_UPLOAD_REQUEST, "200000001 0 0\n", 1},
                                 {50, NETPACKET_CHARACTER_UPLOAD, "vrel 5 9"}};
constexpr TextUpdate READY_AND_START[] = {{50, NETPACKET_READY, ""}, {50, NETPACKET_SESSION_START, "", 1}};
constexpr TextUpdate RUNNING[] = {{50, NETPACKET_CHAT, "Aldo: hi"},
                                  {50, NETPACKET_MARKER_PLAYER, "1 200000001 "},
                                  {50, NETPACKET_ACTOR_BUSY, "200000001 1"},
                                  {50, NETPACKET_EXPERIENCE, "200000001 5"},
                                  {50, NETPACKET_SESSION_END, "", 1}};
// The seed 4000000000 is above the signed 32-bit maximum of 2147483647 but fits an unsigned word.
constexpr TextUpdate LOBBY_PACKETS[] = {{50, NETPACKET_WORLD_SEED, "4000000000l", 1},
                                        {50, NETPACKET_SESSION_NAME, "Cellar", 1},
                                        {50, NETPACKET_COMBAT_SPEED, "3", 1},
                                        {50, NETPACKET_ACTOR_CONTROL, "200000001 9", 1},
                                        {50, NETPACKET_NEW_GAME, "1 2 3 4 5 6", 1},
                                        {50, NETPACKET_KICKED, "", 1}};
constexpr TextUpdate LOBBY[] = {{50, NETPACKET_LOBBY_SLOTS, "0 1 2"}, {50, NETPACKET_LOBBY_REFRESH, ""}};
constexpr TextUpdate LONG_PASSWORD[] = {{50, NETPACKET_PASSWORD, "", 3, 150, 'p'}, {50, NETPACKET_CHAT, "x", 3}};
// The fourth row reads as a number of forty nines followed by 1, far more digits than a 64-bit
// integer can hold.
constexpr TextUpdate BUSY_REPORTS[] = {{50, NETPACKET_ACTOR_BUSY, "200000001 2"},
                                       {50, NETPACKET_ACTOR_BUSY, "200000001 1 "},
                                       {50, NETPACKET_ACTOR_BUSY, "-5 0", 1},
                                       {50, NETPACKET_ACTOR_BUSY, " 1", 1, 40, '9'},
                                       {50, NETPACKET_ACTOR_BUSY, "200000001 0", 3}};
// Eighteen numbers on a line where the other upload requests have three, and a seed above the
// unsigned 32-bit maximum of 4294967295.
constexpr TextUpdate OVERLONG_NUMBERS[] = {
    {50, NETPACKET_UPLOAD_REQUEST, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"},
    {50, NETPACKET_WORLD_SEED, "99999999999l", 1}};
// The second seed starts as a number and ends in a letter, so a parser that stops at the first
// non-digit would still get 12.
constexpr TextUpdate CAMPAIGN_SEED_AND_MARKER[] = {{50, NETPACKET_CAMPAIGN_SEED, "4000000000", 1},
                                                   {50, NETPACKET_CAMPAIGN_SEED, "12x", 1},
                                                   {50, NETPACKET_MARKER_PLAYER, "1 200000001 ", 1},
                                                   {50, NETPACKET_MARKER_PLAYER, "1 2", 1}};
// The first line holds the terminal sequence that clears the screen, a line break, a bell and a
// byte outside ASCII. The second is control characters alone, so nothing is left once they are
// removed.
constexpr TextUpdate CONTROL_CHARACTERS_IN_CHAT[] = {{50, NETPACKET_CHAT, "Aldo: \x1b[2J\r\n\x07\xff!"},
                                                     {50, NETPACKET_CHAT, "\x1b\x07", 1}};
// All four requests name sender 2, and they differ only in the id and the second number.
constexpr TextUpdate UPLOADS_FOR_SLOTS_NOT_ITS_OWN[] = {{50, NETPACKET_UPLOAD_REQUEST, "200000001 3 0\n"},
                                                        {50, NETPACKET_UPLOAD_REQUEST, "200000001 0 0\n"},
                                                        {50, NETPACKET_UPLOAD_REQUEST, "200000002 0 0\n"},
                                                        {50, NETPACKET_UPLOAD_REQUEST, "200000003 0 0\n"}};
constexpr SidesInput SIDES_INPUTS[] = {
    {"answers", 0, 0, ANSWERS},
    {"upload", 0, 2, UPLOAD},
    {"ready-and-start", 1, 3, READY_AND_START},
    {"running", 2, 5, RUNNING},
    {"lobby-packets", 0, 2, LOBBY_PACKETS},
    {"lobby", 4, 6, LOBBY},
    {"regression-long-password-and-unadmitted-chat", 0, 0, LONG_PASSWORD},
    {"regression-busy-reports", 2, 5, BUSY_REPORTS},
    {"regression-overlong-numbers", 0, 2, OVERLONG_NUMBERS},
    {"campaign-seed-and-marker", 0, 2, CAMPAIGN_SEED_AND_MARKER},
    {"regression-control-characters-in-chat", 2, 5, CONTROL_CHARACTERS_IN_CHAT},
    {"regression-uploads-for-slots-not-its-own", 0, 2, UPLOADS_FOR_SLOTS_NOT_ITS_OWN},
};

// A rejoin's snapshot from the host: the object states of the size under
// the name, then the save.
struct SnapshotInput {
    const char* name;
    size_t stateBytes;
    const char* statesName;
};
// Snapshot always names its save with number 12. The second row has a hundredth of the state bytes
// under the matching name, and the third has the full size under number 11.
constexpr SnapshotInput SNAPSHOT_INPUTS[] = {
    {"snapshot-with-object-states", 460000, "tqs_0000000012.sav.sta"},
    {"regression-cut-object-states", 4600, "tqs_0000000012.sav.sta"},
    {"regression-object-states-of-another-save", 460000, "tqs_0000000011.sav.sta"},
};

Bytes Text(int32_t kind, const std::string& words, int32_t sender) {
    Bytes update = Piece(kind, static_cast<int32_t>(words.size()), NET_SINGLE_PIECE, 0, 0);
    std::copy(words.begin(), words.end(), update.begin() + NET_HEADER_SIZE);
    return PatchedWord(update, 8, static_cast<uint32_t>(sender));
}

// The two state bytes must come before the first update's length byte, so they are inserted after
// Updates has built the stream.
CorpusInput States(uint8_t host, uint8_t joiner, const std::vector<std::pair<uint8_t, Bytes>>& updates,
                   std::string name) {
    CorpusInput input = Updates(std::move(name), updates);
    input.bytes.insert(input.bytes.begin(), {host, joiner});
    return input;
}

std::vector<std::pair<uint8_t, Bytes>> Snapshot(size_t stateBytes, const char* statesName) {
    Bytes statesPayload;
    Bytes savePayload;
    PackPayload(statesName, Bytes(stateBytes, 0), statesPayload);
    PackPayload("tqs_0000000012.sav", Bytes(300, 3), savePayload);
    std::vector<std::pair<uint8_t, Bytes>> updates;
    // The states go out before the save they belong to. Both use the same packet kind and sender,
    // so their transfer ids, 700 and 701, are what separates them.
    for (const Bytes& piece : PayloadTransfer(NETPACKET_SAVE_GAME, statesPayload, 700, 1)) updates.emplace_back(50, piece);
    for (const Bytes& piece : PayloadTransfer(NETPACKET_SAVE_GAME, savePayload, 701, 1)) updates.emplace_back(50, piece);
    return updates;
}

}  // namespace

std::vector<CorpusInput> NetSidesCorpus() {
    Bytes record(NET_HEADER_SIZE + sNetPlayer::WIRE_SIZE, 0);
    {
        sNetPacketHeader header;
        header.kind = NETPACKET_JOIN_REQUEST;
        header.sender = 3;
        header.byteCount = static_cast<int32_t>(sNetPlayer::WIRE_SIZE);
        header.Write(record);
        sNetPlayer player;
        player.name[0] = 'J';
        player.ip[0] = '1';
        player.Write(std::span<uint8_t, sNetPlayer::WIRE_SIZE>(record.data() + NET_HEADER_SIZE, sNetPlayer::WIRE_SIZE));
    }
    // Only the kind, at offset 4, changes; the sender and the player record stay those of the
    // ordinary join request.
    const Bytes lateJoin = PatchedWord(record, 4, NETPACKET_LATE_JOIN_REQUEST);
    // Twelve groups of eight bytes filled with 7; the header then overwrites the fill at the
    // front, so only the payload keeps it.
    Bytes encounters(NET_HEADER_SIZE + 12 * 8, 7);
    {
        sNetPacketHeader header;
        header.kind = NETPACKET_ENCOUNTERS;
        header.sender = 1;
        header.byteCount = 12 * 8;
        header.Write(encounters);
    }
    std::vector<CorpusInput> inputs;
    // The password and the join request come from different sources, 50 and 51, though both name
    // sender 3.
    inputs.push_back(States(0, 0, {{50, Text(NETPACKET_PASSWORD, "pw", 3)}, {51, record}}, "password-then-join"));
    inputs.push_back(States(0, 1, {{50, record}}, "join-without-password"));
    inputs.push_back(States(2, 4,
                            {{50, lateJoin},
                             {50, Text(NETPACKET_HOST_BUSY, "", 1)},
                             {50, Text(NETPACKET_LATE_JOIN_ANSWER, "1", 1)}},
                            "late-join"));
    inputs.push_back(States(2, 5, {{50, encounters}, {50, Text(NETPACKET_HEARTBEAT, "", 1)}}, "encounters"));
    for (const SidesInput& row : SIDES_INPUTS) {
        std::vector<std::pair<uint8_t, Bytes>> updates;
        for (const TextUpdate& update : row.updates) {
            updates.emplace_back(update.source,
                                 Text(update.kind, std::string(update.repeat, update.repeated) + update.words, update.sender));
        }
        inputs.push_back(States(row.host, row.joiner, updates, row.name));
    }
    for (const SnapshotInput& row : SNAPSHOT_INPUTS) {
        inputs.push_back(States(0, 2, Snapshot(row.stateBytes, row.statesName), row.name));
    }
    return inputs;
}

std::vector<CorpusInput> NetPayloadCorpus() {
    Bytes character(3000);
    for (size_t index = 0; index < character.size(); ++index) character[index] = static_cast<uint8_t>(index % 17);
    Bytes packed;
    PackPayload(NET_CHARACTER_NAME, character, packed);
    Bytes save;
    PackPayload("tqs_12.sav", Bytes(500, 3), save);
    Bytes states;
    PackPayload("tqs_12.sav.sta", Bytes(460000, 0), states);
    Bytes wrongSize = packed;
    // The character has 3000 bytes, so the head's unpacked size is one too low while its packed
    // size still matches the bytes behind it.
    const std::string head = "vrel 2999 " + std::to_string(packed.size() - NET_COMPRESSED_HEAD);
    // Clears the whole head first, so no digits of the old text remain after a shorter new one.
    std::fill(wrongSize.begin(), wrongSize.begin() + NET_COMPRESSED_HEAD, 0);
    std::copy(head.begin(), head.end(), wrongSize.begin());
    Bytes huge = packed;
    // Claims the largest unsigned 32-bit size, so adding even 1 to it in 32 bits would wrap to 0.
    const std::string hugeHead = "vrel 4294967295 " + std::to_string(packed.size() - NET_COMPRESSED_HEAD);
    std::fill(huge.begin(), huge.begin() + NET_COMPRESSED_HEAD, 0);
    std::copy(hugeHead.begin(), hugeHead.end(), huge.begin());
    // The cut stream loses its last ten bytes but keeps its head, which still gives the full
    // packed size. The unterminated head has neither a space nor a zero byte in its 64 letters.
    return {
        {"character", packed},
        {"save", save},
        {"save-object-states", states},
        {"regression-cut-stream", Bytes(packed.begin(), packed.end() - 10)},
        {"regression-wrong-unpacked-size", wrongSize},
        {"regression-huge-unpacked-size", huge},
        {"regression-unterminated-head", Bytes(64, 'v')},
        TextInput("regression-short", "vrel 1 1"),
    };
}

std::vector<CorpusInput> KickFileCorpus() {
    // The second input ends with a 15-character line, the longest a dotted IPv4 address can be;
    // the long line has 20 characters and seven numbers. The last input is a byte list because a
    // string made from a literal would end at its first zero.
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
    // The value -1 stands for no dungeon, so -2 is negative without having that meaning. The cut
    // input keeps the first 30 bytes of the section that is used whole above it.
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
