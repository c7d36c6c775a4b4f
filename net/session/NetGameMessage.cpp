/*
 * Turns game messages into their fixed-size wire form and back, and decides on the host and on a
 * joiner which messages leave the machine. The encoder and decoder must keep the same field order,
 * since the words carry no labels. The two forwarding checks change nothing: they answer from the
 * network state, the message and one flag, and the order of their tests decides the overlapping
 * cases.
 */
#include "net/session/NetGameMessage.h"

#include "core/ByteReader.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"

namespace {

bool IsInterfaceCode(int32_t code) { return code >= 7 && code <= 30; }
bool IsSessionCode(int32_t code) { return code >= 40 && code <= 44; }

}  // namespace

std::array<uint8_t, NET_GAME_MESSAGE_SIZE> EncodeGameMessage(const sGameMessage& message, int32_t owner) {
    const int32_t words[] = {NET_PACKET_MAGIC,     NETPACKET_GAME_MESSAGE, owner,          message.senderType,
                             message.senderId,     message.recipientType,  message.recipientId, message.code,
                             message.p1,           message.p2,             message.p3,     message.p4,
                             message.p5,           message.p6,             message.p7,     message.p8,
                             message.p9,           static_cast<int32_t>(message.delay)};
    std::array<uint8_t, NET_GAME_MESSAGE_SIZE> bytes{};
    for (size_t index = 0; index < std::size(words); ++index) {
        // Shifting the unsigned value out lowest byte first gives the same bytes on every machine:
        // 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
        const auto word = static_cast<uint32_t>(words[index]);
        for (size_t shift = 0; shift < 4; ++shift) bytes[4 * index + shift] = static_cast<uint8_t>(word >> (8 * shift));
    }
    return bytes;
}

bool DecodeGameMessage(std::span<const uint8_t> bytes, sGameMessage& message) {
    // Bytes beyond the fixed size are ignored, not refused.
    if (bytes.size() < NET_GAME_MESSAGE_SIZE) return false;
    ByteReader reader(bytes.first(NET_GAME_MESSAGE_SIZE));
    if (reader.I32() != NET_PACKET_MAGIC || reader.I32() != NETPACKET_GAME_MESSAGE) return false;
    // Filled apart from the caller's message, which stays unchanged when decoding fails.
    sGameMessage decoded;
    decoded.owner = reader.I32();
    decoded.senderType = reader.I32();
    decoded.senderId = reader.I32();
    decoded.recipientType = reader.I32();
    decoded.recipientId = reader.I32();
    decoded.code = reader.I32();
    decoded.p1 = reader.I32();
    decoded.p2 = reader.I32();
    decoded.p3 = reader.I32();
    decoded.p4 = reader.I32();
    decoded.p5 = reader.I32();
    decoded.p6 = reader.I32();
    decoded.p7 = reader.I32();
    decoded.p8 = reader.I32();
    decoded.p9 = reader.I32();
    decoded.delay = reader.U32();
    if (!reader.Ok()) return false;
    message = decoded;
    return true;
}

bool HostShouldForward(int32_t state, const sGameMessage& message, bool networkRest) {
    const int32_t code = message.code;
    if (state != NETSTATE_RUNNING && code != GAMEMESSAGE_CHECK_LEVEL_UP && code != GAMEMESSAGE_PARTY_PANEL_UPDATE) {
        return false;
    }
    if (code == GAMEMESSAGE_REST && networkRest) return false;
    // A rest skips these code tests: once past the flag above, only the address test at the end
    // can still hold it back.
    if (code != GAMEMESSAGE_REST) {
        if (IsInterfaceCode(code) || IsSessionCode(code)) return false;
        if (code == GAMEMESSAGE_EDIT_CLICKED || code == GAMEMESSAGE_NETGAME_BEGIN ||
            code == GAMEMESSAGE_PAGE_SELECT) {
            return false;
        }
    }
    return !(message.senderType == ADDRESS_GAME && message.recipientType == ADDRESS_THING);
}

// The first matching test wins, so moving one changes the outcome. A rest to the game master
// leaves even without local control, because the recipient test comes before the rest test; a rest
// to another address does not.
bool JoinerShouldForward(int32_t state, const sGameMessage& message, bool localControl) {
    const int32_t code = message.code;
    // Stands before the game master test, so a move order to the game master is also held back
    // outside the running state.
    if (code == GAMEMESSAGE_MOVE_TO && state != NETSTATE_RUNNING) return false;
    if (message.recipientType == ADDRESS_GAME_MASTER) return true;
    if (code == GAMEMESSAGE_REST && !localControl) return false;
    if (code != GAMEMESSAGE_REST &&
        (IsInterfaceCode(code) || IsSessionCode(code) || code == GAMEMESSAGE_EDIT_CLICKED)) {
        return false;
    }
    // From here on the game is running, and only the senders and codes named below let a message
    // out.
    if (state != NETSTATE_RUNNING) return false;
    if (message.senderType == ADDRESS_THING) return true;
    if (message.senderType == ADDRESS_GROUP_MANAGER && localControl) return true;
    return code == GAMEMESSAGE_GROUP_MODE || code == GAMEMESSAGE_PARTY_PANEL_UPDATE;
}
