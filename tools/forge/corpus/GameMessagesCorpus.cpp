/*
 * Builds sequences of game messages for two harnesses, gamemessages and gameobject. Message fills
 * one peer::PeerMessage from plain values, ToThing turns a fixture thing into a recipient number,
 * and peer::Pack joins a leading role value and the messages into one input. GameMessagesCorpus
 * addresses the game master, the group and single things, while GameObjectCorpus sends everything
 * to recipient 0. In both, the mask of a message has to agree with the places where its sender and
 * words hold thing ids.
 */
#include "core/GameMessageCode.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/corpus/PeerMessages.h"

namespace forge {

namespace {

namespace peer = peer_messages;

// Bit 0 belongs to the sender, so the bits of the words start at 1. A thing as sender and another
// in word 2 give 1 | 4 = 5.
constexpr uint16_t SENDER_IS_THING = 1u << 0;
// The mask bit that makes word pN a thing's id.
constexpr uint16_t WordIsThing(int n) { return static_cast<uint16_t>(1u << n); }

// The mask counts words from 1 but the array stores them from 0, so WordIsThing(2) speaks of
// words[1]. A list shorter than nine leaves the remaining words at zero.
peer::PeerMessage Message(uint8_t recipient, int32_t code, uint8_t sender, int32_t senderId,
                          std::array<int32_t, 9> words, uint16_t mask = 0) {
    peer::PeerMessage message;
    message.recipient = recipient;
    // The message holds the code in one byte, so a code above 255 would lose its upper bits here.
    message.code = static_cast<uint8_t>(code);
    message.sender = sender;
    message.owner = 1;
    message.thingMask = mask;
    message.senderId = senderId;
    message.words = words;
    return message;
}

// Recipient numbers of things start at FIRST_THING, so the fixture index is added to it. The sum
// has to fit in a byte.
uint8_t ToThing(peer::FixtureThing thing) { return static_cast<uint8_t>(peer::FIRST_THING + thing); }

}  // namespace

// Five of the inputs are packed for the host and one, character-messages, for the joiner. Each
// input holds several messages in a fixed order, so later ones meet whatever state the earlier
// ones left.
std::vector<CorpusInput> GameMessagesCorpus() {
    const uint8_t host = 0;
    const uint8_t joiner = peer::ROLE_JOINER;
    // These are bare fixture indices, used as sender ids and as words. Recipients need the same
    // things passed through ToThing instead, so the two forms must not be mixed.
    const int32_t member = peer::FIRST_MEMBER;
    const int32_t second = peer::SECOND_MEMBER;
    const int32_t monster = peer::MONSTER;
    // SENDER_IS_THING goes with exactly those messages sent as FROM_THING. For the party change,
    // the sender and word 1 are both things, so the mask is 1 | 2 = 3; for the inventory message
    // the thing is in word 2, so it is 1 | 4 = 5.
    return {
        {"walk-and-group-move",
         peer::Pack(host, {Message(ToThing(peer::FIRST_MEMBER), GAMEMESSAGE_MOVE_TO, peer::FROM_GAME, 0,
                                   {300, 200, 0, 1, -1}),
                           Message(peer::TO_GROUP, GAMEMESSAGE_GROUP_MODE, peer::FROM_GAME, 0, {1}),
                           Message(peer::TO_GROUP, GAMEMESSAGE_FORMATION, peer::FROM_GAME, 0, {250, 300, 0})})},
        {"game-master-requests",
         peer::Pack(host, {Message(peer::TO_GAME_MASTER, GAMEMESSAGE_MOVE_TO, peer::FROM_THING, member,
                                   {200, 200, 0}, SENDER_IS_THING),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_PARTY_CHANGED, peer::FROM_THING, member,
                                   {second}, SENDER_IS_THING | WordIsThing(1)),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_REST, peer::FROM_GAME, 0, {}),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_TREASURE, peer::FROM_THING, member,
                                   {peer::CONTAINER, 7}, SENDER_IS_THING | WordIsThing(1))})},
        {"fight-and-spell",
         peer::Pack(host, {Message(peer::TO_GAME_MASTER, GAMEMESSAGE_ACTION, peer::FROM_THING, member,
                                   {1, monster, 0}, SENDER_IS_THING | WordIsThing(2)),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_SPELL, peer::FROM_THING, member,
                                   {3, monster, 1, 1}, SENDER_IS_THING | WordIsThing(2)),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_FIGHT_COMMAND, peer::FROM_GAME, 0, {17, 0, 20}),
                           Message(ToThing(peer::MONSTER), GAMEMESSAGE_SPELL, peer::FROM_GAME_MASTER, 0, {12, 5})})},
        {"inventory-and-items",
         peer::Pack(host, {Message(peer::TO_GAME_MASTER, GAMEMESSAGE_INVENTORY, peer::FROM_THING, member,
                                   {1, second, 40, 1}, SENDER_IS_THING | WordIsThing(2)),
                           Message(ToThing(peer::DOOR), GAMEMESSAGE_ITEM_REQUEST, peer::FROM_THING, member, {1},
                                   SENDER_IS_THING),
                           Message(ToThing(peer::CONTAINER), GAMEMESSAGE_ITEM_REQUEST, peer::FROM_THING, member, {1},
                                   SENDER_IS_THING),
                           Message(ToThing(peer::GENERATOR), GAMEMESSAGE_INTERACT, peer::FROM_THING, member, {},
                                   SENDER_IS_THING),
                           Message(ToThing(peer::TRANSPORTER), GAMEMESSAGE_ITEM_REQUEST, peer::FROM_THING, member,
                                   {1}, SENDER_IS_THING)})},
        {"character-messages",
         peer::Pack(joiner, {Message(ToThing(peer::SECOND_MEMBER), GAMEMESSAGE_AWARD_EXPERIENCE, peer::FROM_GAME_MASTER,
                                     0, {500}),
                             Message(ToThing(peer::SECOND_MEMBER), GAMEMESSAGE_GM_NOTIFY, peer::FROM_GAME_MASTER, 0,
                                     {1000}),
                             Message(ToThing(peer::SECOND_MEMBER), GAMEMESSAGE_EQUIPMENT_SWAP, peer::FROM_THING,
                                     second, {1, 2, 3}, SENDER_IS_THING),
                             Message(ToThing(peer::SECOND_MEMBER), GAMEMESSAGE_LEVEL_UP_CLASS, peer::FROM_GAME_MASTER,
                                     0, {1, 8}),
                             Message(ToThing(peer::SECOND_MEMBER), GAMEMESSAGE_NET_ACTOR_UPDATE, peer::FROM_NETWORK,
                                     0, {20000, 10000, 0, 5, -1})})},
        {"remove-and-encounter",
         peer::Pack(host, {Message(peer::TO_GAME_MASTER, GAMEMESSAGE_REMOVE_THING, peer::FROM_THING, monster,
                                   {monster}, SENDER_IS_THING | WordIsThing(1)),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_ENCOUNTER_EVENT, peer::FROM_THING, monster,
                                   {1, member}, SENDER_IS_THING | WordIsThing(2)),
                           Message(peer::TO_GAME_MASTER, GAMEMESSAGE_SPAWN_ENCOUNTER, peer::FROM_GAME, 0, {0, 1})})},
    };
}

std::vector<CorpusInput> GameObjectCorpus() {
    const uint8_t game = 0;
    // The id 0 is a real thing here, and a word holding it looks just like an unused word. The
    // mask bit is what tells the two apart, so it must not be dropped.
    const int32_t first = 0;
    const int32_t second = 1;
    // The fight command comes from the game master and carries a thing in word 2, so its mask is 4
    // with the sender's bit clear.
    return {
        {"party-rest-and-camera",
         peer::Pack(0, {Message(game, GAMEMESSAGE_PARTY_CHANGED, peer::FROM_THING, second, {second, 0},
                                SENDER_IS_THING | WordIsThing(1)),
                        Message(game, GAMEMESSAGE_REST, peer::FROM_GAME_MASTER, 0, {}),
                        Message(game, GAMEMESSAGE_CAMERA_FOCUS, peer::FROM_THING, first, {first},
                                SENDER_IS_THING | WordIsThing(1))})},
        {"fight-and-treasure",
         peer::Pack(0, {Message(game, GAMEMESSAGE_FIGHT_COMMAND, peer::FROM_GAME_MASTER, 0, {17, first, 20},
                                WordIsThing(2)),
                        Message(game, GAMEMESSAGE_TREASURE, peer::FROM_GAME_MASTER, 0, {first, 7},
                                WordIsThing(1)),
                        Message(game, GAMEMESSAGE_SPAWN_ENCOUNTER, peer::FROM_GAME_MASTER, 0, {0, 1})})},
        {"level-change",
         peer::Pack(0, {Message(game, GAMEMESSAGE_LEVEL_LOAD, peer::FROM_GAME_MASTER, 0, {1, 1, 0})})},
        {"close-and-load",
         peer::Pack(0, {Message(game, GAMEMESSAGE_CLOSE_ALL, peer::FROM_GAME, 0, {}),
                        Message(game, GAMEMESSAGE_LOAD_GAME, peer::FROM_GAME, 0, {0})})},
    };
}

}  // namespace forge
