#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Game messages from another machine packed into one fuzz input for the
// game-messages harness: one role byte (bit 0: the receiving machine is a
// joiner), then records of RECORD_SIZE bytes (a shorter tail is ignored):
// the recipient byte (0 the game master, 1 the group manager, 2 and up the
// fixture's things by index), the code byte (taken modulo CODE_RANGE), the
// sender-type byte (an index into the harness's sender types), the owner
// byte (bit 0 picks which machine the session names as the sender), a 16-bit
// mask whose bit 0 (the sender id) and bits 1 to 9 (the words p1 to p9) make
// that value the id of fixture thing (value modulo the thing count), then
// the sender id and the nine words, each a little-endian 32-bit value.
namespace forge::peer_messages {

inline constexpr size_t RECORD_SIZE = 46;
inline constexpr size_t MAX_RECORDS = 32;
inline constexpr int32_t CODE_RANGE = 80;
inline constexpr uint8_t ROLE_JOINER = 1;

inline constexpr uint8_t TO_GAME_MASTER = 0;
inline constexpr uint8_t TO_GROUP = 1;
inline constexpr uint8_t FIRST_THING = 2;

// The fixture's things in recipient order (the index after FIRST_THING).
enum FixtureThing : uint8_t {
    FIRST_MEMBER,
    SECOND_MEMBER,
    MONSTER,
    CREATURE,
    PLAIN_ITEM,
    DOOR,
    CONSUMER,
    CONTAINER,
    GENERATOR,
    TRANSPORTER,
    FIXTURE_THING_COUNT
};

// Sender types by the sender-type byte.
enum SenderKind : uint8_t { FROM_THING, FROM_GAME_MASTER, FROM_GAME, FROM_NETWORK, FROM_GROUP, SENDER_KIND_COUNT };

struct PeerMessage {
    uint8_t recipient = TO_GAME_MASTER;
    uint8_t code = 0;
    uint8_t sender = FROM_THING;
    uint8_t owner = 0;
    uint16_t thingMask = 0;
    int32_t senderId = 0;
    std::array<int32_t, 9> words{};
};

std::vector<uint8_t> Pack(uint8_t role, const std::vector<PeerMessage>& messages);

}  // namespace forge::peer_messages
